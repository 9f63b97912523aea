#include "Purchase/purchase_page.h"

#include <json/json.h>

#include <cwctype>

#include "Log/yx_log.h"
#include "Module/WndBase/shell_open.h"
#include "NetCore/interface.h"
#include "RequestRecord/window_hooks.h"
#include "Purchase/page_address.h"
#include "Purchase/web_jump_page.h"
#include "Util/json_text.h"
#include "Util/message_window.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "controls/browser/url_view.h"
#include "duilib/UIlib.h"

using namespace DuiLib;

namespace purchase {
namespace {

struct PageTraits {
  const wchar_t* skin;
  const char* urlKey;
};

PageTraits TraitsOf(PageKind kind) {
  switch (kind) {
    case PageKind::kBuy: return {L"Module/Buy/BuyUI.xml", "g_buyUrl"};
    case PageKind::kOrder: return {L"Module/Order/OrderUI.xml", "g_orderUrl"};
    case PageKind::kProxy: break;
  }
  return {L"Module/Proxy/ProxyUI.xml", "g_proxyUrl"};
}

bool SameName(const std::wstring& a, const wchar_t* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return i == a.size() && !b[i];
}

// The page is not in the window's tree yet while it is built: its own controls are searched.
CControlUI* FindByName(CControlUI* control, const wchar_t* name) {
  if (!control) return nullptr;
  if (control->GetName() == name) return control;
  auto* container = dynamic_cast<CContainerUI*>(control);
  for (int i = 0; container && i < container->GetCount(); ++i)
    if (CControlUI* found = FindByName(container->GetItemAt(i), name)) return found;
  return nullptr;
}

}  // namespace

const std::vector<std::wstring>& PageFunctions(PageKind kind) {
  static const std::vector<std::wstring> buy = {L"PCJumToPad",      L"PCJumToBuy",   L"PCJumToProxy",
                                                L"PCJumToCloudPan", L"PCJumToOrder", L"PCChromeOpenUrl",
                                                L"PCExistLogin"};
  static const std::vector<std::wstring> order = {L"PCJumToPad", L"PCJumToProxy",    L"PCJumToCloudPan",
                                                  L"PCJumToBuy", L"PCChromeOpenUrl", L"PCExistLogin"};
  return kind == PageKind::kOrder ? order : buy;
}

PageAction ActionOf(PageKind kind, const std::wstring& name) {
  struct Entry {
    const wchar_t* name;
    PageAction action;
  };
  static const Entry kCommon[] = {{L"PCJumToPad", PageAction::kPad},
                                  {L"PCJumToProxy", PageAction::kProxy},
                                  {L"PCJumToCloudPan", PageAction::kCloudPan}};
  for (const Entry& e : kCommon)
    if (SameName(name, e.name)) return e.action;
  if (kind != PageKind::kOrder && SameName(name, L"PCJumToOrder")) return PageAction::kOrder;
  if (SameName(name, L"PCJumToBuy")) return PageAction::kBuy;
  if (SameName(name, L"PCExistLogin")) return PageAction::kExitLogin;
  if (SameName(name, L"PCChromeOpenUrl")) return PageAction::kOpenUrl;
  return PageAction::kNone;
}

std::string OpenUrlAddress(const std::wstring& content) {
  Json::Value outer;
  if (!util::ParseJson(::W2U(content), outer) || !outer.isString()) return std::string();
  Json::Value inner;
  if (!util::ParseJson(outer.asString(), inner) || !inner.isObject() || !inner["url"].isString()) return std::string();
  return inner["url"].asString();
}

PurchasePage::PurchasePage(CPaintManagerUI* pm, PageKind kind) : ContainerBase(pm, TraitsOf(kind).skin), kind_(kind) {
  web_ = dynamic_cast<control_ex::CUrlViewUI*>(FindByName(this, L"web_url"));
  if (!web_) {
    YXLOG(3, "purchase page: no browser control in its skin");
    return;
  }
  const HWND owner = GetPaintWindow();
  web_->SetOwner(owner, "");
  for (const std::wstring& name : PageFunctions(kind)) web_->AddScriptFunction(name);
  web_->SetScriptCallHandler(
      [this](const std::wstring& name, const std::wstring& content) { JsCallBack(name, content); });
  std::weak_ptr<bool> alive = alive_;
  CMessageWindow::Instance()->PostDelayedTask(owner, 200, reinterpret_cast<std::uintptr_t>(alive_.get()),
                                              [this, alive] {
                                                if (alive.expired()) return;
                                                LoadPage();
                                                ShowPage(true);
                                              });
  // The page's text follows each finished load: the main window's waiting animation ends then.
  web_->SetPageTextHandler([](const std::string&, const std::string&) {
    if (HWND main = net::MainWindow()) PostMessageW(main, kMsgShowWaiting, 0, 0);
  });
}

PurchasePage::~PurchasePage() { alive_.reset(); }

std::wstring PurchasePage::GetURL() const {
  std::string base;
  if (!util::Interface::Instance()->GetBaseUrlByKey(base, TraitsOf(kind_).urlKey)) {
    YXLOG(3, "GetURL: not find domain");
    return std::wstring();
  }
  std::string address = BuildPageAddress(base, CurrentIdentity());
  const std::string extra = EscapeQueryValues(extraQuery_);
  if (!extra.empty()) address += "&" + extra;
  return ::Utf8ToWide(address);
}

void PurchasePage::LoadPage() {
  if (web_) web_->OpenUrl(GetURL(), false, RECT{});
}

void PurchasePage::ShowPage(bool show) {
  if (!show) extraQuery_.clear();
  if (!web_) return;
  web_->ShowWeb(show);
  if (!show) return;
  if (HWND main = net::MainWindow()) PostMessageW(main, kMsgShowWaiting, 1, 0);
  web_->Reload(GetURL());
}

void PurchasePage::MoveWeb(int left, int top, int right, int bottom) {
  int margin = 4;
  if (pm_ && pm_->GetDPIObj()) margin = pm_->GetDPIObj()->Scale(margin);
  if (web_ && left < right - margin && top < bottom - margin)
    web_->MoveBrowser(left, top, right - margin, bottom - margin);
}

void PurchasePage::Later(void (IWebJumpPage::*operation)()) {
  std::weak_ptr<bool> alive = alive_;
  CMessageWindow::Instance()->PostTask(GetPaintWindow(), [this, alive, operation] {
    if (!alive.expired() && jump_) (jump_->*operation)();
  });
}

void PurchasePage::JsCallBack(const std::wstring& name, const std::wstring& content) {
  // What a page passes may name addresses with their tokens: only its size is logged.
  YXLOG(1, "%s,%zu bytes", ::W2U(name).c_str(), content.size());
  switch (ActionOf(kind_, name)) {
    case PageAction::kPad: Later(&IWebJumpPage::JumpToPad); break;
    case PageAction::kProxy: Later(&IWebJumpPage::JumpToProxy); break;
    case PageAction::kCloudPan: Later(&IWebJumpPage::JumpToCloudPan); break;
    case PageAction::kOrder: Later(&IWebJumpPage::JumpToOrder); break;
    case PageAction::kBuy: Later(&IWebJumpPage::JumpToBuy); break;
    case PageAction::kExitLogin: Later(&IWebJumpPage::ExitLogin); break;
    case PageAction::kOpenUrl: {
      // Only web addresses reach the system browser.
      const std::string url = OpenUrlAddress(content);
      if (!url.empty() && !wndbase::OpenWebAddress(::Utf8ToWide(url))) YXLOG(2, "page link refused");
      break;
    }
    case PageAction::kNone: break;
  }
}

}  // namespace purchase
