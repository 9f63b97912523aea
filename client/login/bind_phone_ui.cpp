#include "login/bind_phone_ui.h"
#include "RequestRecord/request_types.h"

#include "MsgBox/MsgBox.h"
#include "NetCore/data_manager.h"
#include "NetCore/net_env.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/service_data_manage.h"
#include "Util/main_report.h"
#include "Util/sys_info.h"
#include "Util/text_convert.h"
#include "Util/validators.h"

using namespace DuiLib;

namespace {

constexpr UINT kCodeTimer = 1124;
const char* kPictureTag = "bindPhone";
const char* kSendTag = "BIND_PHONE";

const CodeFormNames kNames = {
    L"btn_bind_img", L"btn_bind_sms", kCodeTimer, {L"", L"", L"", L""}, {L"", L"", L"", L""}, {L"", L"", L"", L""}, L"",
};

}  // namespace

CLoginBindPhoneUI::CLoginBindPhoneUI(HWND parent, std::function<void()> done)
    : WndBaseUI(parent, L"LoginUI/LoginBindPhoneUI.xml", L"LoginBindPhoneUI", WaitingRect{}, WS_POPUP, 0),
      form_(&m_pm, kNames),
      done_(std::move(done)) {}

void CLoginBindPhoneUI::Start() {
  ShowWindow(true, true);
  RequestImageCode();
}

std::string CLoginBindPhoneUI::TextOf(const wchar_t* control) {
  CControlUI* c = m_pm.FindControl(control);
  return c ? ::W2U(c->GetText().GetData()) : std::string();
}

void CLoginBindPhoneUI::RequestImageCode() {
  form_.RequestImageCode({{"uuid", util::CSysInfo::Instance()->GetMachineId()}, {"type", "7"}}, kPictureTag, false);
}

void CLoginBindPhoneUI::SendBind() {
  auto* r = new OPERATION_DATA(m_hWnd);
  r->requestType = kReqBindMobilePhone;
  r->post = true;
  r->encrypt = true;
  r->AddParam("type", kSendTag);
  r->AddParam("mobile", TextOf(L"edit_bind_phone"));
  r->AddParam("smsCode", TextOf(L"edit_bind_sms"));
  r->AddParam("password", TextOf(L"edit_bind_pwd"));
  r->AddParam("uuid", util::CSysInfo::Instance()->GetMachineId());
  CServiceDataManage::Instance()->AsyncReq(r);
}

void CLoginBindPhoneUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return;
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (name == L"btn_bind_skip") {
      finished_ = true;
      Close(0);
      return;
    }
    if (name == L"btn_bind_img") {
      RequestImageCode();
    } else if (name == L"btn_bind_sms") {
      const std::string phone = TextOf(L"edit_bind_phone");
      if (!IsPhoneNumber(phone)) {
        form_.TipAt(L"edit_bind_phone", ::W2U(L"请输入正确的手机号"));
        return;
      }
      if (TextOf(L"edit_bind_img").empty()) {
        form_.TipAt(L"edit_bind_img", ::W2U(L"请输入图形验证码"));
        return;
      }
      CodeFormFields fields;
      fields.mobileRegion = "+86";
      fields.mobile = phone;
      fields.validCode = TextOf(L"edit_bind_img");
      CodeForm::SendVerifyCode(m_hWnd, fields, kSendTag);
      msg.pSender->SetEnabled(false);
    } else if (name == L"btn_bind_ok") {
      if (TextOf(L"edit_bind_phone").empty() || TextOf(L"edit_bind_sms").empty()) {
        form_.TipAt(L"edit_bind_sms", ::W2U(L"请输入手机号和短信验证码"));
        return;
      }
      SendBind();
    }
  } else if (msg.sType == DUI_MSGTYPE_TEXTCHANGED) {
    static std::wstring lastPicture, lastCode;
    if (name == L"edit_bind_img") CodeForm::FilterAlnum(msg.pSender, lastPicture);
    if (name == L"edit_bind_sms") CodeForm::FilterAlnum(msg.pSender, lastCode);
  } else if (msg.sType == DUI_MSGTYPE_TIMER) {
    if (name == L"btn_bind_sms" && msg.wParam == kCodeTimer) form_.CountdownTick();
  }
  WndBaseUI::Notify(msg);
}

void CLoginBindPhoneUI::OperateServiceEvent(OPERATION_DATA* r, bool& handled) {
  handled = false;
  const std::string raw = net::MaskSecrets(r->response);
  if (r->requestType == kReqImageCode && r->ctxText[0] == kPictureTag) {
    handled = true;
    if (r->resultCode != 0) {
      ReportMetricEvent("Toc_Login", "bindPhone_imageCode", r->resultCode, raw.c_str(), "");
      form_.ShowImageCode(L"");
    } else {
      form_.ShowImageCode(CodeForm::TakePicture(&m_pm, kPictureTag));
    }
  } else if (r->requestType == kReqSendSmsCode && r->ctxText[0] == kSendTag) {
    handled = true;
    if (r->resultCode != 0) {
      ReportMetricEvent("Toc_Login", "bindPhone_sms", r->resultCode, raw.c_str(), "");
      RequestImageCode();
      form_.ResetCodeButton();
      form_.TipAt(L"edit_bind_img", r->message);
      return;
    }
    form_.StartCountdown();
    form_.Tip("短信发送成功");
  } else if (r->requestType == kReqBindMobilePhone) {
    handled = true;
    if (r->resultCode != 0) {
      ReportMetricEvent("Toc_Login", "bindPhone", r->resultCode, raw.c_str(), "");
      form_.TipAt(L"edit_bind_sms", r->message);
      return;
    }
    finished_ = true;
    CDataManager::Instance()->UpdateUser([](UserRecord& user) { user.bindPhoneDone = true; });
    Close(1);
  }
}

void CLoginBindPhoneUI::OnFinalMessage(HWND hwnd) {
  WndBaseUI::OnFinalMessage(hwnd);
  // Gone with its owner (the login window closing) is no reason to go on to the main window.
  if (finished_ && done_) done_();
  delete this;
}
