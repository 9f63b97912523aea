// The host's commands that change a play window at run time, as the user sees them: macro mode, the
// switch buttons' hot keys, the iOS layout with its advert, the deep-reboot answer and the window-size tip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "duilib/testing/Driver.h"
#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_test_support.h"
#include "playkit/Play/play_ui_wnd.h"
#include "playkit/PlayerManager/yun_player.h"
#include "playkit/Util/tool_path.h"
#include "win/ini.h"
#include "win/clock.h"
#include "win/test.h"

namespace {

using namespace playtest;
namespace padsim = zu::padsim;
using DuiLib::testing::Driver;

class PlayHostCommands : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sim_.Start()); }
  void TearDown() override { zu::win::test::ResetKeyState(); }

  bool Connected(OpenWindow& w) {
    return PumpUntil([&] { return w->Session() && w->Session()->connected.load(); });
  }
  // Key events the pad received so far, as "action:code"; cleared after.
  std::vector<std::string> PadKeys() {
    std::vector<std::string> seen;
    for (const auto& in : sim_.Inputs(code_))
      if (in.kind == padsim::InputKind::Key) seen.push_back(std::to_string(in.action) + ":" + std::to_string(in.code));
    sim_.ClearInputs(code_);
    return seen;
  }
  bool PadGotKeys(size_t count) {
    return PumpUntil([&] {
      size_t n = 0;
      for (const auto& in : sim_.Inputs(code_)) n += in.kind == padsim::InputKind::Key;
      return n >= count;
    });
  }

  padsim::Simulator sim_;
  RecordingHandler handler_;
  std::string code_;
};

TEST_F(PlayHostCommands, MacroModeFromTheHostLiftsHeldKeysThenRefusesKeysAndClosingUntilSwitchedOff) {
  code_ = "HC1";
  OpenWindow w(handler_, SimulatedPad(sim_, code_));
  ASSERT_TRUE(Connected(w));
  sim_.ClearInputs(code_);
  // A key held when the macro starts is lifted on the pad.
  SendMessageW(w.Hwnd(), WM_KEYDOWN, 'A', 0);
  ASSERT_TRUE(PadGotKeys(1));
  w->SetMacroMode(true);
  ASSERT_TRUE(PumpUntil([&] { return w->MacroMode(); }));
  ASSERT_TRUE(PadGotKeys(2));
  EXPECT_EQ(PadKeys(), (std::vector<std::string>{"1:30", "2:30"}));

  // While the macro runs the user's keys stay off the pad, and closing is refused with a box.
  Driver(w.Hwnd()).PressKey('B');
  DuiLib::testing::AnswerNextModalWithCode(IDOK);
  PostMessageW(w.Hwnd(), WM_CLOSE, 0, 0);
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(DuiLib::testing::PendingModalAnswers(), 0);
  EXPECT_TRUE(w.Alive());
  PumpUntil([] { return false; }, 200ms);
  EXPECT_TRUE(PadKeys().empty());

  // Switched off: keys go again and the window closes.
  w->SetMacroMode(false);
  ASSERT_TRUE(PumpUntil([&] { return !w->MacroMode(); }));
  Driver(w.Hwnd()).PressKey('B');
  ASSERT_TRUE(PadGotKeys(2));
  EXPECT_EQ(PadKeys(), (std::vector<std::string>{"1:48", "2:48"}));
  PostMessageW(w.Hwnd(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return !w.Alive(); }));
  DropQuit();
}

TEST_F(PlayHostCommands, WithMacroModeOnTheNextConnectionIsReportedToTheHost) {
  struct ScriptModeOff {
    ~ScriptModeOff() { DataManager::Instance()->scriptMode.store(false); }
  } scriptModeOff;
  OpenWindow w(handler_, SimulatedPad(sim_, "HC6"));
  ASSERT_TRUE(Connected(w));
  DuiLib::testing::RunUntilIdle();
  EXPECT_FALSE(handler_.Saw("connected"));
  w->SetMacroMode(true);
  w->SwitchDev(SimulatedPad(sim_, "HC7"));
  EXPECT_TRUE(PumpUntil([&] { return handler_.Saw("connected"); }));
}

TEST_F(PlayHostCommands, HotKeysFromTheHostShowInTheSwitchButtonsTipsAndUnreadableOnesChangeNothing) {
  code_ = "HC2";
  // The switch buttons first on the bar, where the pointer can rest on them.
  const std::string systemIni = Tool::Path::Instance()->GetSystemIniPath();
  struct PlainOrder {
    std::string ini;
    ~PlainOrder() { WritePrivateProfileStringA("System Settings", "ToolBar", "", ini.c_str()); }
  } plainOrder{systemIni};
  WritePrivateProfileStringA("System Settings", "ToolBar", "12,11", systemIni.c_str());
  OpenWindow w(handler_, LaunchText(code_, "", "\"hotkeyDevFront\":\"Alt+1\",\"hotKeyDevNext\":\"Alt+2\""));
  w->ShowRightBar(true);
  Driver d(w.Hwnd());
  auto tipOver = [&](LPCTSTR button) -> std::wstring {
    d.MoveTo(POINT{1, 1});  // off the bar: the next hover enters the button anew
    if (!d.Hover(button) || !w->ToolTips()) return L"";
    return w->ToolTips()->Text().GetData();
  };
  const std::wstring nextBefore = tipOver(L"btn_play_next_dev");
  ASSERT_NE(nextBefore.find(L"Alt+2"), std::wstring::npos);

  w->HotKeyInfo("{\"hotkeyDevFront\":\"Ctrl+F1\",\"hotKeyDevNext\":\"Ctrl+F2\"}");
  ASSERT_TRUE(PumpUntil([&] { return w->Params().hotKeyDevNext == "Ctrl+F2"; }));
  DuiLib::testing::RunUntilIdle();
  const std::wstring next = tipOver(L"btn_play_next_dev");
  EXPECT_NE(next.find(L"Ctrl+F2"), std::wstring::npos) << next;
  EXPECT_NE(tipOver(L"btn_play_front_dev").find(L"Ctrl+F1"), std::wstring::npos);

  for (const char* bad : {"", "not json", "[1,2]"}) w->HotKeyInfo(bad);
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(w->Params().hotkeyDevFront, "Ctrl+F1");
  EXPECT_EQ(w->Params().hotKeyDevNext, "Ctrl+F2");
}

TEST_F(PlayHostCommands, AnIosPadOfGradeOneOpensTheAdvertAreaAsksForTheAdvertAndShowsTheAnswer) {
  struct Case {
    const char* grade;
    const char* padType;
    bool iosLayout;
  };
  for (const Case& c : {Case{"1", "IOS", true}, Case{"2", "IOS", false}, Case{"1", "Android", false}}) {
    SCOPED_TRACE(std::string(c.padType) + " grade " + c.grade);
    RecordingHandler handler;
    OpenWindow w(handler, LaunchText("HC3", "", std::string("\"padGrade\":\"") + c.grade + "\""));
    Driver d(w.Hwnd());
    RECT before{};
    GetClientRect(w.Hwnd(), &before);
    // The pad's system comes with its pad information.
    w->PadInfo(std::string("{\"padType\":\"") + c.padType + "\"}");
    DuiLib::testing::RunUntilIdle();
    DuiLib::CControlUI* area = d.Find(L"vlay_ad_show");
    ASSERT_TRUE(area);
    EXPECT_EQ(area->IsVisible(), c.iosLayout);
    EXPECT_EQ(handler.Saw("iosAd 0") || handler.Saw("iosAd 1"), c.iosLayout);
    RECT after{};
    GetClientRect(w.Hwnd(), &after);
    EXPECT_EQ(after.bottom - before.bottom, c.iosLayout ? PlayUIWnd::kIosAdHeight : 0);

    w->IosAdAnswer(
        "{\"screenDirect\":0,\"adverts\":[{\"pictureId\":7,\"pictureName\":\"新机上线\"},"
        "{\"pictureId\":8,\"pictureName\":\"second\"}]}");
    DuiLib::testing::RunUntilIdle();
    const std::wstring shown = d.Find(L"lab_ad_show")->GetText().GetData();
    EXPECT_EQ(shown, c.iosLayout ? L"新机上线" : L"");
    // A second pad information opens nothing again; an unreadable answer leaves the text.
    w->PadInfo(std::string("{\"padType\":\"") + c.padType + "\"}");
    w->IosAdAnswer("{\"adverts\":");
    DuiLib::testing::RunUntilIdle();
    EXPECT_EQ(std::count(handler.calls.begin(), handler.calls.end(), "iosAd 0") +
                  std::count(handler.calls.begin(), handler.calls.end(), "iosAd 1"),
              c.iosLayout ? 1 : 0);
    EXPECT_EQ(std::wstring(d.Find(L"lab_ad_show")->GetText().GetData()), shown);
  }
}

// A window switched from an iOS pad to another pad takes the new pad's type: the advert area goes, the
// task key is the other system's, and the new pad's own information opens the iOS layout again.
TEST_F(PlayHostCommands, ASwitchFromAnIosPadShowsTheNewPadsTypeUntilItsOwnInformationSaysOtherwise) {
  auto gradeOnePad = [&](const std::string& code) {
    auto ports = sim_.AddPad({.padCode = code, .sessionIds = {"sess-" + code}, .ports = {}});
    EXPECT_TRUE(ports);
    return LaunchText(code, ControlList(ports.value_or(padsim::PadPorts{}), code, "sess-" + code, "1"),
                      "\"padGrade\":\"1\"");
  };
  code_ = "HC8";
  OpenWindow w(handler_, gradeOnePad(code_));
  Driver d(w.Hwnd());
  RECT plain{};
  GetClientRect(w.Hwnd(), &plain);
  auto clientHeight = [&] {
    RECT r{};
    GetClientRect(w.Hwnd(), &r);
    return r.bottom - r.top;
  };
  auto taskKeys = [&](size_t presses) {
    w->ShowRightBar(true);
    DuiLib::testing::RunUntilIdle();
    sim_.ClearInputs(code_);
    EXPECT_TRUE(d.Click(L"task_btn"));
    EXPECT_TRUE(PadGotKeys(presses));
    PumpUntil([] { return false; }, 200ms);  // a second press would have come by now
    return PadKeys();
  };
  w->PadInfo("{\"padType\":\"IOS\"}");
  ASSERT_TRUE(Connected(w));
  DuiLib::testing::RunUntilIdle();
  ASSERT_TRUE(d.Find(L"vlay_ad_show")->IsVisible());
  EXPECT_EQ(clientHeight(), plain.bottom - plain.top + PlayUIWnd::kIosAdHeight);
  w->IosAdAnswer("{\"screenDirect\":0,\"adverts\":[{\"pictureId\":7,\"pictureName\":\"ios advert\"}]}");
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(taskKeys(2), (std::vector<std::string>{"3:172", "3:172"}));

  code_ = "HC9";
  w->SwitchDev(gradeOnePad(code_));
  ASSERT_TRUE(PumpUntil([&] { return w->Params().padCode == code_; }));
  ASSERT_TRUE(Connected(w));
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(w->PadType(), "Android");
  EXPECT_FALSE(d.Find(L"vlay_ad_show")->IsVisible());
  EXPECT_EQ(std::wstring(d.Find(L"lab_ad_show")->GetText().GetData()), L"");
  EXPECT_EQ(clientHeight(), plain.bottom - plain.top);
  EXPECT_EQ(taskKeys(1), (std::vector<std::string>{"3:122"}));

  // The new pad is an iOS pad too: its information opens its layout and asks for its advert.
  auto advertsAsked = [&] {
    return std::count(handler_.calls.begin(), handler_.calls.end(), "iosAd 0") +
           std::count(handler_.calls.begin(), handler_.calls.end(), "iosAd 1");
  };
  const auto asked = advertsAsked();
  w->PadInfo("{\"padType\":\"IOS\"}");
  DuiLib::testing::RunUntilIdle();
  EXPECT_TRUE(d.Find(L"vlay_ad_show")->IsVisible());
  EXPECT_EQ(clientHeight(), plain.bottom - plain.top + PlayUIWnd::kIosAdHeight);
  EXPECT_EQ(advertsAsked(), asked + 1);
  EXPECT_EQ(taskKeys(2), (std::vector<std::string>{"3:172", "3:172"}));
}

TEST_F(PlayHostCommands, TheDeepRebootAnswerGoesBackToTheHostAndTheDropThatFollowsShowsTheRestartText) {
  code_ = "HC4";
  OpenWindow w(handler_, LaunchText(code_, ""));
  w->DeepReboot("{\"depthInfoIds\":\"d1\"}\n");
  w->DeepReboot("no json");
  ASSERT_TRUE(PumpUntil([&] { return handler_.Saw("deepRebootResult {\"depthInfoIds\":\"d1\"}\n"); }));
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(std::count_if(handler_.calls.begin(), handler_.calls.end(),
                          [](const std::string& c) { return c.rfind("deepRebootResult", 0) == 0; }),
            1);
  // The pad goes down for the restart: the box says it restarts, not the error, and the window closes.
  DuiLib::testing::AnswerNextModalWithCode(IDOK);
  w->PopupErrorMsg(0x30007, L"connection dropped");
  EXPECT_EQ(PlayUIWnd::LastBoxText(), L"云手机正在重启，请稍候");
  EXPECT_TRUE(PumpUntil([&] { return !w.Alive(); }));
  DropQuit();
}

TEST_F(PlayHostCommands, ResizingTheWindowByHandRaisesTheWindowSizeTipAndMovingItDoesNot) {
  code_ = "HC5";
  OpenWindow w(handler_, LaunchText(code_, ""));
  auto drag = [&](int grow, int shift) {
    RECT r{};
    GetWindowRect(w.Hwnd(), &r);
    SendMessageW(w.Hwnd(), WM_ENTERSIZEMOVE, 0, 0);
    MoveWindow(w.Hwnd(), r.left + shift, r.top + shift, r.right - r.left + grow, r.bottom - r.top + grow, TRUE);
    SendMessageW(w.Hwnd(), WM_EXITSIZEMOVE, 0, 0);
    DuiLib::testing::RunUntilIdle();
  };
  drag(0, 30);
  EXPECT_FALSE(handler_.Saw("sizeToast 1"));
  drag(40, 0);
  EXPECT_TRUE(handler_.Saw("sizeToast 1"));
}

TEST_F(PlayHostCommands, EverySixSecondsAPlayingWindowReportsItsStream) {
  zu::win::clock::UseManualClock();
  struct RealClock {
    ~RealClock() { zu::win::clock::UseRealClock(); }
  } realClock;
  code_ = "HC8";
  OpenWindow w(handler_, SimulatedPad(sim_, code_));
  ASSERT_TRUE(Connected(w));
  w->OnRecvNetworkDelay(42);
  auto streamReports = [&] {
    return std::count_if(handler_.reports.begin(), handler_.reports.end(),
                         [](const std::string& r) { return r.rfind("app_player_stream ", 0) == 0; });
  };
  const auto before = streamReports();
  DuiLib::testing::AdvanceClock(PlayUIWnd::kStreamStatsPeriodMs);
  ASSERT_TRUE(PumpUntil([&] { return streamReports() > before; }));
  const std::string& last = *std::find_if(handler_.reports.rbegin(), handler_.reports.rend(),
                                          [](const std::string& r) { return r.rfind("app_player_stream ", 0) == 0; });
  EXPECT_NE(last.find("\"padCode\":\"HC8\""), std::string::npos) << last;
  EXPECT_NE(last.find("\"delay\":42"), std::string::npos) << last;
}

}  // namespace
