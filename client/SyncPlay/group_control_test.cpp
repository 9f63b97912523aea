// Group control and preview streams against simulated pads on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>

#include "SyncPlay/simulated_pad_nodes.h"
#include "NetCore/data_manager.h"
#include "PlayerManager/launch_params.h"
#include "PlayerManager/Camera/camera.h"
#include "PlayerManager/Camera/play_inputs.h"
#include "PlayerManager/SoundRecord/sound_record.h"
#include "PlayerManager/main_bridge.h"
#include "PlayerManager/nodes_manager.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "PlayerManager/video_stream_manager.h"
#include "SyncPlay/device_params.h"
#include "SyncPlay/master_switch_dialog.h"
#include "SyncPlay/sync_play_wnd_mgr.h"
#include "SyncPlay/yun_play_manager.h"
#include "Util/message_window.h"
#include "PadStore/pad_data_manager.h"
#include "duilib/testing/Driver.h"
#include "Util/text_convert.h"
#include "capture/devices.h"
#include "padsim/simulator.h"
#include "wait_until.h"
#include "win/clock.h"
#include "win/window.h"

namespace {

using namespace std::chrono_literals;

using zu::testkit::PumpUntil;  // the in-process play windows live on this thread

// The device list as group control sees it.
class DeviceList : public PlayConnectListener {
 public:
  bool QualityFlag() override { return false; }
  std::vector<std::string> VisiblePads() override { return visible; }
  void OnConnectState(const std::string& padCode, int state, int code) override {
    std::lock_guard<std::mutex> lock(lock_);
    states[padCode] = {state, code};
  }
  void OnSyncStopped() override { ++stopped; }
  std::string MainPadCode() override { return main; }
  bool WaitState(const std::string& pad, std::pair<int, int> wanted) {
    const std::uint64_t end = zu::win::clock::NowMs() + 20000;
    while (State(pad) != wanted) {
      if (zu::win::clock::NowMs() >= end) return false;
      Sleep(5);
    }
    return true;
  }
  std::pair<int, int> State(const std::string& pad) {
    std::lock_guard<std::mutex> lock(lock_);
    auto it = states.find(pad);
    return it == states.end() ? std::make_pair(-1, -1) : it->second;
  }

  std::vector<std::string> visible;
  std::string main;
  std::atomic<int> stopped{0};

 private:
  std::mutex lock_;
  std::map<std::string, std::pair<int, int>> states;
};

class GroupControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The UI-thread dispatcher belongs to this thread, before any worker posts to it.
    CMessageWindow::Instance();
    ASSERT_TRUE(sim_.Start());
    UserRecord u;
    u.userId = 777;
    CDataManager::Instance()->SetUserRecord(u);
    YunPlayManager::Instance()->SetListener(&list_);
  }
  void TearDown() override {
    YunPlayManager::Instance()->StopAll();
    YunPlayManager::Instance()->WaitStopped();
    YunPlayManager::Instance()->SetListener(nullptr);
    NodesManager::Instance()->Clear();
    PadDataManager::Instance()->Clear();
    sim_.Stop();
  }
  // Simulated pads with their connection records.
  std::vector<std::string> AddPads(int count) {
    std::vector<std::string> codes;
    for (int i = 0; i < count; ++i) {
      const std::string code = "GC" + std::to_string(next_++);
      EXPECT_TRUE(grouptest::AddSimulatedPadNode(sim_, code));
      codes.push_back(code);
    }
    return codes;
  }

  // The pads in the device list's data, the first the master of a started group whose members all joined.
  void StartListedGroup(const std::vector<std::string>& pads, std::int64_t firstId) {
    list_.main = pads[0];
    for (size_t i = 0; i < pads.size(); ++i) {
      PadInfo pad;
      pad.padCode = pads[i];
      pad.padName = "Pad " + pads[i];
      pad.padId = firstId + static_cast<std::int64_t>(i);
      PadDataManager::Instance()->AddPad(1, pad);
    }
    YunPlayManager::Instance()->StartGroup(pads[0], pads);
    for (size_t i = 1; i < pads.size(); ++i) ASSERT_TRUE(list_.WaitState(pads[i], {0, 0})) << pads[i];
  }

  zu::padsim::Simulator sim_;
  DeviceList list_;
  int next_ = 1;
};

TEST(GroupCount, FiftyPadsAGroup) {
  for (auto [pads, groups] : std::vector<std::pair<size_t, int>>{{1, 1}, {50, 1}, {51, 2}, {100, 2}, {101, 3}})
    EXPECT_EQ(sync_play::GroupCount(pads), groups) << pads;
}

TEST_F(GroupControlTest, OneTouchOnTheMasterReachesEveryPadOfTwoGroups) {
  auto* group = YunPlayManager::Instance();
  group->SetSyncMode(true);
  const auto pads = AddPads(61);
  const std::string master = pads[0];
  list_.main = master;
  std::vector<std::string> members = pads;
  members.push_back("NONODE");  // no connection record
  ConnectionRecord bad;
  bad.padCode = "BADNODE";  // no session id
  bad.controlNodes.push_back({{"127.0.0.1", 1}});
  NodesManager::Instance()->SetNode(bad);
  members.push_back("BADNODE");

  EXPECT_FALSE(group->IsSyncPlaying());
  group->StartGroup(master, members);
  EXPECT_TRUE(group->IsSyncPlaying());
  EXPECT_EQ(group->GroupCount(), 2);
  const auto inGroup = group->GroupPads();
  EXPECT_EQ(std::count(inGroup.begin(), inGroup.end(), master), 0);
  EXPECT_EQ(list_.State("NONODE"), std::make_pair(1, sync_play::kNoConnectRecord));
  EXPECT_EQ(list_.State("BADNODE"), std::make_pair(1, sync_play::kInvalidConnectRecord));
  // Group input goes to the sessions the client sees online.
  for (size_t i = 1; i < pads.size(); ++i) ASSERT_TRUE(list_.WaitState(pads[i], {0, 0})) << pads[i];
  EXPECT_EQ(sim_.Session(master).loggedIn, false);

  // A move without a press is not sent; a press is, to every pad but the master.
  SyncPlayWndMgr wnd;
  wnd.SendMouseTouchEvent(PlayTouchRecord{{0, 0, 360, 640}, 10, 10, 9, 720, 1280, 0});
  wnd.SendMouseTouchEvent(PlayTouchRecord{{0, 0, 360, 640}, 100, 200, 13, 720, 1280, 0});
  for (size_t i = 1; i < pads.size(); ++i) {
    auto touch = sim_.WaitForInput(pads[i], zu::padsim::InputKind::Touch, 10s);
    ASSERT_TRUE(touch) << pads[i];
    EXPECT_EQ(touch->action, 0);
    ASSERT_EQ(touch->points.size(), 1u);
    EXPECT_EQ(touch->points[0].x, 100);
    EXPECT_EQ(touch->points[0].y, 200);
    EXPECT_EQ(sim_.Inputs(pads[i]).size(), 1u) << "the move before the press reached " << pads[i];
  }
  EXPECT_TRUE(sim_.Inputs(master).empty());
  EXPECT_EQ(group->CountOfflinePads(), 2);  // the two pads without a usable record

  group->StopAsync();
  group->WaitStopped();
  EXPECT_FALSE(group->IsSyncPlaying());
  EXPECT_EQ(list_.stopped.load(), 1);
  EXPECT_EQ(group->SendKeyEvent(0, 29), -1);  // no session: nothing sent
  for (size_t i = 1; i < pads.size(); ++i) EXPECT_TRUE(sim_.WaitForSession(pads[i], false, 10s)) << pads[i];
  group->SetSyncMode(false);
}

// The main client's group control with its play windows in this process.
// The in-process windows' handler; a window's screenshot button is only noted (the screenshots would ask
// the service, which these tests do not start).
// The in-process windows' handler, noting what play management hands the windows. A window's screenshot
// button goes no further (the screenshots would ask the service, which these tests do not start).
class GroupWnds : public SyncPlayWndMgr {
 public:
  void OnSendScreenshot(const char* padCode, int, int) override { shots.push_back(padCode ? padCode : ""); }
  void SwitchDevHotKeys(const std::string& previous, const std::string& next) override {
    SyncPlayWndMgr::SwitchDevHotKeys(previous, next);
    hotKeys.emplace_back(previous, next);
  }
  std::vector<std::string> shots;
  std::vector<std::pair<std::string, std::string>> hotKeys;
};

class InProcessGroup {
 public:
  InProcessGroup() {
    play::SetLaunchSources(
        {[] { return true; },
         [](const std::string& code) { return NodesManager::Instance()->GetControlListJson(code); }});
    YunPlayManager::Instance()->SetInProcessHandler(&wnds, ZU_SKIN_SOURCE_DIR, nullptr);
    YunPlayManager::Instance()->Attach();
  }
  ~InProcessGroup() {
    for (const auto& [code, hwnd] : PlayWndMgr::Instance()->GetWnds())
      if (IsWindow(hwnd)) DestroyWindow(hwnd);
    EXPECT_TRUE(PumpUntil([&] { return wnds.GetAmount() == 0; }));
    YunPlayManager::Instance()->SetInProcessHandler(nullptr, "", nullptr);
    play::SetLaunchSources({});
  }
  GroupWnds wnds;
};

TEST_F(GroupControlTest, ATouchAndAKeyInTheMastersWindowReachEveryPad) {
  auto* group = YunPlayManager::Instance();
  group->SetSyncMode(true);
  const auto pads = AddPads(6);
  const std::string master = pads[0];
  InProcessGroup inProcess;
  ASSERT_NO_FATAL_FAILURE(StartListedGroup(pads, 5000000001));

  // The device list's play button in group control: the master's window opens here.
  PadInfo masterPad;
  ASSERT_EQ(PadDataManager::Instance()->GetPadByCode(masterPad, master), 0);
  PlayWndMgr::Instance()->Play(masterPad);
  ASSERT_EQ(inProcess.wnds.GetAmount(), 1);
  EXPECT_EQ(inProcess.wnds.GetMainPlayPadId(), masterPad.padId);
  const HWND window = PlayWndMgr::Instance()->GetWnd(master);
  ASSERT_TRUE(IsWindow(window));
  ASSERT_TRUE(PumpUntil([&] { return inProcess.wnds.IsDevConnected(masterPad.padId); }));

  // A click in the middle of the master's video.
  grouptest::ClickMiddle(window);
  auto pressed = [&](const std::string& pad) {
    for (const auto& in : sim_.Inputs(pad))
      if (in.kind == zu::padsim::InputKind::Touch && in.action == 0) return true;
    return false;
  };
  ASSERT_TRUE(PumpUntil([&] { return pressed(master); })) << "the master's own session";
  for (size_t i = 1; i < pads.size(); ++i) {
    auto down = sim_.WaitForInput(
        pads[i], [](const zu::padsim::Input& in) { return in.kind == zu::padsim::InputKind::Touch && in.action == 0; },
        10s);
    ASSERT_TRUE(down) << pads[i];
    ASSERT_EQ(down->points.size(), 1u);
    ASSERT_EQ(down->values.size(), 2u);
    // Relative to the master's video area, which the group's pads scale to their screens.
    EXPECT_GT(down->values[0], 0);
    EXPECT_GT(down->points[0].x, 0);
    EXPECT_LT(down->points[0].x, down->values[0]);
    EXPECT_LT(down->points[0].y, down->values[1]);
  }

  // A key typed in the master's window: the main client's loop hands it to the
  // window, and every pad of the group gets it with its Linux code ("A" is 30).
  PostMessageW(window, WM_KEYDOWN, 'A', 1);
  PostMessageW(window, WM_KEYUP, 'A', static_cast<LPARAM>(0xC0000001u));
  auto typed = [&](const std::string& pad) {
    int keys = 0;
    for (const auto& in : sim_.Inputs(pad)) keys += in.kind == zu::padsim::InputKind::Key && in.code == 30;
    return keys;
  };
  ASSERT_TRUE(PumpUntil([&] { return typed(master) == 2; })) << "the master's own session: down and up";
  for (size_t i = 1; i < pads.size(); ++i) EXPECT_TRUE(PumpUntil([&] { return typed(pads[i]) == 2; })) << pads[i];

  // Closing the master's window ends group control.
  DestroyWindow(window);
  ASSERT_TRUE(PumpUntil([&] { return inProcess.wnds.GetAmount() == 0; }));
  group->WaitStopped();
  EXPECT_FALSE(group->IsSyncPlaying());
  EXPECT_EQ(PlayWndMgr::Instance()->GetWnd(master), nullptr);
  EXPECT_EQ(list_.State(master).first, 1);
  group->SetSyncMode(false);
}

// A pad played beside the master's window opens as the non-master one once the user agrees; a third
// takes the non-master's place; the user may say not to be asked again.
TEST_F(GroupControlTest, APadPlayedBesideTheMasterOpensAsTheNonMasterOnceTheUserAgrees) {
  // The question is the main client's own box, from the source tree's skins.
  DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
  DuiLib::CPaintManagerUI::SetResourcePath(::Utf8ToWide(ZU_SKIN_SOURCE_DIR).c_str());
  sync_play::SetPopSecondMsgBox(true);
  auto* group = YunPlayManager::Instance();
  group->SetSyncMode(true);
  const auto codes = AddPads(3);
  std::vector<PadInfo> pads;
  for (size_t i = 0; i < codes.size(); ++i) {
    PadInfo pad;
    pad.padCode = codes[i];
    pad.padName = "Pad " + codes[i];
    pad.padId = 6000000001 + static_cast<std::int64_t>(i);
    PadDataManager::Instance()->AddPad(1, pad);
    pads.push_back(pad);
  }
  list_.main = codes[0];
  // The main page hears of each window (pad id, master) while it is shown.
  std::vector<std::pair<std::int64_t, int>> notices;
  int busyCleared = 0;
  bool pageShown = true;
  play::MainPageHelpers page;
  page.shown = [&] { return pageShown; };
  page.padWindowNotice = [&](std::int64_t id, int master) { notices.emplace_back(id, master); };
  page.clearBusyMark = [&] { ++busyCleared; };
  play::MainBridge::Instance().SetPage(page);
  InProcessGroup inProcess;
  auto* wnds = PlayWndMgr::Instance();
  wnds->Play(pads[0]);
  ASSERT_EQ(inProcess.wnds.GetAmount(), 1);

  // The box's text, then the user's answer: a button, with "don't ask again" ticked first or not.
  auto answer = [](std::wstring* shown, const wchar_t* button, bool noAsk) {
    DuiLib::testing::DriveNextModal([=](HWND box) {
      DuiLib::testing::Driver d(box);
      if (auto* text = d.Find(L"lab_content")) *shown = text->GetText().GetData();
      if (noAsk) d.Select(L"opt_sel", 1);
      d.Click(button);
    });
  };
  const std::wstring beside = L"是否将该云手机作为非主控云手机打开？";
  const std::wstring instead = L"同步模式只支持打开一台非主控云手机，是否用它替换当前的非主控云手机？";
  struct Step {
    size_t pad;
    const wchar_t* button;  // null: no question is put
    bool noAsk;
    const std::wstring* text;
    int amount;
    size_t second;  // index of the non-master pad, or 9 for none
  };
  const std::vector<Step> steps = {{1, L"btn_close", false, &beside, 1, 9},
                                   {1, L"btn_ok", false, &beside, 2, 1},
                                   {2, L"btn_ok", true, &instead, 2, 2},
                                   {1, nullptr, false, nullptr, 2, 1}};
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& st = steps[i];
    std::wstring shown;
    if (st.button) answer(&shown, st.button, st.noAsk);
    wnds->Play(pads[st.pad]);
    EXPECT_EQ(DuiLib::testing::PendingModalAnswers(), 0) << "step " << i;
    if (st.text) {
      EXPECT_EQ(shown, *st.text) << "step " << i;
    }
    EXPECT_EQ(inProcess.wnds.GetAmount(), st.amount) << "step " << i;
    EXPECT_EQ(inProcess.wnds.GetSecondPlayPadId(), st.second == 9 ? -1 : pads[st.second].padId) << "step " << i;
    EXPECT_EQ(inProcess.wnds.GetMainPlayPadId(), pads[0].padId) << "step " << i;
  }
  EXPECT_TRUE(DuiLib::testing::TakeModalErrors().empty()) << "a question nobody expected";
  EXPECT_FALSE(sync_play::IsPopSecondMsgBoxOn());
  // Each non-master replaced is a window closed, then the new one opened.
  const auto id = [&](size_t i) { return pads[i].padId; };
  EXPECT_EQ(notices, (std::vector<std::pair<std::int64_t, int>>{
                         {id(0), 1}, {id(1), 0}, {id(1), 0}, {id(2), 0}, {id(2), 0}, {id(1), 0}}));
  // The master's connection check ends: the page's busy mark goes, only while the page is shown.
  const int cleared = busyCleared;  // the window's own checks count too
  inProcess.wnds.OnNotConnectDevChecked(false);
  EXPECT_EQ(busyCleared, cleared + 1);
  pageShown = false;
  inProcess.wnds.OnNotConnectDevChecked(false);
  EXPECT_EQ(busyCleared, cleared + 1);
  play::MainBridge::Instance().SetPage({});
  sync_play::SetPopSecondMsgBox(true);
  group->SetSyncMode(false);
}

// The master's app opens the camera and the microphone: the PC's camera and its sound reach the master's
// own session and, through the group, every pad of it; a camera serving another pad reaches that one only.
TEST_F(GroupControlTest, TheMastersCameraAndMicrophoneReachEveryPadOfTheGroup) {
  zu::capture::SetDeviceSource(zu::capture::DeviceSource::kSynthetic);
  auto* group = YunPlayManager::Instance();
  group->SetSyncMode(true);
  const auto pads = AddPads(4);
  const std::string master = pads[0];
  InProcessGroup inProcess;
  ASSERT_NO_FATAL_FAILURE(StartListedGroup(pads, 6000000001));
  PadInfo masterPad;
  ASSERT_EQ(PadDataManager::Instance()->GetPadByCode(masterPad, master), 0);
  PlayWndMgr::Instance()->Play(masterPad);
  const HWND window = PlayWndMgr::Instance()->GetWnd(master);
  ASSERT_TRUE(IsWindow(window));
  ASSERT_TRUE(PumpUntil([&] { return inProcess.wnds.IsDevConnected(masterPad.padId); }));

  InstallPlayInputs();
  struct Inputs {
    ~Inputs() {
      StopPlayInputs();
      zu::capture::SetDeviceSource(zu::capture::DeviceSource::kAuto);
    }
  } stopInputs;
  std::vector<CameraDevice> cameras;
  ASSERT_TRUE(CCamera::Instance()->EnumCapDrv(cameras));
  ASSERT_TRUE(CCamera::Instance()->Start(master, 0, window, 199, 720, 1280));
  ASSERT_EQ(CSoundRecord::Instance()->StartRecord(master), 0);
  for (const std::string& pad : pads) {
    EXPECT_TRUE(sim_.WaitForMediaIn(
        pad, [](const zu::padsim::MediaInInfo& m) { return m.pictures >= 3 && m.aacFrames >= 3; }, 10s))
        << pad;
    const auto picture = sim_.LastCameraPicture(pad);
    ASSERT_TRUE(picture) << pad;
    EXPECT_EQ(picture->width, 720) << pad;
    EXPECT_EQ(picture->height, 1280) << pad;
    const auto media = sim_.MediaIn(pad);
    EXPECT_EQ(media.badVideoPackets + media.badAudioFrames, 0) << pad;
    EXPECT_EQ(media.sampleRate, 8000) << pad;
  }
  StopPlayInputs();

  // The camera for a pad of the group that has no window of its own: the group hears nothing of it.
  std::map<std::string, std::int64_t> before;
  for (const std::string& pad : pads) before[pad] = sim_.MediaIn(pad).videoPackets;
  ASSERT_TRUE(CCamera::Instance()->Start(pads[1], 0, window, 199, 720, 1280));
  Sleep(600);
  EXPECT_TRUE(CCamera::Instance()->Capturing());
  CCamera::Instance()->Stop();
  for (const std::string& pad : pads) EXPECT_EQ(sim_.MediaIn(pad).videoPackets, before[pad]) << pad;

  DestroyWindow(window);
  ASSERT_TRUE(PumpUntil([&] { return inProcess.wnds.GetAmount() == 0; }));
  group->WaitStopped();
  group->SetSyncMode(false);
}

// The main window's play hot keys reach the group-control windows as they reach a host's window: the
// screenshot key runs the screenshot button of the window in front, and the switch keys' new texts go to
// the windows' switch buttons.
TEST_F(GroupControlTest, ThePlayHotKeysReachTheGroupControlWindows) {
  auto* group = YunPlayManager::Instance();
  group->SetSyncMode(true);
  const auto pads = AddPads(2);
  InProcessGroup inProcess;
  ASSERT_NO_FATAL_FAILURE(StartListedGroup(pads, 7000000001));
  PadInfo masterPad;
  ASSERT_EQ(PadDataManager::Instance()->GetPadByCode(masterPad, pads[0]), 0);
  auto* wnds = PlayWndMgr::Instance();
  wnds->Play(masterPad);
  const HWND window = wnds->GetWnd(pads[0]);
  ASSERT_TRUE(IsWindow(window));
  ASSERT_TRUE(PumpUntil([&] { return inProcess.wnds.IsDevConnected(masterPad.padId); }));

  SetForegroundWindow(window);
  wnds->OnScreenshotHotKey();
  EXPECT_TRUE(PumpUntil([&] { return !inProcess.wnds.shots.empty(); }));
  EXPECT_EQ(inProcess.wnds.shots, std::vector<std::string>{pads[0]});

  // The windows' switch buttons show the new keys (their tips are the play library's).
  wnds->SendHotKeyInfo("Alt+1", "Alt+2");
  EXPECT_EQ(inProcess.wnds.hotKeys, (std::vector<std::pair<std::string, std::string>>{{"Alt+1", "Alt+2"}}));

  DestroyWindow(window);
  ASSERT_TRUE(PumpUntil([&] { return inProcess.wnds.GetAmount() == 0; }));
  group->WaitStopped();
  group->SetSyncMode(false);
}

TEST_F(GroupControlTest, StoppingWhileTheForwardersRunIsSafe) {
  auto* group = YunPlayManager::Instance();
  group->SetSyncMode(true);
  const auto pads = AddPads(4);
  list_.main = pads[0];
  group->StartGroup(pads[0], pads);
  std::atomic<bool> stop{false};
  std::thread typing([&] {
    while (!stop.load()) group->SendInputString("abc", 3);
  });
  group->StopAsync();
  group->WaitStopped();
  stop.store(true);
  typing.join();
  EXPECT_FALSE(group->IsSyncPlaying());
  group->SetSyncMode(false);
}

TEST_F(GroupControlTest, PreviewFramesReachTheStoreOnce) {
  auto* group = YunPlayManager::Instance();
  const auto pads = AddPads(3);
  group->UpdatePreview({pads[0], pads[1], "NONODE"}, false);
  EXPECT_TRUE(group->IsPreviewed(pads[0]));
  EXPECT_EQ(list_.State("NONODE"), std::make_pair(1, sync_play::kNoConnectRecord));
  PreviewFrame frame;
  const std::uint64_t end = zu::win::clock::NowMs() + 20000;
  bool got = false;
  while (!got && zu::win::clock::NowMs() < end) {
    got = VideoStreamManager::Instance()->TakeFrame(pads[0], frame);
    if (!got) Sleep(10);
  }
  ASSERT_TRUE(got);
  EXPECT_GT(frame.width, 0);
  EXPECT_EQ(frame.buffer.size(), static_cast<size_t>(frame.width) * frame.height * 4);

  group->UpdatePreview({pads[1], pads[2]}, false);
  EXPECT_FALSE(group->IsPreviewed(pads[0]));
  EXPECT_TRUE(group->IsPreviewed(pads[2]));
  group->StopPreview();
  EXPECT_FALSE(group->IsPreviewed(pads[1]));
  EXPECT_FALSE(VideoStreamManager::Instance()->TakeFrame(pads[1], frame));
}

}  // namespace
