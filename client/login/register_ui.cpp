#include "login/register_ui.h"
#include "Util/window_messages.h"
#include "RequestRecord/request_types.h"

#include "Module/WndBase/AnimationUI.h"
#include "Module/WndBase/PageManage.h"
#include "Module/WndBase/shell_open.h"
#include "MsgBox/MsgBox.h"
#include "NetCore/net_env.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/service_data_manage.h"
#include "Util/main_report.h"
#include "Util/report.h"
#include "Util/sys_info.h"
#include "Util/text_convert.h"
#include "Util/validators.h"
#include "login/web_site.h"

using namespace DuiLib;

namespace {

const CodeFormNames kNames = {
    L"verifyCode_button",
    L"getSms_button",
    kRegisterTimer,
    {L"register_hlay_email_error", L"register_hlay_img_error", L"register_hlay_smscode_error",
     L"register_hlay_password_error"},
    {L"register_label_email_error", L"register_label_img_error", L"register_label_smscode_error",
     L"register_label_password_error"},
    {L"register_hlay_email", L"register_hlay_verify", L"register_hlay_sms_verify", L"register_hlay_passwd"},
    L"register_hlay_to_login",
};

constexpr DWORD kInputBorder = 0xFFE7E8EE;
const char* kTag = "REGISTER";

void ShowBox(HWND parent, const std::wstring& text) {
  MsgBoxParams box;
  box.parent = parent;
  box.text = text;
  box.width = 300;
  box.height = 180;
  ShowMsgBox(box);
}

}  // namespace

CRegisterUI::CRegisterUI(CPaintManagerUI* pm, void* owner)
    : UControlBase(pm, owner, L"LoginUI/TabRegisterUI.xml"), form_(pm, kNames) {}

void CRegisterUI::InitControl() {
  account_ = pm_->FindControl(L"account_edit");
  picture_ = pm_->FindControl(L"verifyCode_edit");
  sentCode_ = pm_->FindControl(L"SmsVerify_edit");
  password_ = pm_->FindControl(L"passwd_edit");
  pictureButton_ = pm_->FindControl(L"verifyCode_button");
  codeButton_ = pm_->FindControl(L"getSms_button");
  registerButton_ = pm_->FindControl(L"register_button");
  util::Report::Instance()->ReportStatInfo("page_register_verify", "");
}

std::string CRegisterUI::TextOf(CControlUI* edit) const {
  return edit ? ::W2U(edit->GetText().GetData()) : std::string();
}

void CRegisterUI::ResetForm(bool newPicture) {
  for (CControlUI* edit : {account_, picture_, sentCode_, password_}) {
    if (!edit) continue;
    edit->SetText(L"");
    edit->SetBorderColor(kInputBorder);
  }
  form_.ResetCodeButton();
  if (newPicture) RequestImageCode();
  form_.ShowFieldErrors(nullptr, nullptr, nullptr, nullptr);
}

void CRegisterUI::RequestImageCode() { form_.RequestImageCode({{"type", "email"}}, kTag, false); }

bool CRegisterUI::ValidateAccountAndImageCode() {
  const std::string account = TextOf(account_);
  int kind = -1;
  if (account.empty()) {
    form_.ShowFieldErrors(L"id_label_register_account_empty", nullptr, nullptr, nullptr);
    return false;
  }
  if (!ClassifyAccountText(account, kind) || kind != 2) {
    form_.ShowFieldErrors(L"id_label_register_account_error", nullptr, nullptr, nullptr);
    return false;
  }
  const std::string picture = TextOf(picture_);
  if (picture.empty()) {
    form_.ShowFieldErrors(nullptr, L"id_label_register_img_empty", nullptr, nullptr);
    return false;
  }
  if (!IsAlnum4To6(picture)) {
    form_.ShowFieldErrors(nullptr, L"id_label_register_img_error", nullptr, nullptr);
    return false;
  }
  form_.ShowFieldErrors(nullptr, nullptr, nullptr, nullptr);
  return true;
}

bool CRegisterUI::ValidateRegisterForm() {
  if (!ValidateAccountAndImageCode()) return false;
  const std::string code = TextOf(sentCode_);
  const wchar_t* codeError = code.empty()               ? L"id_label_vertifycode_empty"
                             : !IsValidVerifyCode(code) ? L"id_label_vertifycode_error"
                                                        : nullptr;
  if (codeError) {
    form_.ShowFieldErrors(nullptr, nullptr, codeError, nullptr);
    return false;
  }
  const std::string password = TextOf(password_);
  const wchar_t* passwordError = password.empty()             ? L"id_label_input_pwd_empty"
                                 : !IsValidPassword(password) ? L"id_label_input_pwd_error"
                                                              : nullptr;
  if (passwordError) {
    form_.ShowFieldErrors(nullptr, nullptr, nullptr, passwordError);
    return false;
  }
  return true;
}

void CRegisterUI::SendRegister() {
  ::SendMessageW(OwnerWindow(), kMsgShowWaiting, 1, 0);
  auto* r = new OPERATION_DATA(OwnerWindow());
  r->requestType = kReqRegister;
  r->post = true;
  r->encrypt = true;
  r->AddParam("loginType", "email");
  r->AddParam("mobileRegion", "");
  r->AddParam("userEmail", TextOf(account_));
  r->AddParam("pwd", TextOf(password_));
  r->AddParam("validCode", TextOf(sentCode_));
  r->AddParam("mac", util::CSysInfo::Instance()->GetMac());
  CServiceDataManage::Instance()->AsyncReq(r);
  if (registerButton_) registerButton_->SetEnabled(false);
}

void CRegisterUI::OnNotify(TNotifyUI& msg) {
  if (!msg.pSender || !IsInside(msg.pSender, this)) return;
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (name == L"min_btn") {
      ::ShowWindow(OwnerWindow(), SW_MINIMIZE);
    } else if (name == L"close_btn") {
      if (CPageManage::Instance()->GetPage(kPageMain))
        ::PostMessageW(OwnerWindow(), WM_CLOSE, 0, 0);
      else
        PostQuitMessage(0);
    } else if (name == L"verifyCode_button") {
      RequestImageCode();
    } else if (name == L"getSms_button") {
      if (!ValidateAccountAndImageCode()) return;
      CodeFormFields fields;
      fields.type = "email";
      fields.userEmail = TextOf(account_);
      fields.validCode = TextOf(picture_);
      CodeForm::SendVerifyCode(OwnerWindow(), fields, kTag);
      util::Report::Instance()->ReportStatInfo("sms_code", kTag);
      if (codeButton_) codeButton_->SetEnabled(false);
    } else if (name == L"register_button") {
      if (ValidateRegisterForm()) SendRegister();
    } else if (name == L"agreement_button" || name == L"agreement_button2") {
      wndbase::OpenWebAddress(login::WebSitePage("/termofservice/userusage-protocol.htm"));
    } else if (name == L"privacy_button") {
      wndbase::OpenWebAddress(login::WebSitePage("/termofservice/ysxy.htm"));
    } else if (name == L"gotoWeb_button") {
      wndbase::OpenWebAddress(login::WebSitePage("/user/index.html"));
    } else if (name == L"btn_back_login") {
      if (auto* tab = dynamic_cast<CTabLayoutUI*>(pm_->FindControl(L"tab_main"))) tab->SelectItem(0);
      if (CControlUI* c = pm_->FindControl(L"vlay_login_type")) c->SetVisible(true);
      if (CControlUI* c = pm_->FindControl(L"landding_control")) c->SetVisible(false);
      ResetForm(false);
    }
  } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
    if (name.CompareNoCase(L"opt_comb_pwd_visible") != 0 || !password_) return;
    auto* option = dynamic_cast<COptionUI*>(msg.pSender);
    password_->SetAttribute(L"password", option && option->IsSelected() ? L"false" : L"true");
  } else if (msg.sType == DUI_MSGTYPE_TEXTCHANGED) {
    static std::wstring lastPicture, lastCode;
    if (msg.pSender == picture_) CodeForm::FilterAlnum(picture_, lastPicture);
    if (msg.pSender == sentCode_) CodeForm::FilterAlnum(sentCode_, lastCode);
  } else if (msg.sType == DUI_MSGTYPE_TIMER) {
    if (msg.pSender == codeButton_ && msg.wParam == kRegisterTimer) form_.CountdownTick();
  }
}

void CRegisterUI::OperateServiceEvent(UINT msg, WPARAM wParam, LPARAM, bool& handled) {
  handled = false;
  auto* r = reinterpret_cast<OPERATION_DATA*>(wParam);
  if (msg != kMsgRequestResult || !r) return;
  const bool mine = r->requestType == kReqRegister ||
                    ((r->requestType == kReqImageCode || r->requestType == kReqSendSmsCode) && r->ctxText[0] == kTag);
  if (!mine) return;
  handled = true;
  if (r->requestType == kReqRegister) {
    if (registerButton_) registerButton_->SetEnabled(true);
    ::SendMessageW(OwnerWindow(), kMsgShowWaiting, 0, 0);
  }
  if (CodeForm::CommonReply(OwnerWindow(), r)) return;
  if (r->requestType == kReqRegister)
    RegisterReply(r);
  else if (r->requestType == kReqImageCode)
    PictureReply(r);
  else
    SendCodeReply(r);
}

void CRegisterUI::RegisterReply(OPERATION_DATA* r) {
  if (r->resultCode != 0) {
    RequestImageCode();
    if (r->resultCode == 1102026) {
      form_.TipAt(L"SmsVerify_edit", r->message);
    } else {
      ReportMetricEvent("Toc_Login", "register", r->resultCode, net::MaskSecrets(r->response).c_str(), "");
      ShowBox(OwnerWindow(), ::Utf8ToWide(r->message));
    }
    return;
  }
  form_.ResetCodeButton();
  ShowBox(OwnerWindow(), L"注册成功!");
  auto* handed = new RegisteredAccount{::Utf8ToWide(TextOf(account_)), ::Utf8ToWide(TextOf(password_))};
  if (!::PostMessageW(OwnerWindow(), kRegisteredMessage, 2, reinterpret_cast<LPARAM>(handed))) delete handed;
}

void CRegisterUI::PictureReply(OPERATION_DATA* r) {
  if (r->resultCode != 0) {
    ReportMetricEvent("Toc_Login", "register_imageCode", r->resultCode, net::MaskSecrets(r->response).c_str(), "");
    form_.Tip(r->message);
    form_.ShowImageCode(L"");
    return;
  }
  form_.ShowImageCode(CodeForm::TakePicture(pm_, kTag));
}

void CRegisterUI::SendCodeReply(OPERATION_DATA* r) {
  if (r->resultCode != 0) {
    ReportMetricEvent("Toc_Login", "register_sms", r->resultCode, net::MaskSecrets(r->response).c_str(), "");
    RequestImageCode();
    form_.ResetCodeButton();
    form_.TipAt(L"verifyCode_edit", r->message);
    return;
  }
  form_.StartCountdown();
  form_.Tip("短信发送成功");
}
