#include "DeviceOps/sharing_windows.h"

#include "DeviceOps/batch_routing.h"
#include "DeviceOps/input_checks.h"
#include "DeviceOps/ops_texts.h"
#include "Log/yx_log.h"
#include "MsgBox/MsgBox.h"
#include "MsgBox/MsgTip.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/text_convert.h"
#include "Util/time_util.h"
#include "devicelist/pad_center_req_adapter.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Control/UIList.h"
#include "duilib/Layout/UILayouts.h"
#include "win/window.h"

using namespace DuiLib;

namespace {

constexpr int64_t kHourMs = 3600000;

std::wstring DateText(int64_t ms) { return ::Utf8ToWide(util::time::Instance()->FormatDateTime(ms)); }

}  // namespace

ShareWindowBase::ShareWindowBase(HWND parent, const wchar_t* skin, const wchar_t* className)
    : WndBaseUI(parent, skin, className, WaitingRect{}, WS_POPUP, WS_EX_TOOLWINDOW) {}

void ShareWindowBase::Tip(const std::wstring& text, int font) { ShowMsgTip(GetHWND(), m_pm.GetFont(font), text, 1); }

void ShareWindowBase::InitPadInfos(const std::vector<PadInfo>& pads, int mode) {
  if (pads.empty()) {
    YXLOG(1, "pad selected is empty");
    return;
  }
  std::vector<int64_t> ids;
  const PadInfo* earliest = nullptr;
  for (const PadInfo& p : pads) {
    if (p.authStatus != "0" || p.faultStatus != 0 || p.maintStatus != 0) continue;
    ids.push_back(p.padId);
    if (!earliest || p.expireTime < earliest->expireTime) earliest = &p;
  }
  padIds_ = deviceops::JoinPadIds(ids);
  remainingHours_ = earliest ? (earliest->expireTime - GetCurrentTimeMs()) / kHourMs : 0;
  if (CControlUI* group = m_pm.FindControl(mode == 0 ? L"vlay_single" : L"vlay_multi")) group->SetVisible(true);
  if (mode == 0) SetControlText(::Utf8ToWide(pads.front().padName).c_str(), L"lab_padname");
  CControlUI* selected = m_pm.FindControl(L"lab_selected_count");
  CControlUI* eligible = m_pm.FindControl(L"lab_authorize_count");
  CControlUI* confirm = m_pm.FindControl(L"devauth_confirm_btn");
  if (selected && eligible && confirm) {
    selected->SetText(deviceops::TextWithNumber("id_text_selected_count", static_cast<long long>(pads.size())).c_str());
    eligible->SetText(deviceops::TextWithNumber("id_text_authorize_count", static_cast<long long>(ids.size())).c_str());
    confirm->SetEnabled(!padIds_.empty());
  }
}

void ShareWindowBase::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return WndBaseUI::Notify(msg);
  const CDuiString name = msg.pSender->GetName();
  if (name == L"edit_duration_hour" && msg.sType == L"textchanged") {
    if (std::wcstoll(msg.pSender->GetText().GetData(), nullptr, 10) > 23) msg.pSender->SetText(L"23");
    return;
  }
  if ((name == L"edit_duration_hour" || name == L"edit_duration_day") && msg.sType == L"killfocus")
    return OnDurationLeft();
  if (msg.sType == L"click") {
    if (name == L"devauth_confirm_btn") return Grant();
    if (name == L"devauth_cancel_btn") return Close(0);
  }
  WndBaseUI::Notify(msg);
}

void ShareWindowBase::OnDurationLeft() {
  CControlUI* days = m_pm.FindControl(L"edit_duration_day");
  CControlUI* hours = m_pm.FindControl(L"edit_duration_hour");
  if (!days || !hours) return;
  // The same bounded reading as the grant: digits only, so no sum can overflow.
  deviceops::GrantInput read;
  const std::string refused = deviceops::CheckGrant("-", ::W2U(days->GetText().GetData()),
                                                    ::W2U(hours->GetText().GetData()), INT64_MAX, true, read);
  if (refused == "id_grant_authtime_invalid" || read.hours <= remainingHours_) return;
  const int64_t left = std::max<int64_t>(remainingHours_, 0);
  days->SetText(std::to_wstring(left / 24).c_str());
  hours->SetText(std::to_wstring(left % 24).c_str());
}

void ShareWindowBase::Grant() {
  CControlUI* account = m_pm.FindControl(L"edit_authorize_account");
  auto* justView = dynamic_cast<COptionUI*>(m_pm.FindControl(L"opt_just_view"));
  auto* agreed = dynamic_cast<COptionUI*>(m_pm.FindControl(L"opt_agreent"));
  CControlUI* days = m_pm.FindControl(L"edit_duration_day");
  CControlUI* hours = m_pm.FindControl(L"edit_duration_hour");
  if (!account || !justView || !agreed || !days || !hours) return;
  deviceops::GrantInput input;
  const std::string refused =
      deviceops::CheckGrant(::W2U(account->GetText().GetData()), ::W2U(days->GetText().GetData()),
                            ::W2U(hours->GetText().GetData()), remainingHours_, agreed->IsSelected(), input);
  if (!refused.empty()) {
    const bool small = refused == "id_grant_authtime_zero" || refused == "id_grant_read_first_protocol";
    return Tip(deviceops::Text(refused.c_str()), small ? 14 : 4);
  }
  OPERATION_DATA* r = PadCenterReqAdpater::NewRecord(kReqPadAuth, GetHWND());
  if (!r) return;
  r->AddParam("padIds", padIds_);
  r->AddParam("authUser", input.account);
  r->AddParam("authTime", std::to_string(input.hours));
  r->AddParam("grantControl", justView->IsSelected() ? "WATCH" : "CONTROL");
  PadCenterReqAdpater::Queue(r, true);
}

void ShareWindowBase::ReqCancel(const std::string& padIds) {
  OPERATION_DATA* r = PadCenterReqAdpater::NewRecord(kReqPadAuthCancel, GetHWND());
  if (!r) return;
  r->AddParam("padIds", padIds);
  PadCenterReqAdpater::Queue(r, true);
}

bool ShareWindowBase::ConfirmCancel() {
  MsgBoxParams box;
  box.parent = GetHWND();
  box.title = deviceops::Text("id_msg_title");
  box.text = deviceops::Text("id_text_auth_cancel_msgbox");
  box.kind = 4;
  box.width = 300;
  box.height = 180;
  return ShowMsgBox(box);
}

void ShareWindowBase::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  if (!record || (record->requestType != kReqPadAuth && record->requestType != kReqPadAuthCancel))
    return WndBaseUI::OperateServiceEvent(record, handled);
  handled = true;
  if (record->resultCode != 0) return Tip(::Utf8ToWide(record->message), 4);
  Close(1);
}

AuthorizationWnd::AuthorizationWnd(HWND parent)
    : ShareWindowBase(parent, L"Module/Authorization/AuthorizationWnd.xml", L"AuthorizationWnd") {
  if (CControlUI* page = m_pm.FindControl(L"page_authorized"))
    if (CControlUI* header = m_pm.FindSubControlByName(page, L"header_authuser"))
      header->SetText(deviceops::Text("id_text_authorized_person").c_str());
}

void AuthorizationWnd::SetPads(const std::vector<PadInfo>& pads) {
  InitPadInfos(pads, 1);
  LoadPads(L"page_authorized", pads, "2");
  LoadPads(L"page_authorize_to", pads, "1");
}

void AuthorizationWnd::LoadPads(const wchar_t* pageName, const std::vector<PadInfo>& pads, const std::string& kind) {
  CControlUI* page = m_pm.FindControl(pageName);
  if (!page) return;
  auto* list = dynamic_cast<CListUI*>(m_pm.FindSubControlByName(page, L"authorize_list"));
  if (!list) return;
  for (const PadInfo& p : pads) {
    if (p.authStatus != kind) continue;
    CControlUI* row = CreateControlFromXml(L"Module/Authorization/AuthorizePageItem.xml");
    if (!row) continue;
    CControlUI* code = m_pm.FindSubControlByName(row, L"padCode");
    if (!code) {
      delete row;
      continue;
    }
    code->SetText(::Utf8ToWide(p.padCode).c_str());
    code->SetUserData(std::to_wstring(p.padId).c_str());
    if (CControlUI* c = m_pm.FindSubControlByName(row, L"authUser")) c->SetText(::Utf8ToWide(p.authUser).c_str());
    if (CControlUI* c = m_pm.FindSubControlByName(row, L"authTime")) c->SetText(DateText(p.authExpireTime).c_str());
    if (CControlUI* c = m_pm.FindSubControlByName(row, L"devExpireTime")) c->SetText(DateText(p.expireTime).c_str());
    list->Add(row);
  }
  if (CControlUI* confirm = m_pm.FindSubControlByName(page, L"authorize_confirm_btn")) confirm->SetEnabled(false);
}

CControlUI* AuthorizationWnd::CurrentPage() {
  auto* tabs = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_main"));
  return tabs ? tabs->GetItemAt(tabs->GetCurSel()) : nullptr;
}

void AuthorizationWnd::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return ShareWindowBase::Notify(msg);
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == L"selectchanged") {
    auto* tabs = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_main"));
    const int page = name == L"opt_dev_authorize"  ? 0
                     : name == L"opt_authorized"   ? 1
                     : name == L"opt_authorize_to" ? 2
                                                   : -1;
    if (page >= 0 && tabs) {
      tabs->SelectItem(page);
      return;
    }
  }
  // Both list pages use the same names: only the page in front answers.
  CControlUI* page = CurrentPage();
  const bool listPage = page && (page->GetName() == L"page_authorized" || page->GetName() == L"page_authorize_to");
  if (listPage && name == L"padCode" && msg.sType == L"selectchanged") {
    bool any = false;
    auto* list = dynamic_cast<CListUI*>(m_pm.FindSubControlByName(page, L"authorize_list"));
    for (int i = 0; list && i < list->GetCount() && !any; ++i)
      if (auto* o = dynamic_cast<COptionUI*>(m_pm.FindSubControlByName(list->GetItemAt(i), L"padCode")))
        any = o->IsSelected();
    if (CControlUI* confirm = m_pm.FindSubControlByName(page, L"authorize_confirm_btn")) confirm->SetEnabled(any);
    return;
  }
  if (listPage && msg.sType == L"click" && name == L"authorize_confirm_btn") {
    if (!ConfirmCancel()) return;
    std::vector<int64_t> ids;
    auto* list = dynamic_cast<CListUI*>(m_pm.FindSubControlByName(page, L"authorize_list"));
    for (int i = 0; list && i < list->GetCount(); ++i) {
      auto* o = dynamic_cast<COptionUI*>(m_pm.FindSubControlByName(list->GetItemAt(i), L"padCode"));
      if (o && o->IsSelected()) ids.push_back(std::wcstoll(o->GetUserData().GetData(), nullptr, 10));
    }
    if (ids.empty()) return Tip(deviceops::Text("id_grant_select_count_empty"), 4);
    return ReqCancel(deviceops::JoinPadIds(ids));
  }
  if (listPage && msg.sType == L"click" && name == L"authorize_cancel_btn") return Close(0);
  ShareWindowBase::Notify(msg);
}

AuthorizationSingleWnd::AuthorizationSingleWnd(HWND parent)
    : ShareWindowBase(parent, L"Module/Authorization/AuthorizationSingleWnd.xml", L"AuthorizeSingleWnd") {}

void AuthorizationSingleWnd::SetPad(const PadInfo& pad) {
  auto* tabs = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_main"));
  if (pad.authStatus == "0") {
    InitPadInfos({pad}, 0);
    if (tabs) tabs->SelectItem(0, false);
    return;
  }
  CControlUI* name = m_pm.FindControl(L"lab_padname_detail");
  CControlUI* account = m_pm.FindControl(L"lab_authorize_account");
  CControlUI* permission = m_pm.FindControl(L"lab_authorize_permission");
  CControlUI* expiry = m_pm.FindControl(L"lab_authoirze_expiretime");
  if (tabs) tabs->SelectItem(1, false);
  if (!name || !account || !permission || !expiry) return;
  name->SetText(::Utf8ToWide(pad.padName).c_str());
  account->SetText(::Utf8ToWide(pad.authUser).c_str());
  permission->SetText(pad.authGrantControl == "WATCH"     ? deviceops::Text("id_text_view_only").c_str()
                      : pad.authGrantControl == "CONTROL" ? deviceops::Text("id_text_controllable").c_str()
                                                          : L"");
  expiry->SetText(DateText(pad.authExpireTime).c_str());
  padId_ = std::to_string(pad.padId);
}

void AuthorizationSingleWnd::Notify(TNotifyUI& msg) {
  if (msg.sType == L"click" && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (name == L"authorized_confirm_btn") {
      if (ConfirmCancel() && !padId_.empty()) ReqCancel(padId_);
      return;
    }
    if (name == L"authorized_cancel_btn") return Close(0);
  }
  ShareWindowBase::Notify(msg);
}
