/*
 * Asks for confirmation on the page chosen by kind, reports the showing and the answer, and keeps
 * the answer in a flag. Both answers close with code 0, so the caller has to read IsConfirmed to
 * tell them apart.
 */
#include "CloudDiskUI/delete_alert.h"

#include "Util/report.h"
#include "duilib/UIlib.h"

using namespace DuiLib;

namespace clouddisk {

CloudDiskAlertUI::CloudDiskAlertUI(HWND parent, int kind)
    : WndBaseUI(parent, L"Upload\\CloudDiskDeleteAlterUI.xml", L"CloudDiskAlertUI", WaitingRect{}, 0x81, 0x100),
      kind_(kind) {
  // The window was made by the base, before this object's own parts were there.
  util::Report::Instance()->ReportStatInfo("filermdialog_show", "");
  auto* pages = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"type_layout"));
  // A kind outside the page range leaves the layout on the page it already shows.
  if (pages != nullptr && kind_ >= 0 && kind_ < pages->GetCount()) pages->SelectItem(kind_);
  confirmed_ = false;
}

void CloudDiskAlertUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender != nullptr) {
    const CDuiString name = msg.pSender->GetName();
    if (name == L"cancel_btn" || name == L"cancel_delete_btn" || name == L"close_btn") {
      util::Report::Instance()->ReportStatInfo("filermdialog_no_click", "");
      Close(0);
      return;
    }
    if (name == L"confirm_btn" || name == L"confirm_delete_btn") {
      util::Report::Instance()->ReportStatInfo("filermdialog_yes_click", "");
      // Set before Close, so the answer is in place once the window goes away.
      confirmed_ = true;
      Close(0);
      return;
    }
  }
  WndBaseUI::Notify(msg);
}

}  // namespace clouddisk
