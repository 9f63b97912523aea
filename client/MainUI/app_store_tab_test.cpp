// The app store tab after sign-in, against the demo service: the market's and my-apps cards, a version
// chosen on a card, an install on three pads with one refused, start, stop and uninstall read back from
// what the pads show, pre-install with its root switch, and deleting an upload.
#include <filesystem>

#include <gtest/gtest.h>

#include "AppStore/app_store_ui.h"
#include "AppStore/market_list.h"
#include "AppStore/my_app_list.h"
#include "MainUI/MainUI.h"
#include "MainUI/main_window_fixture.h"
#include "MsgBox/MsgTip.h"
#include "Util/text_convert.h"
#include "demoservice/demo_service.h"
#include "duilib/Layout/UILayouts.h"
#include "padsim/pad_apps.h"

using namespace DuiLib;
using mainuitest::PageWnd;
namespace ui_test = DuiLib::testing;

namespace {

std::string AppsFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zu-store-tab-XXXXXX").string();
  return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

// Made before the fixture's service, which writes into the folder.
struct AppsFolderHolder {
  std::string folder_ = AppsFolder();
};

class AppStoreTabTest : protected AppsFolderHolder, public mainuitest::ShellUiFixture<false> {
 protected:
  AppStoreTabTest() : ShellUiFixture<false>(folder_) {}
  void TearDown() override {
    appstore::SetPadChooser({});
    mainuitest::ShellUiFixture<false>::TearDown();
    std::filesystem::remove_all(folder_);
  }

  // Signed in with an upload of the user's and three running pads, on the store tab with both lists read.
  appstore::AppStoreUI* OpenTab() {
    const auto pads = peer.Service().Model().Pads(peer.DemoUserId());
    if (pads.size() < 3) return nullptr;
    for (size_t i = 0; i < 3; ++i) {
      zu::demo::Pad pad = pads[i];
      pad.padStatus = 1;
      pad.maintStatus = 0;
      peer.Service().Model().UpdatePad(pad);
      pads_.push_back(pad);
    }
    upload_ = peer.Service().AddUploadedApp(peer.DemoUserId(), "Tool Kit.apk", "com.user.toolkit", 4096);
    if (!SignIn(::Utf8ToWide(shelltest::kPassword)) || !MainPage()->AppStore()) return nullptr;
    ui_ = std::make_unique<ui_test::Driver>(PageWnd(kPageMain));
    if (!ui_->Click(L"opt_app") || MainPage()->CurrentTab() != 3) return nullptr;
    appstore::AppStoreUI* store = MainPage()->AppStore();
    if (!zu::testkit::PumpUntil([&] { return Cards(store->MyApps()) == 1 && Cards(store->Market()) == 5; }, 10))
      return nullptr;
    // The actions go to the pads the user would pick.
    appstore::SetPadChooser([this](HWND) { return chosen_; });
    return store;
  }
  // Shows a list's tab; its cards are read again.
  bool ShowTab(appstore::AppStoreUI* store, bool market) {
    if (!ui_->Click(market ? L"opt_market_app" : L"opt_my_app")) return false;
    return zu::testkit::PumpUntil(
        [&] { return Cards(market ? (appstore::AppTileList*)store->Market() : store->MyApps()) > 0; }, 10);
  }
  static int Cards(appstore::AppTileList* list) { return list && list->Tiles() ? list->Tiles()->GetCount() : -1; }
  CControlUI* OnCard(appstore::AppTileList* list, int card, const wchar_t* name) {
    return ui_->Manager()->FindSubControlByName(list->Tiles()->GetItemAt(card), name);
  }
  static std::string Text(CControlUI* c) { return c ? ::W2U(c->GetText().GetData()) : "<missing>"; }
  std::string Ids(std::initializer_list<size_t> pads) const {
    std::string ids;
    for (size_t i : pads) ids += (ids.empty() ? "" : ",") + std::to_string(pads_[i].padId);
    return ids;
  }
  // What the pad's screen shows: "package=running" for each installed app.
  std::string Shown(size_t pad) const {
    std::string text;
    for (const auto& app : zu::padsim::ReadPadApps(folder_, pads_[pad].padCode))
      text += (text.empty() ? "" : " ") + app.package + (app.running ? "=running" : "=stopped");
    return text;
  }
  // Opens a card's action menu and clicks the button; the menu's state is read into `menu` first.
  // A confirmation the action asks is answered with thenAnswer.
  // A box the action shows next is read into `thenRead` (armed before the click: the answer can come while the
  // menu's own loop still runs).
  void RunFromMenu(CControlUI* handle, const wchar_t* button, std::map<std::wstring, bool>* menu = nullptr,
                   const wchar_t* thenAnswer = nullptr, std::string* thenRead = nullptr) {
    ui_test::DriveNextModal([button, menu](HWND shown) {
      ui_test::Driver m(shown);
      if (menu)
        for (const wchar_t* name : {L"btn_delete_app", L"btn_batch_start", L"btn_root"})
          (*menu)[name] = m.Find(name) && m.Find(name)->IsVisible() && m.Find(name)->IsEnabled();
      if (menu && m.Find(L"btn_root")) (*menu)[L"root on"] = m.Find(L"btn_root")->GetTag() == 1;
      if (button) m.Click(button);
    });
    if (thenAnswer) ui_test::AnswerNextModal(thenAnswer);
    if (thenRead) ReadNextBox(*thenRead);
    ASSERT_TRUE(ui_->Click(handle));
  }
  // The next box's text, answered with the button.
  static void ReadNextBox(std::string& text, const wchar_t* answer = L"btn_ok") {
    ui_test::DriveNextModal([&text, answer](HWND box) {
      ui_test::Driver b(box);
      text = Text(b.Find(L"lab_content"));
      b.Click(answer);
    });
  }

  std::unique_ptr<ui_test::Driver> ui_;
  std::vector<zu::demo::Pad> pads_;
  int64_t upload_ = 0;
  std::string chosen_;
};

TEST_F(AppStoreTabTest, TheListsShowTheMarketAndTheUploadsAndAVersionIsChosenOnItsCard) {
  appstore::AppStoreUI* store = OpenTab();
  ASSERT_NE(store, nullptr);
  appstore::MarketUI* market = store->Market();
  EXPECT_EQ(Text(OnCard(store->MyApps(), 0, L"lab_name")), "Tool Kit.apk");
  EXPECT_TRUE(ui_->Find(L"btn_upload")->IsVisible());
  // The market's tab hides the upload button.
  ASSERT_TRUE(ShowTab(store, true));
  EXPECT_FALSE(ui_->Find(L"btn_upload")->IsVisible());
  EXPECT_EQ(Text(OnCard(market, 0, L"lab_name")), "Demo Notes");
  EXPECT_EQ(Text(OnCard(market, 0, L"lab_ver")), "1.0.0");
  EXPECT_EQ(Text(OnCard(market, 0, L"btn_pre_install")), "预装");
  EXPECT_TRUE(OnCard(market, 0, L"btn_app_ver")->IsVisible());
  EXPECT_FALSE(OnCard(market, 1, L"btn_app_ver")->IsVisible()) << "one version only";
  EXPECT_EQ(peer.Service().Requests("/api/v1/app/market/app-list").back().params.at("rows"), "200");

  ui_test::DriveNextModal([](HWND chooser) {
    ui_test::Driver c(chooser);
    auto* list = c.FindAs<CContainerUI>(L"vlay_list");
    if (list && list->GetCount() == 3) c.Click(list->GetItemAt(2));
  });
  ASSERT_TRUE(ui_->Click(OnCard(market, 0, L"btn_app_ver")));
  EXPECT_EQ(Text(OnCard(market, 0, L"lab_ver")), "2.0.0");
  EXPECT_EQ(std::wstring(market->Tiles()->GetItemAt(0)->GetCustomAttribute(L"appVersionId")), L"30013");
}

TEST_F(AppStoreTabTest, AVersionInstallsOnThreePadsOneRefusedAndStartStopUninstallReachThePads) {
  appstore::AppStoreUI* store = OpenTab();
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(ShowTab(store, true));
  zu::demo::Pad rebooting = pads_[2];
  rebooting.padStatus = 2;
  peer.Service().Model().UpdatePad(rebooting);
  chosen_ = Ids({0, 1, 2});
  std::string notice;
  RunFromMenu(OnCard(store->Market(), 1, L"btn_app_handle_market"), L"btn_batch_install", nullptr, nullptr, &notice);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !notice.empty(); }, 10));
  EXPECT_NE(notice.find(pads_[2].padCode), std::string::npos) << notice;
  EXPECT_EQ(peer.Service().Requests("/api/v1/app/market/install").back().params.at("appVersionId"), "30021");
  EXPECT_EQ(Shown(0), "com.demo.runner=stopped");
  EXPECT_EQ(Shown(1), "com.demo.runner=stopped");
  EXPECT_EQ(Shown(2), "");

  chosen_ = Ids({1});
  const struct {
    const wchar_t* button;
    const char* shows;
  } steps[] = {{L"btn_batch_start", "com.demo.runner=running"},
               {L"btn_batch_stop", "com.demo.runner=stopped"},
               {L"btn_batch_uninstall", ""}};
  for (const auto& step : steps) {
    SCOPED_TRACE(::W2U(step.button));
    const int tips = OpenMsgTipCount();
    RunFromMenu(OnCard(store->Market(), 1, L"btn_app_handle_market"), step.button);
    EXPECT_TRUE(zu::testkit::PumpUntil([&] { return Shown(1) == step.shows && OpenMsgTipCount() > tips; }, 10))
        << Shown(1);
    EXPECT_EQ(Shown(0), "com.demo.runner=stopped") << "a pad not chosen";
  }
  // No pad chosen: nothing is sent.
  chosen_.clear();
  const size_t sent = peer.Service().Requests("/api/v1/app/pad/startApp").size();
  RunFromMenu(OnCard(store->Market(), 1, L"btn_app_handle_market"), L"btn_batch_start");
  ui_test::RunUntilIdle();
  EXPECT_EQ(peer.Service().Requests("/api/v1/app/pad/startApp").size(), sent);
}

TEST_F(AppStoreTabTest, PreInstallRootAndDeleteChangeTheCardsTheyCameFrom) {
  appstore::AppStoreUI* store = OpenTab();
  ASSERT_NE(store, nullptr);
  appstore::MarketUI* market = store->Market();
  ASSERT_TRUE(ShowTab(store, true));
  std::map<std::wstring, bool> menu;
  RunFromMenu(OnCard(market, 0, L"btn_app_handle_market"), nullptr, &menu);
  EXPECT_FALSE(menu[L"btn_delete_app"]) << "a market app cannot be deleted";
  EXPECT_FALSE(menu[L"root on"]);

  ui_test::AnswerNextModal(L"btn_ok");
  ASSERT_TRUE(ui_->Click(OnCard(market, 0, L"btn_pre_install")));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return Text(OnCard(market, 0, L"btn_pre_install")) == "已预装"; }, 10));
  EXPECT_EQ(peer.Service().Requests("/api/v1/app/market/pre-install-add").back().params.count("type"), 0u);
  RunFromMenu(OnCard(market, 0, L"btn_app_handle_market"), L"btn_root", nullptr, L"btn_ok");
  ASSERT_TRUE(zu::testkit::PumpUntil(
      [&] { return std::wstring(market->Tiles()->GetItemAt(0)->GetCustomAttribute(L"root")) == L"1"; }, 10));
  RunFromMenu(OnCard(market, 0, L"btn_app_handle_market"), nullptr, &menu);
  EXPECT_TRUE(menu[L"root on"]) << "the root button now switches it off";
  // Cancelling a confirmation sends nothing.
  ui_test::AnswerNextModal(L"btn_cancer");
  ASSERT_TRUE(ui_->Click(OnCard(market, 0, L"btn_pre_install")));
  ui_test::RunUntilIdle();
  EXPECT_TRUE(peer.Service().Requests("/api/v1/app/market/pre-install-remove").empty());

  // An upload of the user's is deleted and the my-apps list reads again, empty.
  ASSERT_TRUE(ShowTab(store, false));
  RunFromMenu(OnCard(store->MyApps(), 0, L"btn_app_handle_app"), nullptr, &menu);
  EXPECT_TRUE(menu[L"btn_delete_app"]);
  RunFromMenu(OnCard(store->MyApps(), 0, L"btn_app_handle_app"), L"btn_delete_app", nullptr, L"btn_ok");
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return Cards(store->MyApps()) == 0; }, 10));
  EXPECT_EQ(peer.Service().Requests("/api/v1/pan/file/del").back().params.at("ids"), std::to_string(upload_));
  CControlUI* empty = ui_->Manager()->FindSubControlByName(store->MyApps(), L"vlay_empty");
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return empty->IsVisible() && !store->MyApps()->Tiles()->IsVisible(); }, 10));
}

}  // namespace
