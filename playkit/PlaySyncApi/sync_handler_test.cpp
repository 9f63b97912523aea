// The multi-window handler with real play windows against simulated pads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

#include "Play/play_settings.h"
#include "Play/play_test_support.h"
#include "PlaySyncApi.h"
#include "duilib/testing/Driver.h"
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

  // Opens the pad's window in group control: role 0 main, 1 second.
  void Play(const std::string& code, int role, std::int64_t padId) {
    auto ports = sim_.Ports(code);
    if (!ports) ports = sim_.AddPad({.padCode = code, .sessionIds = {"sess-" + code}, .ports = {}});
    ASSERT_TRUE(ports);
    const std::string extra =
        "\"bSyncMode\":1,\"uType\":" + std::to_string(role) + ",\"padId\":" + std::to_string(padId);
    handler_.Play(ZU_SKIN_SOURCE_DIR L"/", nullptr,
                  LaunchText(code, ControlList(*ports, code, "sess-" + code, "1"), extra));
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

}  // namespace
