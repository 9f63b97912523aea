// The live-stream window against the demo service and a pad simulator it tells what the pads play: a
// pulled stream, a looped video and their stops reach the pads' record and screen; the address history
// keeps the newest first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "Module/LiveStream/window/LiveCameraUI.h"
#include "Module/LiveStream/window/LiveNetStreamUI.h"
#include "Module/LiveStream/window/LiveStreamWnd.h"
#include "Module/LiveStream/window/LiveVideoUI.h"
#include "Module/LiveStream/window/live_hooks.h"
#include "Module/UploadEntry/upload_entry.h"
#include "Module/UploadUI/upload_wnd.h"
#include "PadStore/pad_data_manager.h"
#include "PlayerManager/PlayShowWnd/PlayShowWnd.h"
#include "PlayerManager/play_wnd_hooks.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "RequestRecord/window_hooks.h"
#include "Util/message_window.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/text_convert.h"
#include "app/shell_test_env.h"
#include "devicelist/checked_pad_list.h"
#include "capture/devices.h"
#include "duilib/UIlib.h"
#include "duilib/Window/UIFileDialog.h"
#include "duilib/testing/Driver.h"
#include "ffmpeg_stream.h"
#include "padsim/simulator.h"
#include "wait_until.h"
#include "win/clock.h"
#include "win/window.h"

namespace {

using DuiLib::testing::Driver;
using zu::testkit::PumpUntil;
namespace padsim = zu::padsim;
namespace fs = std::filesystem;

class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CMessageWindow::Instance();
    DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
    DuiLib::CPaintManagerUI::SetResourcePath(ZU_SKIN_SOURCE_DIR L"/");
    zu::capture::SetDeviceSource(zu::capture::DeviceSource::kSynthetic);
  }
};
const auto* g_env = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

HWND PlainWindow() {
  WNDCLASSEXW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = L"LiveTestWnd";
  RegisterClassExW(&wc);
  HWND hwnd = CreateWindowExW(0, L"LiveTestWnd", L"", WS_POPUP, 0, 0, 800, 800, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

bool Says(const padsim::Simulator::ScreenSnapshot& shot, const std::string& text) {
  return std::find(shot.texts.begin(), shot.texts.end(), text) != shot.texts.end();
}

std::string FileText(const std::string& path) { return util::os::ReadWholeFile(path).value_or(""); }

class LiveStreamWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    peer.SignInDemoUser();
    ASSERT_TRUE(sim.Start());
    const auto pads = peer.Service().Model().Pads(peer.DemoUserId());
    ASSERT_FALSE(pads.empty());
    pad = pads[0].padCode;
    ASSERT_TRUE(sim.AddPad({pad, {}, {}}));
    PadDataManager::Instance()->Clear();
    PadInfo info;
    info.padCode = pad;
    info.padId = pads[0].padId;
    PadDataManager::Instance()->AddPad(pads[0].groupId, info);
    peer.Service().SetLiveSourceListener([this](const std::string& code, const zu::demo::PadLiveSource& s) {
      sim.SetLiveSource(code, {static_cast<padsim::LiveSource::Kind>(s.kind), s.path, s.loop});
    });
    util::os::RemoveFile(util::Path::Instance()->GetRtmpIniPath());
    parent = PlainWindow();
    net::SetMainWindow(parent);
  }
  void TearDown() override {
    if (wnd && ::IsWindow(wnd->GetHWND())) ::DestroyWindow(wnd->GetHWND());
    delete wnd;
    wnd = nullptr;
    DuiLib::testing::RunUntilIdle();
    peer.Service().SetLiveSourceListener(nullptr);
    net::SetMainWindow(nullptr);
    ::DestroyWindow(parent);
    DuiLib::testing::RunUntilIdle();
    DuiLib::testing::ClearModalAnswers();
    DuiLib::testing::TakeModalErrors();
  }
  void Open() {
    wnd = new LiveStreamWnd(parent, pad);
    wnd->ShowWindow(true, true);
    ui = std::make_unique<Driver>(wnd->GetHWND());
  }
  std::wstring Text(const wchar_t* name) {
    auto* c = ui->Find(name);
    return c ? c->GetText().GetData() : L"<missing>";
  }
  zu::demo::PadLiveSource Recorded() { return peer.Service().LiveSourceOf(pad); }

  shelltest::ServicePeer peer;
  padsim::Simulator sim;
  std::string pad;
  HWND parent = nullptr;
  LiveStreamWnd* wnd = nullptr;
  std::unique_ptr<Driver> ui;
};

TEST_F(LiveStreamWndTest, APulledStreamReachesThePadsScreenAndStopsWithTheAddressEmptied) {
  if (!zu::testkit::FfmpegStream::Available()) GTEST_SKIP() << "no ffmpeg";
  std::string why;
  auto stream = zu::testkit::FfmpegStream::Start(0x43A047, 30, &why);
  ASSERT_TRUE(stream) << why;
  Open();
  ASSERT_TRUE(ui->Click(L"opt_stream"));
  ASSERT_TRUE(ui->TypeText(L"edit_rtmp", ::Utf8ToWide(stream->Address())));
  EXPECT_TRUE(ui->Find(L"btn_edit_clear")->IsVisible());
  ASSERT_TRUE(ui->Click(L"btn_run_rtmp"));
  EXPECT_EQ(Text(L"btn_run_rtmp"), live::LiveText("id_live_stop_push"));
  ASSERT_TRUE(PumpUntil([&] { return Recorded().kind == zu::demo::PadLiveSource::Kind::Stream; }, 10));
  EXPECT_EQ(Recorded().path, stream->Address());
  ASSERT_TRUE(sim.WaitForLiveSource(
      pad, [](const padsim::LiveSourceInfo& i) { return i.picture || !i.error.empty(); }, std::chrono::seconds(10)));
  EXPECT_TRUE(sim.LiveSourceOf(pad).picture) << sim.LiveSourceOf(pad).error;
  EXPECT_TRUE(Says(sim.Snapshot(pad), "Live: stream " + stream->Address()));
  // The accepted address joins the history and its file.
  ASSERT_TRUE(PumpUntil([&] { return !wnd->StreamPage()->History().empty(); }, 10));
  EXPECT_EQ(wnd->StreamPage()->History().front(), ::Utf8ToWide(stream->Address()));
  EXPECT_EQ(FileText(util::Path::Instance()->GetRtmpIniPath()), stream->Address() + "\r\n");

  // An emptied field does not keep the running stream from stopping.
  ASSERT_TRUE(ui->Click(L"btn_edit_clear"));
  EXPECT_EQ(Text(L"edit_rtmp"), L"");
  ASSERT_TRUE(ui->Click(L"btn_run_rtmp"));
  EXPECT_EQ(Text(L"btn_run_rtmp"), live::LiveText("id_live_start_push"));
  ASSERT_TRUE(PumpUntil([&] { return Recorded().kind == zu::demo::PadLiveSource::Kind::None; }, 10));
  ASSERT_TRUE(sim.WaitForLiveSource(
      pad, [](const padsim::LiveSourceInfo& i) { return i.source.kind == padsim::LiveSource::Kind::None; },
      std::chrono::seconds(5)));
  EXPECT_FALSE(Says(sim.Snapshot(pad), "Live: stream " + stream->Address()));
}

TEST_F(LiveStreamWndTest, TheAddressHistoryKeepsTheNewestTenNewestFirst) {
  std::string file;
  for (int i = 1; i <= 12; ++i) file += "rtmp://h/" + std::to_string(i) + "\r\n";
  ASSERT_TRUE(util::os::WriteFileAtomic(util::Path::Instance()->GetRtmpIniPath(), file));
  Open();
  std::vector<std::wstring> want;
  for (int i = 1; i <= 10; ++i) want.push_back(L"rtmp://h/" + std::to_wstring(i));
  EXPECT_EQ(wnd->StreamPage()->History(), want);

  ASSERT_TRUE(ui->Click(L"opt_stream"));
  ASSERT_TRUE(ui->TypeText(L"edit_rtmp", L"rtmp://h/new"));
  ASSERT_TRUE(ui->Click(L"btn_run_rtmp"));
  ASSERT_TRUE(PumpUntil([&] { return wnd->StreamPage()->History().front() == L"rtmp://h/new"; }, 10));
  want.insert(want.begin(), L"rtmp://h/new");
  want.pop_back();
  EXPECT_EQ(wnd->StreamPage()->History(), want);
  std::string written;
  for (const auto& a : want) written += ::W2U(a) + "\r\n";
  EXPECT_EQ(FileText(util::Path::Instance()->GetRtmpIniPath()), written);

  // An address started again moves up front instead of being added twice.
  live::RtmpHistory again(util::Path::Instance()->GetRtmpIniPath());
  ASSERT_TRUE(again.Load());
  again.Add(L"rtmp://h/5");
  EXPECT_EQ(again.Entries().front(), L"rtmp://h/5");
  EXPECT_EQ(std::count(again.Entries().begin(), again.Entries().end(), L"rtmp://h/5"), 1);
  EXPECT_EQ(again.Entries().size(), live::RtmpHistory::kMaxEntries);
}

TEST_F(LiveStreamWndTest, AStartTheServiceRefusesLeavesThePageNotPushing) {
  peer.Service().SetFault("/api/v1/device/task/av-write", zu::demo::Fault::Error(1106019, "pad not found"));
  Open();
  std::wstring boxText;
  DuiLib::testing::WatchModals([&](DuiLib::CWindowWnd* box) {
    Driver d(box->GetHWND());
    if (auto* c = d.Find(L"lab_content")) boxText = c->GetText().GetData();
  });
  DuiLib::testing::AnswerNextModalWithCode(0);
  ASSERT_TRUE(ui->Click(L"opt_stream"));
  ASSERT_TRUE(ui->TypeText(L"edit_rtmp", L"rtmp://h/refused"));
  ASSERT_TRUE(ui->Click(L"btn_run_rtmp"));
  ASSERT_TRUE(PumpUntil([&] { return DuiLib::testing::PendingModalAnswers() == 0; }, 10));
  DuiLib::testing::WatchModals(nullptr);
  EXPECT_EQ(boxText, L"pad not found");
  EXPECT_EQ(Text(L"btn_run_rtmp"), live::LiveText("id_live_start_push"));
  EXPECT_EQ(wnd->GetPushingPage(), live::kSourceNone);
  EXPECT_TRUE(wnd->StreamPage()->History().empty());
  peer.Service().ClearFaults();
}

TEST_F(LiveStreamWndTest, ALoopedVideoReachesThePadAndClosingThePlayWindowStopsIt) {
  const HWND playWnd = PlainWindow();
  play::PlayWndHooks hooks;
  PlayShowWnd::Instance()->Install(hooks);
  PlayWndMgr::Instance()->SetHooks(hooks);
  PlayWndMgr::Instance()->OnWndCreate(pad, playWnd);
  InstallLiveStreamWindow();
  PlayShowWnd::Instance()->ShowLiveStream(pad, 0, 720, 1280);
  HWND live = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (live = ::FindWindowW(L"LiveStreamWnd", nullptr)) != nullptr; }, 10));
  ui = std::make_unique<Driver>(live);
  auto* page = dynamic_cast<LiveVideoUI*>(dynamic_cast<DuiLib::CTabLayoutUI*>(ui->Find(L"tab_main"))->GetItemAt(1));
  ASSERT_NE(page, nullptr);
  page->ShowChosen(L"clip one.mp4", L"1.0MB", L"/sdcard/Movies/live/clip one.mp4");
  ASSERT_TRUE(ui->Click(L"opt_video"));
  ASSERT_TRUE(ui->Select(L"opt_circle", 1));
  ASSERT_TRUE(ui->Click(L"btn_run_video"));
  EXPECT_TRUE(ui->Find(L"lab_signal")->IsVisible());
  ASSERT_TRUE(PumpUntil([&] { return Recorded().kind == zu::demo::PadLiveSource::Kind::File; }, 10));
  EXPECT_EQ(Recorded().path, "/sdcard/Movies/live/clip one.mp4");
  EXPECT_TRUE(Recorded().loop);
  // That file never reached this pad: its screen says so.
  EXPECT_TRUE(Says(sim.Snapshot(pad), "Live: file clip one.mp4 (loop, not on the pad)"));

  // The play window goes: the live window with it, and the pad stops playing the file.
  PlayShowWnd::Instance()->CloseForPad(pad);
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(live); }, 10));
  ASSERT_TRUE(PumpUntil([&] { return Recorded().kind == zu::demo::PadLiveSource::Kind::None; }, 10));
  EXPECT_FALSE(Says(sim.Snapshot(pad), "Live: file clip one.mp4 (loop, not on the pad)"));
  PlayWndMgr::Instance()->RemoveWnd(pad);
  ::DestroyWindow(playWnd);
}

TEST_F(LiveStreamWndTest, TheCameraReplacesARunningStreamOnceTheServiceStoppedIt) {
  Open();
  ASSERT_TRUE(ui->Click(L"opt_stream"));
  ASSERT_TRUE(ui->TypeText(L"edit_rtmp", L"rtmp://127.0.0.1:9/none"));
  ASSERT_TRUE(ui->Click(L"btn_run_rtmp"));
  // The start's reply has come once the address is in the history.
  ASSERT_TRUE(PumpUntil([&] { return !wnd->StreamPage()->History().empty(); }, 10));
  ASSERT_TRUE(ui->Click(L"opt_camera"));
  std::wstring question;
  DuiLib::testing::WatchModals([&](DuiLib::CWindowWnd* box) {
    Driver d(box->GetHWND());
    if (auto* c = d.Find(L"lab_content")) question = c->GetText().GetData();
  });
  DuiLib::testing::AnswerNextModal(L"btn_ok");
  const size_t stopsBefore = peer.Service().Requests("/api/v1/device/task/av-close").size();
  ASSERT_TRUE(ui->Click(L"btn_run_camera"));
  DuiLib::testing::WatchModals(nullptr);
  EXPECT_NE(question.find(live::LiveText("id_live_rtmp_runing")), std::wstring::npos);
  // The stream page stopped at once; the camera waits for the stop's reply before it pushes.
  EXPECT_EQ(Text(L"btn_run_rtmp"), live::LiveText("id_live_start_push"));
  ASSERT_TRUE(PumpUntil([&] { return Text(L"btn_run_camera") == live::LiveText("id_live_stop_push"); }, 10));
  EXPECT_EQ(peer.Service().Requests("/api/v1/device/task/av-close").size(), stopsBefore + 1);
  EXPECT_EQ(Recorded().kind, zu::demo::PadLiveSource::Kind::None);
  EXPECT_EQ(wnd->GetPushingPage(), live::kSourceCamera);
  // And the camera page's own button stops it again without a request.
  ASSERT_TRUE(ui->Click(L"btn_run_camera"));
  EXPECT_EQ(Text(L"btn_run_camera"), live::LiveText("id_live_start_push"));
  EXPECT_EQ(wnd->GetPushingPage(), live::kSourceNone);
}

TEST_F(LiveStreamWndTest, TheLevelMeterLightsACellForEachFourteenthOfTheLevel) {
  Open();
  auto* page = wnd->CameraPage();
  struct Case {
    int level, lit;
  };
  for (const Case& c : {Case{100, 14}, Case{7, 0}, Case{50, 7}, Case{8, 1}}) {
    page->ShowLevel(c.level);
    int lit = 0;
    for (int i = 1; i <= LiveCameraUI::kLevelCells; ++i) {
      const std::wstring name = L"lab_level_" + std::to_wstring(i);
      const DWORD colour = ui->Find(name.c_str())->GetBkColor();
      EXPECT_TRUE(colour == LiveCameraUI::kLitCell || colour == LiveCameraUI::kDarkCell);
      lit += colour == LiveCameraUI::kLitCell;
    }
    EXPECT_EQ(lit, c.lit) << c.level;
  }
}

TEST_F(LiveStreamWndTest, RequestsNameTheCheckedPadsInGroupControlAndTheWindowsPadOtherwise) {
  PadInfo stored;
  ASSERT_EQ(PadDataManager::Instance()->GetPadByCode(stored, pad), 0);
  // Pads of the store checked in the device list: the requests name them in checking order.
  std::vector<PadInfo> pads;
  for (std::int64_t id : {31, 7, 12}) {
    PadInfo p;
    p.padId = id;
    p.padCode = "CHK" + std::to_string(id);
    PadDataManager::Instance()->AddPad(stored.groupId, p);
    pads.push_back(p);
  }
  struct Case {
    bool group;
    std::vector<size_t> checked;  // indexes into pads
    std::string padCode, padIds;
  };
  const Case cases[] = {
      {false, {0, 1}, pad, std::to_string(stored.padId)},
      {false, {}, "NOT-IN-STORE", ""},
      {true, {0, 1, 2}, pad, "31,7,12"},
      {true, {2, 0}, pad, "12,31"},
      {true, {}, pad, ""},
  };
  for (const Case& c : cases) {
    devlist::ClearCheckedPads();
    for (size_t i : c.checked) ASSERT_TRUE(devlist::AddCheckedPad(pads[i]));
    live::LiveHooks hooks;
    hooks.isGroupPlaying = [&] { return c.group; };
    live::SetLiveHooks(hooks);
    EXPECT_EQ(live::MakePadIds(c.padCode), c.padIds) << c.padIds;
  }
  live::SetLiveHooks({});
  devlist::ClearCheckedPads();
}

// The add-video window from the video page against the service's own lists and transfers: a cloud-disk
// video copied to the pad, the window staying until every pad's copy has ended, and a local video
// uploaded to the pad and chosen from the pad's list.
class AddVideoTest : public LiveStreamWndTest {
 protected:
  // Clicks "btn_add_video" and runs drive over the add-video window while it is open.
  void AddVideo(std::function<void(Driver&)> drive) {
    DuiLib::testing::DriveNextModal([drive](HWND hwnd) {
      Driver d(hwnd);
      drive(d);
    });
    ASSERT_TRUE(ui->Click(L"opt_video"));
    ASSERT_TRUE(ui->Click(L"btn_add_video"));
    ASSERT_TRUE(PumpUntil([] { return DuiLib::testing::PendingModalAnswers() == 0; }, 20));
  }
  static bool HasRows(Driver& d, const wchar_t* tile) {
    auto* list = dynamic_cast<DuiLib::CContainerUI*>(d.Find(tile));
    return list && list->GetCount() > 0;
  }
};

TEST_F(AddVideoTest, ACloudVideoIsCopiedToThePadAndComesBackWhereThePadListsIt) {
  auto& svc = peer.Service();
  const int64_t video = svc.AddCloudFile(peer.DemoUserId(), "b.mp4", 2048);
  Open();
  AddVideo([&](Driver& d) {
    EXPECT_TRUE(PumpUntil([&] { return d.Find(L"vlay_dev_empty")->IsVisible(); }, 10));
    ASSERT_TRUE(d.Click(L"opt_disk_video"));
    ASSERT_TRUE(PumpUntil([&] { return HasRows(d, L"tile_disk_video"); }, 10));
    // A cloud row alone chooses nothing; the copy does.
    ASSERT_TRUE(d.Click(d.Manager()->FindSubControlByName(d.Find(L"tile_disk_video"), L"opt_sel")));
    ASSERT_TRUE(d.Click(L"btn_add_upload"));
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(d.Window()); }, 15));
  });
  const auto copies = svc.Requests("/api/v1/pan/pad-transmission");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].params.at("padPath"), "/Movies/live");
  EXPECT_EQ(copies[0].params.at("idList"), std::to_string(video));
  EXPECT_EQ(svc.Requests("/api/v1/pan/upload-log-list").at(0).params.at("type"), "video");
  EXPECT_TRUE(ui->Find(L"hlay_video")->IsVisible());
  // The window's path for the copy is the one the pad's own list gives it.
  const std::wstring chosen = ui->Find(L"lab_name")->GetUserData().GetData();
  EXPECT_EQ(chosen, L"/sdcard/Movies/live/b.mp4");
  AddVideo([&](Driver& d) {
    ASSERT_TRUE(PumpUntil([&] { return HasRows(d, L"tile_dev_video"); }, 10));
    DuiLib::CControlUI* sel = d.Find(L"opt_sel");
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(std::wstring(sel->GetCustomAttribute(L"padFullPath")), chosen);
    ASSERT_TRUE(d.Click(L"btn_cancer"));
  });
}

TEST_F(AddVideoTest, ACopyToManyPadsKeepsTheWindowUntilEveryPadsCopyEnded) {
  auto& svc = peer.Service();
  svc.AddCloudFile(peer.DemoUserId(), "b.mp4", 2048);
  // One pad's copy has arrived, another's still runs.
  ASSERT_TRUE(svc.SetReply("/api/v1/pan/pad-transmission-log",
                           R"({"pageData":[{"padCode":"A","uploadStatus":"1"},{"padCode":"B","uploadStatus":"20"}]})"));
  Open();
  AddVideo([&](Driver& d) {
    ASSERT_TRUE(d.Click(L"opt_disk_video"));
    ASSERT_TRUE(PumpUntil([&] { return HasRows(d, L"tile_disk_video"); }, 10));
    ASSERT_TRUE(d.Click(d.Manager()->FindSubControlByName(d.Find(L"tile_disk_video"), L"opt_sel")));
    ASSERT_TRUE(d.Click(L"btn_add_upload"));
    // A poll with one copy still running leaves the window up and polling.
    ASSERT_TRUE(PumpUntil([&] { return svc.Requests("/api/v1/pan/pad-transmission-log").size() >= 2; }, 10));
    EXPECT_TRUE(::IsWindow(d.Window()));
    ASSERT_TRUE(
        svc.SetReply("/api/v1/pan/pad-transmission-log",
                     R"({"pageData":[{"padCode":"A","uploadStatus":"1"},{"padCode":"B","uploadStatus":"1"}]})"));
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(d.Window()); }, 10));
  });
  EXPECT_EQ(ui->Find(L"lab_name")->GetUserData(), L"/sdcard/Movies/live/b.mp4");
}

// The user's road to a video of their own on the pad: from the add-video window into the main window's
// upload window, a local recording chosen there reaches the pad; the pad's list then offers it at the path
// the pad keeps it, and started in a loop the pad plays its pictures.
TEST_F(AddVideoTest, ALocalVideoUploadedFromTheWindowReachesThePadAndLoopsThere) {
  const fs::path folder = fs::temp_directory_path() / ("zu-live-upload-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  struct Cleanup {
    fs::path folder;
    ~Cleanup() {
      padupload::CloseUploadEntries();
      std::error_code ec;
      fs::remove_all(folder, ec);
    }
  } cleanup{folder};
  const std::string command = std::string("'") + ZU_RECORD_SAMPLE + "' '" + folder.string() + "' clip 50 25 >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const fs::path clip = folder / "clip.mp4";
  ASSERT_TRUE(fs::exists(clip));
  // The pad as the device list keeps it, with its upload server.
  const auto demoPad = peer.Service().Model().Pads(peer.DemoUserId())[0];
  PadDataManager::Instance()->Clear();
  PadInfo info;
  info.padCode = pad;
  info.padId = demoPad.padId;
  info.padName = demoPad.padName;
  info.idcCode = demoPad.idcCode;
  info.uploadServer = peer.Service().HttpBaseUrl();
  PadDataManager::Instance()->AddPad(demoPad.groupId, info);
  peer.Service().PadUploads().SetDeliver(
      [this](const zu::demo::PadDelivery& d) { sim.ReceiveFile(d.padCode, d.fileName, d.localPath, d.install); });
  // The upload engine waits on the layer's clock and the pad's steps on the service's.
  auto moving = [&](const std::function<bool()>& done) {
    return PumpUntil(
        [&] {
          zu::win::clock::Advance(50);
          peer.Service().PadUploads().Advance(zu::demo::PadUploadDesk::kStepMs);
          return done();
        },
        20);
  };
  Open();
  AddVideo([&](Driver& d) {
    ASSERT_TRUE(PumpUntil([&] { return d.Find(L"vlay_dev_empty")->IsVisible(); }, 10));
    ASSERT_TRUE(d.Click(L"btn_upload_dev"));
    UploadWnd* upload = padupload::GetUploadWnd(parent);
    ASSERT_TRUE(::IsWindowVisible(upload->GetHWND()));
    Driver u(upload->GetHWND());
    DuiLib::InstallFileDialog();
    DuiLib::testing::DriveNextModal([&](HWND dialog) {
      Driver f(dialog);
      f.TypeText(L"name_edit", ::Utf8ToWide(clip.string()));
      f.Click(L"open_btn");
    });
    ASSERT_TRUE(u.Click(L"btn_select_file"));
    ASSERT_TRUE(u.Click(L"btn_upload"));
    ASSERT_TRUE(moving([&] { return !sim.Files(pad).empty(); })) << "the file never reached the pad";
    EXPECT_TRUE(::IsWindow(d.Window())) << "the add-video window stays open";
    // The pad's list, asked again, offers the upload where the pad keeps it.
    ASSERT_TRUE(d.Click(L"btn_refresh_dev"));
    ASSERT_TRUE(PumpUntil([&] { return HasRows(d, L"tile_dev_video"); }, 10));
    EXPECT_EQ(d.Find(L"lab_name")->GetText(), L"clip.mp4");
    EXPECT_FALSE(d.Find(L"btn_add")->IsEnabled());
    ASSERT_TRUE(d.Click(L"opt_sel"));
    EXPECT_TRUE(d.Find(L"btn_add")->IsEnabled());
    ASSERT_TRUE(d.Click(L"btn_add"));
  });
  EXPECT_EQ(peer.Service().Requests("/api/v1/upload/log").back().params.at("suffixs"), "mp4,mov");
  EXPECT_TRUE(ui->Find(L"hlay_video")->IsVisible());
  EXPECT_FALSE(ui->Find(L"lab_empty")->IsVisible());
  EXPECT_EQ(ui->Find(L"lab_name")->GetText(), L"clip.mp4");
  EXPECT_EQ(ui->Find(L"lab_name")->GetUserData(), L"/sdcard/Download/clip.mp4");
  EXPECT_TRUE(wnd->ChildWindows().empty());
  ASSERT_TRUE(ui->Select(L"opt_circle", 1));
  ASSERT_TRUE(ui->Click(L"btn_run_video"));
  ASSERT_TRUE(PumpUntil([&] { return Recorded().kind == zu::demo::PadLiveSource::Kind::File; }, 10));
  EXPECT_EQ(Recorded().path, "/sdcard/Download/clip.mp4");
  // The pad plays the recording's pictures, all 50 and on into the next round.
  ASSERT_TRUE(sim.WaitForLiveSource(
      pad, [](const padsim::LiveSourceInfo& i) { return i.pictures > 50 || !i.error.empty(); },
      std::chrono::seconds(15)));
  const padsim::LiveSourceInfo played = sim.LiveSourceOf(pad);
  EXPECT_TRUE(played.error.empty()) << played.error;
  EXPECT_EQ(played.pictureWidth, 240);
  const auto shot = sim.Snapshot(pad);
  EXPECT_TRUE(Says(shot, "Live: file clip.mp4 (loop)"));
  EXPECT_TRUE(Says(shot, "Video"));
  peer.Service().PadUploads().SetDeliver(nullptr);
}

}  // namespace
