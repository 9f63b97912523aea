/*
 * Turns a number of granted minutes into a congratulation text and shows it in a pop-up laid over
 * its parent window. A press of get_btn goes back to the parent as a posted kMsgTakeSpeedFree, and
 * both buttons close the pop-up.
 */
#include "Purchase/speed_free_pop_ui.h"

#include <cwchar>

#include "Util/report.h"
#include "Util/window_messages.h"
#include "duilib/UIlib.h"

using namespace DuiLib;

namespace purchase {

std::wstring SpeedFreeText(int minutes) {
  int days = minutes / 1440;
  const int rest = minutes % 1440;
  // 1471 minutes leave a rest of 31, which rounds up to 1 hour; a rest of 30 is dropped.
  int hours = rest / 60 + (rest % 60 > 30 ? 1 : 0);
  // Rounding can reach 24: 1439 minutes give 23 + 1 hours, carried over as 1 day and 0 hours.
  if (hours > 23) {
    ++days;
    hours = 0;
  }
  // Up to 30 minutes both counts are zero, and the text still names one hour.
  wchar_t text[256];
  if (days <= 0 && hours <= 0)
    std::swprintf(text, 256, L"恭喜获得免费加速1小时");
  else if (days <= 0)
    std::swprintf(text, 256, L"恭喜获得免费加速%d小时", hours);
  else if (hours <= 0)
    std::swprintf(text, 256, L"恭喜获得免费加速%d天", days);
  else
    std::swprintf(text, 256, L"恭喜获得免费加速%d天%d小时", days, hours);
  return text;
}

}  // namespace purchase

SpeedFreePopUI::SpeedFreePopUI(HWND parent, int minutes)
    : WndBaseUI(parent, L"SpeedUI/SpeedFreePopUI.xml", L"SpeedFreePopUI", WaitingRect{}, WS_POPUP, 0),
      owner_(parent),
      text_(purchase::SpeedFreeText(minutes)) {
  // The base makes the window while it is built: the set-up comes once the text is made.
  if (!m_hWnd) return;
  util::Report::Instance()->ReportStatInfo("freespdialog_show", "");
  RECT rc{};
  if (owner_ && IsWindow(owner_) && GetWindowRect(owner_, &rc))
    SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, SWP_NOZORDER);
  SetControlText(text_.c_str(), L"title_name_label");
  shown_ = true;
}

void SpeedFreePopUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (name == L"close_btn") {
      Close(0);
      return;
    }
    if (name == L"get_btn") {
      util::Report::Instance()->ReportStatInfo("freespdialog_yes_click", "");
      // Posted, not sent, so the owner handles it from its message queue and not inside this
      // click.
      if (owner_ && IsWindow(owner_)) PostMessageW(owner_, kMsgTakeSpeedFree, 1, 0);
      Close(0);
      return;
    }
  }
  WndBaseUI::Notify(msg);
}
