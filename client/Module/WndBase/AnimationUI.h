// The waiting animation: a small popup that cycles frame images over its
// owner window while a request runs.
#pragma once

#include "Util/window_messages.h"
#include "duilib/Window/UIWindow.h"

class CAnimationUI : public DuiLib::WindowImplBase {
 public:
  static constexpr UINT kFrameTimer = 2015;

  CAnimationUI(HWND owner, int x, int y, int width, int height);
  ~CAnimationUI() override;

  LPCTSTR GetWindowClassName() const override { return _T("Animation"); }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hwnd) override;
  void InitWindow() override;

  void Show(bool show);
  void FollowParent();
  void SetInterval(int ms);
  void SetImagePrefix(const wchar_t* prefix, int frameCount);
  void SetImageSize(int width, int height);
  void SetBkColor(DWORD argb);

  bool IsShown() const { return shown_; }
  int GetInterval() const { return interval_; }
  int GetFrameIndex() const { return frameIndex_; }
  DuiLib::CControlUI* GetFrameLabel() const { return frameLabel_; }

 protected:
  DuiLib::CDuiString GetSkinFile() override { return _T("Animation.xml"); }

 private:
  std::wstring imagePrefix_;
  int frameCount_ = 1;
  int interval_ = 500;
  int frameIndex_ = 0;
  bool shown_ = false;
  HWND ownerWnd_ = nullptr;
  int offsetX_, offsetY_;
  DuiLib::CControlUI* frameLabel_ = nullptr;
  DuiLib::CControlUI* background_ = nullptr;
  bool constructed_ = false;
};

// The standard waiting animation of pages and popups over owner.
CAnimationUI* CreateWaitingAnimation(HWND owner, const RECT& rect);

// A window's hold on its waiting animation. The animation is an owned popup
// that deletes itself when its window goes, and owned windows go before their
// owner, so the owner reaches it only while that window still lives.
class WaitingAnimation {
 public:
  WaitingAnimation() = default;
  WaitingAnimation(const WaitingAnimation&) = delete;
  WaitingAnimation& operator=(const WaitingAnimation&) = delete;
  ~WaitingAnimation() { Release(); }

  void Create(HWND owner, const RECT& rect);  // x, y, width, height
  CAnimationUI* Get() const;                  // null once the window is gone
  explicit operator bool() const { return Get() != nullptr; }
  CAnimationUI* operator->() const { return Get(); }
  // Deletes an animation whose window never came, destroys one still alive.
  void Release();

 private:
  CAnimationUI* animation_ = nullptr;
  HWND hwnd_ = nullptr;
};
