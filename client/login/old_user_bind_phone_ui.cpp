#include "login/old_user_bind_phone_ui.h"

#include "NetCore/data_manager.h"
#include "NetCore/net_env.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "NetCore/service_data_manage.h"
#include "Util/main_report.h"
#include "Util/sys_info.h"
#include "Util/text_convert.h"

using namespace DuiLib;

namespace {

const PhoneBindNames kNames = {L"edit_phone", L"edit_image_code", L"edit_sms_code", L"btn_image_code", L"btn_get_code"};
const PhoneBindKind kKind = {"18", true, "REAL_NAME_BIND_MOBILE_PHONE", nullptr, nullptr};

}  // namespace

OldUserBindPhoneUI::OldUserBindPhoneUI(HWND owner)
    : WndBaseUI(owner, L"User/OldUserBindPhoneUI.xml", L"OldUserBindPhoneUI", WaitingRect{}, WS_POPUP, 0),
      form_(&m_pm, m_hWnd, kNames, kKind) {}

bool OldUserBindPhoneUI::ShowBindPhone(HWND owner) {
  const UserRecord user = CDataManager::Instance()->CopyUserRecord();
  if (!owner || !IsWindow(owner) || !user.bindPhoneShow || user.bindPhoneDone) return false;
  auto* window = new OldUserBindPhoneUI(owner);
  if (!window->GetHWND()) {
    delete window;
    return false;
  }
  window->CenterWindow();
  window->form_.RequestImageCode();
  window->ShowModal();
  return true;
}

void OldUserBindPhoneUI::SendBind() {
  auto* r = new OPERATION_DATA(m_hWnd);
  r->requestType = kReqBindMobilePhone;
  r->post = true;
  r->encrypt = true;
  r->AddParam("realNameMobilePhone", form_.Phone());
  r->AddParam("realNameMobileCode", form_.Code());
  r->AddParam("uuid", util::CSysInfo::Instance()->GetMachineId());
  CServiceDataManage::Instance()->AsyncReq(r);
}

void OldUserBindPhoneUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return;
  if (form_.Notify(msg)) return;
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    const CDuiString name = msg.pSender->GetName();
    if (name == L"btn_close") {
      Close(0);
      return;
    }
    if (name == L"btn_bind" && form_.Filled()) SendBind();
  }
  WndBaseUI::Notify(msg);
}

void OldUserBindPhoneUI::OperateServiceEvent(OPERATION_DATA* r, bool& handled) {
  handled = CodeForm::CommonReply(m_hWnd, r) || form_.OnReply(r);
  if (handled || r->requestType != kReqBindMobilePhone) return;
  handled = true;
  if (r->resultCode != 0) {
    ReportMetricEvent("Toc_Login", "realNameBindPhone", r->resultCode, net::MaskSecrets(r->response).c_str(), "");
    form_.TipUnderCode(r->message);
    return;
  }
  const std::string phone = form_.Phone();
  CDataManager::Instance()->UpdateUser([&phone](UserRecord& user) {
    user.bindPhoneDone = true;
    user.mobile = phone;
  });
  Close(1);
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
