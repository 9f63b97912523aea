// The buy, order and proxy tabs of the main window: one service page each in a browser control, its
// address built from the user's identity, and the page functions the page calls back into the client.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Module/WndBase/ContainerBase.h"

class IWebJumpPage;
namespace control_ex {
class CUrlViewUI;
}

namespace purchase {

enum class PageKind { kBuy, kOrder, kProxy };

// What a page function asks, or kNone for a name the page has not registered.
enum class PageAction { kNone, kPad, kProxy, kCloudPan, kOrder, kBuy, kExitLogin, kOpenUrl };

// The page functions a page registers, in registration order.
const std::vector<std::wstring>& PageFunctions(PageKind kind);
// The action of a page function's name (compared without case) on a page of this kind.
PageAction ActionOf(PageKind kind, const std::wstring& name);
// The address of "PCChromeOpenUrl": its content is a JSON string whose text is an object with "url".
// Empty when the content is not of that form.
std::string OpenUrlAddress(const std::wstring& content);

class PurchasePage : public ContainerBase {
 public:
  PurchasePage(DuiLib::CPaintManagerUI* pm, PageKind kind);
  ~PurchasePage() override;

  void SetWebJumpPage(IWebJumpPage* jump) { jump_ = jump; }
  std::wstring GetURL() const;
  void LoadPage();
  void ShowPage(bool show);
  void MoveWeb(int left, int top, int right, int bottom);
  void JsCallBack(const std::wstring& name, const std::wstring& content);
  // Extra query parameters ("&key=value..."; each value is escaped) for the page's addresses until it is
  // next hidden: the cashier the purchase pop-ups and reminders lead to.
  void SetExtraQuery(const std::string& query) { extraQuery_ = query; }

  PageKind Kind() const { return kind_; }
  control_ex::CUrlViewUI* WebView() const { return web_; }

 private:
  void Later(void (IWebJumpPage::*operation)());

  PageKind kind_;
  std::string extraQuery_;
  control_ex::CUrlViewUI* web_ = nullptr;  // owned by the skin
  IWebJumpPage* jump_ = nullptr;           // the main window
  // Tasks queued for the UI thread run only while the page lives.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class BuyUI : public PurchasePage {
 public:
  explicit BuyUI(DuiLib::CPaintManagerUI* pm) : PurchasePage(pm, PageKind::kBuy) {}
};
class OrderUI : public PurchasePage {
 public:
  explicit OrderUI(DuiLib::CPaintManagerUI* pm) : PurchasePage(pm, PageKind::kOrder) {}
};
class ProxyUI : public PurchasePage {
 public:
  explicit ProxyUI(DuiLib::CPaintManagerUI* pm) : PurchasePage(pm, PageKind::kProxy) {}
};

}  // namespace purchase
