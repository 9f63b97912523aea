/*
 * Shows a snapshot of the message centre's lists. The constructor fills the rows and tab captions
 * once and opens the notices tab; after that Notify only switches tabs, opens links or passes
 * events on to the base window. Lists that arrive later do not change an open window.
 */
#include "Notices/notice_centre_ui.h"

#include "Notices/notice_markup.h"
#include "Util/text_convert.h"
#include "Util/time_util.h"
#include "duilib/UIlib.h"

using namespace DuiLib;

namespace {

// These three arrays are indexed by MessageKind, so their order must follow its values 0, 1 and 2;
// ShowKind uses the same number as the index of the tab page.
const wchar_t* const kOptions[] = {L"opt_msg_personal", L"opt_msg_notice", L"opt_msg_activity"};
const wchar_t* const kLists[] = {L"list_personal", L"list_notice", L"list_activity"};
const wchar_t* const kNames[] = {L"消息", L"公告", L"活动"};

}  // namespace

NoticeUI::NoticeUI(HWND owner, notices::MessageCentre& centre)
    : WndBaseUI(owner, L"Main/NoticeUI.xml", L"NoticeUI", WaitingRect{}, WS_POPUP, 0), centre_(centre) {
  // Without a window there are no controls to fill.
  if (!m_hWnd) return;
  Fill();
  ShowKind(notices::kNotices);
}

void NoticeUI::AddRow(int kind, const std::string& title, const std::string& content, const std::string& when,
                      bool unread) {
  auto* list = dynamic_cast<CListUI*>(m_pm.FindControl(kLists[kind]));
  // Checked before the row is created, so a missing list leaves no row without an owner.
  if (!list) return;
  CControlUI* row = CreateControlFromXml(L"Main/NoticeItem.xml");
  if (!row) return;
  list->Add(row);
  auto* box = static_cast<CContainerUI*>(row);
  if (CControlUI* c = box->FindSubControl(L"lab_title")) c->SetText(::Utf8ToWide(title).c_str());
  // Only the content goes through the markup step; links clicked in it come back to Notify under
  // this control's name.
  if (CControlUI* c = box->FindSubControl(L"lab_content"))
    c->SetText(notices::NoticeContentMarkup(::Utf8ToWide(content)).c_str());
  if (CControlUI* c = box->FindSubControl(L"lab_time")) c->SetText(::Utf8ToWide(when).c_str());
  if (CControlUI* c = box->FindSubControl(L"ctr_unread")) c->SetVisible(unread);
}

// Appends without clearing, so a second call would double the rows.
void NoticeUI::Fill() {
  for (const auto& m : centre_.Messages())
    AddRow(notices::kPersonalMessages, m.title, m.content, util::time::Instance()->FormatDateTime(m.createTime),
           m.isRead == 0);
  for (const auto& n : centre_.Notices())
    AddRow(notices::kNotices, n.noticeTitle, n.noticeContent, util::time::Instance()->FormatDateTime(n.createTime),
           n.userNoticeStatus == 0);
  for (const auto& a : centre_.Activities())
    AddRow(notices::kActivities, a.informationTitle, a.informationContent, a.informationDate, a.isRead == 0);
  for (int kind = 0; kind < 3; ++kind) {
    const int unread = centre_.CountUnread(kind);
    std::wstring text = kNames[kind];
    // Three unread notices give "公告 3"; none gives plain "公告".
    if (unread > 0) text += L" " + std::to_wstring(unread);
    SetControlText(text.c_str(), kOptions[kind]);
  }
}

void NoticeUI::ShowKind(int kind) {
  // Keeps kind_ and the array lookups below within range.
  if (kind < 0 || kind > 2) return;
  kind_ = kind;
  if (auto* option = dynamic_cast<COptionUI*>(m_pm.FindControl(kOptions[kind]))) option->Selected(true);
  if (auto* tab = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_msg"))) tab->SelectItem(kind);
}

void NoticeUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return WndBaseUI::Notify(msg);
  const CDuiString name = msg.pSender->GetName();
  // The rows share this control name, so one test covers the links of all three lists. The event
  // ends here whether or not the address was opened.
  if (msg.sType == DUI_MSGTYPE_LINK && name == L"lab_content") {
    if (const auto* text = reinterpret_cast<const CDuiString*>(msg.lParam)) notices::OpenNoticeLink(text->GetData());
    return;
  }
  if (msg.sType == DUI_MSGTYPE_CLICK)
    for (int kind = 0; kind < 3; ++kind)
      if (name == kOptions[kind]) {
        ShowKind(kind);
        return;
      }
  WndBaseUI::Notify(msg);
}
