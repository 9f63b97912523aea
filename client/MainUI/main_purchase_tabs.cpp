// The main window's proxy, buy and order tabs: their pages, made when a tab is first shown, and what
// the pages ask of the main window.
#include "MainUI/MainUI.h"
#include "Purchase/purchase_page.h"
#include "Util/message_window.h"
#include "duilib/UIlib.h"

using namespace DuiLib;

namespace {

constexpr int kTabPad = 0;
constexpr int kTabProxy = 1;
constexpr int kTabDisk = 2;
constexpr int kTabBuy = 4;
constexpr int kTabOrder = 5;

}  // namespace

purchase::PurchasePage* CMainUI::PurchasePageOf(int tab) const {
  switch (tab) {
    case kTabProxy: return proxyPage_;
    case kTabBuy: return buyPage_;
    case kTabOrder: return orderPage_;
    default: return nullptr;
  }
}

void CMainUI::ShowPurchaseTab(int index) {
  struct Slot {
    int tab;
    const wchar_t* host;
    purchase::PageKind kind;
    purchase::PurchasePage** page;
  } slots[] = {
      {kTabProxy, L"vlay_center_proxy", purchase::PageKind::kProxy, &proxyPage_},
      {kTabBuy, L"vlay_center_buy", purchase::PageKind::kBuy, &buyPage_},
      {kTabOrder, L"vlay_center_order", purchase::PageKind::kOrder, &orderPage_},
  };
  for (Slot& slot : slots) {
    if (slot.tab != index) {
      // The browser is a window of its own: a page of a hidden tab hides it.
      if (*slot.page) (*slot.page)->ShowPage(false);
      continue;
    }
    if (!*slot.page) {
      auto* host = dynamic_cast<CContainerUI*>(m_pm.FindControl(slot.host));
      if (!host) continue;
      // A new page loads and shows itself shortly after it is made.
      *slot.page = new purchase::PurchasePage(&m_pm, slot.kind);
      (*slot.page)->SetWebJumpPage(this);
      host->Add(*slot.page);
    } else {
      (*slot.page)->ShowPage(true);
    }
  }
  // Once the tab is laid out its browser takes the page's place.
  CMessageWindow::Instance()->PostTask(m_hWnd, [self = m_hWnd] {
    if (CMainUI* main = MainPageAccess::GetMainUI(); main && main->GetHWND() == self) main->MovePurchaseWeb();
  });
}

void CMainUI::MovePurchaseWeb() {
  purchase::PurchasePage* page = PurchasePageOf(CurrentTab());
  if (!page) return;
  const RECT rc = page->GetPos();
  page->MoveWeb(rc.left, rc.top, rc.right, rc.bottom);
}

void CMainUI::JumpToPad() { SelectTab(kTabPad); }
void CMainUI::JumpToProxy() { SelectTab(kTabProxy); }
void CMainUI::JumpToBuy() { SelectTab(kTabBuy); }
void CMainUI::JumpToOrder() { SelectTab(kTabOrder); }
void CMainUI::JumpToCloudPan() { SelectTab(kTabDisk); }

// A sign-out the user asked for on a page: the window goes back to the login window as on a lost
// session, without the service client's check of which session was lost.
void CMainUI::ExitLogin() { PostMessageW(m_hWnd, kMsgSessionInvalid, 0, 0); }

void CMainUI::JumpToPadAndRefresh() {
  // The pads tab asks its lists again whenever it is selected; once more when it was selected already.
  if (CurrentTab() == kTabPad) RefreshDeviceList();
  SelectTab(kTabPad);
}

void CMainUI::JumpToBuyCenter(const std::string& query) {
  ReportBuyPageAbTest();
  if (buyPage_) buyPage_->SetExtraQuery(query);
  SelectTab(kTabBuy);
  // A page made just now loads shortly after: with the query.
  if (buyPage_) buyPage_->SetExtraQuery(query);
}
