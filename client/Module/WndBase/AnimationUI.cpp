#include "Module/WndBase/AnimationUI.h"

#include "win/window.h"

using namespace DuiLib;

CAnimationUI::CAnimationUI(HWND owner, int x, int y, int width, int height)
    : ownerWnd_(owner), offsetX_(x), offsetY_(y) {
  Create(owner, _T("AnimationWnd"), WS_CLIPCHILDREN, WS_EX_TOOLWINDOW, x, y, width, height);
  if (m_hWnd) {
    ::SetTimer(m_hWnd, kFrameTimer, interval_, nullptr);
    ::ShowWindow(m_hWnd, SW_HIDE);
  }
  constructed_ = true;
}

CAnimationUI::~CAnimationUI() {
  if (m_hWnd) ::KillTimer(m_hWnd, kFrameTimer);
}

void CAnimationUI::InitWindow() {
  frameLabel_ = m_pm.FindControl(_T("animation_label"));
  background_ = m_pm.FindControl(_T("bkVer"));
}

LRESULT CAnimationUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == kFrameTimer) {
    if (frameIndex_ >= frameCount_) frameIndex_ = 0;
    CDuiString name;
    name.Format(_T("%s%02d.png"), imagePrefix_.c_str(), frameIndex_);
    ++frameIndex_;
    if (frameLabel_) {
      frameLabel_->SetBkImage(name);
      frameLabel_->Invalidate();
    }
    return 0;
  }
  if (msg == WM_SYSKEYDOWN && wParam == VK_F4) return 0;
  return WindowImplBase::HandleMessage(msg, wParam, lParam);
}

void CAnimationUI::OnFinalMessage(HWND hwnd) {
  Show(false);
  WindowImplBase::OnFinalMessage(hwnd);
  if (constructed_) delete this;
}

void CAnimationUI::Show(bool show) {
  shown_ = show;
  if (!m_hWnd || !ownerWnd_) return;
  ::KillTimer(m_hWnd, kFrameTimer);
  if (show) {
    FollowParent();
    ::SetTimer(m_hWnd, kFrameTimer, interval_, nullptr);
    ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
  } else {
    ::ShowWindow(m_hWnd, SW_HIDE);
  }
}

void CAnimationUI::FollowParent() {
  if (!m_hWnd || !ownerWnd_ || !::IsWindow(ownerWnd_)) return;
  RECT rc{};
  ::GetWindowRect(ownerWnd_, &rc);
  ::MoveWindow(m_hWnd, rc.left + offsetX_, rc.top + offsetY_, rc.right - rc.left - offsetX_,
               rc.bottom - rc.top - offsetY_, TRUE);
}

void CAnimationUI::SetInterval(int ms) {
  if (ms <= 0) return;
  interval_ = ms;
  if (m_hWnd) ::SetTimer(m_hWnd, kFrameTimer, interval_, nullptr);
}

void CAnimationUI::SetImagePrefix(const wchar_t* prefix, int frameCount) {
  imagePrefix_ = prefix ? prefix : L"";
  frameCount_ = frameCount;
}

void CAnimationUI::SetImageSize(int width, int height) {
  if (!frameLabel_) return;
  frameLabel_->SetFixedWidth(width);
  frameLabel_->SetFixedHeight(height);
}

void CAnimationUI::SetBkColor(DWORD argb) {
  if (background_) background_->SetBkColor(argb);
}

CAnimationUI* CreateWaitingAnimation(HWND owner, const RECT& rect) {
  // rect holds x, y, width and height.
  auto* waiting = new CAnimationUI(owner, rect.left, rect.top, rect.right, rect.bottom);
  waiting->SetBkColor(0x5FEEEEEE);
  waiting->SetImagePrefix(L"Waiting/", 12);
  waiting->SetInterval(200);
  waiting->SetImageSize(50, 50);
  return waiting;
}

void WaitingAnimation::Create(HWND owner, const RECT& rect) {
  if (animation_ || hwnd_) return;
  animation_ = CreateWaitingAnimation(owner, rect);
  hwnd_ = animation_->GetHWND();
  if (!hwnd_) Release();
}

CAnimationUI* WaitingAnimation::Get() const { return hwnd_ && ::IsWindow(hwnd_) ? animation_ : nullptr; }

void WaitingAnimation::Release() {
  CAnimationUI* animation = animation_;
  HWND hwnd = hwnd_;
  animation_ = nullptr;
  hwnd_ = nullptr;
  if (!animation) return;
  if (!hwnd)
    delete animation;
  else if (::IsWindow(hwnd))
    ::DestroyWindow(hwnd);  // its final message deletes it
}
