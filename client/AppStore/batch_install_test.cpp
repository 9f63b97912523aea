// The batch install window against the demo service: the two tabs' rows and picks, one 263 for the
// picked uploads, a 240 per picked version with every reply counted and every refusal shown, and what
// the pads then show (read back from the pad simulator's files).
#include <gtest/gtest.h>

#include <filesystem>

#include "AppStore/batch_install_wnd.h"
#include "AppStore/store_entries.h"
#include "DeviceOps/PopBatchUI.h"
#include "NetCore/data_manager.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/window_hooks.h"
#include "Util/message_window.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "app/shell_test_env.h"
#include "controls/control_factory.h"
#include "demoservice/demo_service.h"
#include "devicelist/device_area_hooks.h"
#include "duilib/Control/UIButton.h"
#include "duilib/testing/Driver.h"
#include "padsim/pad_apps.h"
#include "wait_until.h"
#include "win/window.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;

namespace {

class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CMessageWindow::Instance();
    CPaintManagerUI::SetResourceType(UILIB_FILE);
    CPaintManagerUI::SetResourcePath(ZU_SKIN_SOURCE_DIR L"/");
    RegisterCustomControls();
  }
};
const auto* g_env = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

// A stand-in main window: the owner of the windows, which frees the replies sent to it.
class MainStandIn : public CWindowWnd {
 public:
  LPCTSTR GetWindowClassName() const override { return L"ZuStoreMain"; }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == kMsgRequestResult) {
      delete reinterpret_cast<OPERATION_DATA*>(wParam);
      return 0;
    }
    return CWindowWnd::HandleMessage(msg, wParam, lParam);
  }
};

std::string AppsFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zu-store-apps-XXXXXX").string();
  return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

std::string TextOf(ui_test::Driver&, CControlUI* c) { return c ? ::W2U(c->GetText().GetData()) : "<missing>"; }

class BatchInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.empty());
    peer.SignInDemoUser();
    main.Create(nullptr, L"main", WS_POPUP, 0, 0, 0, 1200, 800);
    ::ShowWindow(main.GetHWND(), SW_SHOW);
    net::SetMainWindow(main.GetHWND());
    const auto pads = peer.Service().Model().Pads(peer.DemoUserId());
    ASSERT_GE(pads.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      zu::demo::Pad pad = pads[i];
      pad.padStatus = 1;
      pad.maintStatus = 0;
      peer.Service().Model().UpdatePad(pad);
      padIds.push_back(pad.padId);
      padCodes.push_back(pad.padCode);
    }
    upload = peer.Service().AddUploadedApp(peer.DemoUserId(), "Tool Kit.apk", "com.user.toolkit", 1536);
  }
  void TearDown() override {
    peer.Service().ClearFaults();
    if (window && ::IsWindow(window->GetHWND())) ::DestroyWindow(window->GetHWND());
    ui_test::RunUntilIdle();
    window.reset();
    net::SetMainWindow(nullptr);
    FreeQueuedResults(main.GetHWND());
    if (::IsWindow(main.GetHWND())) ::DestroyWindow(main.GetHWND());
    ui_test::RunUntilIdle();
    ui_test::ClearModalAnswers();
    ui_test::TakeModalErrors();
    std::filesystem::remove_all(folder);
  }

  std::string Ids() const {
    std::string ids;
    for (int64_t id : padIds) ids += (ids.empty() ? "" : ",") + std::to_string(id);
    return ids;
  }
  ui_test::Driver Open() {
    window = std::make_unique<appstore::BatchInstallWnd>(main.GetHWND());
    window->SetPadIds(Ids());
    ::ShowWindow(window->GetHWND(), SW_SHOW);
    ui_test::Driver ui(window->GetHWND());
    EXPECT_TRUE(zu::testkit::PumpUntil([&] { return Rows(ui, L"tile_my_app") == 1; }, 10));
    return ui;
  }
  static int Rows(ui_test::Driver& ui, const wchar_t* list) {
    auto* c = ui.FindAs<CContainerUI>(list);
    return c ? c->GetCount() : -1;
  }
  static CControlUI* InRow(ui_test::Driver& ui, const wchar_t* list, int row, const wchar_t* name) {
    auto* c = ui.FindAs<CContainerUI>(list);
    return c && row < c->GetCount() ? ui.Manager()->FindSubControlByName(c->GetItemAt(row), name) : nullptr;
  }
  // The next notice's text, read as the user sees it and answered.
  void ReadNextNotice(std::string& text) {
    ui_test::DriveNextModal([&text](HWND box) {
      ui_test::Driver b(box);
      text = TextOf(b, b.Find(L"lab_content"));
      b.Click(L"btn_ok");
    });
  }
  std::vector<std::string> PackagesOn(size_t pad) const {
    std::vector<std::string> packages;
    for (const auto& app : zu::padsim::ReadPadApps(folder, padCodes[pad])) packages.push_back(app.package);
    return packages;
  }
  // Opens the market tab and picks the rows (the versions' rows in list order).
  void PickMarket(ui_test::Driver& ui, std::initializer_list<int> rows) {
    ASSERT_TRUE(ui.Click(L"opt_market"));
    ASSERT_TRUE(zu::testkit::PumpUntil([&] { return Rows(ui, L"tile_market_app") > 5; }, 10));
    for (int row : rows) ASSERT_TRUE(ui.Click(InRow(ui, L"tile_market_app", row, L"opt_sel")));
  }

  const std::string folder = AppsFolder();
  shelltest::ServicePeer peer{true, false, {}, {}, folder};
  MainStandIn main;
  std::unique_ptr<appstore::BatchInstallWnd> window;
  std::vector<int64_t> padIds;
  std::vector<std::string> padCodes;
  int64_t upload = 0;
};

TEST_F(BatchInstallTest, RowsShowEachVersionWithItsSizeAndPicksFollowTheSelectionList) {
  ui_test::Driver ui = Open();
  EXPECT_EQ(TextOf(ui, InRow(ui, L"tile_my_app", 0, L"lab_name")), "Tool Kit.apk");
  EXPECT_EQ(TextOf(ui, InRow(ui, L"tile_my_app", 0, L"lab_size")), "1.5 KB");
  EXPECT_EQ(TextOf(ui, ui.Find(L"lab_my_app_cnt")), "共1个");
  PickMarket(ui, {0, 2});
  // Demo Notes has three versions: three rows, "V" and each name, each its own size.
  EXPECT_EQ(TextOf(ui, InRow(ui, L"tile_market_app", 1, L"lab_ver")), "V1.1.0");
  EXPECT_EQ(TextOf(ui, InRow(ui, L"tile_market_app", 2, L"lab_size")), "7.0 MB");
  EXPECT_EQ(window->MarketSelection(), (std::vector<int64_t>{30011, 30013}));
  EXPECT_EQ(Rows(ui, L"tile_market_sel_app_list"), 2);
  EXPECT_EQ(TextOf(ui, ui.Find(L"lab_market_sel_cnt")), "已选2个");
  // Deleting a selection row unticks its source row; unticking a source row removes its selection row.
  ASSERT_TRUE(ui.Click(InRow(ui, L"tile_market_sel_app_list", 0, L"btn_del")));
  EXPECT_FALSE(dynamic_cast<COptionUI*>(InRow(ui, L"tile_market_app", 0, L"opt_sel"))->IsSelected());
  EXPECT_EQ(window->MarketSelection(), (std::vector<int64_t>{30013}));
  ASSERT_TRUE(ui.Click(InRow(ui, L"tile_market_app", 2, L"opt_sel")));
  EXPECT_EQ(Rows(ui, L"tile_market_sel_app_list"), 0);
  EXPECT_FALSE(ui.Find(L"btn_ok")->IsEnabled());
  // Switching tabs again reads the market once only.
  const size_t reads = peer.Service().Requests("/api/v1/app/market/app-list").size();
  ASSERT_TRUE(ui.Click(L"opt_my_app"));
  ASSERT_TRUE(ui.Click(L"opt_market"));
  ui_test::RunUntilIdle();
  EXPECT_EQ(peer.Service().Requests("/api/v1/app/market/app-list").size(), reads);
  for (const auto& [bytes, text] : {std::pair<int64_t, const wchar_t*>{0, L"0 B"},
                                    {512, L"512 B"},
                                    {1048576, L"1.0 MB"},
                                    {1073741824, L"1.0 GB"},
                                    {-5, L"-5 B"}})
    EXPECT_EQ(appstore::BatchInstallWnd::FormatSize(bytes), text);
}

TEST_F(BatchInstallTest, PickedUploadsInstallWithOneRequestAndThePadsShowThem) {
  ui_test::Driver ui = Open();
  ASSERT_TRUE(ui.Click(InRow(ui, L"tile_my_app", 0, L"opt_sel")));
  std::string notice;
  ReadNextNotice(notice);
  ASSERT_TRUE(ui.Click(L"btn_ok"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !notice.empty(); }, 10));
  EXPECT_EQ(notice, "任务创建成功");
  const auto sent = peer.Service().Requests("/api/v1/pan/pad-transmission");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].params.at("idList"), std::to_string(upload));
  EXPECT_EQ(sent[0].params.at("padIds"), Ids());
  for (size_t pad = 0; pad < 3; ++pad) EXPECT_EQ(PackagesOn(pad), std::vector<std::string>{"com.user.toolkit"});
  EXPECT_FALSE(::IsWindowVisible(window->GetHWND()));
}

// Every 240 reply counts: a refusal in an earlier reply is shown though the last one succeeded, and the
// window stays open with its picks; when all succeed the window closes.
TEST_F(BatchInstallTest, AMarketInstallCountsEveryReplyAndShowsEachRefusal) {
  struct Case {
    const char* name;
    bool firstRefused;
    const char* notice;
    bool staysOpen;
  } cases[] = {
      {"all installed", false, "任务创建成功", false},
      {"the first refused", true, "第一个版本无法安装", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    peer.Service().ClearRequests();
    zu::demo::Fault refusal = zu::demo::Fault::Error(1106302, "第一个版本无法安装");
    refusal.times = 1;
    if (c.firstRefused) peer.Service().SetFault("/api/v1/app/market/install", refusal);
    ui_test::Driver ui = Open();
    PickMarket(ui, {0, 3});
    std::string notice;
    ReadNextNotice(notice);
    ASSERT_TRUE(ui.Click(L"btn_ok"));
    ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !notice.empty(); }, 10));
    EXPECT_EQ(notice, c.notice);
    EXPECT_EQ(peer.Service().Requests("/api/v1/app/market/install").size(), 2u);
    EXPECT_EQ(::IsWindowVisible(window->GetHWND()) != FALSE, c.staysOpen);
    EXPECT_EQ(window->MarketSelection().size(), 2u);
    // The second version (Star Runner) reached every pad either way.
    EXPECT_EQ(PackagesOn(2).back(), "com.demo.runner");
    ::DestroyWindow(window->GetHWND());
    ui_test::RunUntilIdle();
  }
}

TEST_F(BatchInstallTest, TheDeviceAreaAndTheBatchMenuOpenItForTheirPads) {
  appstore::InstallAppStoreEntries(main.GetHWND());
  const std::vector<int64_t> two = {padIds[0], padIds[1]};
  for (int from = 0; from < 2; ++from) {
    SCOPED_TRACE(from);
    peer.Service().ClearRequests();
    ui_test::DriveNextModal([&](HWND shown) {
      ui_test::Driver d(shown);
      zu::testkit::PumpUntil([&] { return Rows(d, L"tile_my_app") == 1; }, 10);
      d.Click(InRow(d, L"tile_my_app", 0, L"opt_sel"));
      ui_test::AnswerNextModal(L"btn_ok");
      d.Click(L"btn_ok");
      zu::testkit::PumpUntil([&] { return !::IsWindowVisible(shown); }, 10);
    });
    if (from == 0)
      devlist::AreaHooks().installApps(two);
    else
      deviceops::GetBatchMenuHooks().installApps(two);
    const auto sent = peer.Service().Requests("/api/v1/pan/pad-transmission");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params.at("padIds"), std::to_string(two[0]) + "," + std::to_string(two[1]));
    EXPECT_TRUE(ui_test::TakeModalErrors().empty());
  }
}

}  // namespace
