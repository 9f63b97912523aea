#include "login/account/user_protocol_ui.h"
#include "RequestRecord/request_types.h"

#include "Module/WndBase/shell_open.h"
#include "duilib/UIlib.h"
#include "NetCore/net_env.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/result_records.h"
#include "NetCore/service_data_manage.h"
#include "Util/text_convert.h"

using namespace DuiLib;

CheckUserProtocelUI::CheckUserProtocelUI(HWND owner, std::vector<AgreementMessage> messages)
    : WndBaseUI(owner, L"MainUI/UserProtocelUI.xml", L"CheckUserProtocelUI", WaitingRect{}, WS_POPUP, 0),
      messages_(std::move(messages)) {}

void CheckUserProtocelUI::Request(HWND target) {
  auto* r = new OPERATION_DATA(target);
  r->requestType = kReqCheckUserProtocol;
  r->post = true;
  r->encrypt = true;
  r->result = UserProtocolList{};
  CServiceDataManage::Instance()->AsyncReq(r);
}

std::vector<AgreementMessage> CheckUserProtocelUI::MessagesOf(OPERATION_DATA* r) {
  std::vector<AgreementMessage> out;
  if (!r || r->resultCode != 0 || !r->result.IsType<UserProtocolList>()) return out;
  for (const auto& entry : r->result.AnyCast<UserProtocolList>())
    out.push_back(AgreementMessage{entry.notice.messageId, entry.notice.title, entry.notice.content});
  return out;
}

bool CheckUserProtocelUI::ShowFor(HWND owner, OPERATION_DATA* reply) {
  std::vector<AgreementMessage> messages = MessagesOf(reply);
  if (messages.empty()) return false;
  auto* window = new CheckUserProtocelUI(owner, std::move(messages));
  if (!window->GetHWND()) {
    delete window;
    return false;
  }
  window->ShowMessagePage(0);
  window->ShowModal();
  return true;
}

bool CheckUserProtocelUI::SendRead(const std::vector<int64_t>& ids) {
  if (ids.empty()) return false;
  std::string joined;
  for (int64_t id : ids) joined += (joined.empty() ? "" : ",") + std::to_string(id);
  auto* r = new OPERATION_DATA(net::MainWindow());
  r->requestType = kReqUpdateMsgStatus;
  r->post = true;
  r->encrypt = true;
  r->AddParam("messageIds", joined);
  CServiceDataManage::Instance()->AsyncReq(r);
  return true;
}

void CheckUserProtocelUI::ShowMessagePage(size_t page) {
  if (messages_.empty()) return;
  page_ = page < messages_.size() ? page : messages_.size() - 1;
  const AgreementMessage& m = messages_[page_];
  if (CControlUI* c = m_pm.FindControl(L"lab_title")) c->SetText(::Utf8ToWide(m.title).c_str());
  if (CControlUI* c = m_pm.FindControl(L"text_content")) c->SetText(::Utf8ToWide(m.content).c_str());
  if (CControlUI* c = m_pm.FindControl(L"lab_page"))
    c->SetText((std::to_wstring(page_ + 1) + L"/" + std::to_wstring(messages_.size())).c_str());
  if (CControlUI* c = m_pm.FindControl(L"btn_page_left")) c->SetEnabled(page_ > 0);
  if (CControlUI* c = m_pm.FindControl(L"btn_page_right")) c->SetEnabled(page_ + 1 < messages_.size());
}

void CheckUserProtocelUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return;
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (name == L"btn_page_left") {
      if (page_ > 0) ShowMessagePage(page_ - 1);
    } else if (name == L"btn_page_right") {
      ShowMessagePage(page_ + 1);
    } else if (name == L"btn_agree") {
      std::vector<int64_t> ids;
      for (const auto& m : messages_) ids.push_back(m.messageId);
      SendRead(ids);
      Close(1);
      return;
    } else if (name == L"btn_not_agree") {
      Close(0);
      return;
    }
  } else if (msg.sType == DUI_MSGTYPE_LINK) {
    // Service-supplied links reach the shell only as web addresses.
    if (const auto* link = reinterpret_cast<const CDuiString*>(msg.lParam)) wndbase::OpenWebAddress(link->GetData());
    return;
  }
  WndBaseUI::Notify(msg);
}

void CheckUserProtocelUI::OnFinalMessage(HWND hwnd) {
  WndBaseUI::OnFinalMessage(hwnd);
  delete this;
}
