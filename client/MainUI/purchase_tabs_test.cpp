// The main window's proxy, buy and order tabs: their pages made on first showing, the pages' navigation,
// the cashier's query handed to the buy page, and the pages' sign-out back to the login window.
#include <cstring>

#include "MainUI/main_window_fixture.h"
#include "Purchase/purchase_page.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"

namespace ui_test = DuiLib::testing;
using mainuitest::PageWnd;

namespace {

using PurchaseTabsTest = mainuitest::ShellUiFixture<false>;

char* HeapText(const char* text) {
  auto* copy = new char[std::strlen(text) + 1];
  std::strcpy(copy, text);
  return copy;
}

TEST_F(PurchaseTabsTest, TabsMakeTheirPagesAndThePagesNavigate) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  CMainUI* main = MainPage();
  EXPECT_EQ(main->PurchasePageOf(4), nullptr);
  ui_test::Driver ui(PageWnd(kPageMain));
  ASSERT_TRUE(ui.Click(L"opt_buy"));
  ASSERT_NE(main->PurchasePageOf(4), nullptr);
  EXPECT_EQ(main->PurchasePageOf(4)->Kind(), purchase::PageKind::kBuy);
  EXPECT_EQ(main->PurchasePageOf(4)->GetParent(), ui.Find(L"vlay_center_buy"));
  EXPECT_EQ(main->PurchasePageOf(5), nullptr);

  struct Step {
    void (CMainUI::*jump)();
    int tab;
  } steps[] = {{&CMainUI::JumpToOrder, 5}, {&CMainUI::JumpToProxy, 1}, {&CMainUI::JumpToCloudPan, 2},
               {&CMainUI::JumpToBuy, 4},   {&CMainUI::JumpToPad, 0},   {&CMainUI::JumpToPadAndRefresh, 0}};
  for (const Step& s : steps) {
    (main->*s.jump)();
    EXPECT_EQ(main->CurrentTab(), s.tab);
  }
  EXPECT_EQ(main->PurchasePageOf(5)->Kind(), purchase::PageKind::kOrder);
  EXPECT_EQ(main->PurchasePageOf(1)->Kind(), purchase::PageKind::kProxy);

  // The purchase pop-up's cashier query opens the buy tab's page with it; the receiver frees both texts.
  PostMessageW(PageWnd(kPageMain), kMsgOpenCashier, reinterpret_cast<WPARAM>(HeapText("&action=new&goodsId=11")),
               reinterpret_cast<LPARAM>(HeapText("{\"activityId\":57}")));
  ui_test::RunUntilIdle();
  EXPECT_EQ(main->CurrentTab(), 4);
  EXPECT_NE(main->PurchasePageOf(4)->GetURL().find(L"&action=new&goodsId=11"), std::wstring::npos);
  // The order list's buy button leads to the plain buy page once the tab was left.
  main->JumpToPad();
  PostMessageW(PageWnd(kPageMain), kMsgBuyFromOrders, 0, 0);
  ui_test::RunUntilIdle();
  EXPECT_EQ(main->CurrentTab(), 4);
  EXPECT_EQ(main->PurchasePageOf(4)->GetURL().find(L"action="), std::wstring::npos);

  // A page's sign-out ends at the login window.
  main->ExitLogin();
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return MainPage() == nullptr && LoginPage() != nullptr; }, 5));
}

}  // namespace
