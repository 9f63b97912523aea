/*
 * Pages through a list of notices while the owner window is disabled. Showing a page is what marks
 * its notice read: the id goes into the local record and a request goes to the service. The
 * buttons lead back to ShowPage or close the window, and the destructor enables the owner again.
 */
#include "Notices/popup_dialog_ui.h"

#include "NetCore/service_data_manage.h"
#include "Notices/notice_markup.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "duilib/UIlib.h"

using namespace DuiLib;

CPopupDialogUI::CPopupDialogUI(std::vector<SystemNoticeInfo> notices, HWND owner, notices::NoticeRecord record)
    : WndBaseUI(owner, L"PopUI/PopNoticeUI.xml", L"PopupDialogUI", WaitingRect{}, WS_POPUP, 0),
      owner_(owner),
      notices_(std::move(notices)),
      record_(std::move(record)) {
  if (!m_hWnd) return;
  CoverParent();
  ShowPage(0);
  util::Report::Instance()->ReportStatInfo("sysmtdialog_show", "{\"num\" : " + std::to_string(notices_.size()) + "}");
  SetForegroundWindow(m_hWnd);
}

// Undoes the disabling done in ShowPage; without it the main window would stay deaf to input. The
// owner may already be gone, hence IsWindow.
CPopupDialogUI::~CPopupDialogUI() {
  if (owner_ && IsWindow(owner_)) EnableWindow(owner_, TRUE);
}

// The index is clamped: with 3 notices, 7 becomes 2 and -1 becomes 0. A single notice is first and
// last at once, so it shows "完成" and no back button. An empty list returns before the owner is
// disabled.
void CPopupDialogUI::ShowPage(int index) {
  if (notices_.empty()) return;
  const int count = static_cast<int>(notices_.size());
  if (index < 0) index = 0;
  if (index >= count - 1) {
    index = count - 1;
    SetControlText(L"完成", L"next_btn");
  } else {
    SetControlText(L"下一条", L"next_btn");
  }
  index_ = index;
  if (CControlUI* last = m_pm.FindControl(L"last_btn")) last->SetVisible(index > 0);
  SystemNoticeInfo& notice = notices_[static_cast<size_t>(index)];
  if (!notice.noticeTitle.empty())
    SetControlText(notices::NoticeTitle(::Utf8ToWide(notice.noticeTitle)).c_str(), L"label_title");
  SetControlText(notices::NoticeContentMarkup(::Utf8ToWide(notice.noticeContent)).c_str(), L"label_pop_text");
  if (owner_ && IsWindow(owner_)) EnableWindow(owner_, FALSE);
  SetControlText(std::to_wstring(index + 1).c_str(), L"current_label");
  SetControlText(std::to_wstring(count).c_str(), L"total_label");
  MarkNoticeRead(notice);
}

// Status 1 makes this a one-time step, so paging back to a notice sends nothing again.
void CPopupDialogUI::MarkNoticeRead(SystemNoticeInfo& notice) {
  if (notice.userNoticeStatus == 1) return;
  // Recorded locally before the request is sent, so the record does not depend on the service's
  // answer.
  record_.RecordShown(notice.noticeId);
  notice.userNoticeStatus = 1;
  // Nobody reads the answer: without a window the request service frees the record with it.
  auto* record = new OPERATION_DATA(nullptr);
  record->requestType = kReqUpdateNoticeMsg;
  // The sign of userNoticeId picks the id to send: -1 with noticeId 42 sends type "3" and "42",
  // while userNoticeId 88 sends type "1" and "88".
  if (notice.userNoticeId < 0) {
    record->AddParam("msgType", "3");
    record->AddParam("mgsIds", std::to_string(notice.noticeId));
  } else {
    record->AddParam("msgType", "1");
    record->AddParam("mgsIds", std::to_string(notice.userNoticeId));
  }
  CServiceDataManage::Instance()->AsyncReq(record);
}

// Covers the pages the user never reached; those already shown have status 1 and are skipped.
void CPopupDialogUI::MarkAllRead() {
  for (SystemNoticeInfo& notice : notices_)
    if (notice.userNoticeStatus != 1) MarkNoticeRead(notice);
}

void CPopupDialogUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return WndBaseUI::Notify(msg);
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_LINK && name == L"label_pop_text") {
    const auto* text = reinterpret_cast<const CDuiString*>(msg.lParam);
    if (text) notices::OpenNoticeLink(text->GetData());
    return;
  }
  if (msg.sType != DUI_MSGTYPE_CLICK) return WndBaseUI::Notify(msg);
  if (name == L"btn_close") {
    util::Report::Instance()->ReportStatInfo("sysmtdialog_close_click", "");
    Close(1);
    // Closing early counts as having read the rest, so the remaining notices are recorded as shown
    // too.
    MarkAllRead();
    return;
  }
  if (name == L"last_btn") {
    util::Report::Instance()->ReportStatInfo("sysmtdialog_prev_click", "");
    ShowPage(index_ - 1);
    return;
  }
  if (name == L"next_btn") {
    if (index_ + 1 < static_cast<int>(notices_.size())) {
      util::Report::Instance()->ReportStatInfo("sysmtdialog_next_click", "");
      ShowPage(index_ + 1);
    } else {
      // No MarkAllRead is needed on the last page: going forward one page at a time has already
      // marked each notice.
      Close(0);
    }
    return;
  }
  WndBaseUI::Notify(msg);
}
