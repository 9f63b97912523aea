// The play window manager with real play hosts, and with a test peer that
// plays a host on the channel, against the demo service on loopback.
#include <gtest/gtest.h>
#include <json/json.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "NetCore/net_env.h"
#include "RequestRecord/window_hooks.h"
#include "NetCore/service_data_manage.h"
#include "PlayerManager/PlayShowWnd/PlayShowWnd.h"
#include "PlayerManager/ClipBoard/ClipboardUI.h"
#include "PlayerManager/nodes_manager.h"
#include "PlayerManager/play_request_adapter.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "PlayerManager/show_sync_wnd_sz_mgr.h"
#include "SharedMemory/msg_mgr.h"
#include "PlaySlot/channel_names.h"
#include "PlaySlot/shm_slot.h"
#include "Util/algorithm.h"
#include "Util/deployment.h"
#include "Util/json_text.h"
#include "Util/message_window.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "PlayerManager/play_test_service.h"
#include "PlayerManager/stand_in_main_window.h"
#include "controls/control_factory.h"
#include "duilib/UIlib.h"
#include "demoservice/demo_service.h"
#include "devicelist/play_hooks.h"
#include "PadStore/pad_data_manager.h"
#include "padsim/simulator.h"
#include "win/clock.h"
#include "win/paths.h"
#include "win/process.h"
#include "win/test.h"
#include "win/window.h"
#include "wait_until.h"

namespace {

// Windows the main client opens for its hosts are made on this thread, from the source tree's skins.
class UiThreadEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CMessageWindow::Instance();
    DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
    DuiLib::CPaintManagerUI::SetResourcePath(ZU_SKIN_SOURCE_DIR L"/");
    RegisterCustomControls();
  }
};
const auto* g_uiEnv = ::testing::AddGlobalTestEnvironment(new UiThreadEnvironment);

// Waits on the host and the pads: kWait as WaitUntil and the test peers take it (they stretch it by the
// build's deadline factor), kDeadlineMs stretched for the layer's own waits.
constexpr std::chrono::seconds kWait{20};
constexpr int kWaitMs = static_cast<int>(std::chrono::milliseconds(kWait).count());
constexpr std::uint64_t kDeadlineMs = std::chrono::milliseconds(zu::testkit::Deadline(kWait)).count();

struct Seen {
  std::int32_t id;
  std::string padCode;
  std::string text;
};

// Every package the manager receives, in order, beside the manager itself.
class Tee {
 public:
  void Push(const play::ReceivedPackage& p) {
    std::lock_guard<std::mutex> lock(lock_);
    items_.push_back({p.Id(), p.PadCode(), std::string(p.Text())});
    wake_.notify_all();
  }
  size_t Count(const std::string& pad, std::int32_t id) {
    std::lock_guard<std::mutex> lock(lock_);
    size_t n = 0;
    for (const auto& s : items_) n += s.id == id && s.padCode == pad;
    return n;
  }
  bool Saw(const std::string& pad, std::int32_t id, const std::string& part) {
    std::lock_guard<std::mutex> lock(lock_);
    for (const auto& s : items_)
      if (s.id == id && s.padCode == pad && s.text.find(part) != std::string::npos) return true;
    return false;
  }

 private:
  std::mutex lock_;
  std::condition_variable wake_;
  std::vector<Seen> items_;
};

// Waits for a condition on other threads, up to the deadline.
template <typename Done>
bool Eventually(Done done, std::uint64_t ms = kDeadlineMs) {
  std::mutex m;
  std::condition_variable cv;
  std::unique_lock<std::mutex> lock(m);
  const std::uint64_t end = zu::win::clock::NowMs() + ms;
  while (!done()) {
    if (zu::win::clock::NowMs() >= end) return done();
    zu::win::clock::WaitFor(lock, cv, 5, [] { return false; });
  }
  return true;
}

bool AnyMappingOf(const std::string& pad) {
  for (const auto& name : zu::win::ListFileMappings())
    if (name.rfind(pad + "_", 0) == 0) return true;
  return false;
}

// What a host would write: a package into the pad's "_r" slot.
void HostSends(const std::string& pad, const play::PlayPackage& package) {
  play::ShmSlot slot(play::HostToMainSlotName(pad), play::MainWakeName());
  ASSERT_TRUE(slot.HasView());
  ASSERT_TRUE(Eventually([&] { return slot.IsFree(); }));
  ASSERT_EQ(slot.Write(package), play::WriteResult::kWritten);
}

std::string Value(std::int64_t v) { return "{\"value\":" + std::to_string(v) + "}\n"; }

// A test peer in the place of a host: it reads the pad's "_w" slot.
class FakeHost {
 public:
  explicit FakeHost(const std::string& pad) : pad_(pad), slot_(play::MainToHostSlotName(pad), play::HostWakeName(pad)) {
    thread_ = std::thread([this] {
      while (!stop_.load()) {
        const auto seen = slot_.Wake().Sequence();
        auto r = slot_.Read();
        if (r.taken && r.package) {
          std::lock_guard<std::mutex> lock(lock_);
          got_.push_back({r.package->Id(), pad_, std::string(r.package->Text())});
          wake_.notify_all();
          continue;
        }
        slot_.Wake().Wait(seen, 2);
      }
    });
  }
  ~FakeHost() {
    stop_.store(true);
    thread_.join();
  }
  size_t Count(std::int32_t id) {
    std::lock_guard<std::mutex> lock(lock_);
    size_t n = 0;
    for (const auto& s : got_) n += s.id == id;
    return n;
  }
  std::optional<Seen> WaitFor(std::int32_t id, size_t nth = 1) {
    std::unique_lock<std::mutex> lock(lock_);
    std::optional<Seen> found;
    zu::win::clock::WaitFor(lock, wake_, kDeadlineMs, [&] {
      size_t n = 0;
      for (const auto& s : got_)
        if (s.id == id && ++n == nth) found = s;
      return found.has_value();
    });
    return found;
  }

 private:
  std::string pad_;
  play::ShmSlot slot_;
  std::atomic<bool> stop_{false};
  std::mutex lock_;
  std::condition_variable wake_;
  std::vector<Seen> got_;
  std::thread thread_;
};

class PlayWndMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    playtest::PlayService::Get().SignIn();
    playtest::PlayService::Get().Service().ClearRequests();  // each test counts its own requests
    mainWindow_.emplace();
    main_ = mainWindow_->hwnd;

    PadDataManager::Instance()->Clear();
    auto* mgr = PlayWndMgr::Instance();
    mgr->SetHostProgram(ZU_PLAY_HOST);
    play::PlayWndHooks hooks;
    hooks.showToast = [this](const std::string& text) {
      std::lock_guard<std::mutex> lock(toastLock_);
      toasts_.push_back(text);
    };
    mgr->SetHooks(hooks);
    mgr->Activate();
    MsgMgr::Instance()->SetReceiver([this, mgr](const play::ReceivedPackage& p) {
      tee_.Push(p);
      mgr->OnRecvWndData(p);
    });
  }

  void TearDown() override {
    auto* mgr = PlayWndMgr::Instance();
    for (const auto& pad : pads_)
      if (DWORD pid = mgr->HostProcessId(pad.padCode)) ::kill(static_cast<pid_t>(pid), SIGKILL);
    EXPECT_TRUE(Eventually([&] {
      for (const auto& pad : pads_)
        if (mgr->HostProcessId(pad.padCode)) return false;
      return true;
    }));
    mgr->Deactivate();
    MsgMgr::Instance()->RemoveAll();
    for (const auto& pad : pads_) {
      mgr->RemoveWnd(pad.padCode);
      mgr->Records().Remove(pad.padCode);
    }
    mgr->SetHooks({});
    mainWindow_.reset();
    PadDataManager::Instance()->Clear();
    NodesManager::Instance()->Clear();
  }

  // Pads with a connection record each.
  void AddPads(int count, std::int64_t firstId = 0) {
    for (const auto& pad : playtest::PlayService::Get().AddPads(count, firstId)) {
      pads_.push_back(pad);
      ConnectionRecord node;
      node.padCode = pad.padCode;
      node.sessionId = "old-" + pad.padCode;
      NodesManager::Instance()->SetNode(node);
    }
  }

  // Plays the pad and waits until its host reported its window.
  HWND PlayAndWait(const PadInfo& pad) {
    auto* mgr = PlayWndMgr::Instance();
    mgr->Play(pad);
    HWND hwnd = nullptr;
    Eventually([&] { return (hwnd = mgr->GetWnd(pad.padCode)) != nullptr; });
    return hwnd;
  }

  std::optional<playtest::StandInMainWindow> mainWindow_;
  HWND main_ = nullptr;
  Tee tee_;
  std::vector<PadInfo> pads_;
  std::mutex toastLock_;
  std::vector<std::string> toasts_;
};

TEST_F(PlayWndMgrTest, EightHostsPlayTheNinthIsRefusedAndWindowsObeyTheMainSide) {
  AddPads(9);
  auto* mgr = PlayWndMgr::Instance();
  std::vector<HWND> wnds;
  for (int i = 0; i < 8; ++i) {
    wnds.push_back(PlayAndWait(pads_[i]));
    ASSERT_NE(wnds.back(), nullptr) << "host " << i << " reported no window";
    ASSERT_TRUE(IsWindow(wnds.back()));
  }
  EXPECT_EQ(mgr->GetPlayCount(), 8u);
  EXPECT_EQ(mgr->MaxWndCount(), 8u);

  mgr->Play(pads_[8]);
  {
    std::lock_guard<std::mutex> lock(toastLock_);
    ASSERT_EQ(toasts_.size(), 1u);
    EXPECT_EQ(toasts_[0], "最多只能同时控制8台云手机!");
  }
  EXPECT_FALSE(AnyMappingOf(pads_[8].padCode));
  EXPECT_EQ(mgr->HostProcessId(pads_[8].padCode), 0u);

  // Hidden and shown from here: ShowWindow answers whether the window was visible.
  mgr->ShowAll(false);
  for (HWND w : wnds) EXPECT_FALSE(ShowWindow(w, SW_HIDE));
  mgr->ShowAll(true);
  for (HWND w : wnds) EXPECT_TRUE(ShowWindow(w, SW_SHOW));
  mgr->SetAllTopmost();

  // Playing an open pad restores its window and starts nothing.
  const DWORD pid = mgr->HostProcessId(pads_[2].padCode);
  ShowWindow(wnds[2], SW_HIDE);
  mgr->Play(pads_[2]);
  EXPECT_TRUE(ShowWindow(wnds[2], SW_SHOW));
  EXPECT_EQ(mgr->HostProcessId(pads_[2].padCode), pid);
  EXPECT_EQ(mgr->GetPlayCount(), 8u);
}

TEST_F(PlayWndMgrTest, CloseAllClosesEveryHostsWindowAndTheHostsEnd) {
  AddPads(2);
  auto* mgr = PlayWndMgr::Instance();
  const HWND first = PlayAndWait(pads_[0]);
  const HWND second = PlayAndWait(pads_[1]);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  mgr->CloseAll();
  // The watch forgets a host's process before it cleans up after it: wait for both.
  EXPECT_TRUE(Eventually([&] {
    return mgr->HostProcessId(pads_[0].padCode) == 0 && mgr->HostProcessId(pads_[1].padCode) == 0 &&
           mgr->GetPlayCount() == 0;
  }));
  EXPECT_FALSE(IsWindow(first));
  EXPECT_FALSE(IsWindow(second));
}

TEST_F(PlayWndMgrTest, KilledHostIsCleanedUp) {
  AddPads(2);
  auto* mgr = PlayWndMgr::Instance();
  ASSERT_NE(PlayAndWait(pads_[0]), nullptr);
  ASSERT_NE(PlayAndWait(pads_[1]), nullptr);
  const std::string gone = pads_[0].padCode;
  ASSERT_TRUE(AnyMappingOf(gone));
  ASSERT_TRUE(mgr->Records().Get(gone));

  ASSERT_EQ(::kill(static_cast<pid_t>(mgr->HostProcessId(gone)), SIGKILL), 0);
  EXPECT_TRUE(Eventually([&] { return !mgr->IsPlaying(gone) && !AnyMappingOf(gone); }));
  EXPECT_FALSE(mgr->Records().Get(gone));
  EXPECT_EQ(mgr->GetWnd(gone), nullptr);
  EXPECT_EQ(mgr->GetPlayCount(), 1u);
  // The pad can be played again.
  EXPECT_NE(PlayAndWait(pads_[0]), nullptr);
}

TEST_F(PlayWndMgrTest, RequestsAreAnsweredToTheHostThatAsked) {
  // An id above 32 bits: only the whole id names the pad at the service.
  AddPads(2, 5000000001LL);
  const std::string asking = pads_[0].padCode;
  const std::string other = pads_[1].padCode;
  auto* mgr = PlayWndMgr::Instance();
  for (const auto& pad : pads_) {
    ASSERT_TRUE(MsgMgr::Instance()->MapDevMemory(pad.padCode));
    mgr->Records().Put({pad.padCode, pad.padId, pad.padGrade, 0, false});
  }
  FakeHost askingHost(asking);
  FakeHost otherHost(other);
  HostSends(asking, play::PlayPackage(play::kHostWndCreated, asking, Value(777)));
  HostSends(other, play::PlayPackage(play::kHostWndCreated, other, Value(778)));

  HostSends(asking, play::PlayPackage(play::kHostNeedSession, asking));
  auto session = askingHost.WaitFor(play::kMainSessionInfo);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->text, "{\"padCode\":\"" + asking + "\",\"sessionId\":\"session-5000000001\"}\n");

  HostSends(asking, play::PlayPackage(play::kHostListKeyMapping, asking, Value(5000000001LL & 0xffffffff)));
  EXPECT_TRUE(askingHost.WaitFor(play::kMainListKeyMapping));
  const auto listed = playtest::PlayService::Get().Service().Requests(zu::demo::kPathListKeyMapping);
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed.back().params.at("padId"), "5000000001");

  HostSends(asking, play::PlayPackage(play::kHostReqSshInfo, asking));
  auto ssh = askingHost.WaitFor(play::kMainSshInfo);
  ASSERT_TRUE(ssh);
  EXPECT_EQ(ssh->text, "{\"sshCommand\":\"ssh -p 2222 " + asking +
                           "@127.0.0.1\",\"sshPwd\":\"ssh-5000000001\",\"adbCommand\":\"adb connect "
                           "127.0.0.1:5555\",\"adbPwd\":\"adb-5000000001\"}\n");
  EXPECT_EQ(playtest::PlayService::Get().Service().Requests(zu::demo::kPathSshInfo).size(), 2u);
  // The pad's tunnel in this process adds its local address to the answer.
  PlayRequestAdapter::Instance()->SetAdbAddressSource(
      [&](const std::string& padCode) { return padCode == asking ? std::string("127.0.0.1:40123") : std::string(); });
  HostSends(asking, play::PlayPackage(play::kHostReqSshInfo, asking));
  auto withTunnel = askingHost.WaitFor(play::kMainSshInfo, 2);
  PlayRequestAdapter::Instance()->SetAdbAddressSource(nullptr);
  ASSERT_TRUE(withTunnel);
  EXPECT_NE(withTunnel->text.find("\"adbPwd\":\"adb-5000000001\",\"adbAddress\":\"127.0.0.1:40123\"}"),
            std::string::npos);

  PlayRequestAdapter::Instance()->Drain();
  for (std::int32_t answer : {play::kMainSessionInfo, play::kMainListKeyMapping, play::kMainSshInfo})
    EXPECT_EQ(otherHost.Count(answer), 0u) << answer;
}

// What a host's window tells of itself is kept for its pad until the window goes; its advert request is
// answered with the adverts of its direction's position, in their order.
TEST_F(PlayWndMgrTest, AWindowsBarDirectionSizeTipAndAdvertRequestAreKeptAndAnswered) {
  AddPads(1);
  const std::string pad = pads_[0].padCode;
  auto* mgr = PlayWndMgr::Instance();
  ASSERT_TRUE(MsgMgr::Instance()->MapDevMemory(pad));
  FakeHost host(pad);
  HostSends(pad, play::PlayPackage(play::kHostWndCreated, pad, Value(901)));
  ASSERT_TRUE(Eventually([&] { return mgr->GetWnd(pad) != nullptr; }));
  EXPECT_EQ(mgr->RightBarState(pad), -1);
  EXPECT_EQ(mgr->ScreenDirect(pad), -1);

  struct Said {
    std::int32_t id;
    std::int64_t value;
    int rightBar, direct;
    bool sizeTip;
  };
  for (const Said& c : std::vector<Said>{{play::kHostRightBarState, 0, 0, -1, true},
                                         {play::kHostScreenDirect, 1, 0, 1, true},
                                         {play::kHostSyncWndSizeToast, 0, 0, 1, false},
                                         {play::kHostRightBarState, 1, 1, 1, false},
                                         {play::kHostSyncWndSizeToast, 1, 1, 1, true}}) {
    HostSends(pad, play::PlayPackage(c.id, pad, Value(c.value)));
    EXPECT_TRUE(Eventually([&] {
      return mgr->RightBarState(pad) == c.rightBar && mgr->ScreenDirect(pad) == c.direct &&
             ShowSyncWndSzMgr::Instance()->IsShowSyncWndSz(pad) == c.sizeTip;
    })) << c.id
        << " " << c.value;
  }
  EXPECT_EQ(ShowSyncWndSzMgr::Instance()->AnsweredBy(pad), mgr->GetWnd(pad));

  ActivityPictureInfo later, first, lying;
  later.reorder = 2;
  later.pictureId = 12;
  later.pictureName = "later";
  first.reorder = 1;
  first.pictureId = 11;
  first.localPicturePath = "/ads/11.png";
  first.sevenPictureUrl = "https://ads.example/11.png";
  first.playTime = 5;
  first.webLink = "https://ads.example/go";
  first.linkType = "1";
  lying.pictureId = 21;
  CDataManager::Instance()->SetModulePictures(0, {later, first});
  CDataManager::Instance()->SetModulePictures(1, {lying});
  HostSends(pad, play::PlayPackage(play::kHostIosAd, pad, Value(0)));
  auto upright = host.WaitFor(play::kMainIosAdAnswer);
  ASSERT_TRUE(upright);
  EXPECT_EQ(upright->text,
            "{\"adverts\":[{\"linkType\":\"1\",\"picture\":\"/ads/11.png\",\"pictureId\":11,\"pictureName\":\"\","
            "\"pictureUrl\":\"https://ads.example/11.png\",\"playTime\":5,\"webLink\":\"https://ads.example/go\"},"
            "{\"linkType\":\"\",\"picture\":\"\",\"pictureId\":12,\"pictureName\":\"later\",\"pictureUrl\":\"\","
            "\"playTime\":0,\"webLink\":\"\"}],\"screenDirect\":0}\n");
  HostSends(pad, play::PlayPackage(play::kHostIosAd, pad, Value(1)));
  auto lyingAnswer = host.WaitFor(play::kMainIosAdAnswer, 2);
  ASSERT_TRUE(lyingAnswer);
  Json::Value answer;
  ASSERT_TRUE(util::ParseJson(lyingAnswer->text, answer));
  ASSERT_EQ(answer["adverts"].size(), 1u);
  EXPECT_EQ(answer["adverts"][0]["pictureId"].asInt(), 21);
  CDataManager::Instance()->ClearModulePictures();
  HostSends(pad, play::PlayPackage(play::kHostIosAd, pad, Value(0)));
  auto none = host.WaitFor(play::kMainIosAdAnswer, 3);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->text, "{\"adverts\":[],\"screenDirect\":0}\n");

  // A pad the store does not hold keeps no tip answer; a window that went keeps no state.
  ShowSyncWndSzMgr::Instance()->SaveShowSyncWndSz("NOSUCHPAD", nullptr, false);
  EXPECT_TRUE(ShowSyncWndSzMgr::Instance()->IsShowSyncWndSz("NOSUCHPAD"));
  HostSends(pad, play::PlayPackage(play::kHostWndDestroyed, pad));
  ASSERT_TRUE(Eventually([&] { return mgr->GetWnd(pad) == nullptr; }));
  EXPECT_EQ(mgr->RightBarState(pad), -1);
  EXPECT_EQ(mgr->ScreenDirect(pad), -1);
}

// The screenshot hot key takes the screenshot of the pad whose play window has the focus: its host hears 36.
TEST_F(PlayWndMgrTest, TheScreenshotHotKeyGoesToTheFocusedPlayWindowsHost) {
  AddPads(2);
  auto* mgr = PlayWndMgr::Instance();
  std::vector<std::unique_ptr<FakeHost>> hosts;
  std::vector<HWND> windows;
  for (const auto& pad : pads_) {
    ASSERT_TRUE(MsgMgr::Instance()->MapDevMemory(pad.padCode));
    hosts.push_back(std::make_unique<FakeHost>(pad.padCode));
    windows.push_back(
        CreateWindowExW(0, L"StandInMainWindow", L"", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr));
    ShowWindow(windows.back(), SW_SHOW);
    mgr->OnWndCreate(pad.padCode, windows.back());
  }
  SetForegroundWindow(windows[1]);
  mgr->OnScreenshotHotKey();
  EXPECT_TRUE(hosts[1]->WaitFor(play::kMainScreenshotClick));
  // The main window in front: no play window takes it.
  SetForegroundWindow(main_);
  mgr->OnScreenshotHotKey();
  SetForegroundWindow(windows[1]);
  mgr->OnScreenshotHotKey();
  EXPECT_TRUE(hosts[1]->WaitFor(play::kMainScreenshotClick, 2));
  EXPECT_EQ(hosts[0]->Count(play::kMainScreenshotClick), 0u);
  EXPECT_EQ(hosts[1]->Count(play::kMainScreenshotClick), 2u);
  for (size_t i = 0; i < windows.size(); ++i) {
    mgr->RemoveWnd(pads_[i].padCode);
    DestroyWindow(windows[i]);
  }
}

// The pad-switch hot keys switch the focused play window as its own buttons do: the next pad's launch text
// goes to its host (47), the first pad has no previous one, and with no play window in front nothing goes.
TEST_F(PlayWndMgrTest, ThePadSwitchHotKeysSwitchTheFocusedPlayWindow) {
  AddPads(2);
  auto* mgr = PlayWndMgr::Instance();
  const play::PlayWndHooks saved = mgr->Hooks();
  play::PlayWndHooks hooks = saved;
  hooks.neighbourPad = [this](const std::string& padCode, bool next, PadInfo& out) {
    if (padCode != pads_[0].padCode || !next) return false;
    out = pads_[1];
    return true;
  };
  mgr->SetHooks(hooks);
  const std::string from = pads_[0].padCode;
  ASSERT_TRUE(MsgMgr::Instance()->MapDevMemory(from));
  mgr->Records().Put({from, pads_[0].padId, pads_[0].padGrade, 0, false});
  FakeHost host(from);
  const HWND window =
      CreateWindowExW(0, L"StandInMainWindow", L"", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(window, SW_SHOW);
  mgr->OnWndCreate(from, window);

  SetForegroundWindow(main_);
  mgr->OnPadSwitchHotKey(true);
  SetForegroundWindow(window);
  mgr->OnPadSwitchHotKey(false);
  mgr->OnPadSwitchHotKey(true);
  auto switched = host.WaitFor(play::kMainSwitchDev);
  ASSERT_TRUE(switched);
  Json::Value launch;
  ASSERT_TRUE(util::ParseJson(util::algorithm::Instance()->Base64Decode(switched->text), launch));
  EXPECT_EQ(launch["padCode"].asString(), pads_[1].padCode);
  EXPECT_EQ(host.Count(play::kMainSwitchDev), 1u);

  mgr->SetHooks(saved);
  mgr->RemoveWnd(pads_[1].padCode);
  mgr->RemoveWnd(from);
  DestroyWindow(window);
}

// "Arrange windows" puts the open play windows side by side over the work area, the setting's number a row;
// a lying window keeps its shape and a minimised one comes back.
TEST_F(PlayWndMgrTest, ArrangingPutsThePlayWindowsSideBySideOverTheWorkArea) {
  zu::win::test::SetPrimaryMonitor({0, 0, 1920, 1080}, {0, 40, 1920, 1080});
  ASSERT_TRUE(util::os::IniWrite(util::Path::Instance()->GetSystemIniPath(), "System Settings", "RankRowCnt", "2"));
  auto* mgr = PlayWndMgr::Instance();
  const std::vector<std::string> pads = {"ARR1", "ARR2", "ARR3"};
  std::vector<HWND> windows;
  for (const auto& pad : pads) {
    // The stand-in main window's class: a plain window of this process.
    windows.push_back(
        CreateWindowExW(0, L"StandInMainWindow", L"", 0, 5, 5, 100, 100, nullptr, nullptr, nullptr, nullptr));
    ShowWindow(windows.back(), SW_SHOW);
    mgr->OnWndCreate(pad, windows.back());
  }
  mgr->OnRecvScreenDirectState("ARR2", 1);
  ShowWindow(windows[2], SW_MINIMIZE);
  mgr->ArrangeWnds();

  // Cells of 960 x 520: an upright window shrinks to 283 x 520, a lying one keeps its 664 x 424.
  const std::vector<RECT> want = {{0, 40, 283, 560}, {960, 40, 1624, 464}, {0, 560, 283, 1080}};
  for (size_t i = 0; i < pads.size(); ++i) {
    RECT r{};
    EXPECT_TRUE(GetWindowRect(windows[i], &r));
    EXPECT_FALSE(IsIconic(windows[i])) << pads[i];
    EXPECT_EQ(r.left, want[i].left) << pads[i];
    EXPECT_EQ(r.top, want[i].top) << pads[i];
    EXPECT_EQ(r.right - r.left, want[i].right - want[i].left) << pads[i];
    EXPECT_EQ(r.bottom - r.top, want[i].bottom - want[i].top) << pads[i];
  }
  for (size_t i = 0; i < pads.size(); ++i) {
    mgr->RemoveWnd(pads[i]);
    DestroyWindow(windows[i]);
  }
  util::os::IniWrite(util::Path::Instance()->GetSystemIniPath(), "System Settings", "RankRowCnt", std::nullopt);
  zu::win::test::ResetMonitors();
}

// With "AutoRank" the grid follows the windows: one opening, one turning to its pad's shape and one
// closing each arrange the rest anew.
TEST_F(PlayWndMgrTest, AutomaticArrangingFollowsWindowsOpeningTurningAndClosing) {
  zu::win::test::SetPrimaryMonitor({0, 0, 1920, 1080}, {0, 40, 1920, 1080});
  const std::string ini = util::Path::Instance()->GetSystemIniPath();
  ASSERT_TRUE(util::os::IniWrite(ini, "System Settings", "AutoRank", "1"));
  ASSERT_TRUE(util::os::IniWrite(ini, "System Settings", "RankRowCnt", "2"));
  struct Restore {
    std::string ini;
    ~Restore() {
      util::os::IniWrite(ini, "System Settings", "AutoRank", std::nullopt);
      util::os::IniWrite(ini, "System Settings", "RankRowCnt", std::nullopt);
      zu::win::test::ResetMonitors();
    }
  } restore{ini};
  auto* mgr = PlayWndMgr::Instance();
  auto open = [&](const std::string& pad) {
    HWND hwnd = CreateWindowExW(0, L"StandInMainWindow", L"", 0, 5, 5, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    mgr->OnWndCreate(pad, hwnd);
    return hwnd;
  };
  auto rect = [](HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return std::vector<LONG>{r.left, r.top, r.right - r.left, r.bottom - r.top};
  };
  const HWND first = open("AUTO1");
  // Alone, the window has the whole area as its cell.
  EXPECT_EQ(rect(first), (std::vector<LONG>{0, 40, 384, 704}));
  const HWND second = open("AUTO2");
  // Two a row, one row: cells of 960 x 1040.
  EXPECT_EQ(rect(second), (std::vector<LONG>{960, 40, 384, 704}));
  mgr->OnRecvScreenDirectState("AUTO2", 1);
  EXPECT_EQ(rect(second), (std::vector<LONG>{960, 40, 664, 424}));
  // The user moves a window; a direction told again unchanged leaves it where the user put it.
  SetWindowPos(first, nullptr, 300, 300, 384, 704, SWP_NOZORDER | SWP_NOACTIVATE);
  mgr->OnRecvScreenDirectState("AUTO2", 1);
  EXPECT_EQ(rect(first), (std::vector<LONG>{300, 300, 384, 704}));
  mgr->RemoveWnd("AUTO1");
  DestroyWindow(first);
  EXPECT_EQ(rect(second), (std::vector<LONG>{0, 40, 664, 424}));
  mgr->RemoveWnd("AUTO2");
  DestroyWindow(second);
}

// A saved mapping works in the window that saved it, and in each later window of the pad: the client
// switches the pad to it (187) once per window, since the window toggles its mapping on each switch, and
// fetches the pad's mapping for it at once.
TEST_F(PlayWndMgrTest, ASavedMappingIsSwitchedOnOnceInEachWindowOfThePad) {
  AddPads(1);
  const PadInfo pad = pads_[0];
  auto& service = playtest::PlayService::Get().Service();
  ASSERT_TRUE(MsgMgr::Instance()->MapDevMemory(pad.padCode));
  FakeHost host(pad.padCode);
  auto* requests = PlayRequestAdapter::Instance();

  // No saved mapping: the window hears nothing.
  HostSends(pad.padCode, play::PlayPackage(play::kHostWndCreated, pad.padCode, Value(911)));
  ASSERT_TRUE(service.WaitForRequests(zu::demo::kPathListKeyMapping, 1, kWaitMs));
  requests->Drain();
  EXPECT_EQ(host.Count(play::kMainSwitchKeyMapping), 0u);
  EXPECT_TRUE(service.Requests(zu::demo::kPathSwitchKeyMapping).empty());

  const std::string keys = "{\"keys\":[{\"key\":75,\"type\":1,\"coordinates\":[{\"x\":500,\"y\":500}]}]}";
  Json::Value entries;
  ASSERT_TRUE(util::ParseJson(keys, entries));
  auto keysOf = [](const Seen& listed) {
    Json::Value v;
    return util::ParseJson(listed.text, v) ? v["keys"] : Json::Value();
  };
  for (int save = 1; save <= 2; ++save) {
    HostSends(pad.padCode, play::PlayPackage(play::kHostSaveKeyMapping, pad.padCode, keys));
    ASSERT_TRUE(host.WaitFor(play::kMainSaveKeyMapping, save));
    requests->Drain();
  }
  // The first save switched the window on and handed it the saved keys; the second changed nothing more.
  EXPECT_EQ(host.Count(play::kMainSwitchKeyMapping), 1u);
  const auto switches = service.Requests(zu::demo::kPathSwitchKeyMapping);
  ASSERT_EQ(switches.size(), 1u);
  EXPECT_EQ(switches[0].params.at("padId"), std::to_string(pad.padId));
  const auto saves = service.Requests(zu::demo::kPathSaveKeyMapping);
  ASSERT_EQ(saves.size(), 2u);
  auto listed = host.WaitFor(play::kMainListKeyMapping);
  ASSERT_TRUE(listed);
  EXPECT_EQ(keysOf(*listed), entries["keys"]);

  // The pad's next window starts with its mapping off: it is switched on in it, to the mapping the pad has.
  HostSends(pad.padCode, play::PlayPackage(play::kHostWndDestroyed, pad.padCode));
  HostSends(pad.padCode, play::PlayPackage(play::kHostWndCreated, pad.padCode, Value(912)));
  ASSERT_TRUE(host.WaitFor(play::kMainSwitchKeyMapping, 2));
  listed = host.WaitFor(play::kMainListKeyMapping, 2);
  ASSERT_TRUE(listed);
  EXPECT_EQ(keysOf(*listed), entries["keys"]);
  ASSERT_TRUE(service.WaitForRequests(zu::demo::kPathSwitchKeyMapping, 2, kWaitMs));
  Json::Value mapping;
  ASSERT_TRUE(util::ParseJson(listed->text, mapping));
  EXPECT_EQ(service.Requests(zu::demo::kPathSwitchKeyMapping).back().params.at("mappingId"),
            std::to_string(mapping["mappingId"].asInt64()));  // the second save's

  // A switch the service refuses does not turn the window's mapping.
  service.SetFault(zu::demo::kPathSwitchKeyMapping, zu::demo::Fault::Error(1100012, "no such mapping"));
  HostSends(pad.padCode, play::PlayPackage(play::kHostWndDestroyed, pad.padCode));
  HostSends(pad.padCode, play::PlayPackage(play::kHostWndCreated, pad.padCode, Value(913)));
  ASSERT_TRUE(service.WaitForRequests(zu::demo::kPathSwitchKeyMapping, 3, kWaitMs));
  requests->Drain();
  service.ClearFault(zu::demo::kPathSwitchKeyMapping);
  EXPECT_EQ(host.Count(play::kMainSwitchKeyMapping), 2u);
  EXPECT_EQ(host.Count(play::kMainListKeyMapping), 2u);
}

// A host whose pad has no connection record asks for a session at its start: the record is asked for and
// is the session; a pad the service does not know gets a session-less answer with the service's reason.
TEST_F(PlayWndMgrTest, ASessionForAPadWithoutARecordIsItsFreshRecordOrTheReasonThereIsNone) {
  // As in the program, the service's connection information fills the node store.
  NodesManager::Instance()->ListenToService();
  struct StopListening {
    ~StopListening() { net::SetConnectNodeSink(nullptr); }
  } stopListening;
  for (const auto& pad : playtest::PlayService::Get().AddPads(1)) pads_.push_back(pad);
  PadInfo stranger = pads_[0];
  stranger.padCode = "ZZ-NOT-AT-SERVICE";
  stranger.padId = 77000000001LL;
  PadDataManager::Instance()->AddPad(stranger.groupId, stranger);
  pads_.push_back(stranger);
  const size_t asked = playtest::PlayService::Get().Service().Requests(zu::demo::kPathConnectInfo).size();
  // A test peer in each host's place asks as the window does at its start.
  std::vector<std::unique_ptr<FakeHost>> hosts;
  for (const auto& pad : pads_) {
    ASSERT_TRUE(MsgMgr::Instance()->MapDevMemory(pad.padCode));
    PlayWndMgr::Instance()->Records().Put({pad.padCode, pad.padId, pad.padGrade, 0, false});
    hosts.push_back(std::make_unique<FakeHost>(pad.padCode));
    HostSends(pad.padCode, play::PlayPackage(play::kHostWndCreated, pad.padCode, Value(777)));
    HostSends(pad.padCode, play::PlayPackage(play::kHostNeedSession, pad.padCode));
  }

  const std::string known = pads_[0].padCode;
  auto session = hosts[0]->WaitFor(play::kMainSessionInfo);
  ASSERT_TRUE(session);
  const std::string record = NodesManager::Instance()->GetControlListJson(known);
  EXPECT_NE(record.find("\"sessionId\":"), std::string::npos) << record;
  EXPECT_EQ(session->text, record);

  auto none = hosts[1]->WaitFor(play::kMainSessionInfo);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->text, "{\"code\":1,\"msg\":\"pad not found\"}\n");
  EXPECT_EQ(playtest::PlayService::Get().Service().Requests(zu::demo::kPathConnectInfo).size(), asked + 2);
}

// Runs this thread's windows and tasks until done holds or the deadline passed.
template <typename Done>
bool PumpUntil(Done done) {
  return Eventually([&] {
    zu::win::test::RunUntilIdle();
    return done();
  });
}

TEST_F(PlayWndMgrTest, APlayWhileAClosedWindowsHostStillEndsStartsOnceTheHostHasEnded) {
  AddPads(1);
  auto* mgr = PlayWndMgr::Instance();
  const PadInfo pad = pads_[0];
  ASSERT_NE(PlayAndWait(pad), nullptr);
  const DWORD ending = mgr->HostProcessId(pad.padCode);
  // The host tells that its window went and takes its time to end (a loaded machine).
  ASSERT_EQ(::kill(static_cast<pid_t>(ending), SIGSTOP), 0);
  HostSends(pad.padCode, play::PlayPackage(play::kHostWndDestroyed, pad.padCode));
  ASSERT_TRUE(Eventually([&] { return mgr->GetWnd(pad.padCode) == nullptr; }));
  EXPECT_TRUE(mgr->Play(pad));
  EXPECT_EQ(mgr->HostProcessId(pad.padCode), ending);  // nothing starts beside the ending host
  ::kill(static_cast<pid_t>(ending), SIGKILL);
  EXPECT_TRUE(PumpUntil([&] {
    const DWORD now = mgr->HostProcessId(pad.padCode);
    return now != 0 && now != ending && mgr->GetWnd(pad.padCode) != nullptr;
  }));
}

TEST_F(PlayWndMgrTest, AHostsClipboardRequestOpensTheClipboardWindowUntilTheHostEnds) {
  auto* mgr = PlayWndMgr::Instance();
  play::PlayWndHooks hooks = mgr->Hooks();
  PlayShowWnd::Instance()->Install(hooks);
  mgr->SetHooks(hooks);
  AddPads(1);
  const PadInfo pad = pads_[0];
  ASSERT_NE(PlayAndWait(pad), nullptr);

  HostSends(pad.padCode, play::PlayPackage(play::kHostClipboardClick, pad.padCode,
                                           "{\"padId\":" + std::to_string(pad.padId) + ",\"screenDirect\":0}\n"));
  HWND clip = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    ClipboardUI* ui = PlayShowWnd::Instance()->ClipboardOf(pad.padCode);
    return (clip = ui ? ui->GetHWND() : nullptr) != nullptr;
  }));
  EXPECT_TRUE(IsWindowVisible(clip));
  EXPECT_EQ(FindWindowW(L"clipboard", nullptr), clip);
  // The host's window lives in the host's process: ours stands on its own.
  EXPECT_EQ(GetWindow(clip, GW_OWNER), nullptr);

  ::kill(static_cast<pid_t>(mgr->HostProcessId(pad.padCode)), SIGKILL);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(clip); }));
  EXPECT_EQ(FindWindowW(L"clipboard", nullptr), nullptr);
}

TEST_F(PlayWndMgrTest, AHostsScreenshotButtonTakesThePadsScreenshotAndShowsItsResult) {
  auto* mgr = PlayWndMgr::Instance();
  play::PlayWndHooks hooks = mgr->Hooks();
  PlayShowWnd::Instance()->Install(hooks);
  mgr->SetHooks(hooks);
  std::vector<std::wstring> boxes;
  DuiLib::CWindowWnd::SetModalHook([&](DuiLib::CWindowWnd* box) {
    auto* pm = DuiLib::CPaintManagerUI::FromWindow(box->GetHWND());
    auto* msg = pm ? pm->FindControl(_T("Msg")) : nullptr;
    boxes.push_back(msg ? msg->GetText().GetData() : L"");
    ::PostMessageW(box->GetHWND(), WM_CLOSE, 0, 0);
  });
  auto& service = playtest::PlayService::Get().Service();
  AddPads(1);
  const std::string pad = pads_[0].padCode;
  ASSERT_NE(PlayAndWait(pads_[0]), nullptr);

  struct Case {
    bool refused;
    std::wstring box;
  };
  for (const Case& c : {Case{false, L"成功：1, 失败：0"}, Case{true, L"截图失败，错误码1100012，请稍后重试"}}) {
    service.ClearRequests();
    if (c.refused)
      service.SetFault(zu::demo::kPathScreenshotToken, zu::demo::Fault::Error(1100012, "bad pads").Times(1));
    const size_t before = boxes.size();
    HostSends(pad, play::PlayPackage(play::kHostScreenshot, pad, Value(0)));
    ASSERT_TRUE(PumpUntil([&] { return boxes.size() > before; })) << c.refused;
    EXPECT_EQ(boxes.back(), c.box);
    const auto asked = service.Requests(zu::demo::kPathScreenshotToken);
    ASSERT_EQ(asked.size(), 1u);
    // A refused request is answered before its parameters are read.
    if (!c.refused) {
      EXPECT_EQ(asked[0].params.at("padIds"), std::to_string(pads_[0].padId));
    }
  }
  service.ClearFaults();
  DuiLib::CWindowWnd::SetModalHook(nullptr);
}

TEST_F(PlayWndMgrTest, PendingNextPadIsSentOnceWhenTheWindowCloses) {
  AddPads(2);
  auto* mgr = PlayWndMgr::Instance();
  const std::string from = pads_[0].padCode;
  const std::string to = pads_[1].padCode;
  ASSERT_TRUE(MsgMgr::Instance()->MapDevMemory(from));
  mgr->Records().Put({from, pads_[0].padId, pads_[0].padGrade, 0, false});
  FakeHost host(from);
  FakeHost next(to);

  HostSends(from, play::PlayPackage(play::kHostWndCreated, from, Value(777)));
  ASSERT_TRUE(host.WaitFor(play::kMainWndCnt));
  mgr->SetPendingNextPad(pads_[1].padId);
  HostSends(from, play::PlayPackage(play::kHostWndDestroyed, from));
  auto switched = host.WaitFor(play::kMainSwitchDev);
  ASSERT_TRUE(switched);
  EXPECT_FALSE(switched->text.empty());
  EXPECT_TRUE(MsgMgr::Instance()->HasMap(to));
  EXPECT_FALSE(mgr->HasPendingNextPad());

  // The host goes on with the new pad on its slots; a second close there sends nothing: the window count
  // that follows comes first.
  HostSends(to, play::PlayPackage(play::kHostWndCreated, to, Value(778)));
  HostSends(to, play::PlayPackage(play::kHostWndDestroyed, to));
  HostSends(to, play::PlayPackage(play::kHostWndCreated, to, Value(779)));
  ASSERT_TRUE(next.WaitFor(play::kMainWndCnt, 2));
  EXPECT_EQ(host.Count(play::kMainSwitchDev), 1u);
  EXPECT_EQ(next.Count(play::kMainSwitchDev), 0u);
}

TEST_F(PlayWndMgrTest, TheDeviceAreaAnswersAWindowsNextPadAndResetsThePadItsUserConfirmed) {
  // An id above 32 bits: only the whole id names the pad at the service.
  AddPads(2, 5000000001LL);
  auto* mgr = PlayWndMgr::Instance();
  play::PlayWndHooks hooks = mgr->Hooks();
  devlist::InstallPlayHooks(hooks);
  mgr->SetHooks(hooks);
  const std::string from = pads_[0].padCode;
  const std::string to = pads_[1].padCode;
  devlist::ShownPadOrder::Instance().Set({from, to});
  ASSERT_TRUE(MsgMgr::Instance()->MapDevMemory(from));
  mgr->Records().Put({from, pads_[0].padId, pads_[0].padGrade, 0, false});
  FakeHost host(from);
  FakeHost next(to);

  HostSends(from, play::PlayPackage(play::kHostWndCreated, from, Value(777)));
  HostSends(from, play::PlayPackage(play::kHostNextPadInfo, from, Value(1)));
  auto switched = host.WaitFor(play::kMainSwitchDev);
  devlist::ShownPadOrder::Instance().Set({});
  ASSERT_TRUE(switched);
  Json::Value launch;
  ASSERT_TRUE(util::ParseJson(util::algorithm::Instance()->Base64Decode(switched->text), launch));
  EXPECT_EQ(launch["padCode"].asString(), to);

  auto& service = playtest::PlayService::Get().Service();
  service.ClearRequests();
  HostSends(to, play::PlayPackage(play::kHostReset, to));
  ASSERT_TRUE(service.WaitForRequests(zu::demo::kPathPadReset, 1, kWaitMs));
  const auto resets = service.Requests(zu::demo::kPathPadReset);
  ASSERT_EQ(resets.size(), 1u);
  EXPECT_EQ(resets[0].params.at("padIds"), std::to_string(pads_[1].padId));
}

// A pad of the fixture played by its host against a pad simulator; the service's answers come from the
// demo service, whose connection information names the simulator's ports.
class SimulatedPlay {
 public:
  explicit SimulatedPlay(const PadInfo& pad, const std::string& host = "127.0.0.1") : pad_(pad), sim_(Options(host)) {
    started_ = sim_.Start();
    ports_ = sim_.AddPad({.padCode = pad.padCode, .sessionIds = {}, .ports = {}});
  }
  bool Ready() const { return started_ && ports_.has_value(); }
  zu::padsim::Simulator& Sim() { return sim_; }
  const zu::padsim::PadPorts& Ports() const { return *ports_; }
  // The launch text reaches the simulator's old TCP node.
  void UseForLaunch() {
    ConnectionRecord node;
    node.padCode = pad_.padCode;
    node.sessionId = "first-" + pad_.padCode;
    node.priority = "1,0";
    node.controlNodes.push_back({{sim_.Host(), ports_->oldTcp}});
    NodesManager::Instance()->SetNode(node);
  }
  bool LoggedIn() { return sim_.WaitForSession(pad_.padCode, true, kWait); }

 private:
  static zu::padsim::SimulatorOptions Options(const std::string& host) {
    zu::padsim::SimulatorOptions o;
    o.host = host;
    return o;
  }
  PadInfo pad_;
  zu::padsim::Simulator sim_;
  bool started_ = false;
  std::optional<zu::padsim::PadPorts> ports_;
};

// The service's connection information serves the pad on the simulator's node; undone at the end.
class ServedNode {
 public:
  ServedNode(const PadInfo& pad, const std::string& host, const zu::padsim::PadPorts& ports) : padId_(pad.padId) {
    std::ofstream(playtest::PlayService::Get().NodesFile())
        << pad.padCode << ' ' << ports.oldTcp << ' ' << ports.newTcp << ' ' << ports.webSocket << ' ' << ports.udp
        << " served-" << pad.padCode << '\n';
    SetHost(host);
    NodesManager::Instance()->ListenToService();
  }
  ~ServedNode() {
    net::SetConnectNodeSink(nullptr);
    std::remove(playtest::PlayService::Get().NodesFile().c_str());
    SetHost("127.0.0.1");
  }

 private:
  void SetHost(const std::string& host) {
    auto& model = playtest::PlayService::Get().Service().Model();
    auto pad = model.FindPad(padId_);
    if (!pad) return;
    pad->nodeIp = host;
    model.UpdatePad(*pad);
  }
  std::int64_t padId_;
};

constexpr int kRefreshableDrop = 0x30014;

// The previous/next-pad switch with a real host: the window goes on with the neighbour pad on the neighbour's
// slots, the old pad's session and mappings end, and the window is found under the new pad.
TEST_F(PlayWndMgrTest, AHostSwitchedToTheNextPadPlaysItOnItsOwnSlotsAndTheOldPadsSessionEnds) {
  AddPads(2);
  const PadInfo from = pads_[0];
  const PadInfo to = pads_[1];
  SimulatedPlay fromSim(from);
  SimulatedPlay toSim(to);
  ASSERT_TRUE(fromSim.Ready() && toSim.Ready());
  fromSim.UseForLaunch();
  toSim.UseForLaunch();
  auto* mgr = PlayWndMgr::Instance();
  play::PlayWndHooks hooks = mgr->Hooks();
  devlist::InstallPlayHooks(hooks);
  mgr->SetHooks(hooks);
  devlist::ShownPadOrder::Instance().Set({from.padCode, to.padCode});
  struct ForgetOrder {
    ~ForgetOrder() { devlist::ShownPadOrder::Instance().Set({}); }
  } forgetOrder;
  const HWND wnd = PlayAndWait(from);
  ASSERT_NE(wnd, nullptr);
  ASSERT_TRUE(fromSim.LoggedIn());
  const DWORD pid = mgr->HostProcessId(from.padCode);

  // What the window's next button sends.
  HostSends(from.padCode, play::PlayPackage(play::kHostNextPadInfo, from.padCode, Value(1)));
  EXPECT_TRUE(toSim.LoggedIn());
  EXPECT_TRUE(fromSim.Sim().WaitForSession(from.padCode, false, kWait));
  EXPECT_TRUE(Eventually([&] { return !AnyMappingOf(from.padCode); }));
  EXPECT_TRUE(AnyMappingOf(to.padCode));
  EXPECT_EQ(mgr->GetWnd(to.padCode), wnd);
  EXPECT_EQ(mgr->GetWnd(from.padCode), nullptr);
  EXPECT_EQ(mgr->HostProcessId(to.padCode), pid);
  EXPECT_FALSE(mgr->IsPlaying(from.padCode));
  // The host takes commands on the new pad's slots: a text for the pad's clipboard reaches the new pad
  // once the window plays it (its first picture), as a text sent before its session connects is not kept.
  EXPECT_TRUE(Eventually([&] { return tee_.Saw(to.padCode, play::kHostPlayInfo, "\"strPlayStatus\":\"3\""); }));
  ASSERT_TRUE(mgr->SendClipBoardText(to.padCode, "after the switch"));
  EXPECT_TRUE(toSim.Sim().WaitForInput(
      to.padCode,
      [](const zu::padsim::Input& in) {
        return in.kind == zu::padsim::InputKind::Clipboard && in.text == "after the switch";
      },
      kWait));
}

TEST_F(PlayWndMgrTest, ARefreshingWindowReconnectsToTheNodeTheServiceGivesAfterOneRefusal) {
  AddPads(1);
  const PadInfo pad = pads_[0];
  SimulatedPlay first(pad);
  SimulatedPlay second(pad, "127.0.0.2");
  ASSERT_TRUE(first.Ready() && second.Ready());
  first.UseForLaunch();
  ServedNode served(pad, "127.0.0.2", second.Ports());
  auto& svc = playtest::PlayService::Get().Service();
  svc.SetFault(zu::demo::kPathConnectInfo, zu::demo::Fault::Error(1001, "no node free").Times(1));

  ASSERT_NE(PlayAndWait(pad), nullptr);
  ASSERT_TRUE(first.LoggedIn());
  ASSERT_TRUE(first.Sim().SendDisconnect(pad.padCode, kRefreshableDrop));
  // Refused once, asked again, then played on the node of the service's answer.
  EXPECT_TRUE(second.LoggedIn());
  svc.ClearFault(zu::demo::kPathConnectInfo);
  EXPECT_EQ(tee_.Count(pad.padCode, play::kHostReqPadInfo), 2u);
  EXPECT_EQ(svc.Requests(zu::demo::kPathConnectInfo).size(), 2u);
  EXPECT_EQ(second.Sim().Session(pad.padCode).sessionId, "served-" + pad.padCode);
  EXPECT_TRUE(IsWindow(PlayWndMgr::Instance()->GetWnd(pad.padCode)));
}

TEST_F(PlayWndMgrTest, AKeyMappingSavedFromAHostReachesTheServiceAndTheNextWindowOfThePadReadsItBack) {
  AddPads(1);
  const PadInfo pad = pads_[0];
  SimulatedPlay sim(pad);
  ASSERT_TRUE(sim.Ready());
  sim.UseForLaunch();
  auto* mgr = PlayWndMgr::Instance();
  ASSERT_NE(PlayAndWait(pad), nullptr);

  // What the editor hands over: Q at (250, 750) per mille of the landscape frame.
  const std::string keys = "{\"keys\":[{\"key\":81,\"type\":1,\"coordinates\":[{\"x\":250,\"y\":750}]}]}";
  // The service lives for the whole process: saves of earlier cases are not this one's.
  playtest::PlayService::Get().Service().ClearRequests();
  HostSends(pad.padCode, play::PlayPackage(play::kHostSaveKeyMapping, pad.padCode, keys));
  ASSERT_TRUE(playtest::PlayService::Get().Service().WaitForRequests(zu::demo::kPathSaveKeyMapping, 1, kWaitMs));
  const auto saves = playtest::PlayService::Get().Service().Requests(zu::demo::kPathSaveKeyMapping);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].code, 0);
  Json::Value body;
  ASSERT_TRUE(util::ParseJson(saves[0].jsonBody, body));
  Json::Value entries;
  ASSERT_TRUE(util::ParseJson(keys, entries));
  EXPECT_EQ(body["keys"], entries["keys"]);  // the array of entries
  EXPECT_TRUE(body["userPadIds"].isNull());  // this pad only

  // The host ends; in the pad's next window the client switches the saved mapping on (the journey
  // presses the key: another process's key messages do not reach a window).
  ASSERT_EQ(::kill(static_cast<pid_t>(mgr->HostProcessId(pad.padCode)), SIGKILL), 0);
  ASSERT_TRUE(Eventually([&] { return !mgr->IsPlaying(pad.padCode); }));
  auto& service = playtest::PlayService::Get().Service();
  const size_t switches = service.Requests(zu::demo::kPathSwitchKeyMapping).size();
  const size_t lists = service.Requests(zu::demo::kPathListKeyMapping).size();
  ASSERT_NE(PlayAndWait(pad), nullptr);
  ASSERT_TRUE(service.WaitForRequests(zu::demo::kPathSwitchKeyMapping, static_cast<int>(switches) + 1, kWaitMs));
  // The pad's mapping is looked up for the switch, and fetched for the window once it is switched on.
  EXPECT_TRUE(service.WaitForRequests(zu::demo::kPathListKeyMapping, static_cast<int>(lists) + 2, kWaitMs));

  // The service's mapping of the pad is the saved keys.
  OPERATION_DATA list(nullptr);
  list.requestType = kReqListKeyMapping;
  list.AddParam("padId", std::to_string(pad.padId));
  ASSERT_EQ(CServiceDataManage::Instance()->SyncReq(&list), 0);
  Json::Value root;
  ASSERT_TRUE(util::ParseJson(list.response, root));
  const Json::Value& mapping = root["response"].isObject() ? root["response"] : root["data"];
  EXPECT_EQ(mapping["keys"], entries["keys"]);
}

}  // namespace

namespace {

// Group control as play management sees it, with a stop in progress.
class BusyGroup : public play::GroupPlayControl {
 public:
  bool IsBusy() override { return true; }
  bool IsSyncMode() override { return syncMode; }
  void PlayInGroup(const PadInfo&) override { ++played; }
  void OnPlaySessionStarted() override {}
  std::string MainPadCode() override { return {}; }
  void SendClipboardText(const std::string&, const std::string&) override {}
  void SendVideo(const std::string&, int, const char*, int) override {}
  void SendAudio(const std::string&, int, const char*, int) override {}
  void ShowShutcutWaiting() override {}
  bool syncMode = false;
  int played = 0;
};

// Messages 21085 that reached the main window.
int BusyToasts(HWND main) {
  int n = 0;
  MSG msg;
  while (PeekMessageW(&msg, main, PlayWndMgr::kBusyToastMessage, PlayWndMgr::kBusyToastMessage, PM_REMOVE)) ++n;
  return n;
}

TEST_F(PlayWndMgrTest, WhileGroupControlStopsNothingStartsAndTheMainWindowShowsTheBusyToast) {
  AddPads(1);
  auto* mgr = PlayWndMgr::Instance();
  BusyGroup group;
  mgr->SetGroupControl(&group);
  for (bool syncMode : {false, true}) {
    group.syncMode = syncMode;
    mgr->Play(pads_[0]);
    EXPECT_EQ(BusyToasts(main_), 1) << syncMode;
  }
  EXPECT_EQ(group.played, 0);
  EXPECT_EQ(mgr->HostProcessId(pads_[0].padCode), 0u);
  EXPECT_FALSE(AnyMappingOf(pads_[0].padCode));
  mgr->SetGroupControl(nullptr);
}

// As in the product: no host handed in, the one beside the program is found and started.
TEST_F(PlayWndMgrTest, TheHostBesideTheProgramIsFoundAndStarted) {
  AddPads(1);
  auto* mgr = PlayWndMgr::Instance();
  const std::string host = ZU_PLAY_HOST;
  const std::string previous = util::os::ProgramFilePath();
  util::os::SetProgramFilePath(zu::win::paths::ToWindowsUtf8(host.substr(0, host.rfind('/')) + "/ZuCorvanePro"));
  mgr->SetHostProgram("");
  EXPECT_NE(PlayAndWait(pads_[0]), nullptr);
  EXPECT_NE(mgr->HostProcessId(pads_[0].padCode), 0u);
  mgr->SetHostProgram(ZU_PLAY_HOST);
  util::os::SetProgramFilePath(previous);
}

std::string LaunchFileOf(const std::string& padCode) {
  return zu::win::paths::RuntimeDir() + "/launch-" + play::SafePadCode(padCode);
}

// Any local user can read a process's command line: the host's names its pad but shows neither the connection's
// session id nor the account, and the host still logs in with that session.
TEST_F(PlayWndMgrTest, TheHostsCommandLineKeepsTheSessionIdToItself) {
  AddPads(1);
  const PadInfo pad = pads_[0];
  SimulatedPlay sim(pad);
  ASSERT_TRUE(sim.Ready());
  sim.UseForLaunch();
  const std::string account = "player7311@demo.test";
  const std::string kept = CDataManager::Instance()->CopyUserRecord().account;
  CDataManager::Instance()->UpdateUser([&](UserRecord& u) { u.account = account; });
  const bool played = PlayAndWait(pad) != nullptr;
  CDataManager::Instance()->UpdateUser([&](UserRecord& u) { u.account = kept; });
  ASSERT_TRUE(played);
  ASSERT_TRUE(sim.LoggedIn());
  EXPECT_EQ(sim.Sim().Session(pad.padCode).sessionId, "first-" + pad.padCode);
  EXPECT_FALSE(std::filesystem::exists(LaunchFileOf(pad.padCode)));  // read once, then gone

  const DWORD pid = PlayWndMgr::Instance()->HostProcessId(pad.padCode);
  ASSERT_NE(pid, 0u);
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  const std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string shown;  // every argument as it is and decoded
  for (size_t start = 0, end; start < cmdline.size(); start = end + 1) {
    end = cmdline.find('\0', start);
    if (end == std::string::npos) end = cmdline.size();
    const std::string argument = cmdline.substr(start, end - start);
    shown += argument + "\n" + util::algorithm::Instance()->Base64Decode(argument) + "\n";
  }
  EXPECT_NE(shown.find("\"padCode\":\"" + pad.padCode + "\""), std::string::npos) << shown;
  EXPECT_EQ(shown.find("first-" + pad.padCode), std::string::npos) << shown;
  EXPECT_EQ(shown.find(account), std::string::npos) << shown;
}

TEST_F(PlayWndMgrTest, AFailedHostStartLeavesNoMappingsOrRecord) {
  AddPads(1);
  auto* mgr = PlayWndMgr::Instance();
  mgr->SetHostProgram("/nonexistent/ZuPlayUI");
  EXPECT_FALSE(mgr->SinglePlay(pads_[0]));
  EXPECT_FALSE(AnyMappingOf(pads_[0].padCode));
  EXPECT_FALSE(std::filesystem::exists(LaunchFileOf(pads_[0].padCode)));
  EXPECT_FALSE(mgr->Records().Get(pads_[0].padCode));
  EXPECT_EQ(mgr->GetPlayCount(), 0u);
  mgr->SetHostProgram(ZU_PLAY_HOST);
}

}  // namespace
