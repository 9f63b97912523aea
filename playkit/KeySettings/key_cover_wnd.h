// The key-mapping editor over the play window's video: a panel with the
// add-cross, add-single and save buttons, plus one small window per key. It
// reads the mapping JSON into the play window's key data, marks keys whose
// labels clash, keeps saving possible only while none clash, and writes the
// edited keys back in the same JSON form.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "playkit/KeySettings/key_data_manager.h"
#include "playkit/KeySettings/key_hint_popup.h"
#include "playkit/KeySettings/key_windows.h"
#include "duilib/UIlib.h"

class KeyCoverWnd : public DuiLib::WindowImplBase {
 public:
  static constexpr int kMaxSingleKeys = 30;

  // What the editor asks of its play window.
  struct Host {
    std::function<void(const std::string& json)> save;  // "btn_save" with the edited keys
    std::function<void(const std::string& keyword, const std::string& params)> report;
    std::function<void(const std::wstring& text, int ms)> toast;
    std::function<void()> gone;  // the cover's native window was destroyed
  };

  KeyCoverWnd(HWND parent, KeyDataManager* keyData, int orientation, Host host);
  LPCTSTR GetWindowClassName() const override { return _T("KeyCoverWnd"); }
  void InitWindow() override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OnFinalMessage(HWND hwnd) override;

  void InitCloudKeys(const std::string& json);
  // Lays the cover over the control (in the parent window's client area).
  void SetCoverControl(bool fullScreen, DuiLib::CControlUI* control);
  void RecordLayout();
  void Relayout(int newOrientation);

  SingleKeyWnd* AddSingleKeyByHand(bool moveCursor);
  SingleKeyWnd* AddSingleKeyFromData(int vk, int x, int y);
  void AddCrossKeyFromData(int vk, int letter, int size, int direction, int orientation, int cx, int cy);
  // A new cross key with the default letters, centred on the video.
  CrossKeyWnd* AddCrossKeyByHand();
  void RemoveSingleKey(SingleKeyWnd* wnd);
  void RemoveCrossKey();
  // A key window's final message.
  void ForgetKeyWnd(KeyWndBase* wnd);
  // The clash check of one single key / one cross field after an edit.
  void CheckSingleKey(SingleKeyWnd* wnd, bool pointerOutside);
  void CheckCrossField(int field, const std::string& previousLabel);
  // True when no label clashes; "btn_save" follows.
  bool CheckSaveState();
  void EndEditing();
  // The hint beside a key window whose field took the focus (screen rectangle); it goes on its own,
  // with any change of the panel's buttons, and when the play window moves.
  void ShowKeyHint(const RECT& keyRect);
  void HideKeyHint();
  KeyHintPopup* Hint() const { return hint_.get(); }
  // Shows or hides the cover with every key window.
  void ShowCover(bool show);
  bool CoverVisible() const { return visible_; }

  // The edited keys in the mapping JSON form.
  std::vector<KeyEntry> EditedKeys() const;
  std::string EditedKeysJson() const { return WriteKeyMappingJson(EditedKeys()); }
  // The keys as they stand become the ones leaving compares with.
  void MarkUnchanged() { unchangedKeys_ = EditedKeys(); }
  // Keys added, removed, relabelled, moved or resized since MarkUnchanged; a shift of a point or two
  // (the rounding of a relayout) is no change.
  bool HasChanges() const;

  const std::vector<SingleKeyWnd*>& SingleKeys() const { return singleWnds_; }
  CrossKeyWnd* CrossKey() const { return crossWnd_; }
  const RECT& VideoRect() const { return videoRect_; }
  // The area a key window may move in.
  RECT MoveArea() const;
  int Orientation() const { return orientation_; }
  int KeyMargin();  // half a single key, DPI-scaled

 protected:
  DuiLib::CDuiString GetSkinFile() override { return _T("PlayUI/xml/KeyCoverWnd.xml"); }

 private:
  void UpdateAddSingleButton();
  void SetButton(const wchar_t* name, bool enabled, const wchar_t* image);
  int CountLabel(const std::string& label) const;
  void ClearClashMarks(const std::string& label);
  void PlaceCover();
  // Closes a key window the cover has let go of.
  static void CloseKeyWnd(KeyWndBase* wnd);

  HWND parent_;
  KeyDataManager* keyData_;
  Host host_;
  CrossKeyWnd* crossWnd_ = nullptr;
  std::vector<SingleKeyWnd*> singleWnds_;
  DuiLib::CControlUI* coverControl_ = nullptr;
  RECT videoRect_{};
  RECT coverRect_{};
  bool fullScreen_ = false;
  bool fullScreenAtLayout_ = false;
  int orientation_ = 1;
  bool visible_ = false;
  std::vector<KeyEntry> unchangedKeys_;
  std::unique_ptr<KeyHintPopup> hint_;
};
