#include <gtest/gtest.h>

#include "playkit/Play/play_test_support.h"
#include "duilib/testing/Driver.h"
#include "playkit/PlayerManager/stream_listener.h"
#include "playkit/PlayerManager/wnd_bridge.h"
#include "playkit/PlayerManager/yun_player.h"
#include "win/window.h"

namespace {

using namespace playtest;

HWND PlainWindow() {
  static const ATOM atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"PlayBridgeTest";
    return RegisterClassExW(&wc);
  }();
  (void)atom;
  return CreateWindowExW(0, L"PlayBridgeTest", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

struct Sink : StreamEventSink {
  HWND hwnd = PlainWindow();
  std::vector<int> times;
  ~Sink() override {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
  }
  HWND SinkHwnd() const override { return hwnd; }
  void OnControlTime(int seconds) override { times.push_back(seconds); }
};

TEST(PlayBridge, EventsReachOnlyWindowsStillThere) {
  YunPlayer player("BR1", 1, 0, nullptr);
  MyQvDataSourceListener listener(1, "BR1", &player);
  Sink sink;
  WndBridge::Instance()->Register("BR1", &sink);
  listener.onControlTime(30);
  EXPECT_TRUE(sink.times.empty());  // only on the UI thread's turn
  EXPECT_TRUE(PumpUntil([&] { return !sink.times.empty(); }, 5s));
  EXPECT_EQ(sink.times, std::vector<int>{30});

  // Closed between the event and its task: nothing reaches it.
  listener.onControlTime(20);
  WndBridge::Instance()->Unregister("BR1", &sink);
  listener.onControlTime(10);  // after unregistering: not even queued
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(sink.times, std::vector<int>{30});

  // The native window gone while registered: the task is dropped too.
  WndBridge::Instance()->Register("BR1", &sink);
  listener.onControlTime(5);
  DestroyWindow(sink.hwnd);
  DuiLib::testing::RunUntilIdle();
  WndBridge::Instance()->Unregister("BR1", &sink);
  EXPECT_EQ(sink.times, std::vector<int>{30});

  // Another window under the pad code is not removed by the old one leaving.
  Sink other;
  WndBridge::Instance()->Register("BR1", &other);
  WndBridge::Instance()->Unregister("BR1", &sink);
  EXPECT_TRUE(WndBridge::Instance()->IsRegistered("BR1"));
  WndBridge::Instance()->Unregister("BR1", &other);
}

TEST(PlayBridge, PlayerWithoutSessionRefusesInput) {
  YunPlayer player("BR2", 1, 0, nullptr);
  const int x = 1, y = 2;
  const float p = 0;
  // Not connected: the SDK refuses, and nothing is reported while offline.
  EXPECT_NE(player.view_sendTouchEvent(0, 1, &x, &y, &p), 0);
  EXPECT_NE(player.view_sendKeyEvent(1, 30), 0);
  EXPECT_FALSE(player.connected.load());
}

}  // namespace
