// The main window's header and left column: the account window under the
// account button, the maximise button, folding the group column, and the
// header's reset when the window closes.
#include "MainUI/MainUI.h"

#include "Util/message_window.h"
#include "Util/report.h"
#include "Util/settings.h"
#include "devicelist/PadCenterUI.h"
#include "duilib/UIlib.h"
#include "login/account/personal_data_ui.h"
#include "win/window.h"

using namespace DuiLib;

namespace {

constexpr std::uintptr_t kRelayoutTaskKey = 0x4d61784c;  // one pending layout after a maximise
constexpr int kPersonalDataWidth = 230;
constexpr int kPersonalDataShift = 12;

bool IsPersonalDataWindow(HWND hwnd) {
  wchar_t cls[64] = {};
  return hwnd && IsWindow(hwnd) && GetClassNameW(hwnd, cls, 64) &&
         std::wstring(cls) == CPersonalDataUI::WindowClassName();
}

}  // namespace

void CMainUI::OpenPersonalData() {
  if (IsPersonalDataWindow(personalData_)) {
    personalDataWnd_->Refill();
  } else {
    personalDataWnd_ = CPersonalDataUI::Create(m_hWnd);
    personalData_ = personalDataWnd_ ? personalDataWnd_->GetHWND() : nullptr;
    if (!personalData_) return;
  }
  MovePersonalData();
  ::ShowWindow(personalData_, SW_SHOWNOACTIVATE);
}

void CMainUI::MovePersonalData() {
  CControlUI* header = m_pm.FindControl(L"btn_header");
  if (!header || !IsPersonalDataWindow(personalData_)) return;
  // A new size has not been laid out yet: the button's place is taken after it.
  m_pm.UpdateLayout();
  RECT main{}, own{};
  GetWindowRect(m_hWnd, &main);
  GetWindowRect(personalData_, &own);
  const RECT button = header->GetPos();
  auto* dpi = m_pm.GetDPIObj();
  const int width = dpi ? dpi->Scale(kPersonalDataWidth) : kPersonalDataWidth;
  const int shift = dpi ? dpi->Scale(kPersonalDataShift) : kPersonalDataShift;
  // The card keeps its skin's height: it holds the sign-out button below the account lines.
  SetWindowPos(personalData_, nullptr, main.left + button.left - shift, main.top + button.bottom, width,
               own.bottom - own.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainUI::HidePersonalDataWhenLeft() {
  if (!IsPersonalDataWindow(personalData_) || !IsWindowVisible(personalData_)) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  RECT own{};
  GetWindowRect(personalData_, &own);
  if (PtInRectUI(own, cursor)) return;
  // The button that opened the card is the way into it.
  if (CControlUI* header = m_pm.FindControl(L"btn_header")) {
    POINT client = cursor;
    ScreenToClient(m_hWnd, &client);
    const RECT button = header->GetPos();
    if (PtInRectUI(button, client)) return;
  }
  ::ShowWindow(personalData_, SW_HIDE);
}

void CMainUI::ResetHeader() {
  if (IsPersonalDataWindow(personalData_)) ::ShowWindow(personalData_, SW_HIDE);
  CControlUI* header = m_pm.FindControl(L"btn_header");
  if (!header) return;
  header->SetText(L"");
  header->SetToolTip(L"");
  header->SetTag(0);
  header->Invalidate();
}

void CMainUI::OnMaximizeClick(CControlUI* button) {
  if (IsZoomed(m_hWnd)) {
    ::ShowWindow(m_hWnd, SW_RESTORE);
    button->SetAttribute(L"normalimage", L"MainUI/img/max.png");
    return;
  }
  button->SetAttribute(L"normalimage", L"file='MainUI/img/max-mid.png' dest='4,4,24,24'");
  ::ShowWindow(m_hWnd, SW_MAXIMIZE);
  // The layout is redone once the maximised size has settled.
  HWND self = m_hWnd;
  CMessageWindow::Instance()->PostDelayedTask(self, 50, kRelayoutTaskKey, [self] {
    if (IsWindow(self)) PostMessageW(self, WM_SIZE, 0, 0);
  });
}

bool CMainUI::GroupColumnFolded() const {
  auto* option = dynamic_cast<COptionUI*>(const_cast<CPaintManagerUI&>(m_pm).FindControl(L"opt_left_expand"));
  return option && option->IsSelected();
}

void CMainUI::ToggleGroupColumn(bool fromOption) {
  CControlUI* column = m_pm.FindControl(L"vlay_left");
  if (!column) return;
  auto* option = dynamic_cast<COptionUI*>(m_pm.FindControl(L"opt_left_expand"));
  // A click on the option turns it over itself once its handlers have run: it still holds the old flag here.
  const bool folded = option ? option->IsSelected() : !column->IsVisible();
  util::Report::Instance()->ReportStatInfo(folded ? "unfoldgroupbtn_click_report" : "foldgroupbtn_click_report", "");
  column->SetVisible(folded);
  if (option) {
    if (!fromOption) option->Selected(!folded, false);
    option->SetText(folded ? L"收起分组" : L"展开分组");
  }
  CommonUtil::SetPalyerUILeftExpand(!folded);  // 1 while folded
  CControlUI* line1 = m_pm.FindControl(L"lab_center_line1");
  CControlUI* line2 = m_pm.FindControl(L"lab_center_line2");
  if (line1 && line2) {
    line1->SetVisible(!folded);
    line2->SetVisible(!folded);
  }
  // The tiles take the width the column gives up or takes back; the state panel goes with the column.
  if (padCenter_) {
    padCenter_->ScheduleRedraw(true);
    padCenter_->StateRow().ShowPanel(folded, true);
  }
}
