#include "login/old_user_bind_phone_ui.h"

#include "NetCore/data_manager.h"
#include "NetCore/net_env.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "NetCore/service_data_manage.h"
#include "Util/main_report.h"
#include "Util/sys_info.h"
#include "Util/text_convert.h"
#include "Util/validators.h"

using namespace DuiLib;

namespace {

constexpr UINT kCodeTimer = 1124;
const char* kPictureTag = "bindPhone";
const char* kSendTag = "REAL_NAME_BIND_MOBILE_PHONE";

const CodeFormNames kNames = {
    L"btn_image_code",    L"btn_get_code",      kCodeTimer, {L"", L"", L"", L""},
    {L"", L"", L"", L""}, {L"", L"", L"", L""}, L"",
};

}  // namespace

OldUserBindPhoneUI::OldUserBindPhoneUI(HWND owner)
    : WndBaseUI(owner, L"User/OldUserBindPhoneUI.xml", L"OldUserBindPhoneUI", WaitingRect{}, WS_POPUP, 0),
      form_(&m_pm, kNames) {}

bool OldUserBindPhoneUI::ShowBindPhone(HWND owner) {
  const UserRecord user = CDataManager::Instance()->CopyUserRecord();
  if (!owner || !IsWindow(owner) || !user.bindPhoneShow || user.bindPhoneDone) return false;
  auto* window = new OldUserBindPhoneUI(owner);
  if (!window->GetHWND()) {
    delete window;
    return false;
  }
  window->CenterWindow();
  window->RequestImageCode();
  window->ShowModal();
  return true;
}

std::string OldUserBindPhoneUI::TextOf(const wchar_t* control) {
  CControlUI* c = m_pm.FindControl(control);
  return c ? ::W2U(c->GetText().GetData()) : std::string();
}

void OldUserBindPhoneUI::RequestImageCode() {
  form_.RequestImageCode({{"uuid", util::CSysInfo::Instance()->GetMachineId()}, {"type", "18"}}, kPictureTag, true);
}

void OldUserBindPhoneUI::SendBind() {
  auto* r = new OPERATION_DATA(m_hWnd);
  r->requestType = kReqBindMobilePhone;
  r->post = true;
  r->encrypt = true;
  r->AddParam("realNameMobilePhone", TextOf(L"edit_phone"));
  r->AddParam("realNameMobileCode", TextOf(L"edit_sms_code"));
  r->AddParam("uuid", util::CSysInfo::Instance()->GetMachineId());
  CServiceDataManage::Instance()->AsyncReq(r);
}

void OldUserBindPhoneUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return;
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (name == L"btn_close") {
      Close(0);
      return;
    }
    if (name == L"btn_image_code") {
      RequestImageCode();
    } else if (name == L"btn_get_code") {
      const std::string phone = TextOf(L"edit_phone");
      if (!IsPhoneNumber(phone)) {
        form_.TipAt(L"edit_phone", ::W2U(L"请输入正确的手机号"));
        return;
      }
      if (TextOf(L"edit_image_code").empty()) {
        form_.TipAt(L"edit_image_code", ::W2U(L"请输入图形验证码"));
        return;
      }
      CodeFormFields fields;
      fields.mobileRegion = "+86";
      fields.mobile = phone;
      fields.validCode = TextOf(L"edit_image_code");
      CodeForm::SendVerifyCode(m_hWnd, fields, kSendTag);
      msg.pSender->SetEnabled(false);
    } else if (name == L"btn_bind") {
      if (TextOf(L"edit_phone").empty() || TextOf(L"edit_sms_code").empty()) {
        form_.TipAt(L"edit_sms_code", ::W2U(L"请输入手机号和短信验证码"));
        return;
      }
      SendBind();
    }
  } else if (msg.sType == DUI_MSGTYPE_TEXTCHANGED) {
    static std::wstring lastPicture, lastCode;
    if (name == L"edit_image_code") CodeForm::FilterAlnum(msg.pSender, lastPicture);
    if (name == L"edit_sms_code") CodeForm::FilterAlnum(msg.pSender, lastCode);
  } else if (msg.sType == DUI_MSGTYPE_TIMER) {
    if (name == L"btn_get_code" && msg.wParam == kCodeTimer) form_.CountdownTick();
  }
  WndBaseUI::Notify(msg);
}

void OldUserBindPhoneUI::OperateServiceEvent(OPERATION_DATA* r, bool& handled) {
  handled = false;
  if (CodeForm::CommonReply(m_hWnd, r)) {
    handled = true;
    return;
  }
  const std::string raw = net::MaskSecrets(r->response);
  if (r->requestType == kReqImageCode && r->ctxText[0] == kPictureTag) {
    handled = true;
    form_.ShowImageCode(r->resultCode == 0 ? CodeForm::TakePicture(&m_pm, kPictureTag) : L"");
  } else if (r->requestType == kReqSendSmsCode && r->ctxText[0] == kSendTag) {
    handled = true;
    if (r->resultCode != 0) {
      // The service spends a picture code on every send: a new one is needed for the next try.
      RequestImageCode();
      form_.ResetCodeButton();
      form_.TipAt(L"edit_image_code", r->message);
      return;
    }
    form_.StartCountdown();
    form_.Tip("短信发送成功");
  } else if (r->requestType == kReqBindMobilePhone) {
    handled = true;
    if (r->resultCode != 0) {
      ReportMetricEvent("Toc_Login", "realNameBindPhone", r->resultCode, raw.c_str(), "");
      form_.TipAt(L"edit_sms_code", r->message);
      return;
    }
    const std::string phone = TextOf(L"edit_phone");
    CDataManager::Instance()->UpdateUser([&phone](UserRecord& user) {
      user.bindPhoneDone = true;
      user.mobile = phone;
    });
    Close(1);
  }
}

LRESULT OldUserBindPhoneUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Alt+F4 does not close it: the user binds or chooses later.
  if (msg == WM_SYSKEYDOWN && wParam == VK_F4) return 0;
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

void OldUserBindPhoneUI::OnFinalMessage(HWND hwnd) {
  WndBaseUI::OnFinalMessage(hwnd);
  delete this;
}
