#include "login/account/device_login_manager_ui.h"
#include "RequestRecord/request_types.h"

#include <memory>

#include <json/json.h>

#include "Log/yx_log.h"
#include "duilib/UIlib.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/service_data_manage.h"
#include "Util/json_text.h"
#include "Util/sys_info.h"
#include "Util/text_convert.h"

using namespace DuiLib;

namespace {

// The list of a reply: plain replies carry it under "data", decrypted ones under "response".
Json::Value ReplyList(const std::string& raw) {
  Json::Value root;
  if (!util::ParseJson(raw, root) || !root.isObject()) return Json::Value(Json::arrayValue);
  for (const char* member : {"data", "response"})
    if (root[member].isArray()) return root[member];
  return Json::Value(Json::arrayValue);
}

std::string TextMember(const Json::Value& row, const char* key) {
  const Json::Value& v = row[key];
  return v.isString() ? v.asString() : (v.isNumeric() ? v.asString() : std::string());
}

void Drag(HWND hwnd) {
  ::ReleaseCapture();
  ::SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

}  // namespace

CDeviceLoginManagerUI::CDeviceLoginManagerUI(HWND owner)
    : WndBaseUI(owner, L"DeviceUI\\DeviceLoginManger.xml", L"CDeviceLoginManagerUI", WaitingRect{}, WS_POPUP, 0) {}

void CDeviceLoginManagerUI::Start() {
  ShowWindow(true, true);
  ReqDeviceList(1, 200, m_hWnd);
}

void CDeviceLoginManagerUI::ReqDeviceList(int pageNo, int pageSize, HWND target) {
  auto* r = new OPERATION_DATA(target);
  r->requestType = kReqLoginMachines;
  r->post = true;
  r->encrypt = true;
  r->AddParam("pageNo", std::to_string(pageNo));
  r->AddParam("pageSize", std::to_string(pageSize));
  CServiceDataManage::Instance()->AsyncReq(r);
}

void CDeviceLoginManagerUI::ShowDeviceList(OPERATION_DATA* reply) {
  auto* list = dynamic_cast<CListUI*>(m_pm.FindControl(L"DeviceLogin_List"));
  if (!list) return;
  list->RemoveAll();
  const std::string self = util::CSysInfo::Instance()->GetMachineId();
  for (const Json::Value& row : ReplyList(reply->response)) {
    if (!row.isObject()) continue;
    auto* item = dynamic_cast<CListContainerElementUI*>(CreateControlFromXml(L"DeviceUI/DeviceLoginListItem.xml"));
    if (!item) return;
    list->Add(item);
    const std::string unique = TextMember(row, "machineUnique");
    std::string name = TextMember(row, "machineName");
    if (!unique.empty() && unique == self) name += "(本机)";
    auto set = [&](const wchar_t* control, const std::string& text) {
      if (CControlUI* c = m_pm.FindSubControlByName(item, control)) c->SetText(::Utf8ToWide(text).c_str());
    };
    set(L"label_device_name", name);
    set(L"label_login_time", TextMember(row, "loginTime"));
    set(L"label_login_type", TextMember(row, "loginType"));
    if (CControlUI* del = m_pm.FindSubControlByName(item, L"btn_delete_device"))
      del->SetUserData(::Utf8ToWide(unique).c_str());
  }
}

void CDeviceLoginManagerUI::DeleteDevice(const std::string& machineUnique) {
  auto* r = new OPERATION_DATA(m_hWnd);
  r->requestType = kReqDelLoginMachine;
  r->post = true;
  r->encrypt = true;
  r->AddParam("machineUnique", machineUnique);
  r->ctxText[0] = machineUnique;
  CServiceDataManage::Instance()->AsyncReq(r);
}

void CDeviceLoginManagerUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return;
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (name == L"btn_close") {
      Close(0);
      return;
    }
    if (name == L"btn_delete_device") {
      const std::string unique = ::W2U(msg.pSender->GetUserData().GetData());
      if (!unique.empty() && CDeviceLoginMsgboxUI::Ask(m_hWnd)) DeleteDevice(unique);
      return;
    }
  } else if (msg.sType == L"leftbuttondown" && name == L"caption") {
    Drag(m_hWnd);
  }
  WndBaseUI::Notify(msg);
}

void CDeviceLoginManagerUI::OperateServiceEvent(OPERATION_DATA* r, bool& handled) {
  handled = false;
  if (r->requestType == kReqLoginMachines) {
    handled = true;
    if (r->resultCode == 0) ShowDeviceList(r);
  } else if (r->requestType == kReqDelLoginMachine) {
    handled = true;
    // The list as the service has it after the removal.
    if (r->resultCode == 0)
      ReqDeviceList(1, 200, m_hWnd);
    else
      YXLOG(2, "delete login machine failed: %d", r->resultCode);
  }
}

void CDeviceLoginManagerUI::OnFinalMessage(HWND hwnd) {
  WndBaseUI::OnFinalMessage(hwnd);
  delete this;
}

CDeviceLoginMsgboxUI::CDeviceLoginMsgboxUI(HWND owner)
    : WndBaseUI(owner, L"DeviceUI\\DeviceLoginDelMsg.xml", L"CDeviceLoginMsgboxUI", WaitingRect{}, WS_POPUP, 0) {}

void CDeviceLoginMsgboxUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return;
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (name == L"btn_ok") {
      confirmed_ = true;
      Close(1);
      return;
    }
    if (name == L"btn_cancel") {
      Close(0);
      return;
    }
  } else if (msg.sType == L"leftbuttondown" && name == L"caption") {
    Drag(m_hWnd);
  }
  WndBaseUI::Notify(msg);
}

bool CDeviceLoginMsgboxUI::Ask(HWND owner) {
  auto box = std::make_unique<CDeviceLoginMsgboxUI>(owner);
  if (!box->GetHWND()) return false;
  box->ShowModal();
  return box->Confirmed();
}
