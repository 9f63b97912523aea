#include "login/new_device_verify_ui.h"
#include "RequestRecord/request_types.h"

#include "MsgBox/MsgBox.h"
#include "RequestRecord/operation_data.h"
#include "Util/report.h"
#include "Util/sys_info.h"
#include "Util/text_convert.h"

using namespace DuiLib;

namespace {

constexpr UINT kCodeTimer = 1124;
const char* kPurpose = "RISK_LOGIN";
const char* kPictureName = "NEW_DEVICE";

const CodeFormNames kNames = {
    L"btn_image_code_get", L"btn_phone_code_get", kCodeTimer, {L"", L"", L"", L""},
    {L"", L"", L"", L""},  {L"", L"", L"", L""},  L"",
};

}  // namespace

CNewDeviceVerifyUI::CNewDeviceVerifyUI(HWND parent, const std::string& message,
                                       std::function<void(const std::string&)> signIn, std::function<void()> closed)
    : WndBaseUI(parent, L"LoginUI\\NewDeviceVerify.xml", L"NewDeviceVerifyUi", WaitingRect{}, 0x81, 0x100),
      form_(&m_pm, kNames),
      message_(message),
      signIn_(std::move(signIn)),
      closed_(std::move(closed)) {
  util::Report::Instance()->ReportStatInfo("page_new_machine_verify", "");
}

std::string CNewDeviceVerifyUI::MaskPhone(const std::string& phone) {
  std::string masked = phone;
  for (size_t i = 3; i < 7 && i < masked.size(); ++i) masked[i] = '*';
  return masked;
}

void CNewDeviceVerifyUI::SetPhone(const std::string& phone, const std::string& region) {
  phone_ = phone;
  region_ = region;
  if (CControlUI* label = m_pm.FindControl(L"label_show_bind_phone"))
    label->SetText(::Utf8ToWide(MaskPhone(phone)).c_str());
}

void CNewDeviceVerifyUI::Start() {
  if (CControlUI* label = m_pm.FindControl(L"label_show_phone_msg")) label->SetText(L"请发送验证码至绑定手机：");
  if (CControlUI* label = m_pm.FindControl(L"label_show_bind_phone"))
    label->SetText(::Utf8ToWide(MaskPhone(phone_)).c_str());
  RequestImageCode();
}

void CNewDeviceVerifyUI::RequestImageCode() {
  form_.RequestPicture(kReqResourceImageCode, {{"type", "12"}, {"uuid", util::CSysInfo::Instance()->GetMachineId()}},
                       kPictureName, false);
}

void CNewDeviceVerifyUI::ShowBox(const std::wstring& text) {
  MsgBoxParams box;
  box.parent = m_hWnd;
  box.title = L"系统提示";
  box.text = text;
  box.width = 300;
  box.height = 180;
  ShowMsgBox(box);
}

void CNewDeviceVerifyUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return;
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (name == L"btn_close_") {
      Close(0);
    } else if (name == L"btn_image_code_get") {
      RequestImageCode();
    } else if (name == L"btn_phone_code_get") {
      CControlUI* edit = m_pm.FindControl(L"edit_image_code");
      const std::string picture = edit ? ::W2U(edit->GetText().GetData()) : std::string();
      if (picture.empty()) {
        ShowBox(L"请输入图形验证码！");
        return;
      }
      CodeFormFields fields;
      fields.type = kPurpose;
      fields.mobileRegion = region_;
      fields.mobile = phone_;
      fields.validCode = picture;
      CodeForm::SendVerifyCode(m_hWnd, fields, kPurpose);
      util::Report::Instance()->ReportStatInfo(kPurpose, "sms_code");
      msg.pSender->SetEnabled(false);
    } else if (name == L"btn_ok") {
      CControlUI* edit = m_pm.FindControl(L"edit_phone_code");
      std::string code = edit ? ::W2U(edit->GetText().GetData()) : std::string();
      if (code.empty()) {
        ShowBox(L"请输入短信验证码！");
        return;
      }
      for (size_t at = code.find(' '); at != std::string::npos; at = code.find(' ', at + 3)) code.replace(at, 1, "%20");
      if (signIn_) signIn_(code);
    }
  } else if (msg.sType == DUI_MSGTYPE_TIMER) {
    if (name == L"btn_phone_code_get" && msg.wParam == kCodeTimer) form_.CountdownTick();
  }
  WndBaseUI::Notify(msg);
}

void CNewDeviceVerifyUI::OperateServiceEvent(OPERATION_DATA* r, bool& handled) {
  handled = false;
  if (r->requestType == kReqResourceImageCode && r->ctxText[0] == kPictureName) {
    handled = true;
    form_.ShowImageCode(r->resultCode == 0 ? CodeForm::TakePicture(&m_pm, kPictureName) : std::wstring());
  } else if (r->requestType == kReqSendSmsCode && r->ctxText[0] == kPurpose) {
    handled = true;
    if (r->resultCode != 0) {
      form_.ResetCodeButton();
      ShowBox(::Utf8ToWide(r->message));
      return;
    }
    form_.Tip("短信发送成功");
    if (CControlUI* label = m_pm.FindControl(L"label_show_phone_msg")) label->SetText(L"已发送验证码至绑定手机：");
    form_.StartCountdown();
  }
}

void CNewDeviceVerifyUI::OnFinalMessage(HWND hwnd) {
  WndBaseUI::OnFinalMessage(hwnd);
  if (closed_) closed_();
  delete this;
}
