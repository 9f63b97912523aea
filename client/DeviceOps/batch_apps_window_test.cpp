// The batch app window against the demo service: the texts of each mode, the apps of the checked pads
// with their search, the limit of 10 chosen apps, and a submitted task the pads keep.
#include <gtest/gtest.h>

#include "DeviceOps/CBatchStartUI.h"
#include "DeviceOps/ops_window_test_env.h"
#include "devicelist/pad_selection.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Control/UIList.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;
using opstest::TextOf;

namespace {

constexpr const char* kInstalledPath = "/api/v1/app/pad/installed";

class BatchAppsTest : public opstest::OpsWindowTest {
 protected:
  void SetUp() override {
    OpsWindowTest::SetUp();
    std::string apps = "[";
    for (int i = 1; i <= 12; ++i)
      apps += std::string(i > 1 ? "," : "") + "{\"appName\":\"App" + std::to_string(i) +
              "\",\"appPackage\":\"com.demo.app" + std::to_string(i) + "\",\"appVersionName\":\"1.0\"}";
    apps += ",{\"appName\":\"Notes\",\"appPackage\":\"org.notes\",\"appVersionName\":\"2\"}]";
    ASSERT_TRUE(peer.Service().SetReply(kInstalledPath, apps, true));
    mine = Pads(2);
    for (const PadInfo& p : mine) devlist::CheckedPads::Instance().Check(p.padId, p.groupId);
  }
  void TearDown() override {
    devlist::CheckedPads::Instance().Clear();
    if (window && ::IsWindow(window->GetHWND())) ::DestroyWindow(window->GetHWND());
    ui_test::RunUntilIdle();
    window.reset();
    OpsWindowTest::TearDown();
  }
  ui_test::Driver Open(int mode) {
    window = std::make_unique<CBatchStartUI>(main.GetHWND(), mode);
    ::ShowWindow(window->GetHWND(), SW_SHOW);
    ui_test::Driver ui(window->GetHWND());
    EXPECT_TRUE(zu::testkit::PumpUntil([&] { return Rows(ui) == 13; }, 10));
    return ui;
  }
  static int Rows(ui_test::Driver& ui) {
    auto* list = ui.FindAs<CListUI>(L"list_app");
    return list ? list->GetCount() : -1;
  }
  // The tick box of a row, scrolled into view.
  static COptionUI* Tick(ui_test::Driver& ui, int row) {
    auto* list = ui.FindAs<CListUI>(L"list_app");
    if (CControlUI* item = list->GetItemAt(row)) {
      RECT rc = item->GetPos();
      const RECT view = list->GetPos();
      if (rc.bottom > view.bottom || rc.top < view.top) {
        list->EnsureVisible(row);
        ui.Find(L"list_app");
      }
    }
    return dynamic_cast<COptionUI*>(
        ui.Manager()->FindSubControlByName(ui.FindAs<CListUI>(L"list_app")->GetItemAt(row), L"opt_sel"));
  }
  std::vector<PadInfo> mine;
  std::unique_ptr<CBatchStartUI> window;
};

TEST_F(BatchAppsTest, EachModeShowsItsTextsAndSendsItsRequestForTheCheckedPads) {
  struct Case {
    int mode;
    const char* title;
    const char* ok;
    const char* path;
    const char* task;
    const char* notice;
  } cases[] = {
      {0, "批量启动应用", "启动", "/api/v1/app/pad/startApp", "start", "启动任务已提交"},
      {1, "批量停止应用", "停止", "/api/v1/app/pad/stopApp", "stop", "停止任务已提交"},
      {2, "批量卸载应用", "卸载", "/api/v1/app/pad/uninstallApp", "uninstall", "卸载任务已提交"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ui_test::Driver ui = Open(c.mode);
    EXPECT_EQ(TextOf(ui, L"lab_title"), c.title);
    EXPECT_EQ(TextOf(ui, L"btn_ok"), c.ok);
    EXPECT_EQ(peer.Service().Requests(kInstalledPath).back().params.at("padIds"),
              std::to_string(mine[0].padId) + "," + std::to_string(mine[1].padId));
    ASSERT_TRUE(ui.Click(Tick(ui, 12)));
    ASSERT_TRUE(ui.Click(Tick(ui, 0)));
    EXPECT_EQ(TextOf(ui, L"lab_select_cnt"), "已选择2项");
    std::string notice;
    ui_test::DriveNextModal([&](HWND box) {
      ui_test::Driver b(box);
      notice = TextOf(b, L"lab_content");
      b.Click(L"btn_ok");
    });
    ASSERT_TRUE(ui.Click(L"btn_ok"));
    ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !notice.empty(); }, 10));
    EXPECT_EQ(notice, c.notice);
    EXPECT_EQ(peer.Service().Requests(c.path).at(0).params.at("appPackages"), "org.notes,com.demo.app1");
    EXPECT_EQ(Model().FindPad(mine[1].padId)->appTasks.back(), std::string(c.task) + " com.demo.app1");
    // The chosen apps are gone and the window stays for another choice.
    EXPECT_TRUE(window->Selection().empty());
    EXPECT_FALSE(Tick(ui, 0)->IsSelected());
    EXPECT_EQ(TextOf(ui, L"lab_select_cnt"), "已选择0项");
    EXPECT_TRUE(::IsWindow(window->GetHWND()));
    ::DestroyWindow(window->GetHWND());
    ui_test::RunUntilIdle();
  }
}

TEST_F(BatchAppsTest, TenAppsAtMostAndASearchHitAlreadyChosenAddsNothing) {
  ui_test::Driver ui = Open(0);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(ui.Click(Tick(ui, i)));
  EXPECT_EQ(window->Selection().size(), 10u);
  std::string box;
  ui_test::DriveNextModal([&](HWND b) {
    ui_test::Driver d(b);
    box = TextOf(d, L"Msg");
    d.Click(L"yes_button");
  });
  ASSERT_TRUE(ui.Click(Tick(ui, 10)));
  EXPECT_EQ(box, "最多只能选择10个应用");
  EXPECT_FALSE(Tick(ui, 10)->IsSelected());
  EXPECT_EQ(window->Selection().size(), 10u);
  EXPECT_TRUE(ui.SavePng(Png("batch-apps")));
  // A search for the first app: its row starts unticked, and ticking it adds no second entry.
  ui.Find(L"edit_name")->SetText(L"app1");
  ASSERT_TRUE(ui.Click(L"btn_search"));
  ASSERT_EQ(Rows(ui), 4);             // app1, app10, app11, app12
  ASSERT_TRUE(ui.Click(L"btn_del"));  // the first chip frees a place
  EXPECT_EQ(window->Selection().size(), 9u);
  ASSERT_TRUE(ui.Click(Tick(ui, 1)));  // com.demo.app10 is chosen already
  EXPECT_EQ(window->Selection().size(), 9u);
  // Cleaning the search text shows every app again.
  ui.Find(L"edit_name")->SetText(L"");
  ASSERT_TRUE(ui.Click(L"btn_all_app"));
  EXPECT_EQ(Rows(ui), 13);
}

TEST_F(BatchAppsTest, APadTheServiceRefusesKeepsTheChoice) {
  const int64_t other = Model().AddUser("other@corvane.test", "pw");
  const int64_t foreign = Model().AddPads(other, 0, 1).front();
  devlist::CheckedPads::Instance().Check(foreign, 0);
  ui_test::Driver ui = Open(1);
  ASSERT_TRUE(ui.Click(Tick(ui, 3)));
  std::string box;
  ui_test::DriveNextModal([&](HWND b) {
    ui_test::Driver d(b);
    box = TextOf(d, L"Msg");
    d.Click(L"yes_button");
  });
  ASSERT_TRUE(ui.Click(L"btn_ok"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !box.empty(); }, 10));
  EXPECT_EQ(box, "有1台设备未能提交任务，请检查后重试");
  EXPECT_EQ(window->Selection().size(), 1u);
  EXPECT_TRUE(Model().FindPad(foreign)->appTasks.empty());
  EXPECT_EQ(Model().FindPad(mine[0].padId)->appTasks.back(), "stop com.demo.app4");
}

}  // namespace
