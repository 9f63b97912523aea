// The editor's key windows: small top-level windows over the video, one per
// single key and one for the cross key. Each follows the mouse while the left
// button is held (kept inside the video) and takes the label of the key
// pressed while one of its fields has the focus.
#pragma once

#include <string>

#include "playkit/KeySettings/key_widgets.h"
#include "duilib/UIlib.h"

class KeyCoverWnd;

// A CLabExUI asks its window to move by (wParam, lParam) pixels; a key window
// answers 1 (it follows the mouse itself), any other window 0.
inline constexpr UINT kKeyDragByMessage = WM_USER + 3201;

// The label a key gives in the editor: arrows, F1-F12, else the character
// the key types, upper-cased; empty when it types none.
std::string CaptureKeyLabel(int vk);

// Shared mouse-follow of the key windows.
class KeyWndBase : public DuiLib::WindowImplBase {
 public:
  explicit KeyWndBase(KeyCoverWnd* cover) : cover_(cover) {}
  void OnFinalMessage(HWND hwnd) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // Moves the window's top-left to a screen point, kept inside the video.
  void MoveTo(POINT topLeft);
  RECT ScreenRect() const;
  POINT Centre() const;
  void MoveCentreTo(POINT centre);
  // The cover no longer knows this window (it is closing, or the cover is gone).
  void DetachCover() { cover_ = nullptr; }

 protected:
  // A press at a client point that starts sizing instead of moving (cross edges).
  virtual bool StartsSizing(POINT /*client*/) { return false; }
  virtual void SizeTo(POINT /*screen*/) {}
  virtual void OnKey(int /*vk*/) {}
  KeyCoverWnd* cover_;
  bool dragging_ = false;
  bool sizingDrag_ = false;
  POINT grabCursor_{};
  RECT grabRect_{};
};

class SingleKeyWnd : public KeyWndBase {
 public:
  explicit SingleKeyWnd(KeyCoverWnd* cover) : KeyWndBase(cover) {}
  LPCTSTR GetWindowClassName() const override { return _T("SingleKeyWnd"); }
  void InitWindow() override;
  void Notify(DuiLib::TNotifyUI& msg) override;

  void SetKey(int vk, const std::string& label);
  int KeyCode() const { return vk_; }
  std::string Label() const;
  // The label of a key pressed while the edit has the focus.
  void OnKey(int vk) override;
  // The edit lost the focus: the clash check of this key.
  void FinishEdit();
  void SetClashMark(bool clash);
  // An emptied label goes back to the one the key had.
  void RestoreLabel();
  bool ClashMarked() const { return widget_ && widget_->Clash(); }
  CEditExUI* Edit() const { return edit_; }

 protected:
  DuiLib::CDuiString GetSkinFile() override { return _T("PlayUI/xml/SingleKeyWnd.xml"); }

 private:
  CVlaySingleExUI* widget_ = nullptr;
  CEditExUI* edit_ = nullptr;
  int vk_ = 0;
  std::string previousLabel_;
  bool labelChanged_ = false;
};

class CrossKeyWnd : public KeyWndBase {
 public:
  explicit CrossKeyWnd(KeyCoverWnd* cover) : KeyWndBase(cover) {}
  LPCTSTR GetWindowClassName() const override { return _T("CrossKeyWnd"); }
  void InitWindow() override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  CVlayCrossExUI* Widget() const { return widget_; }
  // Keeps the window square, centred where it was, within the size limits.
  void Resize(int size);
  int Size() const;
  // Gives a field the focus for key capture; -1 for none (the last one is checked).
  void FocusField(int field);
  void OnKey(int vk) override;

  static constexpr int kMinSize = 100;
  static constexpr int kMaxSize = 320;
  static constexpr int kDefaultSize = 160;

 protected:
  DuiLib::CDuiString GetSkinFile() override { return _T("PlayUI/xml/CrossKeyWnd.xml"); }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  bool StartsSizing(POINT client) override;
  void SizeTo(POINT screen) override;

 private:
  CVlayCrossExUI* widget_ = nullptr;
  int focusedField_ = -1;
  std::string previousLabel_;
};
