// The new-identity and pad settings windows against the demo service: what each shows, what it sends,
// and what the service keeps, for one pad and for a batch with a pad the service refuses.
#include <gtest/gtest.h>

#include "DeviceOps/NewDevicesWnd.h"
#include "DeviceOps/batch_routing.h"
#include "DeviceOps/ops_window_test_env.h"
#include "DeviceOps/pad_settings_windows.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Layout/UILayouts.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;
using opstest::TextOf;

namespace {

class SettingsWindowTest : public opstest::OpsWindowTest {
 protected:
  void SetUp() override {
    OpsWindowTest::SetUp();
    mine = Pads(2);
    ASSERT_EQ(mine.size(), 2u);
    const int64_t other = Model().AddUser("other@corvane.test", "pw");
    foreign = Model().AddPads(other, 0, 1).front();
  }
  void TearDown() override {
    if (window && ::IsWindow(window->GetHWND())) ::DestroyWindow(window->GetHWND());
    ui_test::RunUntilIdle();
    window.reset();
    OpsWindowTest::TearDown();
  }
  template <class W>
  W* Show(std::unique_ptr<W> w) {
    W* raw = w.get();
    window = std::move(w);
    ::ShowWindow(raw->GetHWND(), SW_SHOW);
    return raw;
  }
  // The text of the next box, which is then confirmed.
  void ReadNextBox(std::string& text) {
    ui_test::DriveNextModal([&text](HWND box) {
      ui_test::Driver b(box);
      text = TextOf(b, L"Msg");
      b.Click(L"yes_button");
    });
  }
  std::vector<int64_t> Ids(bool withForeign) {
    std::vector<int64_t> ids{mine[0].padId, mine[1].padId};
    if (withForeign) ids.insert(ids.begin() + 1, foreign);
    return ids;
  }
  // Picks the item of a drop-down list (the next modal window) at the index.
  static void PickNext(int index) {
    ui_test::DriveNextModal([index](HWND list) {
      ui_test::Driver l(list);
      auto* items = l.FindAs<CContainerUI>(L"vlay_list");
      ASSERT_NE(items, nullptr);
      ASSERT_GT(items->GetCount(), index);
      l.Click(items->GetItemAt(index));
    });
  }
  std::vector<PadInfo> mine;
  int64_t foreign = 0;
  std::unique_ptr<WndBaseUI> window;
};

TEST_F(SettingsWindowTest, ANewIdentityOfTheChosenBrandLandsOnTheUsersPadsAndAPartialFailureSaysSo) {
  auto* w = Show(std::make_unique<NewDevicesWnd>(main.GetHWND()));
  w->SetPadIds(deviceops::JoinPadIds(Ids(true)), 3);
  ui_test::Driver ui(w->GetHWND());
  EXPECT_EQ(TextOf(ui, L"lab_dev_info"), "已选择3台设备");
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return w->Brands().size() == 2; }, 10));
  PickNext(2);  // the random choice, "Lumen", "Lumen Lite", ...
  ASSERT_TRUE(ui.Click(L"btn_show_brand"));
  EXPECT_EQ(TextOf(ui, L"btn_show_brand"), "Lumen Lite");
  ASSERT_TRUE(ui.Select(L"opt_uninstall_app", 1));
  EXPECT_TRUE(ui.SavePng(Png("new-identity")));
  ui_test::AnswerNextModal(L"yes_button");  // the confirmation
  std::string result;
  ReadNextBox(result);
  ASSERT_TRUE(ui.Click(L"btn_ok"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !result.empty(); }, 10));
  EXPECT_EQ(result, "部分设备一键新机失败");
  for (const PadInfo& p : mine) EXPECT_EQ(Model().FindPad(p.padId)->brand, "Lumen Lite");
  EXPECT_EQ(Model().FindPad(foreign)->brand, "Demo");
  const auto sent = peer.Service().Requests("/api/v1/device/task/new-pad-reboot");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].params.at("appOp"), "uninstall");
  EXPECT_TRUE(::IsWindow(w->GetHWND()));
}

TEST_F(SettingsWindowTest, ANewIdentityOfOnePadWithARandomBrandAndNoOption) {
  auto* w = Show(std::make_unique<NewDevicesWnd>(main.GetHWND()));
  w->SetPadIds(std::to_string(mine[0].padId), 1);
  w->SetPadCode(mine[0].padCode);
  ui_test::Driver ui(w->GetHWND());
  EXPECT_EQ(TextOf(ui, L"lab_dev_info"), "已选择设备：" + mine[0].padCode);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return w->Brands().size() == 2; }, 10));
  ui_test::AnswerNextModal(L"yes_button");
  std::string result;
  ReadNextBox(result);
  ASSERT_TRUE(ui.Click(L"btn_ok"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !result.empty(); }, 10));
  EXPECT_EQ(result, "一键新机成功");
  const auto sent = peer.Service().Requests("/api/v1/device/task/new-pad-reboot");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].params.count("appOp"), 0u);
  const std::string brand = sent[0].params.at("brand");
  EXPECT_TRUE(brand == "Lumen" || brand == "Lumen Lite" || brand == "Orchard") << brand;
  EXPECT_EQ(Model().FindPad(mine[0].padId)->brand, brand);
}

TEST_F(SettingsWindowTest, TheLocationShowsThePadsPlaceAndTakesANewOneAsTyped) {
  auto* w = Show(std::make_unique<ChangeLocationWnd>(main.GetHWND()));
  w->SetPadIds({mine[0].padId});
  ui_test::Driver ui(w->GetHWND());
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return TextOf(ui, L"label_cur_location") == "39.9000°N 116.3900°E"; }, 10));
  // Refused input sends nothing.
  struct Bad {
    const wchar_t* lat;
    const wchar_t* lng;
  } bad[] = {{L"90.9", L"1"}, {L"1", L"1e3"}, {L"1", L"12ab"}, {L"", L"1"}};
  for (const Bad& b : bad) {
    ui.Find(L"edit_lat")->SetText(b.lat);
    ui.Find(L"edit_lng")->SetText(b.lng);
    ASSERT_TRUE(ui.Click(L"btn_ok"));
  }
  ui_test::RunUntilIdle();
  EXPECT_TRUE(peer.Service().Requests("/api/v1/device/task/set-location").empty());
  ui.Find(L"edit_lat")->SetText(L"-33.8568");
  ui.Find(L"edit_lng")->SetText(L"151.2153");
  std::string result;
  ReadNextBox(result);
  ASSERT_TRUE(ui.Click(L"btn_ok"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !result.empty(); }, 10));
  EXPECT_EQ(result, "修改成功");
  EXPECT_EQ(TextOf(ui, L"label_cur_location"), "33.8568°S 151.2153°E");
  EXPECT_TRUE(ui.SavePng(Png("location")));
  const auto sent = peer.Service().Requests("/api/v1/device/task/set-location");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].params.at("lat"), "-33.8568");
  EXPECT_EQ(sent[0].params.at("lon"), "151.2153");
  EXPECT_DOUBLE_EQ(Model().FindPad(mine[0].padId)->lat, -33.8568);
}

TEST_F(SettingsWindowTest, ABatchWithARefusedPadIsNotReportedAsDone) {
  auto* w = Show(std::make_unique<ChangeLocationWnd>(main.GetHWND()));
  w->SetPadIds(Ids(true));
  ui_test::Driver ui(w->GetHWND());
  ui.Find(L"edit_lat")->SetText(L"10");
  ui.Find(L"edit_lng")->SetText(L"20");
  std::string result;
  ReadNextBox(result);
  ASSERT_TRUE(ui.Click(L"btn_ok"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !result.empty(); }, 10));
  EXPECT_EQ(result, "修改失败，请稍后重试");
  // The pads of the user took the place all the same.
  for (const PadInfo& p : mine) EXPECT_DOUBLE_EQ(Model().FindPad(p.padId)->lat, 10);
}

TEST_F(SettingsWindowTest, RootForManyPadsClosesOnSuccessWithItsOwnText) {
  auto* w = Show(std::make_unique<ChangeRootWnd>(main.GetHWND()));
  w->SetPadIds(deviceops::JoinPadIds(Ids(false)));
  ui_test::Driver ui(w->GetHWND());
  std::string result;
  ReadNextBox(result);
  ASSERT_TRUE(ui.Click(L"btn_all_open"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !::IsWindow(w->GetHWND()); }, 10));
  EXPECT_EQ(result, "Root权限修改成功");
  for (const PadInfo& p : mine) EXPECT_EQ(Model().FindPad(p.padId)->rootStatus, 1);
  EXPECT_EQ(peer.Service().Requests("/api/v1/device/task/set-root").at(0).params.at("rootPermission"), "ROOT");
}

TEST_F(SettingsWindowTest, ARootedPadOpensOnThePageThatTurnsRootOffInATallerWindow) {
  auto* w = Show(std::make_unique<ChangeRootWnd>(main.GetHWND()));
  RECT before{};
  ::GetWindowRect(w->GetHWND(), &before);
  w->SetPadRootInfo(std::to_string(mine[0].padId), true);
  ui_test::Driver ui(w->GetHWND());
  auto* tabs = ui.FindAs<CTabLayoutUI>(L"tab_main");
  EXPECT_EQ(tabs->GetItemAt(tabs->GetCurSel()), ui.Find(L"vlay_root_close"));
  RECT after{};
  ::GetWindowRect(w->GetHWND(), &after);
  EXPECT_EQ((after.bottom - after.top) - (before.bottom - before.top), 100);
}

// A one-line warning takes one line and the buttons follow it at once; a longer one keeps its lines' room.
TEST_F(SettingsWindowTest, AOneLineWarningTakesOneLinesHeightAndTheButtonsFollowIt) {
  auto* w = Show(std::make_unique<ChangeRootWnd>(main.GetHWND()));
  w->SetPadRootInfo(std::to_string(mine[0].padId), false);  // the page of a pad without root
  ui_test::Driver ui(w->GetHWND());
  ui.Manager()->UpdateLayout();
  CControlUI* warning = ui.Find(L"lab_warn2");
  CControlUI* button = ui.Find(L"btn_root_open");
  ASSERT_TRUE(warning && button);
  EXPECT_EQ(warning->GetFixedHeight(), 21);
  EXPECT_EQ(warning->GetPos().bottom - warning->GetPos().top, 21);
  // The button's row follows the line after the layout's gap of 12.
  EXPECT_EQ(button->GetParent()->GetPos().top, warning->GetPos().bottom + 12);
  struct Case {
    std::wstring text;
    bool oneLine;
  } cases[] = {{L"短提示", true}, {std::wstring(40, L'长'), false}};
  for (const Case& c : cases) {
    warning->SetFixedHeight(0);
    warning->SetText(c.text.c_str());
    FitOneLineWarning(*ui.Manager(), L"lab_warn2", 21);
    EXPECT_EQ(warning->GetFixedHeight(), c.oneLine ? 21 : 0) << c.text.size();
  }
  auto* zone = Show(std::make_unique<ChangeTimeZoneWnd>(main.GetHWND()));
  EXPECT_EQ(ui_test::Driver(zone->GetHWND()).Find(L"lab_warn")->GetFixedHeight(), 20);
}

TEST_F(SettingsWindowTest, TheZoneAndLanguageChosenFromTheListsReachThePads) {
  auto* w = Show(std::make_unique<ChangeTimeZoneWnd>(main.GetHWND()));
  w->SetPadIds(deviceops::JoinPadIds(Ids(false)));
  ui_test::Driver ui(w->GetHWND());
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return w->Zones().size() == 3 && w->Languages().size() == 3; }, 10));
  // Nothing chosen yet: the tip, no request.
  ASSERT_TRUE(ui.Click(L"btn_ok"));
  PickNext(1);
  ASSERT_TRUE(ui.Click(L"opt_zone"));
  PickNext(2);
  ASSERT_TRUE(ui.Click(L"opt_language"));
  EXPECT_EQ(TextOf(ui, L"edit_language"), "日本語");
  EXPECT_TRUE(ui.SavePng(Png("time-zone")));
  std::string result;
  ReadNextBox(result);
  ASSERT_TRUE(ui.Click(L"btn_ok"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !::IsWindow(w->GetHWND()); }, 10));
  EXPECT_EQ(result, "修改成功");
  const auto sent = peer.Service().Requests("/api/v1/device/task/set-language-timezone");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].params.at("language"), "ja_JP");
  EXPECT_EQ(sent[0].params.at("timezone"), "Asia/Tokyo");
  for (const PadInfo& p : mine) EXPECT_EQ(Model().FindPad(p.padId)->language, "ja_JP");
}

}  // namespace
