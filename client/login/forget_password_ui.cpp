/*
 * Works in two rounds: account and picture code ask the service for a sent code, then that code
 * and a new password ask for the reset. A click copies the edits into member strings, which the
 * requests use and from which the login window later gets its account and password. Replies are
 * matched by request type, and by tag where other forms send the same type. The code button is
 * disabled from the click until a failed reply or the end of the count-down.
 */
#include "login/forget_password_ui.h"
#include "Util/window_messages.h"
#include "RequestRecord/request_types.h"

#include <cstring>

#include "Module/WndBase/AnimationUI.h"
#include "Module/WndBase/PageManage.h"
#include "MsgBox/MsgBox.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/service_data_manage.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "Util/validators.h"

using namespace DuiLib;

namespace {

// One index must mean the same field in all three arrays, because ShowFieldErrors walks them
// together with its own four texts.
const CodeFormNames kNames = {
    L"btn_veryCode_pwd",
    L"btn_getSms_pwd",
    kForgetPasswordTimer,
    {L"forget_hlay_email_error", L"forget_hlay_img_error", L"forget_hlay_smscode_error", L"forget_hlay_password_error"},
    {L"forget_label_email_error", L"forget_label_img_error", L"forget_label_smscode_error",
     L"forget_label_password_error"},
    {L"forget_hlay_email", L"forget_hlay_verify", L"forget_hlay_sms_verify", L"forget_hlay_passwd"},
    L"forget_hlay_to_login",
};

// Marks this page's requests so that their replies can be recognised, and also names the picture
// file in the user folder.
const char* kTag = "BACK_PASSWORD";
// The service receives this as the type of all three requests: picture, code and reset.
const char* kPurpose = "forget-pwd-email";

// Returns a new[] copy that the receiver must release with delete[]. The extra byte carries the
// terminator: "ab" takes 3 bytes.
char* NewText(const std::string& text) {
  char* copy = new char[text.size() + 1];
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

CForgetPasswordEx::CForgetPasswordEx(CPaintManagerUI* pm, void* owner)
    : UControlBase(pm, owner, L"LoginUI/TabForgetPwdUI.xml"), form_(pm, kNames) {}

// Has to run before the page is used, as the other methods work with these stored pointers. A
// control that the layout lacks stays null, and TextOf reads it as empty.
void CForgetPasswordEx::InitControl() {
  codeButton_ = pm_->FindControl(L"btn_getSms_pwd");
  account_ = pm_->FindControl(L"edit_account_pwd");
  picture_ = pm_->FindControl(L"edit_code_pwd");
  sentCode_ = pm_->FindControl(L"edit_SmsVerify_pwd");
  password_ = pm_->FindControl(L"edit_passwd_pwd");
  pictureButton_ = pm_->FindControl(L"btn_veryCode_pwd");
  util::Report::Instance()->ReportStatInfo("page_restore_password_verify", "");
}

std::string CForgetPasswordEx::TextOf(CControlUI* edit) const {
  return edit ? ::W2U(edit->GetText().GetData()) : std::string();
}

// With newPicture false the page is cleared without a request, which suits leaving it.
// ResetCodeButton also stops a count-down still running.
void CForgetPasswordEx::ResetForm(bool newPicture) {
  for (CControlUI* edit : {account_, picture_, sentCode_, password_})
    if (edit) edit->SetText(L"");
  form_.ResetCodeButton();
  if (newPicture) RequestImageCode();
  form_.ShowFieldErrors(nullptr, nullptr, nullptr, nullptr);
}

void CForgetPasswordEx::RequestImageCode() { form_.RequestImageCode({{"type", kPurpose}}, kTag, false); }

// Reads the edits directly and stops at the first error. Each failure passes null for the other
// rows, so at most one error is visible at a time.
bool CForgetPasswordEx::ValidateAccountAndImageCode() {
  const std::string account = TextOf(account_);
  // ClassifyAccountText needs somewhere to put the kind; only its true or false result matters
  // here.
  int kind = -1;
  const wchar_t* accountError = account.empty()                       ? L"id_label_input_email_phone_empty"
                                : !ClassifyAccountText(account, kind) ? L"id_label_input_email_phone_error"
                                                                      : nullptr;
  if (accountError) {
    form_.ShowFieldErrors(accountError, nullptr, nullptr, nullptr);
    return false;
  }
  const std::string picture = TextOf(picture_);
  const wchar_t* pictureError = picture.empty()         ? L"id_label_register_img_empty"
                                : !IsAlnum4To6(picture) ? L"id_label_register_img_error"
                                                        : nullptr;
  if (pictureError) {
    form_.ShowFieldErrors(nullptr, pictureError, nullptr, nullptr);
    return false;
  }
  form_.ShowFieldErrors(nullptr, nullptr, nullptr, nullptr);
  return true;
}

// The caller must fill codeText_ and passwordText_ first: unlike the account and picture code,
// these two are checked from the members and not from the edits.
bool CForgetPasswordEx::ValidateResetForm() {
  if (!ValidateAccountAndImageCode()) return false;
  const wchar_t* codeError = codeText_.empty()               ? L"id_label_vertifycode_empty"
                             : !IsValidVerifyCode(codeText_) ? L"id_label_vertifycode_error"
                                                             : nullptr;
  if (codeError) {
    form_.ShowFieldErrors(nullptr, nullptr, codeError, nullptr);
    return false;
  }
  const wchar_t* passwordError = passwordText_.empty()             ? L"id_edit_input_new_passwd_empty"
                                 : !IsValidPassword(passwordText_) ? L"id_label_input_pwd_error"
                                                                   : nullptr;
  if (passwordError) {
    form_.ShowFieldErrors(nullptr, nullptr, nullptr, passwordError);
    return false;
  }
  return true;
}

void CForgetPasswordEx::SendResetPassword() {
  ::PostMessageW(OwnerWindow(), kMsgShowWaiting, 1, 0);
  auto* r = new OPERATION_DATA(OwnerWindow());
  r->requestType = kReqForgetPassword;
  r->post = true;
  r->encrypt = true;
  r->AddParam("type", kPurpose);
  // The account goes under this name whichever kind it is; the kind found during validation is not
  // sent.
  r->AddParam("userEmail", accountText_);
  // Here validCode is the sent code, whereas in the code-send request the same name carries the
  // picture code.
  r->AddParam("validCode", codeText_);
  r->AddParam("pwd", passwordText_);
  CServiceDataManage::Instance()->AsyncReq(r);
}

void CForgetPasswordEx::OnNotify(TNotifyUI& msg) {
  if (!msg.pSender || !IsInside(msg.pSender, this)) return;
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (name == L"btn_back_pwd") {
      if (auto* tab = dynamic_cast<CTabLayoutUI*>(pm_->FindControl(L"tab_switch"))) tab->SelectItem(0);
      if (CControlUI* c = pm_->FindControl(L"vlay_login_type")) c->SetVisible(true);
      if (CControlUI* c = pm_->FindControl(L"landding_control")) c->SetVisible(false);
      // Leaves no account, code or password in the edits for the next visit, and asks for no
      // picture as the page is being left.
      ResetForm(false);
    } else if (name == L"btn_min") {
      ::ShowWindow(OwnerWindow(), SW_MINIMIZE);
    } else if (name == L"btn_veryCode_pwd") {
      RequestImageCode();
    } else if (name == L"btn_getSms_pwd") {
      // The service is asked only after both texts pass, so a typing error costs no request.
      if (!ValidateAccountAndImageCode()) return;
      accountText_ = TextOf(account_);
      pictureText_ = TextOf(picture_);
      CodeFormFields fields;
      fields.type = kPurpose;
      fields.userEmail = accountText_;
      fields.validCode = pictureText_;
      CodeForm::SendVerifyCode(OwnerWindow(), fields, kTag);
      util::Report::Instance()->ReportStatInfo("sms_code", kTag);
      // Prevents a second request while the first is under way. A failed reply enables the button
      // again through ResetCodeButton; a good one starts the count-down, which does so at its end.
      if (codeButton_) codeButton_->SetEnabled(false);
    } else if (name == L"btn_forgetPasswd") {
      if (!account_ || !picture_ || !sentCode_ || !password_) return;
      // Copied before validation, because ValidateResetForm and SendResetPassword both read the
      // members.
      accountText_ = TextOf(account_);
      codeText_ = TextOf(sentCode_);
      passwordText_ = TextOf(password_);
      if (ValidateResetForm()) SendResetPassword();
    } else if (name == L"btn_kefu_pwd") {
      // Passes the click on to the button of that name found through the same paint manager, so
      // its action is not repeated here.
      if (CControlUI* kefu = pm_->FindControl(L"btn_kefu")) pm_->SendNotify(kefu, DUI_MSGTYPE_CLICK);
    }
  } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
    if (name.CompareNoCase(L"opt_comb_pwd_visible") != 0 || !password_) return;
    auto* option = dynamic_cast<COptionUI*>(msg.pSender);
    // The attribute turns masking on, so a selected option, meaning visible text, sets it to
    // false.
    password_->SetAttribute(L"password", option && option->IsSelected() ? L"false" : L"true");
  } else if (msg.sType == DUI_MSGTYPE_TEXTCHANGED) {
    // These must outlive a single notification, and each edit needs its own: a shared text would
    // put one field's content into another.
    static std::wstring lastPicture, lastCode, lastAccount;
    if (msg.pSender == picture_) CodeForm::FilterAlnum(picture_, lastPicture);
    if (msg.pSender == sentCode_) CodeForm::FilterAlnum(sentCode_, lastCode);
    // An account is an e-mail address or an 11-digit mobile number, never a longer number.
    if (msg.pSender == account_) CodeForm::FilterText(account_, lastAccount, L"^1[0-9]{11,}");
  } else if (msg.sType == DUI_MSGTYPE_TIMER) {
    if (msg.pSender == codeButton_ && msg.wParam == kForgetPasswordTimer) form_.CountdownTick();
  }
}

void CForgetPasswordEx::OperateServiceEvent(UINT msg, WPARAM wParam, LPARAM, bool& handled) {
  handled = false;
  auto* r = reinterpret_cast<OPERATION_DATA*>(wParam);
  if (msg != kMsgRequestResult || !r) return;
  // Other forms ask for pictures with the same request type, so a reply with a foreign tag stays
  // unhandled and is left to them.
  if (r->requestType == kReqImageCode && r->ctxText[0] == kTag) {
    handled = true;
    if (r->resultCode != 0) {
      form_.TipAt(L"edit_code_pwd", r->message);
      form_.ShowImageCode(L"");
    } else {
      // TakePicture returns an empty path when the file cannot be moved, and the button then shows
      // the retry text as for a failed request.
      form_.ShowImageCode(CodeForm::TakePicture(pm_, kTag));
    }
  } else if (r->requestType == kReqForgetPassword) {
    handled = true;
    ::PostMessageW(OwnerWindow(), kMsgShowWaiting, 0, 0);
    if (r->resultCode != 0) {
      form_.TipAt(L"edit_SmsVerify_pwd", r->message);
      return;
    }
    MsgBoxParams box;
    box.parent = OwnerWindow();
    box.title = L"系统提示";
    box.text = ::Utf8ToWide(r->message);
    box.width = 300;
    box.height = 180;
    ShowMsgBox(box);
    HWND login = CPageManage::Instance()->GetPageWnd(kPageLogin);
    // With no login window there is nobody to take the texts over, so this is checked before they
    // are allocated.
    if (!login) return;
    char* account = NewText(accountText_);
    char* password = NewText(passwordText_);
    // A successful post hands both arrays to the login window, which must release them. When
    // posting fails nobody will receive them, so they are released here.
    if (!::PostMessageW(login, kPasswordResetMessage, reinterpret_cast<WPARAM>(account),
                        reinterpret_cast<LPARAM>(password))) {
      delete[] account;
      delete[] password;
    }
  } else if (r->requestType == kReqSendSmsCode && r->ctxText[0] == kTag) {
    handled = true;
    if (r->resultCode != 0) {
      form_.ResetCodeButton();
      // A refused code request also replaces the picture, so the next attempt starts from a new
      // picture code.
      RequestImageCode();
      form_.TipAt(L"edit_code_pwd", r->message);
    } else {
      // The 60 seconds start with the service's confirmation, not with the click.
      form_.StartCountdown();
    }
  }
}
