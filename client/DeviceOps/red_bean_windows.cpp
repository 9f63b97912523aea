#include "DeviceOps/red_bean_windows.h"

#include "MsgBox/MsgBox.h"
#include "MsgBox/MsgTip.h"
#include "NetCore/api_models.h"
#include "NetCore/data_manager.h"
#include "NetCore/request_adapter.h"
#include "PadStore/pad_data_manager.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "RequestRecord/window_hooks.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "Util/time_util.h"
#include "Util/window_messages.h"
#include "devicelist/pad_center_req_adapter.h"
#include "win/window.h"

using namespace DuiLib;

namespace {

constexpr int64_t kCountCap = 1000000;
constexpr int64_t kMaxDays = 3650;

// Days as typed: digits only; anything else, or more than the service takes, counts as no number.
int64_t DaysOf(const std::wstring& text) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of(L"0123456789") != std::wstring::npos) return 0;
  return std::wcstoll(text.c_str(), nullptr, 10);
}

void Box(HWND parent, const std::wstring& text) {
  MsgBoxParams box;
  box.parent = parent;
  box.text = text;
  box.width = 300;
  box.height = 180;
  ShowMsgBox(box);
}

}  // namespace

RbcExchangeTimeUI::RbcExchangeTimeUI(HWND parent, std::string padCode)
    : WndBaseUI(parent, L"MainUI/xml/RbcExchangeTimeUI.xml", L"RbcExchangeTimeUI", WaitingRect{0, 0, 320, 202},
                WS_POPUP, WS_EX_TOOLWINDOW),
      padCode_(std::move(padCode)) {
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadByCode(pad, padCode_) == 0) {
    padId_ = pad.padId;
    SetControlText(::Utf8ToWide(pad.padName).c_str(), L"lab_padname");
    if (OPERATION_DATA* r = PadCenterReqAdpater::NewRecord(kReqExchangePadTimeRate, GetHWND())) {
      r->post = false;
      r->AddParam("padGrade", pad.padGrade);
      r->AddParam("padType", pad.padType);
      ShowWaiting(true);
      PadCenterReqAdpater::Queue(r, false);
    }
  }
  // A pad the list does not know can take no time: nothing can be confirmed.
  if (CControlUI* ok = m_pm.FindControl(L"btn_ok")) ok->SetEnabled(padId_ != 0);
  util::Report::Instance()->ReportStatInfo("page_rbc_exchange_time", "");
  if (OPERATION_DATA* r = PadCenterReqAdpater::NewRecord(kReqUserRbcInfo, GetHWND())) {
    HoldOwnedResult(r, new RbcUserInfo{});
    PadCenterReqAdpater::Queue(r, false);
  }
}

std::wstring RbcExchangeTimeUI::CountText(int64_t beans) {
  return beans > kCountCap ? L"剩余：100w+" : L"剩余：" + std::to_wstring(beans);
}

void RbcExchangeTimeUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return WndBaseUI::Notify(msg);
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == L"textchanged" && name == L"edit_exchange_day") return OnDaysChanged();
  if (msg.sType != L"click") return WndBaseUI::Notify(msg);
  if (name == L"btn_ok") {
    Confirm();
    util::Report::Instance()->ReportStatInfo("btn_click_exchange_time_ok", "");
  } else if (name == L"btn_caner") {
    Close(0);
  } else if (name == L"btn_rbc_question_tips") {
    RbcRuleUI rules(GetHWND(), rule_);
    rules.ShowModal();
  } else {
    WndBaseUI::Notify(msg);
  }
}

void RbcExchangeTimeUI::OnDaysChanged() {
  CControlUI* edit = m_pm.FindControl(L"edit_exchange_day");
  if (!edit) return;
  const int64_t days = DaysOf(edit->GetText().GetData());
  const int64_t balance = CDataManager::Instance()->CopyUserRecord().assets.rbcAmount;
  const int64_t left = balance - days * ratio_;  // days and the rate are small: no overflow
  SetControlText(left < 1 ? L"红豆不足！" : CountText(left).c_str(), L"lab_rbc_count");
}

void RbcExchangeTimeUI::Confirm() {
  CControlUI* edit = m_pm.FindControl(L"edit_exchange_day");
  if (!edit || padId_ == 0) return;
  const std::wstring text = edit->GetText().GetData();
  if (text.empty()) return ShowMsgTip(GetHWND(), m_pm.GetFont(4), L"请输入需要兑换的天数", 2);
  const int64_t days = DaysOf(text);
  if (days < 1) return ShowMsgTip(GetHWND(), m_pm.GetFont(4), L"兑换天数不能为0", 2);
  if (days > kMaxDays) return ShowMsgTip(GetHWND(), m_pm.GetFont(4), L"兑换天数不能超过3650天", 2);
  OPERATION_DATA* r = PadCenterReqAdpater::NewRecord(kReqRbcExchange, GetHWND());
  if (!r) return;
  r->AddParam("exChangeType", "1");
  r->AddParam("padIds", std::to_string(padId_));
  r->AddParam("padTime", std::to_string(days));
  r->ctx[0] = days;
  ShowWaiting(true);
  PadCenterReqAdpater::Queue(r, false);
}

void RbcExchangeTimeUI::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  if (!record) return;
  const int type = record->requestType;
  if (type == kReqUserRbcInfo) {
    handled = true;
    // The record is ours to free whatever the reply.
    RbcUserInfo* info = record->result.IsType<RbcUserInfo*>() ? record->result.AnyCast<RbcUserInfo*>() : nullptr;
    record->result = Any();
    if (!info) return;
    SetControlText(CountText(info->rbcAmount).c_str(), L"lab_rbc_count");
    rule_ = info->rbcFeatureRule;
    if (CControlUI* tips = m_pm.FindControl(L"rbc_expire_tips")) {
      tips->SetVisible(info->expireRbcAmount > 0);
      if (info->expireRbcAmount > 0) {
        const std::string date = util::time::Instance()->FormatTimeMs(info->expireTime, "%Y-%m-%d");
        const std::wstring text = L"<f 12>您有<c FF015B>" + std::to_wstring(info->expireRbcAmount) + L"</c>红豆即将于" +
                                  ::Utf8ToWide(date) + L"过期</f>";
        SetControlText(text.c_str(), L"lab_rbc_expire_tips");
      }
    }
    delete info;
    return;
  }
  if (type == kReqExchangePadTimeRate) {
    handled = true;
    ShowWaiting(false);
    if (record->resultCode != 0) return;
    ratio_ = record->ctx[0];
    SetControlText((std::to_wstring(ratio_) + L"颗=1天").c_str(), L"lab_rbc_ratio");
    return;
  }
  if (type == kReqRbcExchange) {
    handled = true;
    if (record->resultCode != 0) {
      ShowWaiting(false);
      return Box(GetHWND(), ::Utf8ToWide(record->message));
    }
    if (HWND main = net::MainWindow()) RequestAdapter::ReqUserAssets(main);
    if (OPERATION_DATA* r = PadCenterReqAdpater::NewRecord(kReqPadExpireTime, GetHWND())) {
      r->AddParam("padId", std::to_string(padId_));
      r->ctx[0] = padId_;  // the reply updates this pad's expiry in the store
      PadCenterReqAdpater::Queue(r, false);
    }
    return;
  }
  if (type == kReqPadExpireTime) {
    handled = true;
    if (HWND main = net::MainWindow())
      ::PostMessageW(main, kMsgRedBeansExchanged, reinterpret_cast<WPARAM>(new std::string(padCode_)), 0);
    ShowWaiting(false);
    if (record->resultCode == 0) {
      RbcMsgBox box(GetHWND(), padCode_);
      box.ShowModal();
    } else {
      Box(GetHWND(), L"兑换成功");
    }
    Close(0);
    return;
  }
  WndBaseUI::OperateServiceEvent(record, handled);
}

RbcRuleUI::RbcRuleUI(HWND parent, const std::string& rule)
    : WndBaseUI(parent, L"PopUI/RbcRuleUI.xml", L"RbcRuleUI", WaitingRect{}, WS_POPUP, WS_EX_TOOLWINDOW) {
  if (!rule.empty()) SetControlText(::Utf8ToWide(rule).c_str(), L"rule_eidt");
}

void RbcRuleUI::Notify(TNotifyUI& msg) {
  if (msg.sType == L"click" && msg.pSender &&
      (msg.pSender->GetName() == L"close_btn" || msg.pSender->GetName() == L"confirm_btn"))
    return Close(0);
  WndBaseUI::Notify(msg);
}

RbcMsgBox::RbcMsgBox(HWND parent, const std::string& padCode)
    : WndBaseUI(parent, L"MainUI/RbcMsgBoxUI.xml", L"RbcMsgBox", WaitingRect{}, WS_POPUP, WS_EX_TOOLWINDOW) {
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadByCode(pad, padCode) == 0) {
    SetControlText(::Utf8ToWide(pad.padName).c_str(), L"lab_padname");
    SetControlText(::Utf8ToWide(util::time::Instance()->FormatDateTime(pad.expireTime)).c_str(), L"lab_rbc_time");
  }
  util::Report::Instance()->ReportStatInfo("page_exchange_time_success", "");
}

void RbcMsgBox::Notify(TNotifyUI& msg) {
  if (msg.sType == L"click" && msg.pSender && msg.pSender->GetName() == L"btn_ok") return Close(0);
  WndBaseUI::Notify(msg);
}
