/*
 * Shows a small popup menu of four group orders and applies the one clicked. The option's index is
 * the value used throughout: it goes to the list for sorting, to the ini file for the next start
 * and to the report as a letter. The constructor reads the saved value back to mark the matching
 * option. Choosing an option, losing the focus or moving the mouse outside hides the window
 * without destroying it, so it can be shown again.
 */
#include "StatePanel/pop_group_sort_wnd.h"

#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/report.h"
#include "duilib/Control/UIButton.h"

using namespace DuiLib;

namespace statepanel {
namespace {
// The position is the stored order and also the index into kModes, so both arrays must keep the
// same sequence.
constexpr const wchar_t* kOptions[] = {L"opt_sort_name_up", L"opt_sort_name_down", L"opt_sort_time_up",
                                       L"opt_sort_time_down"};
constexpr const char* kModes[] = {"A", "B", "C", "D"};
}  // namespace

int ReadGroupSortType() {
  const int value =
      util::os::IniGetInt(util::Path::Instance()->GetSystemIniPath(), "System Settings", "GroupSortType", -1);
  return value < 0 || value > 3 ? 4 : value;
}

void WriteGroupSortType(int value) {
  util::os::IniWrite(util::Path::Instance()->GetSystemIniPath(), "System Settings", "GroupSortType",
                     std::to_string(value));
}

void ReportGroupSort(int value, const std::string& eventName) {
  // Keeps the index inside kModes; the value 4 that ReadGroupSortType can return is not reported.
  if (value < 0 || value > 3) return;
  util::Report::Instance()->ReportStatInfo(eventName, util::Report::MakeJsonString("mode", kModes[value]));
}

}  // namespace statepanel

PopGroupSortWnd::PopGroupSortWnd(HWND owner, statepanel::StateFilterHost* list)
    : WndBaseUI(owner, L"MainUI/xml/PopGroupSortWnd.xml", L"PopGroupSortWnd", WaitingRect{}, WS_POPUP,
                WS_EX_TOOLWINDOW),
      list_(list),
      owner_(owner) {
  // A result of 4 matches no index, so all four options start unselected.
  const int order = statepanel::ReadGroupSortType();
  for (int i = 0; i < 4; ++i)
    if (auto* option = static_cast<COptionUI*>(m_pm.FindControl(statepanel::kOptions[i])))
      option->Selected(i == order, false);
}

void PopGroupSortWnd::ShowAt(CControlUI* anchor) {
  RECT main{};
  ::GetWindowRect(owner_, &main);
  // The anchor's position is relative to the owner's window, so the window's screen origin is
  // added. With the owner at 100, 200 and an anchor with left 50 and bottom 80, the menu opens at
  // 130, 274.
  const RECT a = anchor ? anchor->GetPos() : RECT{0, 0, 0, 0};
  ::SetWindowPos(m_hWnd, nullptr, main.left + a.left - 20, main.top + a.bottom - 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ::ShowWindow(m_hWnd, SW_SHOW);
}

void PopGroupSortWnd::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    for (int i = 0; i < 4; ++i)
      if (msg.pSender->GetName() == statepanel::kOptions[i]) {
        if (list_) list_->SortGroups(i);
        statepanel::WriteGroupSortType(i);
        statepanel::ReportGroupSort(i, "homemiddialog_reorder_click");
        ::ShowWindow(m_hWnd, SW_HIDE);
        // A handled choice ends here and does not reach the base class; other messages do.
        return;
      }
  }
  WndBaseUI::Notify(msg);
}

LRESULT PopGroupSortWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KILLFOCUS) {
    ::ShowWindow(m_hWnd, SW_HIDE);
  } else if (msg == WM_MOUSEMOVE) {
    POINT pt{};
    ::GetCursorPos(&pt);
    RECT rc{};
    ::GetWindowRect(m_hWnd, &rc);
    // Cursor and rectangle are both in screen coordinates. Right and bottom are exclusive: a
    // window from 130 to 230 contains x 229 but not 230.
    if (pt.x < rc.left || pt.x >= rc.right || pt.y < rc.top || pt.y >= rc.bottom) ::ShowWindow(m_hWnd, SW_HIDE);
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}
