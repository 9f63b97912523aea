// The purchase pop-up as the user sees it: its coupons and countdown, the notice strip, and each
// coupon's way to the cashier (a renewal coupon through the user's renewable pads).
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Purchase/buy_pop_ui.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/time_util.h"
#include "Util/window_messages.h"
#include "duilib/UIlib.h"
#include "duilib/testing/Driver.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;

namespace {

constexpr int64_t kNow = 1'800'000'000'000;

TEST(BuyPopRules, CountdownPartsAndPanelHeight) {
  struct Case {
    int64_t seconds;
    int h, m, s;
  } cases[] = {{3600, 0, 60, 0}, {3601, 1, 0, 1}, {60, 0, 0, 60}, {61, 0, 1, 1}, {400000, 99, 6, 40}, {-5, 0, 0, 0}};
  for (const auto& c : cases) {
    const purchase::CountdownParts p = purchase::SplitCountdown(c.seconds);
    EXPECT_EQ(p.hours, c.h) << c.seconds;
    EXPECT_EQ(p.minutes, c.m) << c.seconds;
    EXPECT_EQ(p.seconds, c.s) << c.seconds;
  }
  TreasureCouponItem past;
  past.couponEndTime = kNow - 5000;
  EXPECT_EQ(purchase::CountdownStart({past}, kNow), 0);
}

TEST(BuyPopRules, ARefreshReplacesTheNoticesTheStripCycles) {
  purchase::NoticeRing ring;
  ring.Replace({"a", "", "b"});
  EXPECT_EQ(ring.Next(), "a");
  // The minute's refresh brings the same notices again: still two, read on in turn.
  ring.Replace({"a", "b"});
  ring.Replace({"a", "b"});
  EXPECT_EQ(ring.Size(), 2u);
  EXPECT_EQ(ring.Next(), "b");
  EXPECT_EQ(ring.Next(), "a");
  // An answer without notices keeps the ones shown.
  ring.Replace({""});
  EXPECT_EQ(ring.Next(), "b");

  purchase::NoticeStrip strip(41, 14);
  strip.Start();
  EXPECT_EQ(strip.Top(0), 42);
  EXPECT_EQ(strip.Top(1), 69);
  int steps = 0, wrapped = 0;
  while (!(wrapped & 1)) {
    wrapped = strip.Step();
    ++steps;
  }
  EXPECT_EQ(steps, 56);  // from 42 to -14, one pixel a step
  // Below the layout again, as the other label is still inside it.
  EXPECT_EQ(strip.Top(1), 13);
  EXPECT_EQ(strip.Top(0), 42);
}

// The main window the pop-up covers; it takes the cashier's query.
class Owner : public WindowImplBase {
 public:
  Owner() { Create(nullptr, L"owner", WS_POPUP, 0, 20, 10, 1100, 720); }
  ~Owner() override {
    if (IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  }
  LPCTSTR GetWindowClassName() const override { return L"BuyPopOwner"; }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == kMsgOpenCashier) {
      std::unique_ptr<char[]> query(reinterpret_cast<char*>(wParam));
      std::unique_ptr<char[]> box(reinterpret_cast<char*>(lParam));
      cashier.emplace_back(query.get(), box.get());
      return 0;
    }
    return WindowImplBase::HandleMessage(msg, wParam, lParam);
  }
  std::vector<std::pair<std::string, std::string>> cashier;

 protected:
  CDuiString GetSkinFile() override { return L"<Window size=\"1100,720\"><VerticalLayout /></Window>"; }
};

TreasureCouponItem Coupon(int id, int kind, int64_t endMs, int goods = 1) {
  TreasureCouponItem c;
  c.couponId = id;
  c.typeId = kind;
  c.couponEndTime = endMs;
  c.mosFavorableMoney = 1999;
  c.couponName = "满100减" + std::to_string(id);
  for (int i = 0; i < goods; ++i) c.supportGoods.push_back({10 + i, "pad", "A" + std::to_string(i)});
  return c;
}

class BuyPopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    util::clock::SetManualWallClock(kNow);
    offer.strategys = "{\"id\":7}";
    offer.config.activityId = 57;
    offer.config.openedTreasureTitle = "还有优惠券忘记使用";
  }
  void TearDown() override {
    ui_test::ClearModalAnswers();
    ui_test::AdvanceClock(5000, 100);  // failure tips of the requests no service answered
    ui_test::RunUntilIdle();
  }
  static std::wstring Text(ui_test::Driver& ui, const wchar_t* name) {
    CControlUI* c = ui.Find(name);
    return c ? std::wstring(c->GetText().GetData()) : L"<none>";
  }
  // The service's answer as the request service hands it to the window.
  static void Answer(HWND window, int type, Any result, int64_t ctx0 = 0) {
    auto* record = new OPERATION_DATA(window);
    record->requestType = type;
    record->resultCode = 0;
    record->result = std::move(result);
    record->ctx[0] = ctx0;
    PostMessageW(window, kMsgRequestResult, reinterpret_cast<WPARAM>(record), 0);
  }
  Owner owner;
  BuyBoxActivityData offer;
};

TEST_F(BuyPopTest, ThreeCouponsCountDownFromTheLatestDeadline) {
  offer.coupons = {Coupon(1, 1, kNow + 2 * 3600 * 1000), Coupon(2, 1, kNow + 30 * 60 * 1000, 2),
                   Coupon(3, 1, kNow - 1000)};
  BuyPopUI pop(owner.GetHWND(), &offer);
  ASSERT_TRUE(IsWindow(pop.GetHWND()));
  ui_test::Driver ui(pop.GetHWND());
  EXPECT_EQ(Text(ui, L"top_content_label"), L"还有优惠券忘记使用");
  EXPECT_EQ(ui.Find(L"main_layout")->GetFixedHeight(), 560);
  EXPECT_FALSE(ui.Find(L"bottom_buy_layout")->IsVisible());
  auto* list = dynamic_cast<CListUI*>(ui.Find(L"list"));
  ASSERT_EQ(list->GetCount(), 3);
  EXPECT_EQ(list->GetVerticalScrollBar(), nullptr);
  for (int i = 0; i < 3; ++i) {
    CControlUI* row = list->GetItemAt(i);
    EXPECT_TRUE(static_cast<CContainerUI*>(row)->FindSubControl(L"use_btn")->IsVisible());
    EXPECT_EQ(std::wstring(static_cast<CContainerUI*>(row)->FindSubControl(L"privace_label")->GetText().GetData()),
              L"19.99");
  }
  EXPECT_EQ(
      std::wstring(
          static_cast<CContainerUI*>(list->GetItemAt(1))->FindSubControl(L"tip_price_label")->GetText().GetData()),
      L"最高立减");
  EXPECT_EQ(Text(ui, L"hour_time_label"), L"02");
  EXPECT_EQ(Text(ui, L"minute_time_label"), L"00");
  ui_test::AdvanceClock(1000, 100);
  EXPECT_EQ(Text(ui, L"hour_time_label"), L"01");
  EXPECT_EQ(Text(ui, L"minute_time_label"), L"59");
  EXPECT_EQ(Text(ui, L"second_time_label"), L"59");

  // The broadcast notices enter the strip from below and scroll up.
  Answer(pop.GetHWND(), kReqTreasureAwardBroadcast, new std::vector<std::string>{"用户A领取了优惠券", "用户B"});
  ui_test::RunUntilIdle();
  EXPECT_EQ(Text(ui, L"borad_cast_top_label"), L"用户A领取了优惠券");
  EXPECT_EQ(Text(ui, L"borad_cast_bottom_label"), L"用户B");
  ASSERT_NE(pop.Strip(), nullptr);
  const int start = pop.Strip()->Top(0);
  ui_test::AdvanceClock(500, 50);
  EXPECT_EQ(pop.Strip()->Top(0), start - 10);
  const RECT strip = ui.Find(L"scroll_notice_layout")->GetPos();
  EXPECT_EQ(ui.Find(L"borad_cast_top_label")->GetPos().top, strip.top + start - 10);
}

TEST_F(BuyPopTest, OneCouponGoesToTheCashierByTheBigButton) {
  offer.coupons = {Coupon(5, 2, kNow + 90 * 1000)};
  BuyPopUI pop(owner.GetHWND(), &offer);
  ui_test::Driver ui(pop.GetHWND());
  EXPECT_EQ(ui.Find(L"main_layout")->GetFixedHeight(), 438);
  EXPECT_TRUE(ui.Find(L"bottom_buy_layout")->IsVisible());
  auto* list = dynamic_cast<CListUI*>(ui.Find(L"list"));
  EXPECT_FALSE(static_cast<CContainerUI*>(list->GetItemAt(0))->FindSubControl(L"use_btn")->IsVisible());
  EXPECT_EQ(std::wstring(ui.Find(L"buy_btn")->GetUserData().GetData()), L"2");
  EXPECT_EQ(Text(ui, L"minute_time_label"), L"01");
  EXPECT_EQ(Text(ui, L"second_time_label"), L"30");
  ui_test::DriveNextModal([](HWND window) { EXPECT_TRUE(ui_test::Driver(window).Click(L"buy_btn")); });
  pop.ShowModal();
  ui_test::RunUntilIdle();
  EXPECT_TRUE(pop.WentToCashier());
  ASSERT_EQ(owner.cashier.size(), 1u);
  EXPECT_EQ(owner.cashier[0].first, "&action=new&goodsId=10&goodsType=pad&padType=A0&couponId=5");
  EXPECT_EQ(owner.cashier[0].second, "{\"id\":7}");
}

TEST_F(BuyPopTest, ARenewalCouponNeedsAPadItRenews) {
  offer.coupons = {Coupon(8, purchase::kRenewalCouponKind, kNow + 60000), Coupon(9, 1, kNow + 60000)};
  BuyPopUI pop(owner.GetHWND(), &offer);
  ui_test::Driver ui(pop.GetHWND());
  auto* list = dynamic_cast<CListUI*>(ui.Find(L"list"));
  CControlUI* use = static_cast<CContainerUI*>(list->GetItemAt(0))->FindSubControl(L"use_btn");
  // No pad to renew: the tip shows and closes by itself, the pop-up stays.
  ui.Click(use);
  ui_test::RunUntilIdle();
  bool tipShown = false;
  ui_test::DriveNextModal([&](HWND window) {
    tipShown = true;
    EXPECT_TRUE(IsWindowVisible(window));
    ui_test::AdvanceClock(3000, 100);
  });
  Answer(pop.GetHWND(), kReqSimplePadList, new std::list<SimplePadInfo>(), 0);
  ui_test::RunUntilIdle();
  EXPECT_TRUE(tipShown);
  EXPECT_TRUE(IsWindow(pop.GetHWND()));
  EXPECT_TRUE(owner.cashier.empty());
  // With a pad the coupon renews it at the cashier.
  ui.Click(use);
  ui_test::RunUntilIdle();
  SimplePadInfo pad;
  pad.padCode = "AC1";
  Answer(pop.GetHWND(), kReqSimplePadList, new std::list<SimplePadInfo>{pad}, 0);
  ui_test::RunUntilIdle();
  ASSERT_EQ(owner.cashier.size(), 1u);
  EXPECT_EQ(owner.cashier[0].first, "&action=renew&goodsId=10&goodsType=pad&padType=A0&couponId=8");
  EXPECT_TRUE(pop.WentToCashier());
}

}  // namespace
