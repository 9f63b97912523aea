#include "DeviceOps/disabled_device_notice.h"

#include "Util/text_convert.h"
#include "win/window.h"

using namespace DuiLib;

CDisabledDeviceWindowsUI::CDisabledDeviceWindowsUI(HWND mainWindow) {
  Create(mainWindow, L"DisabledDeviceWindowsUI", WS_POPUP, WS_EX_TOOLWINDOW, 0, 0, 0, 0);
  ::ShowWindow(GetHWND(), SW_HIDE);
}

void CDisabledDeviceWindowsUI::SetNotice(const std::string& padCode, const std::string& text, bool maintenance) {
  if (CControlUI* title = m_pm.FindControl(L"title_label"))
    title->SetText(maintenance ? L"本台云手机正在维护中" : L"云手机已被禁止使用");
  if (CControlUI* content = m_pm.FindControl(L"content_edit")) content->SetText(::Utf8ToWide(text).c_str());
  padCode_ = padCode;
}

void CDisabledDeviceWindowsUI::SetStateImage(bool maintenance) {
  if (CControlUI* image = m_pm.FindControl(L"image_crl"))
    image->SetBkImage(maintenance ? L"MainUI/img/ico-maintain-100.png" : L"MainUI/img/ico-forbid-100.png");
}

void CDisabledDeviceWindowsUI::ShowAt(POINT at) {
  const SIZE size = m_pm.GetInitSize();
  ::SetWindowPos(GetHWND(), nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  ::ShowWindow(GetHWND(), SW_SHOWNOACTIVATE);
}

LRESULT CDisabledDeviceWindowsUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The notice only hides: the device list keeps it for the next hover.
  const bool escape = msg == WM_KEYDOWN && wParam == VK_ESCAPE;
  const bool altF4 = msg == WM_SYSKEYDOWN && wParam == VK_F4;
  if (msg == WM_MOUSELEAVE || escape || altF4 || msg == WM_CLOSE) {
    ::ShowWindow(GetHWND(), SW_HIDE);
    return 0;
  }
  return WindowImplBase::HandleMessage(msg, wParam, lParam);
}
