// The order window the main window opens (29697): pad orders by cursor pages as the wheel reaches the
// list's end, an order's detail, deleting a record, the speed-up orders, and its buy button.
#include <chrono>

#include "MainUI/main_window_fixture.h"
#include "Purchase/order_list_page.h"
#include "Purchase/order_list_ui.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "demoservice/purchase_paths.h"
#include "demoservice/purchase_store.h"

namespace ui_test = DuiLib::testing;
using DuiLib::CContainerUI;
using DuiLib::CControlUI;
using DuiLib::CListUI;
using mainuitest::PageWnd;

namespace {

using OrderWindowTest = mainuitest::ShellUiFixture<false>;

std::wstring Sub(CListUI* list, int row, const wchar_t* name) {
  CControlUI* c = static_cast<CContainerUI*>(list->GetItemAt(row))->FindSubControl(name);
  return c ? std::wstring(c->GetText().GetData()) : L"<none>";
}

TEST_F(OrderWindowTest, OrdersComeByCursorPagesWithDetailDeletionAndSpeedUps) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  // Milliseconds since the epoch, kept in one variable because the same value seeds the order
  // times and later predicts the cursor the window sends.
  const int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  auto& store = peer.Service().Purchases();
  // 130 orders make one full page of 100 and a last page of 30, so exactly one further page has to
  // be fetched.
  for (int i = 0; i < 130; ++i) {
    zu::demo::DemoOrder o;
    o.userId = peer.DemoUserId();
    // Each order is a second older than the one before, the first an hour old, so newest-first
    // order puts order i, with pad code "AC" + i, in row i.
    o.orderTime = now - 3'600'000 - i * 1000;
    // The price is held in hundredths: 1999 must appear as 19.99 in lab_money.
    o.orderPrice = 1999;
    o.goodsName = "月卡";
    o.padCode = "AC" + std::to_string(i);
    if (i == 0) {
      o.orderStatus = 1;
      o.orderStatusName = "支付失败";
    }
    store.AddOrder(o);
  }
  zu::demo::DemoOrder speed;
  speed.userId = peer.DemoUserId();
  // Two hours back, so older than the oldest pad order, which is an hour and 129 seconds old. The
  // pad list must still end at 130 rows, not 131, because this order belongs to the other list.
  speed.orderTime = now - 7'200'000;
  speed.speedUp = true;
  speed.orderStatus = 24;
  speed.goodsName = "加速7天";
  store.AddOrder(speed);
  peer.Service().ClearRequests();

  bool driven = false;
  // Registered before the message that opens the window is posted. A failed ASSERT in here leaves
  // just the lambda, so driven is set first and the wait at the end of the test still finishes.
  ui_test::DriveNextModal([&](HWND window) {
    driven = true;
    ui_test::Driver ui(window);
    auto* pads = dynamic_cast<CListUI*>(ui.Find(L"pad_list"));
    ASSERT_NE(pads, nullptr);
    ASSERT_TRUE(zu::testkit::PumpUntil([&] { return pads->GetCount() == 100; }, 10));
    EXPECT_EQ(Sub(pads, 0, L"lab_money"), L"19.99");
    EXPECT_EQ(Sub(pads, 0, L"lab_phone"), L"AC0");
    EXPECT_EQ(Sub(pads, 0, L"lab_state"), L"支付失败");
    EXPECT_EQ(std::wstring(static_cast<CContainerUI*>(pads->GetItemAt(0))->FindSubControl(L"ctr_state")->GetBkImage()),
              L"Order/buy_failed.png");
    EXPECT_EQ(Sub(pads, 1, L"lab_phone"), L"AC1");
    EXPECT_TRUE(ui.Find(L"btn_clear_record")->IsVisible());
    const auto first = peer.Service().Requests(zu::demo::kPathFindOrders);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front().params.at("pageSize"), "100");

    // The wheel at the list's end asks for the next page with the service's cursor; twice within a
    // second asks once.
    pads->SetScrollPos(pads->GetScrollRange());
    // Forgets the first page's request, so the count below covers only what the two wheel turns
    // cause.
    peer.Service().ClearRequests();
    ui.Scroll(L"pad_list", 1);
    ui.Scroll(L"pad_list", 1);
    ASSERT_TRUE(zu::testkit::PumpUntil([&] { return pads->GetCount() == 130; }, 10));
    const auto next = peer.Service().Requests(zu::demo::kPathFindOrders);
    ASSERT_EQ(next.size(), 1u);
    // The cursor is the order time of the last row loaded, index 99: now - 3,600,000 - 99,000 =
    // now - 3,699,000.
    EXPECT_EQ(next[0].params.at("nextCursor"), std::to_string(now - 3'600'000 - 99 * 1000));
    // The last page said there is no more: the wheel asks nothing.
    ui_test::AdvanceClock(1500, 100);
    // The 30 added rows lengthened the scroll range, so the list is moved to its new end. The
    // clock has already passed the one-second limit, so silence now can't be put down to that
    // limit.
    pads->SetScrollPos(pads->GetScrollRange());
    ui.Scroll(L"pad_list", 1);
    ui_test::RunUntilIdle();
    // The log was not cleared in between: the one request is still that of the second page.
    EXPECT_EQ(peer.Service().Requests(zu::demo::kPathFindOrders).size(), 1u);

    // An order's detail, and back.
    pads->SetScrollPos(SIZE{0, 0});
    ASSERT_TRUE(ui.Click(static_cast<CContainerUI*>(pads->GetItemAt(2))->FindSubControl(L"btn_detail")));
    EXPECT_EQ(std::wstring(ui.Find(L"title_label")->GetText().GetData()), L"订单详情");
    EXPECT_TRUE(ui.Find(L"btn_back")->IsVisible());
    auto* detail = dynamic_cast<CListUI*>(ui.Find(L"pad_detail_list"));
    ASSERT_EQ(detail->GetCount(), 1);
    EXPECT_EQ(Sub(detail, 0, L"lab_pad_name"), L"AC2");
    EXPECT_FALSE(ui.Find(L"opt_speed")->IsVisible());
    ASSERT_TRUE(ui.Click(L"btn_back"));
    EXPECT_EQ(std::wstring(ui.Find(L"title_label")->GetText().GetData()), L"购买记录");
    EXPECT_TRUE(ui.Find(L"pad_list")->IsVisible());

    // Deleting the newest record, confirmed: the list is read again without it.
    ui_test::AnswerNextModal(L"yes_button");
    // The answer is registered before the click because the click itself raises the question. Row
    // 0 is AC0, so AC1 must move up to take its place.
    ASSERT_TRUE(ui.Click(static_cast<CContainerUI*>(pads->GetItemAt(0))->FindSubControl(L"btn_delete_record")));
    // After the deletion 129 pad orders remain, and reading from the start shows the first 100 of
    // them. The row text is checked along with the count, so that the expected first order is in
    // place too.
    ASSERT_TRUE(
        zu::testkit::PumpUntil([&] { return pads->GetCount() == 100 && Sub(pads, 0, L"lab_phone") == L"AC1"; }, 10));
    // 131 orders were stored, 130 for pads and one speed-up; one deletion leaves 130.
    EXPECT_EQ(store.AllOrders(peer.DemoUserId()).size(), 130u);

    // The speed-up orders: their own list, whose detail opens on the accelerators.
    ASSERT_TRUE(ui.Click(L"opt_speed_list"));
    EXPECT_FALSE(ui.Find(L"btn_clear_record")->IsVisible());
    auto* speeds = dynamic_cast<CListUI*>(ui.Find(L"view_list"));
    ASSERT_TRUE(zu::testkit::PumpUntil([&] { return speeds->GetCount() == 1; }, 10));
    EXPECT_EQ(
        std::wstring(static_cast<CContainerUI*>(speeds->GetItemAt(0))->FindSubControl(L"ctr_state")->GetBkImage()),
        L"Order/order_sucess_icon.png");
    ASSERT_TRUE(ui.Click(static_cast<CContainerUI*>(speeds->GetItemAt(0))->FindSubControl(L"speed_btn_detail")));
    EXPECT_FALSE(ui.Find(L"opt_pad")->IsVisible());
    EXPECT_TRUE(ui.Find(L"speed_detail_list")->IsVisible());
    EXPECT_EQ(Sub(dynamic_cast<CListUI*>(ui.Find(L"speed_detail_list")), 0, L"lab_pad_name"), L"加速7天");
    ASSERT_TRUE(ui.Click(L"btn_back"));
    EXPECT_TRUE(ui.Find(L"view_list")->IsVisible());
    ASSERT_TRUE(ui.Click(L"btn_close"));
  });
  // Posted rather than sent, so the window opens from within the pumping below.
  PostMessageW(PageWnd(kPageMain), kMsgOpenOrders, 0, 0);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return driven; }, 10));
  ui_test::RunUntilIdle();
}

TEST_F(OrderWindowTest, NoOrdersShowTheEmptyPageWhoseButtonLeadsToTheBuyTab) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  bool driven = false;
  ui_test::DriveNextModal([&](HWND window) {
    driven = true;
    ui_test::Driver ui(window);
    // Both conditions count: a hidden list alone could be seen before the orders were ever asked
    // for.
    ASSERT_TRUE(zu::testkit::PumpUntil(
        [&] {
          return !peer.Service().Requests(zu::demo::kPathFindOrders).empty() && !ui.Find(L"pad_list")->IsVisible();
        },
        10));
    ui_test::RunUntilIdle();
    // Nothing to clear: no question.
    ASSERT_TRUE(ui.Click(L"btn_clear_record"));
    EXPECT_TRUE(IsWindowVisible(window));
    ASSERT_TRUE(ui.Click(L"btn_skip_buy"));
  });
  PostMessageW(PageWnd(kPageMain), kMsgOpenOrders, 0, 0);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return driven; }, 10));
  // The tab is read after the order window has been driven, as the switch happens in the main
  // window.
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return MainPage()->CurrentTab() == 4; }, 5));
  EXPECT_TRUE(ui_test::TakeModalErrors().empty());
}

}  // namespace
