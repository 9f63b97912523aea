#include "PadTemplate/cancel_notice.h"

#include "Module/WndBase/notice_strip.h"
#include "win/window.h"

using namespace DuiLib;

PadCancelMsgBox::PadCancelMsgBox(HWND parent)
    : WndBaseUI(parent, L"Template/PadCancelTemplateBox.xml", L"PadCancelMsgBox", WaitingRect{}, WS_POPUP,
                WS_EX_TOOLWINDOW) {}

HWND PadCancelMsgBox::Show(HWND parent) {
  auto* box = new PadCancelMsgBox(parent);
  HWND window = box->GetHWND();
  if (!window) {
    delete box;
    return nullptr;
  }
  PlaceAsNoticeStrip(window, box->m_pm.GetDPIObj(), 180, 48);
  // A timer of the window's own in place of a waiting thread: it cannot outlive the box.
  ::SetTimer(window, kCloseTimer, kShownMs, nullptr);
  box->ShowWindow(true, false);
  return window;
}

LRESULT PadCancelMsgBox::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == kCloseTimer) {
    ::KillTimer(GetHWND(), kCloseTimer);
    Close(0);
    return 0;
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

void PadCancelMsgBox::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (name == L"close_btn" || name == L"know_btn") {
      Close(0);
      return;
    }
  }
  WndBaseUI::Notify(msg);
}

void PadCancelMsgBox::OnFinalMessage(HWND hwnd) {
  WndBaseUI::OnFinalMessage(hwnd);
  delete this;
}
