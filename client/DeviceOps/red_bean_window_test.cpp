// The red-bean exchange against the demo service: the rate, balance and expiry shown, the count while
// typing, an exchange the service keeps, a refusal, and a pad the list does not know.
#include <gtest/gtest.h>

#include "DeviceOps/ops_window_test_env.h"
#include "DeviceOps/red_bean_windows.h"
#include "PadStore/pad_data_manager.h"
#include "Util/time_util.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;
using opstest::TextOf;

namespace {

constexpr const char* kExchangePath = "/qtx/assets/post/rbcExChange";
constexpr int64_t kDayMs = 86400000;

class RedBeanTest : public opstest::OpsWindowTest {
 protected:
  void SetUp() override {
    OpsWindowTest::SetUp();
    pad = Pads(1).front();
    pad.padGrade = "1";  // 10 red beans a day
    PadDataManager::Instance()->Clear();
    PadDataManager::Instance()->AddPad(pad.groupId, pad);
    ASSERT_TRUE(Model().SetRedBeans(peer.DemoUserId(), 500, 40, 1798732800000LL));
    UserRecord user = CDataManager::Instance()->CopyUserRecord();
    user.assets.rbcAmount = 500;
    CDataManager::Instance()->SetUserRecord(user);
  }
  void TearDown() override {
    if (window && ::IsWindow(window->GetHWND())) ::DestroyWindow(window->GetHWND());
    ui_test::RunUntilIdle();
    window.reset();
    PadDataManager::Instance()->Clear();
    OpsWindowTest::TearDown();
  }
  ui_test::Driver Open(const std::string& code) {
    window = std::make_unique<RbcExchangeTimeUI>(main.GetHWND(), code);
    ::ShowWindow(window->GetHWND(), SW_SHOW);
    return ui_test::Driver(window->GetHWND());
  }
  PadInfo pad;
  std::unique_ptr<RbcExchangeTimeUI> window;
};

TEST_F(RedBeanTest, TheWindowShowsTheRateAndBalanceAndTheServiceKeepsTheExchange) {
  const int64_t expiry = Model().FindPad(pad.padId)->expireTime;
  ui_test::Driver ui = Open(pad.padCode);
  ASSERT_TRUE(zu::testkit::PumpUntil(
      [&] { return TextOf(ui, L"lab_rbc_ratio") == "10颗=1天" && TextOf(ui, L"lab_rbc_count") == "剩余：500"; }, 10));
  EXPECT_EQ(TextOf(ui, L"lab_padname"), pad.padName);
  EXPECT_TRUE(ui.Find(L"rbc_expire_tips")->IsVisible());
  EXPECT_NE(TextOf(ui, L"lab_rbc_expire_tips").find("<c FF015B>40</c>红豆即将于"), std::string::npos);
  struct Typed {
    const wchar_t* days;
    const char* count;
  } typed[] = {{L"50", "红豆不足！"}, {L"49", "剩余：10"}, {L"abc", "剩余：500"}, {L"20", "剩余：300"}};
  for (const Typed& t : typed) {
    ui.Find(L"edit_exchange_day")->SetText(L"");
    ASSERT_TRUE(ui.TypeText(L"edit_exchange_day", t.days));
    EXPECT_EQ(TextOf(ui, L"lab_rbc_count"), t.count) << ::W2U(t.days);
  }
  EXPECT_TRUE(ui.SavePng(Png("red-beans")));
  std::string shownPad;
  ui_test::DriveNextModal([&](HWND box) {
    ui_test::Driver b(box);
    shownPad = TextOf(b, L"lab_padname");
    b.Click(L"btn_ok");
  });
  ASSERT_TRUE(ui.Click(L"btn_ok"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !::IsWindow(window->GetHWND()); }, 10));
  EXPECT_EQ(shownPad, pad.padName);
  const auto sent = peer.Service().Requests(kExchangePath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].params.at("padIds"), std::to_string(pad.padId));
  EXPECT_EQ(sent[0].params.at("padTime"), "20");
  EXPECT_EQ(Model().FindUser(peer.DemoUserId())->redBeans, 300);
  EXPECT_GE(Model().FindPad(pad.padId)->expireTime, expiry + 20 * kDayMs);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return main.exchangedPads.size() == 1; }, 5));
  EXPECT_EQ(main.exchangedPads[0], pad.padCode);
  // The store took the pad's new time from the pad query.
  PadInfo stored;
  ASSERT_EQ(PadDataManager::Instance()->GetPadById(stored, pad.padId), 0);
  EXPECT_EQ(stored.expireTime, Model().FindPad(pad.padId)->expireTime);
}

TEST_F(RedBeanTest, EmptyAndZeroDaysSendNothingAndARefusalKeepsTheWindow) {
  ui_test::Driver ui = Open(pad.padCode);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return window->Ratio() == 10; }, 10));
  for (const wchar_t* days : {L"", L"0"}) {
    ui.Find(L"edit_exchange_day")->SetText(days);
    ASSERT_TRUE(ui.Click(L"btn_ok"));
  }
  ui_test::RunUntilIdle();
  EXPECT_TRUE(peer.Service().Requests(kExchangePath).empty());
  ui.Find(L"edit_exchange_day")->SetText(L"60");  // 600 beans of 500
  std::string box;
  ui_test::DriveNextModal([&](HWND b) {
    ui_test::Driver d(b);
    box = TextOf(d, L"Msg");
    d.Click(L"yes_button");
  });
  ASSERT_TRUE(ui.Click(L"btn_ok"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !box.empty(); }, 10));
  EXPECT_EQ(box, "红豆不足");
  EXPECT_TRUE(::IsWindow(window->GetHWND()));
  EXPECT_EQ(Model().FindUser(peer.DemoUserId())->redBeans, 500);
}

TEST_F(RedBeanTest, APadTheListDoesNotKnowCannotBeExchanged) {
  ui_test::Driver ui = Open("NO-SUCH-PAD");
  EXPECT_FALSE(window->PadFound());
  EXPECT_FALSE(ui.Find(L"btn_ok")->IsEnabled());
  ui.Find(L"edit_exchange_day")->SetText(L"1");
  ui.Click(L"btn_ok");
  ui_test::RunUntilIdle();
  EXPECT_TRUE(peer.Service().Requests(kExchangePath).empty());
  EXPECT_TRUE(peer.Service().Requests("/qtx/pad/get/exchangePadTimeRate").empty());
}

}  // namespace
