/*
 * Runs the phone-binding window from its first picture-code request to the callback that lets
 * sign-in go on. Clicks and replies go to the shared form first, and only what it leaves unclaimed
 * reaches the skip button, the confirm button and the binding reply here. Skipping and a
 * successful binding both set one flag before closing; the window's final message reads it to
 * decide whether to run the callback, then the object deletes itself.
 */
#include "login/bind_phone_ui.h"

#include "NetCore/data_manager.h"
#include "NetCore/net_env.h"
#include "NetCore/service_data_manage.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/main_report.h"
#include "Util/sys_info.h"
#include "Util/text_convert.h"

using namespace DuiLib;

namespace {

const PhoneBindNames kNames = {L"edit_bind_phone", L"edit_bind_img", L"edit_bind_sms", L"btn_bind_img",
                               L"btn_bind_sms"};
const PhoneBindKind kKind = {"7", false, "BIND_PHONE", "bindPhone_imageCode", "bindPhone_sms"};

}  // namespace

// The base class is constructed before form_, so m_pm and m_hWnd already exist when form_ receives
// them.
CLoginBindPhoneUI::CLoginBindPhoneUI(HWND parent, std::function<void()> done)
    : WndBaseUI(parent, L"LoginUI/LoginBindPhoneUI.xml", L"LoginBindPhoneUI", WaitingRect{}, WS_POPUP, 0),
      form_(&m_pm, m_hWnd, kNames, kKind),
      done_(std::move(done)) {}

void CLoginBindPhoneUI::Start() {
  ShowWindow(true, true);
  form_.RequestImageCode();
}

void CLoginBindPhoneUI::SendBind() {
  auto* r = new OPERATION_DATA(m_hWnd);
  r->requestType = kReqBindMobilePhone;
  r->post = true;
  r->encrypt = true;
  r->AddParam("type", kKind.sendTag);
  r->AddParam("mobile", form_.Phone());
  r->AddParam("smsCode", form_.Code());
  CControlUI* password = m_pm.FindControl(L"edit_bind_pwd");
  // A layout without a password edit still sends the parameter, with an empty text.
  r->AddParam("password", password ? ::W2U(password->GetText().GetData()) : std::string());
  r->AddParam("uuid", util::CSysInfo::Instance()->GetMachineId());
  CServiceDataManage::Instance()->AsyncReq(r);
}

void CLoginBindPhoneUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return;
  // What the form claims stops here: neither the two buttons below nor the base class sees it.
  if (form_.Notify(msg)) return;
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    const CDuiString name = msg.pSender->GetName();
    if (name == L"btn_bind_skip") {
      finished_ = true;
      Close(0);
      return;
    }
    if (name == L"btn_bind_ok" && form_.Filled()) SendBind();
  }
  WndBaseUI::Notify(msg);
}

void CLoginBindPhoneUI::OperateServiceEvent(OPERATION_DATA* r, bool& handled) {
  handled = form_.OnReply(r);
  if (handled || r->requestType != kReqBindMobilePhone) return;
  handled = true;
  if (r->resultCode != 0) {
    // The response goes through MaskSecrets before it enters the metric. The window stays open
    // with finished_ still false, so the user can try again or skip.
    ReportMetricEvent("Toc_Login", "bindPhone", r->resultCode, net::MaskSecrets(r->response).c_str(), "");
    form_.TipUnderCode(r->message);
    return;
  }
  // Has to be set before Close, because OnFinalMessage starts done_ only when it is set.
  finished_ = true;
  CDataManager::Instance()->UpdateUser([](UserRecord& user) { user.bindPhoneDone = true; });
  Close(1);
}

void CLoginBindPhoneUI::OnFinalMessage(HWND hwnd) {
  WndBaseUI::OnFinalMessage(hwnd);
  // Gone with its owner (the login window closing) is no reason to go on to the main window.
  if (finished_ && done_) done_();
  // Must stay the last statement, since finished_ and done_ are members; it also means the window
  // has to be created with new.
  delete this;
}
