#include "login/web/third_login_ui.h"
#include "RequestRecord/request_types.h"

#include <memory>

#include <json/json.h>

#include "Log/yx_log.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/service_data_manage.h"
#include "Util/json_text.h"
#include "Util/sys_info.h"
#include "Util/text_convert.h"
#include "Util/validators.h"
#include "controls/browser/url_view.h"
#include "duilib/UIlib.h"
#include "webpane/webpane.h"

using namespace DuiLib;

namespace login {

void SendThirdUrlRequest(HWND target, int kind) {
  auto* r = new OPERATION_DATA(target);
  r->requestType = kReqPcThirdUrl;
  r->post = true;
  r->encrypt = true;
  const std::string machine = util::CSysInfo::Instance()->GetMachineId();
  r->AddParam("type", std::to_string(kind));
  r->AddParam("uuid", machine);
  r->AddParam("padUnique", machine);
  r->AddParam("cuid", machine);
  r->AddParam("machineName", GetHostNameText());
  r->AddParam("mac", util::CSysInfo::Instance()->GetMac());
  CServiceDataManage::Instance()->AsyncReq(r);
}

bool IsServiceSignInPage(const std::string& url) { return Webpane::IsAllowedOrigin(url); }

std::string CodeOf(const std::string& url, size_t from) {
  const size_t at = url.find("code=", from);
  if (at == std::string::npos) return std::string();
  const size_t start = at + 5;
  const size_t end = url.find('&', start);
  return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace login

namespace {

// The sign-in address of the reply: under "response" when it came encrypted, else under "data".
std::string AddressOf(const std::string& raw) {
  Json::Value root;
  if (!util::ParseJson(raw, root) || !root.isObject()) return std::string();
  for (const char* member : {"response", "data"}) {
    const Json::Value& body = root[member];
    if (body.isObject() && body["url"].isString()) return body["url"].asString();
  }
  return std::string();
}

}  // namespace

CThirdLoginUI::CThirdLoginUI(HWND owner, int kind, const wchar_t* skin, const wchar_t* className,
                             const wchar_t* browserName, const char* ownerName)
    : WndBaseUI(owner, skin, className, WaitingRect{}, WS_POPUP, 0),
      kind_(kind),
      browserName_(browserName),
      ownerName_(ownerName),
      owner_(owner && IsWindow(owner) ? owner : nullptr),
      handle_(m_hWnd) {}

void CThirdLoginUI::Start() {
  if (!m_hWnd) return;
  if (!waiting_) {
    RECT rc{};
    GetClientRect(m_hWnd, &rc);
    waiting_.Create(m_hWnd, RECT{(rc.right - 50) / 2, (rc.bottom - 50) / 2, 50, 50});
  }
  ShowWaiting(true);
  ShowWindow(true, true);
  login::SendThirdUrlRequest(m_hWnd, kind_);
}

void CThirdLoginUI::PostText(const std::string& text) {
  auto* posted = new CDuiString(::Utf8ToWide(text).c_str());
  if (!::PostMessageW(m_hWnd, WM_THIRD_CODE, 0, reinterpret_cast<LPARAM>(posted))) delete posted;
}

void CThirdLoginUI::OperateServiceEvent(OPERATION_DATA* r, bool& handled) {
  handled = false;
  if (r->requestType != kReqPcThirdUrl) return;
  handled = true;
  ShowWaiting(false);
  if (r->resultCode < 0) {
    auto* message = new CDuiString(::Utf8ToWide(r->message).c_str());
    if (!owner_ || !::PostMessageW(owner_, WM_THIRD_FAILED, kind_, reinterpret_cast<LPARAM>(message))) delete message;
    Close(0);
    return;
  }
  // A failing service result leaves the window open without an address.
  if (r->resultCode != 0) return;
  address_ = AddressOf(r->response);
  auto* browser = dynamic_cast<control_ex::CUrlViewUI*>(m_pm.FindControl(browserName_));
  if (address_.empty() || !browser) {
    YXLOG(3, "third login: no sign-in address");
    return;
  }
  browser->SetPageTextHandler([this](const std::string& url, const std::string& text) { OnPageText(url, text); });
  browser->SetOwner(m_hWnd, ownerName_);
  if (!browser->OpenUrl(::Utf8ToWide(address_), false, browser->GetPos())) {
    // No browser view (no display for the engine): the sign-in cannot happen here; the login window says so.
    YXLOG(3, "third login: the sign-in page cannot be shown");
    ::PostMessageW(m_hWnd, WM_THIRD_RETRY, 0, 0);
  }
}

LRESULT CThirdLoginUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_THIRD_CODE) {
    std::unique_ptr<CDuiString> text(reinterpret_cast<CDuiString*>(lParam));
    received_ = text ? ::W2U(text->GetData()) : std::string();
    // What the page handed over is a code or a session: it never goes to the log.
    if (!received_.empty()) {
      YXLOG(1, "login return json: %zu bytes", received_.size());
      Close(0);
    }
    return 0;
  }
  if (msg == WM_THIRD_RETRY) {
    if (owner_) ::PostMessageW(owner_, WM_THIRD_RETRY, kind_, 0);
    Close(0);
    return 0;
  }
  if (msg == WM_CLOSE) {
    ShowWaiting(false);
    if (owner_ && !received_.empty()) {
      auto* text = new CDuiString(::Utf8ToWide(received_).c_str());
      if (!::PostMessageW(owner_, WM_THIRD_RESULT, kind_, reinterpret_cast<LPARAM>(text))) delete text;
      received_.clear();
    }
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

void CThirdLoginUI::OnFinalMessage(HWND hwnd) {
  WndBaseUI::OnFinalMessage(hwnd);
  delete this;
}

CPavoLoginUI::CPavoLoginUI(HWND owner)
    : CThirdLoginUI(owner, kThirdKindPavo, L"LoginUI\\PavoLoginUI.xml", L"PavoLoginUI", L"web_pavo", "pavo_login") {
  s_open = m_hWnd;
}

CPavoLoginUI::~CPavoLoginUI() {
  if (s_open == Handle()) s_open = nullptr;
}

void CPavoLoginUI::OnRedirectUrl(const std::string& url, const std::string&) {
  // Only the service's own redirect page hands out a code.
  if (!login::IsServiceSignInPage(url)) return;
  if (url.find("thirdRedirect") == std::string::npos || url.find("code=") == std::string::npos) return;
  const std::string code = login::CodeOf(url);
  if (!code.empty()) PostText(code);
}

CQQLoginUI::CQQLoginUI(HWND owner)
    : CThirdLoginUI(owner, kThirdKindQQ, L"LoginUI\\QQLoginUI.xml", L"QQLoginUI", L"web_qq", "qq_login") {
  s_open = m_hWnd;
}

CQQLoginUI::~CQQLoginUI() {
  if (s_open == Handle()) s_open = nullptr;
}

void CQQLoginUI::OnPageText(const std::string& url, const std::string& text) {
  if (text.empty()) {
    ::PostMessageW(m_hWnd, WM_THIRD_RETRY, 0, 0);
    return;
  }
  // A session is taken only from the service's own sign-in pages, never from any page the browser reaches.
  if (!login::IsServiceSignInPage(url)) return;
  if (text.find("\"msg\"") != std::string::npos && text.find("\"code\"") != std::string::npos &&
      text.find("\"response\"") != std::string::npos) {
    YXLOG(1, "login return json: %zu bytes", text.size());
    PostText(text);
    return;
  }
  const size_t at = url.find("code=");
  if (at != std::string::npos && at > 0) {
    const std::string code = login::CodeOf(url, 1);
    if (!code.empty()) PostText(code);
  }
}
