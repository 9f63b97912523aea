// The multi-window handler with real play windows against simulated pads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_test_support.h"
#include "PlaySyncApi.h"
#include "playkit/Util/tool_path.h"
#include "win/clock.h"
#include "win/ini.h"
#include "playkit/Play/SshInfo/ssh_info_ui.h"
#include "duilib/testing/Driver.h"
#include "win/test.h"
#include "win/window.h"

namespace {

using namespace playtest;
namespace padsim = zu::padsim;
using DuiLib::testing::Driver;

class SyncHandler : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sim_.Start()); }
  void TearDown() override {
    // Every window closes, also when an assertion failed.
    for (const auto& [code, hwnd] : handler_.windows)
      if (IsWindow(hwnd)) DestroyWindow(hwnd);
    EXPECT_TRUE(PumpUntil([&] { return handler_.GetAmount() == 0; }));
    DuiLib::testing::RunUntilIdle();
    DataManager::Instance()->syncMode.store(false);
  }

  // Opens the pad's window in group control: role 0 main, 1 second. Without a
  // session id the window waits for the host's.
  void Play(const std::string& code, int role, std::int64_t padId, bool withSession = true) {
    auto ports = sim_.Ports(code);
    if (!ports) ports = sim_.AddPad({.padCode = code, .sessionIds = {"sess-" + code}, .ports = {}});
    ASSERT_TRUE(ports);
    const std::string extra =
        "\"bSyncMode\":1,\"uType\":" + std::to_string(role) + ",\"padId\":" + std::to_string(padId);
    handler_.Play(ZU_SKIN_SOURCE_DIR L"/", nullptr,
                  LaunchText(code, ControlList(*ports, code, withSession ? "sess-" + code : "", "1"), extra));
  }
  PlayUIWnd* Window(const std::string& code) {
    auto* kit = reinterpret_cast<DuiLib::CWindowWnd*>(GetWindowLongPtrW(handler_.windows[code], GWLP_USERDATA));
    return dynamic_cast<PlayUIWnd*>(kit);
  }
  bool Connected(std::int64_t padId) {
    return PumpUntil([&] { return handler_.IsDevConnected(padId); });
  }
  bool Closed(const std::string& code) {
    const HWND hwnd = handler_.windows[code];
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    return PumpUntil([&] { return !handler_.IsExitDev(code.c_str()) && !IsWindow(hwnd); });
  }
  std::string Title(const std::string& code) {
    wchar_t text[64] = {};
    GetWindowTextW(handler_.windows[code], text, 64);
    return std::string(text, text + wcslen(text));
  }

  padsim::Simulator sim_;
  RecordingSyncHandler handler_;
};

TEST_F(SyncHandler, AThirdPadTakesTheSecondWindowOver) {
  EXPECT_EQ(handler_.GetMainPlayPadId(), -1);
  Play("SM1", 0, 101);
  Play("SS1", 1, 102);
  ASSERT_EQ(handler_.GetAmount(), 2);
  EXPECT_EQ(handler_.GetMainPlayPadId(), 101);
  EXPECT_EQ(handler_.GetSecondPlayPadId(), 102);
  std::string main, second;
  handler_.GetMainPlayPadCode(main);
  handler_.GetSecondPlayPadCode(second);
  EXPECT_EQ(main, "SM1");
  EXPECT_EQ(second, "SS1");
  ASSERT_TRUE(Connected(102));
  // What the windows tell their handler: connected, and their reports.
  EXPECT_TRUE(PumpUntil([&] { return handler_.Count("OnMainPadChange 102 SS1 1") == 1; }));
  EXPECT_EQ(handler_.Count("report padkeyboard_report"), 2);
  const HWND secondWindow = handler_.windows["SS1"];

  Play("SS2", 1, 103);
  EXPECT_EQ(handler_.GetAmount(), 2);
  EXPECT_EQ(handler_.Count("ReplacePad SS1 SS2"), 1);
  EXPECT_EQ(handler_.Count("OnSecondPadClosed 102 SS1"), 1);
  EXPECT_EQ(handler_.Count("OnWndCreate SS2"), 0) << "no third window";
  EXPECT_EQ(handler_.GetSecondPlayPadId(), 103);
  EXPECT_FALSE(handler_.IsExitDev("SS1"));
  // The same window now plays the new pad and says so in its title.
  EXPECT_EQ(handler_.windows["SS2"], secondWindow);
  EXPECT_EQ(Title("SS2"), "Pad SS2");
  EXPECT_TRUE(sim_.WaitForSession("SS1", false, 10s));
  ASSERT_TRUE(Connected(103));

  // An open pad is only brought to the front.
  Play("SM1", 0, 101);
  EXPECT_EQ(handler_.Count("OnWndCreate SM1"), 1);

  // The second window closing while the main one plays: its pad leaves.
  ASSERT_TRUE(Closed("SS2"));
  EXPECT_EQ(handler_.Count("RemoveWnd SS2"), 1);
  EXPECT_EQ(handler_.Count("OnSecondPadClosed 103 SS2"), 1);
  EXPECT_EQ(handler_.Count("OnMainPadChange 103 SS2 0"), 1);
  EXPECT_EQ(handler_.GetSecondPlayPadId(), -1);
  EXPECT_EQ(handler_.Count("OnMainWndClosed"), 0);
}

TEST_F(SyncHandler, ClosingTheMainWindowClosesTheSecondOne) {
  Play("CM1", 0, 201);
  Play("CS1", 1, 202);
  ASSERT_EQ(handler_.GetAmount(), 2);
  const HWND second = handler_.windows["CS1"];
  ASSERT_TRUE(Closed("CM1"));
  EXPECT_TRUE(PumpUntil([&] { return handler_.GetAmount() == 0 && !IsWindow(second); }));
  EXPECT_EQ(handler_.Count("OnMainWndClosed"), 1);
  EXPECT_EQ(handler_.Count("report shutmain_report"), 1);
  EXPECT_EQ(handler_.Count("OnSecondPadClosed 202 CS1"), 0);
  EXPECT_EQ(handler_.Count("RemoveWnd CS1"), 1);
}

TEST_F(SyncHandler, LoneSecondWindowAndTwoMainWindows) {
  // A second window that is the only one closes without OnSecondPadClosed.
  Play("TS1", 1, 301);
  ASSERT_EQ(handler_.GetAmount(), 1);
  ASSERT_TRUE(Closed("TS1"));
  EXPECT_EQ(handler_.Count("RemoveWnd TS1"), 1);
  EXPECT_EQ(handler_.Count("OnSecondPadClosed 301 TS1"), 0);

  // Two windows of role 0 and none of role 1: a third pad opens a third window.
  Play("TM1", 0, 302);
  Play("TM2", 0, 303);
  Play("TS2", 1, 304);
  EXPECT_EQ(handler_.GetAmount(), 3);
  EXPECT_EQ(handler_.Count("OnWndCreate TS2"), 1);
}

TEST_F(SyncHandler, CommandsReachThePadTheyName) {
  Play("RA1", 0, 401);
  Play("RB1", 1, 402);
  ASSERT_TRUE(Connected(401));
  ASSERT_TRUE(Connected(402));
  EXPECT_FALSE(handler_.IsDevConnected(499));
  EXPECT_TRUE(handler_.IsExit(402, true));
  EXPECT_FALSE(handler_.IsExitDev(std::int64_t{499}));

  handler_.MainSendClipboardEvent(402, "hello", 5);
  handler_.MainSendInputLocation("RA1", 116.5f, 39.9f);
  const char frame[16] = {};
  handler_.MainSendVideo("RB1", 1, frame, sizeof(frame));
  handler_.MainSendAudio("RA1", 1, frame, 8);
  handler_.MainSendVideo("NOPAD", 1, frame, sizeof(frame));  // no window: nothing
  handler_.MainSendScreenshotClick("");                      // ignored
  handler_.MainSendScreenshotClick(nullptr);

  // The clipboard text reaches the session from the window's own thread.
  std::optional<padsim::Input> clip;
  ASSERT_TRUE(
      PumpUntil([&] { return (clip = sim_.WaitForInput("RB1", padsim::InputKind::Clipboard, 0ms)).has_value(); }));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->text, "hello");
  EXPECT_TRUE(sim_.WaitForInput("RA1", padsim::InputKind::Location, 5s));
  auto video = sim_.WaitForInput("RB1", padsim::InputKind::Video, 5s);
  ASSERT_TRUE(video);
  EXPECT_EQ(video->dataSize, sizeof(frame));
  EXPECT_TRUE(sim_.WaitForInput("RA1", padsim::InputKind::Audio, 5s));
  for (const auto& in : sim_.Inputs("RA1")) {
    EXPECT_NE(in.kind, padsim::InputKind::Clipboard);
    EXPECT_NE(in.kind, padsim::InputKind::Video);
  }
  for (const auto& in : sim_.Inputs("RB1")) {
    EXPECT_NE(in.kind, padsim::InputKind::Location);
    EXPECT_NE(in.kind, padsim::InputKind::Audio);
  }
}

TEST_F(SyncHandler, OnlyTheMainWindowPassesItsTouchesOn) {
  Play("UM1", 0, 501);
  Play("US1", 1, 502);
  ASSERT_TRUE(Connected(501));
  ASSERT_TRUE(Connected(502));
  for (const char* code : {"US1", "UM1"}) {
    Driver window(handler_.windows[code]);
    DuiLib::CControlUI* video = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (video = window.Manager()->FindControl(L"video_image")) != nullptr; }));
    ASSERT_TRUE(window.ClickAt(Driver::CenterOf(video)));
    EXPECT_TRUE(sim_.WaitForInput(
        code, [](const padsim::Input& in) { return in.kind == padsim::InputKind::Touch && in.action == 0; }, 5s))
        << code;
  }
  // The press and release of the main window's click, relative to its video.
  ASSERT_GE(handler_.touches.size(), 2u);
  const PlayTouchRecord& down = handler_.touches[handler_.touches.size() - 2];
  EXPECT_EQ(down.code, 13);
  const int w = down.video.right - down.video.left, h = down.video.bottom - down.video.top;
  EXPECT_GT(w, 0);
  EXPECT_NEAR(down.x, w / 2, 2);
  EXPECT_NEAR(down.y, h / 2, 2);
  EXPECT_EQ(handler_.touches.back().code, 14);
  EXPECT_EQ(std::count_if(handler_.touches.begin(), handler_.touches.end(), [](auto& t) { return t.code == 13; }), 1)
      << "the second window's press went to the group";
}

TEST_F(SyncHandler, ForwardersRunWhileWindowsOpenAndClose) {
  std::atomic<bool> stop{false};
  std::atomic<int> calls{0};
  const char frame[64] = {};
  std::thread capture([&] {
    while (!stop.load()) {
      handler_.MainSendVideo("FW1", 1, frame, sizeof(frame));
      handler_.MainSendAudio("FW1", 1, frame, 16);
      handler_.MainSendClipboardEvent(601, "x", 1);
      handler_.MainSendInputLocation("FW1", 1.0f, 2.0f);
      handler_.IsDevConnected(601);
      std::string main;
      handler_.GetMainPlayPadCode(main);
      ++calls;
    }
  });
  for (int round = 0; round < 6; ++round) {
    Play("FW1", 0, 601);
    EXPECT_TRUE(Connected(601)) << round;
    ASSERT_TRUE(Closed("FW1")) << round;
  }
  stop.store(true);
  capture.join();
  EXPECT_GT(calls.load(), 0);
  EXPECT_TRUE(sim_.WaitForInput("FW1", padsim::InputKind::Video, 5s));
}

// The host's commands, each to the window it names.
TEST_F(SyncHandler, EachCommandDoesItsJobInTheWindowItNames) {
  Play("CA1", 0, 701);
  Play("CB1", 1, 702, /*withSession=*/false);
  ASSERT_TRUE(Connected(701));
  // Without a session id the window asks for one and waits; the host's answer plays it.
  ASSERT_TRUE(PumpUntil([&] { return handler_.Count("OnGetNextPad CB1") == 1; }));
  EXPECT_FALSE(handler_.IsDevConnected(702));
  handler_.MainUpdateApassSessionIdInfo("CB1", R"({"sessionId":"sess-CB1"})");
  ASSERT_TRUE(Connected(702));
  EXPECT_TRUE(sim_.WaitForSession("CB1", true, 5s));

  // Pad information: an iOS pad's task key is two home presses.
  handler_.MainGetPadInfo("CB1", R"({"padCode":"CB1","padType":"IOS"})");
  ASSERT_TRUE(PumpUntil([&] { return Window("CB1")->PadType() == "IOS"; }));
  EXPECT_EQ(Window("CA1")->PadType(), "Android");
  sim_.ClearInputs("CB1");
  Window("CB1")->ShowRightBar(true);
  ASSERT_TRUE(Driver(handler_.windows["CB1"]).Click(L"task_btn"));
  auto homes = [&] {
    int n = 0;
    for (const auto& in : sim_.Inputs("CB1")) n += in.kind == padsim::InputKind::Key && in.code == 172;
    return n;
  };
  EXPECT_TRUE(PumpUntil([&] { return homes() == 2; }));

  // SSH information shows in the named window only, its passwords masked.
  handler_.MainUpdateSShInfo(
      "CA1",
      R"({"sshCommand":"ssh -p 2201 root@10.0.0.7","sshPwd":"s3cret","adbCommand":"adb connect 10.0.0.7:5555","adbPwd":"a6b"})");
  SshInfoUI* ssh = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (ssh = Window("CA1")->SshWindow()) && ssh->IsShown(); }));
  Driver sshView(ssh->GetHWND());
  auto shown = [&](const wchar_t* name) {
    DuiLib::CControlUI* c = sshView.Manager()->FindControl(name);
    return c ? std::wstring(c->GetText().GetData()) : std::wstring(L"<none>");
  };
  EXPECT_EQ(shown(L"lab_ssh_command"), L"ssh -p 2201 root@10.0.0.7");
  EXPECT_EQ(shown(L"lab_adb_command"), L"adb connect 10.0.0.7:5555");
  EXPECT_EQ(shown(L"lab_ssh_pwd").find(L"s3cret"), std::wstring::npos);
  EXPECT_FALSE(shown(L"lab_adb_pwd").empty());
  EXPECT_FALSE(sshView.Find(L"hlay_adb_address")->IsVisible());
  // With the main client's tunnel to the pad up, the window names its local address too.
  handler_.MainUpdateSShInfo(
      "CA1",
      R"({"sshCommand":"ssh -p 2201 root@10.0.0.7","sshPwd":"s3cret","adbCommand":"adb connect 10.0.0.7:5555","adbPwd":"a6b","adbAddress":"127.0.0.1:40123"})");
  ASSERT_TRUE(PumpUntil([&] { return sshView.Find(L"hlay_adb_address")->IsVisible(); }));
  EXPECT_EQ(shown(L"lab_adb_address"), L"adb connect 127.0.0.1:40123");
  EXPECT_EQ(Window("CB1")->SshWindow(), nullptr);
  // The SSH item asks the group's handler with the pad's code.
  Window("CA1")->OnToolSshInfo();
  EXPECT_GE(handler_.Count("OnReqSSHInfo CA1"), 1);

  // A key mapping handed over and switched on turns the key into a touch on the pad.
  handler_.MainListKeyMapping("CA1", R"({"keys":[{"key":"81","type":1,"coordinates":[{"x":250,"y":750}]}]})");
  handler_.MainSwitchKeyMapping("CA1");
  ASSERT_TRUE(PumpUntil([&] { return Window("CA1")->KeyMappingOn() && Window("CA1")->KeyData().Keys().size() == 1; }));
  EXPECT_FALSE(Window("CB1")->KeyMappingOn());
  sim_.ClearInputs("CA1");
  zu::win::test::SetKeyDown('Q', true);
  PostMessageW(handler_.windows["CA1"], WM_KEYDOWN, 'Q', 1);
  EXPECT_TRUE(PumpUntil([&] {
    for (const auto& in : sim_.Inputs("CA1"))
      if (in.kind == padsim::InputKind::Touch && in.action == 0) return true;
    return false;
  }));
  zu::win::test::SetKeyDown('Q', false);
  PostMessageW(handler_.windows["CA1"], WM_KEYUP, 'Q', static_cast<LPARAM>(0xC0000001u));
  DuiLib::testing::RunUntilIdle();
  handler_.MainSwitchKeyMapping("CA1");
  ASSERT_TRUE(PumpUntil([&] { return !Window("CA1")->KeyMappingOn(); }));

  // The screenshot click of the second window goes out with its role.
  handler_.MainSendScreenshotClick("CB1");
  EXPECT_TRUE(PumpUntil([&] { return handler_.Count("OnSendScreenshot CB1 1 0") == 1; }));

  // The saved order changed: the named window rebuilds its tool bar with the switch buttons first.
  const std::string systemIni = Tool::Path::Instance()->GetSystemIniPath();
  struct PlainOrder {
    std::string ini;
    ~PlainOrder() { WritePrivateProfileStringA("System Settings", "ToolBar", "", ini.c_str()); }
  } plainOrder{systemIni};
  WritePrivateProfileStringA("System Settings", "ToolBar", "12,11", systemIni.c_str());
  handler_.MainOnRecvReloadToopBar("CA1");
  ASSERT_TRUE(PumpUntil([&] {
    const auto shown = Window("CA1")->ToolBar()->ShownNames();
    return !shown.empty() && shown[0] == DuiLib::CDuiString(L"btn_play_next_dev");
  }));
  EXPECT_EQ(Window("CB1")->ToolBar()->ShownNames()[0], DuiLib::CDuiString(L"btn_vol_add"));

  // Switch-device tips: the host's texts show when the pointer is over the buttons.
  handler_.MainUpdateSwitchDevBtnToolTip("上一台 Alt+1", "下一台 Alt+2");
  Window("CA1")->ShowRightBar(true);
  Driver mainView(handler_.windows["CA1"]);
  for (auto [button, tip] :
       {std::pair{L"btn_play_next_dev", L"下一台 Alt+2"}, {L"btn_play_front_dev", L"上一台 Alt+1"}}) {
    ASSERT_TRUE(mainView.Hover(button));
    ASSERT_TRUE(Window("CA1")->ToolTips());
    EXPECT_EQ(Window("CA1")->ToolTips()->Text(), DuiLib::CDuiString(tip));
  }
  zu::win::test::ResetKeyState();
}

TEST_F(SyncHandler, TheConnectionCheckEndsOnceTheGroupIsOnline) {
  Play("KA1", 0, 801);
  Play("KB1", 1, 802);
  ASSERT_TRUE(Connected(801));
  ASSERT_TRUE(Connected(802));
  // The connected main window checks the group at once; nothing is offline.
  ASSERT_TRUE(PumpUntil([&] { return Window("KA1")->GroupLoaded(); }));
  const int checked = handler_.Count("checked 0");
  EXPECT_GE(checked, 1);

  // Two pads stay offline: each window checks every 60 ms, then gives up once;
  // only the main window names its pad.
  handler_.offline = 2;
  handler_.MainCheckDevConnectAll(10);
  ASSERT_TRUE(PumpUntil([&] { return handler_.Count("checked 0") == checked + 2; }));
  EXPECT_EQ(handler_.Count("OnNotConnectDev KA1"), 1);
  EXPECT_EQ(handler_.Count("OnNotConnectDev KB1"), 0);
  // The pads came online: the next check ends at its first round.
  handler_.offline = 0;
  handler_.MainCheckDevConnectAll(10);
  ASSERT_TRUE(PumpUntil([&] { return handler_.Count("checked 0") == checked + 4; }));
  EXPECT_EQ(handler_.Count("OnNotConnectDev KA1"), 1);
  // And no timer keeps running after it.
  const size_t calls = handler_.calls.size();
  EXPECT_FALSE(PumpUntil([&] { return handler_.calls.size() != calls; }, 300ms));
}

TEST_F(SyncHandler, KeysAndTextOfTheMainWindowGoToTheGroup) {
  Play("YA1", 0, 901);
  Play("YB1", 1, 902);
  ASSERT_TRUE(Connected(901));
  ASSERT_TRUE(Connected(902));
  Driver(handler_.windows["YB1"]).PressKey('B');
  Driver(handler_.windows["YA1"]).PressKey('A');
  EXPECT_EQ(handler_.Count("key 1 30"), 1);
  EXPECT_EQ(handler_.Count("key 2 30"), 1);
  EXPECT_EQ(handler_.Count("key 1 48"), 0) << "the second window's key went to the group";
  Window("YA1")->SendInputText("hi", 2);
  EXPECT_EQ(handler_.Count("text hi"), 1);
  // Both windows' own pads got their keys.
  EXPECT_TRUE(sim_.WaitForInput(
      "YB1", [](const padsim::Input& in) { return in.kind == padsim::InputKind::Key && in.code == 48; }, 5s));
  EXPECT_TRUE(sim_.WaitForInput(
      "YA1", [](const padsim::Input& in) { return in.kind == padsim::InputKind::Key && in.code == 30; }, 5s));
  // The main window's reconnect restarts the group's offline pads.
  for (const char* code : {"YA1", "YB1"}) {
    Driver d(handler_.windows[code]);
    d.Manager()->FindControl(L"reconnect_layout")->SetVisible(true);
    ASSERT_TRUE(d.Click(L"reconnect")) << code;
  }
  EXPECT_EQ(handler_.Count("OnRestartSync YA1"), 1);
  EXPECT_EQ(handler_.Count("OnRestartSync YB1"), 0);
}

TEST_F(SyncHandler, ClosingTheGroupsMainWindowAsksFirst) {
  // The question is on (and is left on), whatever an earlier run chose.
  struct AskAgain {
    AskAgain() { Write(); }
    ~AskAgain() { Write(); }
    static void Write() {
      WritePrivateProfileStringA("SyncPop", "PopClsMsgBox", "1", Tool::Path::Instance()->GetSystemIniPath().c_str());
    }
  } askAgain;
  Play("QA1", 0, 1001);
  Play("QB1", 1, 1002);
  ASSERT_TRUE(Connected(1001));
  const HWND main = handler_.windows["QA1"], second = handler_.windows["QB1"];

  // Closing the question keeps both windows.
  DuiLib::testing::AnswerNextModal(L"btn_close");
  ASSERT_TRUE(Driver(main).Click(L"close_btn"));
  EXPECT_EQ(handler_.Count("report shutmaindialog_show"), 1);
  EXPECT_EQ(std::count(handler_.reportParams.begin(), handler_.reportParams.end(),
                       "shutmaindialog_close_click {\"isHold\":false}"),
            1);
  EXPECT_TRUE(IsWindow(main));
  EXPECT_TRUE(IsWindow(second));
  EXPECT_EQ(handler_.Count("report padquality_report"), 0);

  // Confirmed: the main window closes, and the second with it; each reports its picture quality.
  DuiLib::testing::AnswerNextModal(L"btn_ok");
  ASSERT_TRUE(Driver(main).Click(L"close_btn"));
  EXPECT_TRUE(DuiLib::testing::TakeModalErrors().empty());
  EXPECT_EQ(handler_.Count("report shutmaindialog_yes_click"), 1);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(main) && !IsWindow(second) && handler_.GetAmount() == 0; }));
  EXPECT_EQ(handler_.Count("report padquality_report"), 2);
  const auto quality = std::find_if(handler_.reportParams.begin(), handler_.reportParams.end(),
                                    [](const std::string& r) { return r.rfind("padquality_report ", 0) == 0; });
  ASSERT_NE(quality, handler_.reportParams.end());
  EXPECT_NE(quality->find("\"padCode\":\"QA1\""), std::string::npos) << *quality;
  EXPECT_NE(quality->find("\"ctrl\":\"sync\""), std::string::npos) << *quality;

  // A lone main window closes without the question.
  Play("QA2", 0, 1003);
  ASSERT_TRUE(Driver(handler_.windows["QA2"]).Click(L"close_btn"));
  ASSERT_TRUE(PumpUntil([&] { return handler_.GetAmount() == 0; }));
  EXPECT_EQ(handler_.Count("report shutmaindialog_show"), 2) << "asked twice for the group, never for a lone window";
}

TEST_F(SyncHandler, TheSshWindowAsksAgainWhileItShows) {
  zu::win::clock::UseManualClock();
  struct RealClock {
    ~RealClock() { zu::win::clock::UseRealClock(); }
  } realClock;
  Play("HA1", 0, 1101);
  ASSERT_TRUE(Connected(1101));
  handler_.MainUpdateSShInfo("HA1", R"({"sshCommand":"ssh x","sshPwd":"p","adbCommand":"adb y","adbPwd":"q"})");
  SshInfoUI* ssh = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (ssh = Window("HA1")->SshWindow()) && ssh->IsShown(); }));
  DuiLib::testing::AdvanceClock(PlayUIWnd::kSshInfoAskMs - 10);
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(handler_.Count("OnReqSSHInfo HA1"), 0);
  DuiLib::testing::AdvanceClock(10);
  EXPECT_TRUE(PumpUntil([&] { return handler_.Count("OnReqSSHInfo HA1") == 1; }));
  // Closed, it only hides, and asks no more.
  ASSERT_TRUE(Driver(ssh->GetHWND()).Click(L"btn_close"));
  EXPECT_FALSE(ssh->IsShown());
  EXPECT_EQ(Window("HA1")->SshWindow(), ssh);
  for (int i = 0; i < 2; ++i) {
    DuiLib::testing::AdvanceClock(PlayUIWnd::kSshInfoAskMs);
    DuiLib::testing::RunUntilIdle();
  }
  EXPECT_EQ(handler_.Count("OnReqSSHInfo HA1"), 1);
}

TEST_F(SyncHandler, AGroupWindowResizedByHandRaisesTheWindowSizeTipWithItsPad) {
  Play("SZ1", 0, 1201);
  const HWND hwnd = handler_.windows["SZ1"];
  RECT r{};
  GetWindowRect(hwnd, &r);
  SendMessageW(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  MoveWindow(hwnd, r.left, r.top, r.right - r.left + 30, r.bottom - r.top + 30, TRUE);
  SendMessageW(hwnd, WM_EXITSIZEMOVE, 0, 0);
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(handler_.Count("sizeToast SZ1 1"), 1);
}

}  // namespace
