#include "playkit/Play/basic_play_wnd.h"

#include "PlaySingleApi.h"
#include "playkit/Util/play_services.h"
#include "Util/text_convert.h"

void ForgetPlayWnd(PlaySingleHandler* handler);

bool BasicPlayWnd::Create(PlaySingleHandler* handler, const LaunchInfo& launch) {
  handler_ = handler;
  launch_ = launch;
  const std::wstring title = Utf8ToWide(launch.padName.empty() ? launch.padCode : launch.padName);
  if (!CWindowWnd::Create(nullptr, title.c_str(), WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX, 0))
    return false;
  CenterWindow();
  if (launch_.mainWnd) ::SetTimer(GetHWND(), kMainWndTimer, kMainWndCheckMs, nullptr);
  handler_->OnWndCreate(GetHWND(), launch_.padCode);
  return true;
}

void BasicPlayWnd::InitWindow() {
  if (auto* name = m_pm.FindControl(_T("lab_pad_name")))
    name->SetText(Utf8ToWide(launch_.padName.empty() ? launch_.padCode : launch_.padName).c_str());
  if (auto* code = m_pm.FindControl(_T("lab_pad_code"))) code->SetText(Utf8ToWide(launch_.padCode).c_str());
}

LRESULT BasicPlayWnd::HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  if (msg == WM_TIMER && wParam == kMainWndTimer) {
    handled = TRUE;
    if (!::IsWindow(reinterpret_cast<HWND>(launch_.mainWnd))) {
      ::KillTimer(GetHWND(), kMainWndTimer);
      PLOG_W("main window gone, closing the play window");
      ::DestroyWindow(GetHWND());
    }
    return 0;
  }
  return WindowImplBase::HandleCustomMessage(msg, wParam, lParam, handled);
}

LRESULT BasicPlayWnd::OnDestroy(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  // The handler hears of the end while this object still exists: the host
  // stops its commands here, before the window goes.
  closing_.store(true);
  ::KillTimer(GetHWND(), kMainWndTimer);
  if (handler_) handler_->OnWndDestory();
  return WindowImplBase::OnDestroy(msg, wParam, lParam, handled);
}

void BasicPlayWnd::OnFinalMessage(HWND hwnd) {
  WindowImplBase::OnFinalMessage(hwnd);
  if (handler_) ForgetPlayWnd(handler_);
  ::PostQuitMessage(0);
  delete this;
}
