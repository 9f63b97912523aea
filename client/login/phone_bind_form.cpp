#include "login/phone_bind_form.h"

#include "NetCore/net_env.h"
#include "RequestRecord/operation_data.h"
#include "Util/main_report.h"
#include "Util/sys_info.h"
#include "Util/text_convert.h"
#include "Util/validators.h"

using namespace DuiLib;

namespace {

constexpr UINT kCodeTimer = 1124;

CodeFormNames FormNames(const PhoneBindNames& names) {
  return {names.pictureButton,  names.codeButton,     kCodeTimer, {L"", L"", L"", L""},
          {L"", L"", L"", L""}, {L"", L"", L"", L""}, L""};
}

}  // namespace

PhoneBindForm::PhoneBindForm(CPaintManagerUI* pm, HWND window, const PhoneBindNames& names, const PhoneBindKind& kind)
    : pm_(pm), window_(window), names_(names), kind_(kind), form_(pm, FormNames(names)) {}

std::string PhoneBindForm::TextOf(const wchar_t* control) {
  CControlUI* c = pm_->FindControl(control);
  return c ? ::W2U(c->GetText().GetData()) : std::string();
}

void PhoneBindForm::RequestImageCode() {
  form_.RequestImageCode({{"uuid", util::CSysInfo::Instance()->GetMachineId()}, {"type", kind_.pictureType}},
                         "bindPhone", kind_.secondaryPool);
}

void PhoneBindForm::SendCode(CControlUI* button) {
  const std::string phone = Phone();
  if (!IsPhoneNumber(phone)) {
    form_.TipAt(names_.phoneEdit, ::W2U(L"请输入正确的手机号"));
    return;
  }
  if (TextOf(names_.pictureEdit).empty()) {
    form_.TipAt(names_.pictureEdit, ::W2U(L"请输入图形验证码"));
    return;
  }
  CodeFormFields fields;
  fields.mobileRegion = "+86";
  fields.mobile = phone;
  fields.validCode = TextOf(names_.pictureEdit);
  CodeForm::SendVerifyCode(window_, fields, kind_.sendTag);
  button->SetEnabled(false);
}

bool PhoneBindForm::Filled() {
  if (!Phone().empty() && !Code().empty()) return true;
  form_.TipAt(names_.codeEdit, ::W2U(L"请输入手机号和短信验证码"));
  return false;
}

bool PhoneBindForm::Notify(TNotifyUI& msg) {
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (name == names_.pictureButton) {
      RequestImageCode();
      return true;
    }
    if (name == names_.codeButton) {
      SendCode(msg.pSender);
      return true;
    }
  } else if (msg.sType == DUI_MSGTYPE_TEXTCHANGED) {
    if (name == names_.pictureEdit) CodeForm::FilterAlnum(msg.pSender, lastPicture_);
    if (name == names_.codeEdit) CodeForm::FilterAlnum(msg.pSender, lastCode_);
  } else if (msg.sType == DUI_MSGTYPE_TIMER) {
    if (name == names_.codeButton && msg.wParam == kCodeTimer) form_.CountdownTick();
  }
  return false;
}

bool PhoneBindForm::OnReply(OPERATION_DATA* r) {
  if (r->requestType == kReqImageCode && r->ctxText[0] == "bindPhone") {
    if (r->resultCode != 0 && kind_.pictureMetric)
      ReportMetricEvent("Toc_Login", kind_.pictureMetric, r->resultCode, net::MaskSecrets(r->response).c_str(), "");
    form_.ShowImageCode(r->resultCode == 0 ? CodeForm::TakePicture(pm_, "bindPhone") : L"");
    return true;
  }
  if (r->requestType != kReqSendSmsCode || r->ctxText[0] != kind_.sendTag) return false;
  if (r->resultCode != 0) {
    if (kind_.sendMetric)
      ReportMetricEvent("Toc_Login", kind_.sendMetric, r->resultCode, net::MaskSecrets(r->response).c_str(), "");
    // The service spends a picture code on every send: a new one is needed for the next try.
    RequestImageCode();
    form_.ResetCodeButton();
    form_.TipAt(names_.pictureEdit, r->message);
    return true;
  }
  form_.StartCountdown();
  form_.Tip("短信发送成功");
  return true;
}
