// The tile view of the device area with its preview pictures (screenshots
// over HTTPS from the demo service, live frames from simulated pads) and the
// rubber-band selection over the tiles, through the kit's test driver.
#include <cairo.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "MainUI/MainUI.h"
#include "Module/WndBase/PageManage.h"
#include "MsgBox/MsgTip.h"
#include "NetCore/data_manager.h"
#include "NetCore/net_env.h"
#include "PlayerManager/nodes_manager.h"
#include "PlayerManager/video_stream_manager.h"
#include "PlayerManager/launch_params.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "SyncPlay/sync_play_wnd_mgr.h"
#include "SyncPlay/yun_play_manager.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "devicelist/pad_center_messages.h"
#include "devicelist/play_hooks.h"
#include "Util/json_text.h"
#include "Util/report.h"
#include "Util/path.h"
#include "Util/os_seam.h"
#include "win/ini.h"
#include "app/shell_test_env.h"
#include "login/sign_in_test_helper.h"
#include "demoservice/fault.h"
#include "SyncPlay/simulated_pad_nodes.h"
#include "devicelist/PadCenterUI.h"
#include "devicelist/device_texts.h"
#include "devicelist/group_tree.h"
#include "devicelist/pad_row.h"
#include "duilib/Window/UIMenu.h"
#include "devicelist/tree_row.h"
#include "devicelist/pad_selection.h"
#include "devicelist/pop_cover_ui.h"
#include "devicelist/pop_view_list_wnd.h"
#include "PadStore/pad_data_manager.h"
#include "devicelist/view_item_manager.h"
#include "duilib/testing/Driver.h"
#include "padsim/screenshot.h"
#include "padsim/simulator.h"
#include "wait_until.h"
#include "win/clock.h"
#include "win/test.h"

using namespace DuiLib;
namespace dt = DuiLib::testing;

namespace {

using namespace std::chrono_literals;

constexpr int64_t kSpareGroup = 104;  // 24 pads in the demo seed

HWND MainWnd() { return CPageManage::Instance()->GetPageWnd(kPageMain); }

PadCenterUI* Area() {
  CMainUI* main = MainPageAccess::GetMainUI();
  if (!main) return nullptr;
  for (UControlBase* child : main->Children())
    if (auto* area = dynamic_cast<PadCenterUI*>(child)) return area;
  return nullptr;
}

bool Settle(const std::function<bool()>& done, int ms = 15000) {
  return zu::testkit::PumpUntil(
      [&] {
        dt::AdvanceClock(30, 10);
        return done();
      },
      ms / 1000.0);
}

// The middle pixel of a picture the paint manager holds (premultiplied ARGB).
std::uint32_t MiddlePixel(const TImageInfo* image) {
  cairo_surface_flush(image->surface);
  const unsigned char* data = cairo_image_surface_get_data(image->surface);
  const int stride = cairo_image_surface_get_stride(image->surface);
  return reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(image->nY / 2) * stride)[image->nX / 2];
}

// A screenshot of one flat colour, so a live frame in its place is told apart.
std::string RedPng(const std::string&) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 72, 128);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::string png;
  cairo_surface_write_to_png_stream(
      s,
      [](void* out, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(s);
  return png;
}

// Pictures the service refuses once (404), by pad code.
struct Refusals {
  std::mutex lock;
  std::set<std::string> once;
  bool Take(const std::string& code) {
    std::lock_guard<std::mutex> hold(lock);
    return once.erase(code) > 0;
  }
};

class TileViewTest : public ::testing::Test {
 protected:
  explicit TileViewTest(std::function<std::string(const std::string&)> pictures = {}, std::string nodesFile = {})
      : peer(
            true, true,
            pictures
                ? std::move(pictures)
                : [this](const std::string&
                             code) { return refusals.Take(code) ? std::string() : zu::padsim::ScreenshotPng(code); },
            std::move(nodesFile)) {}
  void SetUp() override {
    CDataManager::Instance()->GetSavedLogins(true).clear();
    CDataManager::Instance()->GetSavedLogins(false).clear();
    devlist::CheckedPads::Instance().Clear();
    // The demo user's saved view: portrait tiles at 50 %, rows of five tiles and more, from the first load on.
    const std::string folder = util::Path::Instance()->GetAppCachePath() + shelltest::kAccount + "\\";
    util::os::CreateDir(folder);
    const std::string ini = folder + "System.ini";
    WritePrivateProfileStringA("ViewOrList", "mode", "-1", ini.c_str());
    WritePrivateProfileStringA("DeviceImageSizeOption", "Index", "3", ini.c_str());
    WritePrivateProfileStringA("DeviceImageSizeOption", "Direct", "1", ini.c_str());
    WritePrivateProfileStringA("System Settings", "ViewMode", "1", ini.c_str());
    WritePrivateProfileStringA("System Settings", "GroupSortType", "4", ini.c_str());
    // No checks or open groups come back from an earlier case's close.
    util::os::RemoveFile(folder + "selnew");
  }
  void TearDown() override {
    zu::win::test::SetKeyDown(VK_LBUTTON, false);
    CPageManage::Instance()->CloseAllPages();
    dt::RunUntilIdle();
    dt::AdvanceClock(5000, 100);
    zu::testkit::PumpUntil([] { return OpenMsgTipCount() == 0; }, 2);
    dt::ClearModalAnswers();
  }

  // Signs in and shows one group's pads as tiles.
  PadCenterUI* ShowTiles(int64_t group) {
    shelltest::QuietPopUps(peer);
    logintest::StartPasswordSignIn();
    EXPECT_TRUE(Settle([] { return Area() && Area()->OutstandingLists() == 0 && !Area()->DisplayList().empty(); }));
    PadCenterUI* area = Area();
    if (!area) return nullptr;
    area->SetViewMode(0);
    area->ShowGroup(group);
    EXPECT_EQ(area->CurrentPage(), PadCenterUI::kPageTiles);
    return area;
  }
  std::wstring ImageName(ViewItemManager* tile) { return tile->PictureName(); }
  const TImageInfo* Picture(ViewItemManager* tile) { return Main().Manager()->GetImage(tile->PictureName().c_str()); }
  bool AllPictures(PadCenterUI* area) {
    // A pad in trouble keeps its state over the picture; the loader's states mean it is not there yet.
    for (int i = 0; i < area->TileCount(); ++i) {
      const int state = area->TileAt(i)->PreviewStateShown();
      if (!Picture(area->TileAt(i)) || state == devlist::kPreviewLoading || state == devlist::kPreviewFailed)
        return false;
    }
    return area->TileCount() > 0;
  }
  dt::Driver Main() { return dt::Driver(MainWnd()); }

  Refusals refusals;
  shelltest::ServicePeer peer;
};

TEST_F(TileViewTest, TilesShowTheServiceScreenshotsAndRefusedAddressesGetFreshTokens) {
  // Three pads' first pictures are refused; they are asked for fresh tokens and come the next time.
  std::vector<int64_t> refused;
  for (const auto& pad : peer.Service().Model().Pads(peer.DemoUserId())) {
    if (pad.groupId != kSpareGroup || refused.size() == 3) continue;
    refused.push_back(pad.padId);
    refusals.once.insert(pad.padCode);
  }
  ASSERT_EQ(refused.size(), 3u);
  PadCenterUI* area = ShowTiles(kSpareGroup);
  ASSERT_NE(area, nullptr);
  ASSERT_EQ(area->TileCount(), 24);
  EXPECT_EQ(std::wstring(static_cast<CLabelUI*>(Main().Manager()->FindSubControlByName(area->TileAt(0), L"padName"))
                             ->GetText()
                             .GetData()),
            ::Utf8ToWide(area->DisplayList()[0]->padName));
  ASSERT_TRUE(Settle([&] { return AllPictures(area); }, 30000));
  EXPECT_TRUE(Main().SavePng(ZU_PNG_DIR "/tile-wall.png"));
  const TImageInfo* first = Picture(area->TileAt(0));
  const SIZE size = devlist::TilePictureSize(area->TileSizeIndex(), true);
  EXPECT_EQ(first->nX, size.cx);
  EXPECT_EQ(first->nY, size.cy);

  // The shown pads' tokens came in requests of at most 200 ids; the refused pads were asked for again alone.
  auto ids = [](const zu::demo::RecordedRequest& r) {
    std::set<int64_t> out;
    const std::string text = r.params.count("padIds") ? r.params.at("padIds") : "";
    EXPECT_FALSE(text.empty() || text.back() == ',') << text;
    std::stringstream list(text);
    for (std::string id; std::getline(list, id, ',');) out.insert(std::stoll(id));
    return out;
  };
  // Each refused pad is asked for a fresh token after its refusal (alone, or with the shown group's pads when
  // the group's tiles were asked again meanwhile). The picture may come first, on the round that asks.
  std::map<int64_t, int> asked;
  std::vector<zu::demo::RecordedRequest> tokens;
  EXPECT_TRUE(Settle([&] {
    tokens = peer.Service().Requests(zu::demo::kPathScreenshotToken);
    asked.clear();
    for (const auto& request : tokens) {
      const std::set<int64_t> list = ids(request);
      for (int64_t id : refused) asked[id] += static_cast<int>(list.count(id));
    }
    return std::all_of(refused.begin(), refused.end(), [&](int64_t id) { return asked[id] >= 2; });
  }));
  ASSERT_GE(tokens.size(), 3u);
  EXPECT_EQ(ids(tokens[0]).size(), 200u);
  EXPECT_EQ(ids(tokens[1]).size(), 120u);
  EXPECT_EQ(tokens[0].params.at("scale"), "288");
  for (const auto& request : tokens) EXPECT_LE(ids(request).size(), 200u);
  for (int64_t id : refused) EXPECT_GE(asked[id], 2) << id;
  EXPECT_TRUE(refusals.once.empty());

  // The selection frame follows the size: 80 % and up, below 50 %, and the sizes between.
  ViewItemManager* tile = area->TileAt(0);
  CControlUI* frame = Main().Manager()->FindSubControlByName(tile, L"vlay_frame");
  for (auto [index, set] : std::vector<std::pair<int, std::wstring>>{
           {1, L"80"}, {2, L"80"}, {3, L"50"}, {4, L"50"}, {5, L"30"}, {6, L"30"}}) {
    tile->SetSize(index, true);
    EXPECT_NE(std::wstring(frame->GetBkImage().GetData()).find(L"MainUI/img/" + set + L"-unsel.png"),
              std::wstring::npos)
        << index;
    EXPECT_EQ(tile->GetFixedWidth(), devlist::TileItemSize(index, true).cx);
  }
}

TEST_F(TileViewTest, SmallTilesShowTheEndOfTheNameThatTellsPadsApartWithTheWholeNameAsTip) {
  // The default group's pads at 50 %: "Demo-0001", "Demo-0002", ... are wider than the name bar.
  PadCenterUI* area = ShowTiles(0);
  ASSERT_NE(area, nullptr);
  ASSERT_EQ(area->TileSizeIndex(), 4);
  ASSERT_GT(area->TileCount(), 4);
  dt::Driver main = Main();
  main.Manager()->UpdateLayout();
  auto label = [&](int i) { return main.Manager()->FindSubControlByName(area->TileAt(i), L"padName"); };
  CControlUI* first = label(0);
  ASSERT_NE(first, nullptr);
  const std::wstring name = first->GetText().GetData();
  ASSERT_EQ(name, ::Utf8ToWide(area->DisplayList()[0]->padName));
  const SIZE whole = CRenderEngine::GetTextSize(main.Manager()->GetPaintDC(), main.Manager(), name.c_str(),
                                                static_cast<CLabelUI*>(first)->GetFont(), DT_SINGLELINE);
  const RECT box = first->GetPos();
  ASSERT_GT(whole.cx, box.right - box.left) << "the name fits: nothing to cut";
  EXPECT_EQ(std::wstring(first->GetToolTip().GetData()), name);
  // What the user sees of two names that differ only at the end differs.
  CCanvas* canvas = main.Manager()->Render();
  ASSERT_NE(canvas, nullptr);
  auto pixels = [&](const RECT& rc) {
    std::vector<std::uint32_t> out;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x)
        out.push_back(reinterpret_cast<const std::uint32_t*>(canvas->GetPixels() + y * canvas->GetStride())[x]);
    return out;
  };
  int compared = 0;
  for (int i = 0; i + 1 < area->TileCount() && compared < 3; ++i) {
    const RECT a = label(i)->GetPos(), b = label(i + 1)->GetPos();
    if (a.right - a.left != b.right - b.left || a.bottom - a.top != b.bottom - b.top || a.bottom > canvas->GetHeight())
      continue;
    SCOPED_TRACE(area->DisplayList()[static_cast<size_t>(i)]->padName);
    EXPECT_NE(pixels(a), pixels(b));
    ++compared;
  }
  EXPECT_GT(compared, 0);
  EXPECT_TRUE(main.SavePng(ZU_PNG_DIR "/tile-names-50.png"));
}

TEST_F(TileViewTest, AReloadAsksForThePicturesOfItsNewPadsOneByOne) {
  PadCenterUI* area = ShowTiles(kSpareGroup);
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(Settle([&] { return AllPictures(area); }, 30000));
  const auto added = peer.Service().Model().AddPads(peer.DemoUserId(), kSpareGroup, 2);
  const size_t before = peer.Service().Requests(zu::demo::kPathScreenshotToken).size();
  ASSERT_TRUE(Main().Click(L"btn_refresh_right"));
  ASSERT_TRUE(Settle([&] { return area->OutstandingLists() == 0 && area->TileCount() == 26; }));
  ASSERT_TRUE(peer.Service().WaitForRequests(zu::demo::kPathScreenshotToken, before + 2, 5000));
  // Only the two pads without a token are asked for, each in a request of its own.
  const auto tokens = peer.Service().Requests(zu::demo::kPathScreenshotToken);
  std::set<std::string> asked;
  for (size_t i = before; i < tokens.size(); ++i) asked.insert(tokens[i].params.at("padIds"));
  EXPECT_EQ(asked, (std::set<std::string>{std::to_string(added[0]), std::to_string(added[1])}));
  ASSERT_TRUE(Settle([&] { return AllPictures(area); }, 30000));
}

TEST_F(TileViewTest, DoubleClickOnTheNameRenamesUnlessGroupControlIsOn) {
  PadCenterUI* area = ShowTiles(kSpareGroup);
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  ViewItemManager* tile = area->TileAt(1);
  CControlUI* hot = main.Manager()->FindSubControlByName(tile, L"hot_dbclick_btn");
  CControlUI* edit = main.Manager()->FindSubControlByName(tile, L"edit_rename");
  ViewItemManager::SetGroupControlMode(true);
  PostMessageW(MainWnd(), WM_LBUTTONDBLCLK, MK_LBUTTON,
               MAKELPARAM(dt::Driver::CenterOf(hot).x, dt::Driver::CenterOf(hot).y));
  dt::RunUntilIdle();
  EXPECT_FALSE(edit->IsVisible());
  ViewItemManager::SetGroupControlMode(false);
  PostMessageW(MainWnd(), WM_LBUTTONDBLCLK, MK_LBUTTON,
               MAKELPARAM(dt::Driver::CenterOf(hot).x, dt::Driver::CenterOf(hot).y));
  dt::RunUntilIdle();
  EXPECT_TRUE(edit->IsVisible());
  // The name keeps the names' limits as it is typed.
  const std::wstring before = edit->GetText().GetData();
  ASSERT_TRUE(main.PressKey(VK_END));
  ASSERT_TRUE(main.Type(L"*"));
  EXPECT_EQ(std::wstring(edit->GetText().GetData()), before);
  ASSERT_TRUE(main.Type(L"-b"));
  EXPECT_EQ(std::wstring(edit->GetText().GetData()), before + L"-b");
}

TEST_F(TileViewTest, ATilesMenuExchangesAndRenamesThePadOnTheTileItself) {
  PadCenterUI* area = ShowTiles(kSpareGroup);
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  ViewItemManager* tile = area->TileAt(2);
  const std::string code = tile->PadCode();
  const size_t padLists = peer.Service().Requests(zu::demo::kPathPadList).size();
  CControlUI* underWay = main.Manager()->FindSubControlByName(tile, L"renewalV2");
  ASSERT_NE(underWay, nullptr);
  EXPECT_FALSE(underWay->IsVisible());
  const POINT at = dt::Driver::CenterOf(main.Manager()->FindSubControlByName(tile, L"hot_dbclick_btn"));
  PostMessageW(MainWnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
  PostMessageW(MainWnd(), WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  dt::RunUntilIdle();
  ASSERT_EQ(CMenuWnd::GetOpenMenus().size(), 1u);
  EXPECT_EQ(area->MenuPad(), tile->PadId());
  std::wstring question;
  dt::DriveNextModal([&](HWND box) {
    dt::Driver confirm(box);
    question = confirm.Find(L"Msg")->GetText().GetData();
    confirm.Click(L"yes_button");
  });
  ASSERT_TRUE(dt::Driver(CMenuWnd::GetOpenMenus()[0]->GetHWND()).Click(L"menu_renew"));
  dt::RunUntilIdle();
  EXPECT_EQ(question, L"更换云手机，云手机里面的数据将被全部清除，是否更换？");
  EXPECT_TRUE(underWay->IsVisible());
  EXPECT_EQ(underWay->GetFixedHeight(), 64);
  ASSERT_TRUE(peer.Service().WaitForRequests("/vanelogin/pad/renewalPad.html", 1, 5000));
  EXPECT_EQ(peer.Service().Requests("/vanelogin/pad/renewalPad.html")[0].params.at("padCode"), code);
  EXPECT_TRUE(dt::TakeModalErrors().empty());
  // The exchange reloads the lists (their pages are asked once the groups came); then rename from the tile's
  // menu opens the tile's own editor.
  ASSERT_TRUE(Settle([&] {
    return peer.Service().Requests(zu::demo::kPathPadList).size() > padLists && area->OutstandingLists() == 0;
  }));
  dt::RunUntilIdle();
  tile = area->TileAt(2);
  ASSERT_NE(tile, nullptr);
  PostMessageW(MainWnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
  PostMessageW(MainWnd(), WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  dt::RunUntilIdle();
  ASSERT_EQ(CMenuWnd::GetOpenMenus().size(), 1u);
  ASSERT_TRUE(dt::Driver(CMenuWnd::GetOpenMenus()[0]->GetHWND()).Click(L"menu_rename"));
  dt::RunUntilIdle();
  EXPECT_TRUE(main.Manager()->FindSubControlByName(tile, L"edit_rename")->IsVisible());
}

TEST_F(TileViewTest, APictureCutShortIsAFailure) {
  zu::demo::Fault cut;
  cut.kind = zu::demo::Fault::Kind::TruncatedBody;
  peer.Service().SetFault(zu::demo::kPathScreenshotImage, cut);
  PadCenterUI* area = ShowTiles(kSpareGroup);
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(Settle([&] { return area->TileAt(0)->PreviewStateShown() == devlist::kPreviewFailed; }));
  EXPECT_EQ(Picture(area->TileAt(0)), nullptr);
  PadInfo pad;
  ASSERT_EQ(PadDataManager::Instance()->GetPadById(pad, area->TileAt(0)->PadId()), 0);
  EXPECT_FALSE(pad.previewLoaded);
  // The failure overlay names the transfer's result (a partial body) after the text.
  auto* img = static_cast<CLabelUI*>(Main().Manager()->FindSubControlByName(area->TileAt(0), L"pad_img"));
  const std::wstring shown = img->GetText().GetData();
  EXPECT_NE(shown.find(L"<c 2C2C33>"), std::wstring::npos) << W2U(shown);
  EXPECT_NE(shown.find(L"加载失败:18<"), std::wstring::npos) << W2U(shown);
}

TEST_F(TileViewTest, AnExpiredPadsTileSaysSoOverItsPicture) {
  PadCenterUI* area = ShowTiles(0);
  ASSERT_NE(area, nullptr);
  ViewItemManager* expired = nullptr;
  ViewItemManager* running = nullptr;
  for (int i = 0; i < area->TileCount(); ++i) {
    PadInfo pad;
    ASSERT_EQ(PadDataManager::Instance()->GetPadById(pad, area->TileAt(i)->PadId()), 0);
    if (pad.maintStatus || pad.faultStatus || pad.taskStatus >= 2) continue;
    (pad.expireTime < devlist::ServerTimeMs() ? expired : running) = area->TileAt(i);
  }
  ASSERT_NE(expired, nullptr);
  ASSERT_NE(running, nullptr);
  ASSERT_TRUE(Settle([&] { return Picture(running) != nullptr; }));
  EXPECT_EQ(expired->PreviewStateShown(), 10);
  auto* img = static_cast<CLabelUI*>(Main().Manager()->FindSubControlByName(expired, L"pad_img"));
  EXPECT_NE(std::wstring(img->GetText().GetData()).find(L"已过期"), std::wstring::npos);
  EXPECT_NE(std::wstring(img->GetForeImage().GetData()).find(L"file='MainUI/img/expire-"), std::wstring::npos)
      << W2U(img->GetForeImage().GetData());
  EXPECT_NE(running->PreviewStateShown(), 10);
  EXPECT_TRUE(Main().SavePng(ZU_PNG_DIR "/tile-expired.png"));
}

TEST_F(TileViewTest, StopEndsTransfersUnderWayAndPostsNothing) {
  // Every picture takes the service 20 s: the downloads are under way when the loader stops.
  peer.Service().SetFault(zu::demo::kPathScreenshotImage, zu::demo::Fault::Delay(20000));
  PadCenterUI* area = ShowTiles(kSpareGroup);
  ASSERT_NE(area, nullptr);
  dt::AdvanceClock(2100, 50);
  zu::testkit::PumpUntil([] { return false; }, 0.5);
  const auto started = std::chrono::steady_clock::now();
  area->Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
  EXPECT_FALSE(area->Running());
  dt::RunUntilIdle();
  for (int i = 0; i < area->TileCount(); ++i) EXPECT_EQ(Picture(area->TileAt(i)), nullptr) << i;
  peer.Service().ClearFaults();
}

// The pad simulator's nodes file of this process, which the service's connection information reads.
std::string SimulatorNodesFile() { return "/tmp/zu-tiles-nodes-" + std::to_string(getpid()); }

// The pads of the last stream batch, by code: whether each showed its first picture.
std::map<std::string, bool> StreamBatch() {
  Json::Value batch;
  std::map<std::string, bool> pads;
  if (!util::ParseJson(util::ReportHelper::Instance()->LastStreamBatch(), batch)) return pads;
  for (const auto& p : batch["pads"]) pads[p["padCode"].asString()] = p["success"].asBool();
  return pads;
}

class LivePreviewTest : public TileViewTest {
 protected:
  // Connection information from the service reaches the nodes store, as in the program.
  LivePreviewTest() : TileViewTest(RedPng, SimulatorNodesFile()) { NodesManager::Instance()->ListenToService(); }
  void TearDown() override {
    YunPlayManager::Instance()->StopPreview();
    net::SetConnectNodeSink(nullptr);
    NodesManager::Instance()->Clear();
    sim_.Stop();
    std::remove(SimulatorNodesFile().c_str());
    TileViewTest::TearDown();
  }
  // The group's pads served by the simulator, named in the nodes file.
  void ServeGroup(int64_t group) {
    ASSERT_TRUE(sim_.Start());
    std::ofstream nodes(SimulatorNodesFile());
    for (const auto& pad : peer.Service().Model().Pads(peer.DemoUserId(), group)) {
      auto ports = sim_.AddPad({pad.padCode, {"s-" + pad.padCode}, {}});
      ASSERT_TRUE(ports);
      nodes << pad.padCode << ' ' << ports->oldTcp << ' ' << ports->newTcp << ' ' << ports->webSocket << ' '
            << ports->udp << " s-" << pad.padCode << '\n';
    }
  }
  bool IsRed(ViewItemManager* tile) {
    const TImageInfo* p = tile ? Picture(tile) : nullptr;
    return p && (MiddlePixel(p) & 0x00FFFFFF) == 0x00FF0000u;
  }
  ViewItemManager* TileOf(PadCenterUI* area, const std::string& code) {
    for (int i = 0; i < area->TileCount(); ++i)
      if (area->TileAt(i)->PadCode() == code) return area->TileAt(i);
    return nullptr;
  }
  zu::padsim::Simulator sim_;
};

TEST_F(LivePreviewTest, TheSwitchStreamsTheTilesInViewInPlaceOfTheirScreenshots) {
  ServeGroup(kSpareGroup);
  PadCenterUI* area = ShowTiles(kSpareGroup);
  ASSERT_NE(area, nullptr);
  area->SetTileSize(1, true);  // 100 %: a few rows in view, the rest below
  ASSERT_TRUE(Settle([&] { return AllPictures(area); }, 30000));
  ASSERT_TRUE(IsRed(area->TileAt(0)));
  dt::Driver main = Main();
  const size_t asked = peer.Service().Requests(zu::demo::kPathConnectInfo).size();
  ASSERT_TRUE(main.Click(L"opt_switch_image"));
  EXPECT_TRUE(area->LivePreviews());
  // The connection information is asked for first; its reply starts the streams of the tiles in view.
  ASSERT_TRUE(peer.Service().WaitForRequests(zu::demo::kPathConnectInfo, asked + 1, 5000));
  // Every tile in view streams once its pad's information came (in answers of 50 pads each).
  CControlUI* view = main.Find(L"tlay_dev_view");
  size_t inView = 0;
  for (int i = 0; i < area->TileCount(); ++i)
    if (area->TileAt(i)->GetPos().top < view->GetPos().bottom) ++inView;
  ASSERT_GT(inView, 0u);
  ASSERT_LT(inView, static_cast<size_t>(area->TileCount()));
  ASSERT_TRUE(Settle([&] { return area->LivePads().size() == inView; }));
  const std::vector<std::string> live = area->LivePads();
  auto allLive = [&] {
    for (const std::string& code : live)
      if (IsRed(TileOf(area, code)) || !Picture(TileOf(area, code))) return false;
    return true;
  };
  ASSERT_TRUE(Settle(allLive, 30000));
  for (const std::string& code : live) EXPECT_TRUE(YunPlayManager::Instance()->IsPreviewed(code)) << code;
  // The next rounds of screenshots do not paint over the streamed tiles; the tile out of view keeps its own.
  dt::AdvanceClock(4500, 50);
  zu::testkit::PumpUntil([] { return false; }, 0.5);
  EXPECT_TRUE(allLive());
  EXPECT_TRUE(IsRed(area->TileAt(area->TileCount() - 1)));
  EXPECT_TRUE(main.SavePng(ZU_PNG_DIR "/tile-wall-live.png"));

  // Scrolled to the end: the last tile comes into view and streams, the first one went out of it.
  static_cast<CContainerUI*>(view)->EndDown();
  const std::string last = area->TileAt(area->TileCount() - 1)->PadCode();
  auto streams = [&](const std::string& code) {
    const auto& now = area->LivePads();
    return std::find(now.begin(), now.end(), code) != now.end();
  };
  ASSERT_TRUE(Settle([&] { return streams(last) && !IsRed(TileOf(area, last)); }, 30000));
  EXPECT_FALSE(streams(area->TileAt(0)->PadCode()));

  // Off again: the streams stop and the screenshots come back.
  ASSERT_TRUE(main.Click(L"opt_switch_image"));
  EXPECT_FALSE(area->LivePreviews());
  EXPECT_TRUE(area->LivePads().empty());
  EXPECT_FALSE(YunPlayManager::Instance()->IsPreviewed(live[0]));
  ASSERT_TRUE(Settle([&] { return IsRed(TileOf(area, live[0])); }, 30000));
}

// A plain click on a pad without a connection record: its information is asked for first, and the play
// host started with it logs in at the pad.
TEST_F(LivePreviewTest, TheLiveTilesStreamsAreTimedToTheirFirstPictures) {
  ServeGroup(kSpareGroup);
  PadCenterUI* area = ShowTiles(kSpareGroup);
  ASSERT_NE(area, nullptr);
  area->SetTileSize(1, true);
  ASSERT_TRUE(Settle([&] { return AllPictures(area); }, 30000));
  ASSERT_TRUE(Main().Click(L"opt_switch_image"));
  ASSERT_TRUE(Settle([&] { return !area->LivePads().empty(); }));
  // Every streamed tile shows its first picture: the batch goes, each of them a success.
  auto timed = [&] {
    const std::map<std::string, bool> batch = StreamBatch();
    for (const auto& [code, success] : batch)
      if (!success) return false;
    for (const std::string& code : area->LivePads())
      if (!batch.count(code)) return false;
    return !batch.empty();
  };
  EXPECT_TRUE(Settle(timed, 20000)) << util::ReportHelper::Instance()->LastStreamBatch();
}

TEST_F(LivePreviewTest, APlayButtonPlaysAPadWhoseConnectionInformationIsAskedForFirst) {
  ServeGroup(kSpareGroup);
  PadCenterUI* area = ShowTiles(kSpareGroup);
  ASSERT_NE(area, nullptr);
  const std::string code = area->TileAt(0)->PadCode();
  ConnectionRecord node;
  ASSERT_FALSE(NodesManager::Instance()->GetNode(code, node));
  auto* mgr = PlayWndMgr::Instance();
  mgr->SetHostProgram(ZU_PLAY_HOST);
  mgr->Activate();  // as the program does at its start
  struct EndHost {
    ~EndHost() {
      if (DWORD pid = PlayWndMgr::Instance()->HostProcessId(code)) ::kill(static_cast<pid_t>(pid), SIGKILL);
      zu::testkit::PumpUntil([this] { return PlayWndMgr::Instance()->HostProcessId(code) == 0; }, 10);
      PlayWndMgr::Instance()->Deactivate();
      PlayWndMgr::Instance()->SetHostProgram("");
    }
    std::string code;
  } endHost{code};
  const size_t asked = peer.Service().Requests(zu::demo::kPathConnectInfo).size();
  ASSERT_TRUE(Main().Click(Main().Manager()->FindSubControlByName(area->TileAt(0), L"pad_Btn")));
  ASSERT_TRUE(peer.Service().WaitForRequests(zu::demo::kPathConnectInfo, asked + 1, 5000));
  EXPECT_TRUE(
      Settle([&] { return mgr->HostProcessId(code) != 0; }, 30000));  // a host starts slowly on a loaded machine
  EXPECT_TRUE(NodesManager::Instance()->GetNode(code, node));
  EXPECT_TRUE(sim_.WaitForSession(code, true, std::chrono::seconds(20)));
}

// Group control from the device area, its master's window in this process and the group's pads simulated.
class GroupControlAreaTest : public TileViewTest {
 protected:
  // Connection information from the service reaches the nodes store, as in the program.
  GroupControlAreaTest() : TileViewTest({}, SimulatorNodesFile()) { NodesManager::Instance()->ListenToService(); }
  void SetUp() override {
    TileViewTest::SetUp();
    ASSERT_TRUE(sim_.Start());
    play::SetLaunchSources(
        {[] { return YunPlayManager::Instance()->IsSyncMode(); },
         [](const std::string& code) { return NodesManager::Instance()->GetControlListJson(code); }});
    YunPlayManager::Instance()->SetInProcessHandler(&wnds_, W2U(ZU_SKIN_SOURCE_DIR) + "/", nullptr);
    YunPlayManager::Instance()->Attach();
  }
  void TearDown() override {
    for (const auto& [code, hwnd] : PlayWndMgr::Instance()->GetWnds())
      if (IsWindow(hwnd)) DestroyWindow(hwnd);
    EXPECT_TRUE(zu::testkit::PumpUntil([&] { return wnds_.GetAmount() == 0; }));
    YunPlayManager::Instance()->StopAll();
    YunPlayManager::Instance()->WaitStopped();
    TileViewTest::TearDown();
    YunPlayManager::Instance()->SetSyncMode(false);
    ViewItemManager::SetGroupControlMode(false);
    YunPlayManager::Instance()->SetInProcessHandler(nullptr, "", nullptr);
    play::SetLaunchSources({});
    net::SetConnectNodeSink(nullptr);
    NodesManager::Instance()->Clear();
    sim_.Stop();
    std::remove(SimulatorNodesFile().c_str());
  }
  // Tiles of the spare group; the first pads are served by the simulator, which the service's connection
  // information names.
  PadCenterUI* ShowServedTiles(int served) {
    PadCenterUI* area = ShowTiles(kSpareGroup);
    if (!area || area->TileCount() < served) return nullptr;
    std::ofstream nodes(SimulatorNodesFile());
    for (int i = 0; i < served; ++i) {
      const std::string code = area->TileAt(i)->PadCode();
      auto ports = sim_.AddPad({code, {"s-" + code}, {}});
      EXPECT_TRUE(ports);
      if (!ports) return nullptr;
      nodes << code << ' ' << ports->oldTcp << ' ' << ports->newTcp << ' ' << ports->webSocket << ' ' << ports->udp
            << " s-" << code << '\n';
    }
    nodes.close();
    dt::RunUntilIdle();
    return area;
  }
  // The master plays and its group starts once the connection information of the pads came.
  static bool GroupPlaying() {
    return Settle([] { return YunPlayManager::Instance()->IsSyncPlaying(); });
  }
  bool Play(PadCenterUI* area, int tile) {
    return Main().Click(Main().Manager()->FindSubControlByName(area->TileAt(tile), L"pad_Btn"));
  }
  bool Pressed(const std::string& code) {
    for (const auto& in : sim_.Inputs(code))
      if (in.kind == zu::padsim::InputKind::Touch && in.action == 0) return true;
    return false;
  }

  zu::padsim::Simulator sim_;
  SyncPlayWndMgr wnds_;
};

TEST_F(GroupControlAreaTest, TheSwitchAndAPlayStartAGroupOfTheCheckedPadsThatTheMastersTouchesReach) {
  PadCenterUI* area = ShowServedTiles(4);
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  std::vector<std::string> checked;
  for (int i : {1, 2, 3}) {
    ASSERT_TRUE(main.Click(main.Manager()->FindSubControlByName(area->TileAt(i), L"opt_sel"))) << i;
    checked.push_back(area->TileAt(i)->PadCode());
  }
  ASSERT_EQ(area->CheckedCount(), 3);
  ASSERT_TRUE(main.Click(L"opt_sync"));
  EXPECT_TRUE(area->SyncMode());
  EXPECT_TRUE(YunPlayManager::Instance()->IsSyncMode());
  EXPECT_EQ(std::wstring(main.Find(L"sync_image_ctrl")->GetBkImage()), L"MainUI/img/icon_sync_selected.png");
  EXPECT_TRUE(main.SavePng(ZU_PNG_DIR "/group-control-on.png"));

  // The master, unchecked itself, opens in this process and the checked pads join its group.
  ViewItemManager* masterTile = area->TileAt(0);
  const std::string master = masterTile->PadCode();
  ASSERT_TRUE(Play(area, 0));
  ASSERT_TRUE(GroupPlaying());
  ASSERT_EQ(wnds_.GetAmount(), 1);
  EXPECT_EQ(wnds_.GetMainPlayPadId(), masterTile->PadId());
  EXPECT_EQ(area->SyncMainPad(), masterTile->PadId());
  EXPECT_EQ(area->MainPadCode(), master);
  EXPECT_TRUE(main.Manager()->FindSubControlByName(masterTile, L"label_play_view")->IsVisible());
  EXPECT_FALSE(main.Manager()->FindSubControlByName(area->TileAt(1), L"label_play_view")->IsVisible());
  auto members = YunPlayManager::Instance()->GroupPads();
  std::sort(members.begin(), members.end());
  std::sort(checked.begin(), checked.end());
  EXPECT_EQ(members, checked);
  for (const std::string& code : checked)
    EXPECT_TRUE(zu::testkit::PumpUntil([&] { return sim_.Session(code).loggedIn; })) << code;

  // A click in the middle of the master's window reaches the master and every checked pad.
  const HWND window = PlayWndMgr::Instance()->GetWnd(master);
  ASSERT_TRUE(IsWindow(window));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return wnds_.IsDevConnected(masterTile->PadId()); }));
  grouptest::ClickMiddle(window);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return Pressed(master); }));
  for (const std::string& code : checked) EXPECT_TRUE(zu::testkit::PumpUntil([&] { return Pressed(code); })) << code;
  EXPECT_FALSE(Pressed(area->TileAt(4)->PadCode()));

  // The list marks the master's row; back in tiles the redrawn master tile keeps its mark.
  const int64_t masterId = masterTile->PadId();
  area->SetViewMode(1);
  CListContainerElementExUI* row = area->RowOfPad(masterId);
  ASSERT_NE(row, nullptr);
  auto* rowMark = static_cast<CLabelUI*>(main.Manager()->FindSubControlByName(row, L"lab_list_connect"));
  EXPECT_TRUE(rowMark->IsVisible());
  EXPECT_EQ(std::wstring(rowMark->GetText()), devlist::Text("id_text_sync_master"));
  area->SetViewMode(0);
  EXPECT_TRUE(main.Manager()->FindSubControlByName(area->TileOfPad(masterId), L"label_play_view")->IsVisible());

  // Off again: the group ends, then play management leaves the mode and the master's mark goes.
  ASSERT_TRUE(main.Click(L"opt_sync"));
  EXPECT_FALSE(area->SyncMode());
  ASSERT_TRUE(Settle([&] { return !YunPlayManager::Instance()->IsSyncMode() && area->SyncMainPad() < 0; }));
  EXPECT_FALSE(YunPlayManager::Instance()->IsSyncPlaying());
  EXPECT_TRUE(area->MainPadCode().empty());
  EXPECT_EQ(std::wstring(main.Find(L"sync_image_ctrl")->GetBkImage()), L"MainUI/img/icon_sync_unselect.png");
  EXPECT_FALSE(main.Manager()->FindSubControlByName(area->TileAt(0), L"label_play_view")->IsVisible());
  for (const std::string& code : checked) EXPECT_TRUE(sim_.WaitForSession(code, false, 10s)) << code;
}

TEST_F(GroupControlAreaTest, ClosingTheMastersWindowEndsTheGroupAndKeepsTheSwitchOn) {
  PadCenterUI* area = ShowServedTiles(3);
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  ASSERT_TRUE(main.Click(main.Manager()->FindSubControlByName(area->TileAt(1), L"opt_sel")));
  ASSERT_TRUE(main.Click(main.Manager()->FindSubControlByName(area->TileAt(2), L"opt_sel")));
  ASSERT_TRUE(main.Click(L"opt_sync"));
  ASSERT_TRUE(Play(area, 0));
  ASSERT_TRUE(GroupPlaying());
  DestroyWindow(PlayWndMgr::Instance()->GetWnd(area->TileAt(0)->PadCode()));
  ASSERT_TRUE(Settle([&] { return wnds_.GetAmount() == 0 && area->SyncMainPad() < 0; }));
  EXPECT_FALSE(YunPlayManager::Instance()->IsSyncPlaying());
  EXPECT_TRUE(area->SyncMode());
  EXPECT_TRUE(YunPlayManager::Instance()->IsSyncMode());
  // A second play starts a new group.
  ASSERT_TRUE(Play(area, 1));
  EXPECT_TRUE(GroupPlaying());
  EXPECT_EQ(area->SyncMainPad(), area->TileAt(1)->PadId());
}

TEST_F(GroupControlAreaTest, PlayingInGroupControlWithNothingCheckedTipsAndStartsNothing) {
  PadCenterUI* area = ShowServedTiles(1);
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(Main().Click(L"opt_sync"));
  ASSERT_EQ(area->CheckedCount(), 0);
  const int tips = OpenMsgTipCount();
  ASSERT_TRUE(Play(area, 0));
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return OpenMsgTipCount() > tips; }, 2));
  EXPECT_EQ(wnds_.GetAmount(), 0);
  EXPECT_FALSE(YunPlayManager::Instance()->IsSyncPlaying());
  EXPECT_LT(area->SyncMainPad(), 0);
  EXPECT_FALSE(sim_.Session(area->TileAt(0)->PadCode()).loggedIn);
}

TEST_F(GroupControlAreaTest, TheMastersWindowRebootsAndResetsItsPadThroughTheDeviceArea) {
  PadCenterUI* area = ShowServedTiles(2);
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(Main().Click(Main().Manager()->FindSubControlByName(area->TileAt(1), L"opt_sel")));
  ASSERT_TRUE(Main().Click(L"opt_sync"));
  ASSERT_TRUE(Play(area, 0));
  ASSERT_TRUE(GroupPlaying());
  const std::string master = area->TileAt(0)->PadCode();
  const std::string id = std::to_string(area->TileAt(0)->PadId());
  auto& service = peer.Service();
  const size_t reboots = service.Requests(zu::demo::kPathPadReboot).size();
  const size_t resets = service.Requests(zu::demo::kPathPadReset).size();

  // What the window's restart button raises: the pad's reboot goes to the service at once.
  wnds_.OnRecvReboot(master.c_str(), 0);
  ASSERT_TRUE(service.WaitForRequests(zu::demo::kPathPadReboot, reboots + 1, 5000));
  EXPECT_EQ(service.Requests(zu::demo::kPathPadReboot).back().params.at("padIds"), id);
  ASSERT_TRUE(Settle([&] { return service.Model().FindPad(area->TileAt(0)->PadId())->taskStatus == 2; }));

  // A reset the window's user confirmed; the main window tells how it went.
  dt::AnswerNextModalWithCode(IDOK);
  wnds_.OnRecvReset(master.c_str(), 0);
  ASSERT_TRUE(service.WaitForRequests(zu::demo::kPathPadReset, resets + 1, 5000));
  EXPECT_EQ(service.Requests(zu::demo::kPathPadReset).back().params.at("padIds"), id);
  EXPECT_TRUE(Settle([] { return dt::PendingModalAnswers() == 0; }));

  // Ids the area does not know, and a negative one, ask nothing.
  ::SendMessageW(MainWnd(), kMsgRebootPad, reinterpret_cast<WPARAM>("12x"), 0);
  ::SendMessageW(MainWnd(), kMsgResetPad, static_cast<WPARAM>(-5), 0);
  dt::RunUntilIdle();
  EXPECT_EQ(service.Requests(zu::demo::kPathPadReboot).size(), reboots + 1);
  EXPECT_EQ(service.Requests(zu::demo::kPathPadReset).size(), resets + 1);
  EXPECT_EQ(dt::TakeModalErrors(), std::vector<std::wstring>{});
}

TEST_F(GroupControlAreaTest, ALostSessionClosesTheGroupsWindowsAndEndsTheGroup) {
  PadCenterUI* area = ShowServedTiles(2);
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(Main().Click(Main().Manager()->FindSubControlByName(area->TileAt(1), L"opt_sel")));
  const std::string member = area->TileAt(1)->PadCode();
  ASSERT_TRUE(Main().Click(L"opt_sync"));
  ASSERT_TRUE(Play(area, 0));
  ASSERT_TRUE(GroupPlaying());
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return sim_.Session(member).loggedIn; }));
  // The service client's notice for this sign-in's session; the user confirms its box.
  dt::AnswerNextModalWithCode(IDOK);
  PostMessageW(MainWnd(), kMsgSessionInvalid, 1, 0);
  ASSERT_TRUE(Settle([&] { return wnds_.GetAmount() == 0 && !YunPlayManager::Instance()->IsSyncPlaying(); }));
  EXPECT_TRUE(PlayWndMgr::Instance()->GetWnds().empty());
  EXPECT_TRUE(sim_.WaitForSession(member, false, 10s));
  EXPECT_TRUE(Settle([] { return MainWnd() == nullptr; }));
}

TEST_F(GroupControlAreaTest, APlayingWindowIsTimedToItsFirstPictureAndMeasuredAfterAMinute) {
  play::PlayWndHooks hooks;
  devlist::InstallPlayHooks(hooks);
  PlayWndMgr::Instance()->SetHooks(hooks);
  PadCenterUI* area = ShowServedTiles(2);
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(Main().Click(Main().Manager()->FindSubControlByName(area->TileAt(1), L"opt_sel")));
  ASSERT_TRUE(Main().Click(L"opt_sync"));
  const std::string master = area->TileAt(0)->PadCode();
  ASSERT_TRUE(Play(area, 0));
  ASSERT_TRUE(GroupPlaying());
  // The window's stream waits in the batch until its first picture shows.
  EXPECT_TRUE(Settle([&] { return StreamBatch() == std::map<std::string, bool>{{master, true}}; }));

  // A minute of play: the monitor names the playing pad to the service.
  auto& service = peer.Service();
  const size_t starts = service.Requests(zu::demo::kPathStartPadMonitor).size();
  dt::AdvanceClock(62000, 500);
  ASSERT_TRUE(service.WaitForRequests(zu::demo::kPathStartPadMonitor, starts + 1, 10000));
  EXPECT_EQ(service.Requests(zu::demo::kPathStartPadMonitor).back().params.at("padCodes"), master);
  PlayWndMgr::Instance()->SetHooks({});
}

TEST_F(TileViewTest, TheViewSizePopupOffersSixSizesAndTellsTheChosenOne) {
  struct Listener : PopViewListWndNotify {
    int chosen = 0;
    void OnViewSizeChosen(int percent) override { chosen = percent; }
  } listener;
  auto* pop = new PopViewListWnd(nullptr);
  pop->SetListener(&listener);
  pop->SetCurrentSize(50);
  pop->ShowUnder(RECT{100, 100, 170, 130});
  dt::Driver driver(pop->GetHWND());
  auto* list = driver.FindAs<CContainerUI>(L"vlay_main");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 6);
  const wchar_t* texts[] = {L"100%", L"80%", L"60%", L"50%", L"40%", L"30%"};
  for (int i = 0; i < 6; ++i) {
    auto* option = static_cast<COptionUI*>(list->GetItemAt(i));
    EXPECT_EQ(std::wstring(option->GetText().GetData()), texts[i]);
    EXPECT_EQ(option->IsSelected(), i == 3) << i;
  }
  EXPECT_TRUE(IsWindowVisible(pop->GetHWND()));
  ASSERT_TRUE(driver.Click(list->GetItemAt(1)));
  EXPECT_EQ(listener.chosen, 80);
  EXPECT_FALSE(IsWindowVisible(pop->GetHWND()));
  ::DestroyWindow(pop->GetHWND());
  dt::RunUntilIdle();
  delete pop;
}

// ---- rubber band ----

class RubberBandTest : public TileViewTest {
 protected:
  void Press(POINT p) {
    zu::win::test::SetKeyDown(VK_LBUTTON, true);
    PostMessageW(MainWnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    dt::RunUntilIdle();
  }
  void Move(POINT p) {
    PostMessageW(MainWnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    dt::RunUntilIdle();
  }
  void Release(POINT p) {
    zu::win::test::SetKeyDown(VK_LBUTTON, false);
    PostMessageW(MainWnd(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    dt::RunUntilIdle();
  }
  CTileLayoutUI* Wall() { return Main().FindAs<CTileLayoutUI>(L"tlay_dev_view"); }
};

TEST_F(RubberBandTest, ABandOverTilesChecksThemAndAPlainClickChecksNothing) {
  PadCenterUI* area = ShowTiles(kSpareGroup);
  ASSERT_NE(area, nullptr);
  CMainUI* main = MainPageAccess::GetMainUI();
  CTileLayoutUI* wall = Wall();
  ASSERT_NE(wall, nullptr);
  ASSERT_GE(wall->GetColumns(), 2);
  // A press and release at one point.
  const RECT t0 = area->TileAt(0)->GetPos();
  const POINT inside{(t0.left + t0.right) / 2, (t0.top + t0.bottom) / 2};
  Press(inside);
  Release(inside);
  EXPECT_EQ(area->CheckedCount(), 0);
  EXPECT_FALSE(main->ConsumeBandApplied());
  // A band from inside the first tile to inside the second tile of the next row: two rows, two columns.
  const RECT t1 = area->TileAt(wall->GetColumns() + 1)->GetPos();
  Press(inside);
  Move(POINT{t1.left + 50, t1.top + 50});
  ASSERT_NE(main->Cover(), nullptr);
  EXPECT_TRUE(IsWindowVisible(main->Cover()->GetHWND()));
  Release(POINT{t1.left + 50, t1.top + 50});
  EXPECT_FALSE(IsWindowVisible(main->Cover()->GetHWND()));
  EXPECT_EQ(area->CheckedCount(), 4);
  for (int index : {0, 1, wall->GetColumns(), wall->GetColumns() + 1}) EXPECT_TRUE(area->TileAt(index)->IsSelected());
  EXPECT_FALSE(area->TileAt(2)->IsSelected());
  EXPECT_EQ(std::wstring(Main().Find(L"lab_sel_count")->GetText().GetData()), L"已选 4 台");
  EXPECT_TRUE(main->ConsumeBandApplied());
  EXPECT_FALSE(main->ConsumeBandApplied());
}

TEST_F(RubberBandTest, ABandOverListRowsChecksThemExceptInGroupControl) {
  PadCenterUI* area = ShowTiles(-1);
  ASSERT_NE(area, nullptr);
  area->SetViewMode(1);
  dt::Driver main = Main();
  auto* list = main.FindAs<CListUI>(L"vlay_dev_list");
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->GetCount(), 4);
  auto timeOf = [&](int row) {
    return dt::Driver::CenterOf(main.Manager()->FindSubControlByName(list->GetItemAt(row), L"lab_time"));
  };
  // Group control on: nothing is drawn or checked.
  YunPlayManager::Instance()->Attach();
  YunPlayManager::Instance()->SetSyncMode(true);
  Press(timeOf(1));
  Move(timeOf(3));
  Release(timeOf(3));
  YunPlayManager::Instance()->SetSyncMode(false);
  EXPECT_EQ(MainPageAccess::GetMainUI()->Cover(), nullptr);
  EXPECT_EQ(area->CheckedCount(), 0);
  Press(timeOf(1));
  Move(timeOf(3));
  Release(timeOf(3));
  EXPECT_EQ(area->CheckedCount(), 3);
  for (int row : {1, 2, 3})
    EXPECT_TRUE(static_cast<COptionUI*>(main.Manager()->FindSubControlByName(list->GetItemAt(row), L"checkbox_sel"))
                    ->IsSelected())
        << row;
  EXPECT_FALSE(
      static_cast<COptionUI*>(main.Manager()->FindSubControlByName(list->GetItemAt(0), L"checkbox_sel"))->IsSelected());
  // The next press is a click again: row 0's box checks its pad.
  ASSERT_TRUE(main.Click(main.Manager()->FindSubControlByName(list->GetItemAt(0), L"checkbox_sel")));
  EXPECT_EQ(area->CheckedCount(), 4);
}

TEST_F(RubberBandTest, ABandOverAnExpandedGroupChecksItsRowsButAHeaderStartsNone) {
  PadCenterUI* area = ShowTiles(-1);
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  CTreeListUI* group = area->GroupNode(0);
  ASSERT_NE(group, nullptr);
  // Expanded groups are remembered while the process runs: the next cases find this one closed again.
  const struct Collapse {
    CTreeListUI* group;
    ~Collapse() { group->Expand(false); }
  } collapse{group};
  if (!group->IsExpanded()) {
    ASSERT_TRUE(main.Click(main.Manager()->FindSubControlByName(group->Header(), L"option_root_extend")));
  }
  ASSERT_GT(group->RowCount(), 5);
  auto nameOf = [&](int row) {
    return dt::Driver::CenterOf(main.Manager()->FindSubControlByName(group->RowAt(row), L"lab_time"));
  };
  // From the header: no band.
  const RECT header = group->Header()->GetPos();
  Press(POINT{header.left + 60, (header.top + header.bottom) / 2});
  Move(nameOf(2));
  Release(nameOf(2));
  EXPECT_EQ(area->CheckedCount(), 0);
  Press(nameOf(1));
  Move(nameOf(3));
  Release(nameOf(3));
  EXPECT_EQ(area->CheckedCount(), 3);
  for (int row : {1, 2, 3}) EXPECT_TRUE(devlist::CheckedPads::Instance().IsChecked(group->RowAt(row)->PadId())) << row;
  EXPECT_FALSE(devlist::CheckedPads::Instance().IsChecked(group->RowAt(0)->PadId()));
  EXPECT_FALSE(devlist::CheckedPads::Instance().IsChecked(group->RowAt(4)->PadId()));
}

TEST_F(RubberBandTest, DraggingBelowTheWallScrollsItEveryFiftyMillisecondsUntilItsEnd) {
  PadCenterUI* area = ShowTiles(101);  // 120 pads: the wall scrolls
  ASSERT_NE(area, nullptr);
  CMainUI* main = MainPageAccess::GetMainUI();
  CTileLayoutUI* wall = Wall();
  ASSERT_GT(wall->GetScrollRange().cy, 100);
  const RECT pos = wall->GetPos();
  Press(POINT{pos.left + 50, pos.top + 50});
  Move(POINT{pos.right - 30, pos.bottom + 5});
  // One step of 20 px every 50 ms on the manual clock.
  dt::AdvanceClock(50, 50);
  EXPECT_EQ(wall->GetScrollPos().cy, 20);
  dt::AdvanceClock(100, 50);
  EXPECT_EQ(wall->GetScrollPos().cy, 60);
  dt::AdvanceClock(60000, 50);
  EXPECT_EQ(wall->GetScrollPos().cy, wall->GetScrollRange().cy);
  // The band's top reached the wall's top: it lost its top border.
  EXPECT_EQ(main->Cover()->DrawnBorders().top, 0);
  EXPECT_EQ(main->Cover()->DrawnBorders().bottom, 2);
  Release(POINT{pos.right - 30, pos.bottom - 5});
  // The band covers the wall from its first row to its last.
  EXPECT_EQ(area->CheckedCount(), 120);
  EXPECT_TRUE(area->TileAt(0)->IsSelected());
  EXPECT_TRUE(area->TileAt(119)->IsSelected());
}

TEST_F(RubberBandTest, TheBandStopsAtFiveHundredCheckedPads) {
  PadCenterUI* area = ShowTiles(kSpareGroup);
  ASSERT_NE(area, nullptr);
  // 498 pads checked elsewhere (ids no pad has).
  for (int64_t id = 1; id <= 498; ++id) ASSERT_TRUE(devlist::CheckedPads::Instance().Check(9'000'000 + id, 0));
  CTileLayoutUI* wall = Wall();
  const RECT t0 = area->TileAt(0)->GetPos();
  const RECT t4 = area->TileAt(4)->GetPos();
  ASSERT_GE(wall->GetColumns(), 5);
  const int tips = OpenMsgTipCount();
  Press(POINT{t0.left + 50, t0.top + 50});
  Move(POINT{t4.left + 50, t4.top + 80});
  Release(POINT{t4.left + 50, t4.top + 80});
  EXPECT_EQ(area->CheckedCount(), 500);
  EXPECT_TRUE(area->TileAt(0)->IsSelected());
  EXPECT_TRUE(area->TileAt(1)->IsSelected());
  EXPECT_FALSE(area->TileAt(2)->IsSelected());
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return OpenMsgTipCount() > tips; }, 2));
}

}  // namespace
