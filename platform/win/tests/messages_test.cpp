// Queues, sends across threads, loops, quit, timers on the manual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "win/test.h"
#include "win/windows.h"

namespace {

constexpr UINT kPing = WM_USER + 1;  // wParam: partner window; sends back kPong
constexpr UINT kPong = WM_USER + 2;
constexpr UINT kStop = WM_USER + 3;

std::atomic<int> gPongs{0};

LRESULT PingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case kPing: {
      // Answering with a send of our own while the partner is blocked in its send to us.
      const LRESULT r = SendMessageW(reinterpret_cast<HWND>(wp), kPong, 0, 0);
      return r + 1;
    }
    case kPong: ++gPongs; return 41;
    case kStop: PostQuitMessage(static_cast<int>(wp)); return 0;
    default: return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

void RegisterPing() {
  WNDCLASSEXW wc;
  wc.lpfnWndProc = PingProc;
  wc.lpszClassName = L"ZuPing";
  RegisterClassExW(&wc);
}

HWND MakePing() {
  return CreateWindowExW(0, L"ZuPing", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// Runs a window on its own thread with a plain message loop until kStop.
struct UiThread {
  std::atomic<HWND> hwnd{nullptr};
  std::atomic<int> exitCode{-1};
  std::thread thread;
  void Start(std::function<void(HWND)> work = nullptr) {
    thread = std::thread([this, work] {
      HWND h = MakePing();
      hwnd = h;
      if (work) work(h);
      MSG m;
      while (GetMessageW(&m, nullptr, 0, 0) > 0) DispatchMessageW(&m);
      exitCode = static_cast<int>(m.wParam);
      DestroyWindow(h);
    });
    while (!hwnd.load()) std::this_thread::yield();
  }
};

TEST(Messages, TwoUiThreadsSendingToEachOtherDoNotDeadlock) {
  RegisterPing();
  gPongs = 0;
  UiThread a, b;
  a.Start();
  b.Start();
  std::atomic<LRESULT> fromA{0}, fromB{0};
  // Each thread sends kPing to the other, whose handler sends kPong back into the
  // blocked sender: both must be served while blocked.
  std::thread sa([&] {
    for (int i = 0; i < 50; ++i) fromA = SendMessageW(b.hwnd, kPing, reinterpret_cast<WPARAM>(a.hwnd.load()), 0);
  });
  PostMessageW(a.hwnd, WM_NULL, 0, 0);
  std::thread sb([&] {
    for (int i = 0; i < 50; ++i) fromB = SendMessageW(a.hwnd, kPing, reinterpret_cast<WPARAM>(b.hwnd.load()), 0);
  });
  sa.join();
  sb.join();
  EXPECT_EQ(fromA.load(), 42);
  EXPECT_EQ(fromB.load(), 42);
  EXPECT_EQ(gPongs.load(), 100);
  // And the UI threads themselves send to each other from inside their handlers.
  EXPECT_EQ(SendMessageW(a.hwnd, kPing, reinterpret_cast<WPARAM>(b.hwnd.load()), 0), 42);
  PostMessageW(a.hwnd, kStop, 7, 0);
  PostMessageW(b.hwnd, kStop, 8, 0);
  a.thread.join();
  b.thread.join();
  EXPECT_EQ(a.exitCode.load(), 7);
  EXPECT_EQ(b.exitCode.load(), 8);
}

LRESULT MutualProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kPing && wp) return SendMessageW(reinterpret_cast<HWND>(wp), kPing, 0, 0) + 1;
  if (msg == kPing) return 100;
  return DefWindowProcW(hwnd, msg, wp, lp);
}

TEST(Messages, SimultaneousSendsBetweenUiThreads) {
  WNDCLASSEXW wc;
  wc.lpfnWndProc = MutualProc;
  wc.lpszClassName = L"ZuMutual";
  RegisterClassExW(&wc);
  std::atomic<HWND> ha{nullptr}, hb{nullptr};
  std::atomic<int> ready{0};
  std::atomic<LRESULT> ra{0}, rb{0};
  auto body = [&](std::atomic<HWND>& mine, std::atomic<HWND>& other, std::atomic<LRESULT>& out) {
    mine = CreateWindowExW(0, L"ZuMutual", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ++ready;
    while (ready.load() < 2) std::this_thread::yield();
    // Both UI threads block in a send to the other at the same moment.
    out = SendMessageW(other, kPing, 0, 0);
    zu::win::test::RunUntilIdle();
    ++ready;
    while (ready.load() < 4) zu::win::test::RunUntilIdle();
    DestroyWindow(mine);
  };
  std::thread ta(body, std::ref(ha), std::ref(hb), std::ref(ra));
  std::thread tb(body, std::ref(hb), std::ref(ha), std::ref(rb));
  ta.join();
  tb.join();
  EXPECT_EQ(ra.load(), 100);
  EXPECT_EQ(rb.load(), 100);
}

TEST(Messages, SendTimeoutOnManualClockAndDeadThreads) {
  RegisterPing();
  zu::win::clock::UseManualClock();
  std::atomic<bool> release{false};
  std::atomic<HWND> hwnd{nullptr};
  std::thread busy([&] {
    hwnd = MakePing();
    while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // not pumping
  });
  while (!hwnd.load()) std::this_thread::yield();
  std::atomic<bool> returned{false};
  DWORD_PTR result = 123;
  LRESULT ok = 1;
  std::thread sender([&] {
    ok = SendMessageTimeoutW(hwnd, kPong, 0, 0, SMTO_NORMAL, 5000, &result);
    returned = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(returned.load());  // real time passes, the layer's clock does not
  zu::win::clock::Advance(5000);
  sender.join();
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(result, 0u);
  release = true;
  busy.join();
  // The owner thread is gone, and its window with it.
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(PostMessageW(hwnd, kPong, 0, 0));
  EXPECT_EQ(SendMessageTimeoutW(hwnd, kPong, 0, 0, SMTO_NORMAL, 10, &result), 0);
  zu::win::clock::UseRealClock();
}

std::vector<UINT_PTR>* gTicks = nullptr;

LRESULT TimerProcWnd(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TIMER && gTicks) {
    gTicks->push_back(wp);
    if (wp == 3) KillTimer(hwnd, 3);  // a one-shot
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void CALLBACK_ThreadTimer(HWND, UINT, UINT_PTR id, DWORD) {
  if (gTicks) gTicks->push_back(id + 1000);
}

TEST(Messages, TimerTableOnManualClock) {
  zu::win::clock::UseManualClock(5'000'000);
  const DWORD t0 = GetTickCount();
  WNDCLASSEXW wc;
  wc.lpfnWndProc = TimerProcWnd;
  wc.lpszClassName = L"ZuTimer";
  RegisterClassExW(&wc);
  HWND h = CreateWindowExW(0, L"ZuTimer", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  std::vector<UINT_PTR> ticks;
  gTicks = &ticks;
  SetTimer(h, 1, 100, nullptr);
  SetTimer(h, 2, 250, nullptr);
  SetTimer(h, 3, 50, nullptr);
  const UINT_PTR threadTimer = SetTimer(nullptr, 0, 300, CALLBACK_ThreadTimer);
  ASSERT_NE(threadTimer, 0u);
  struct Case {
    std::uint64_t advance;
    std::vector<UINT_PTR> fired;
  } cases[] = {
      {49, {}},  {1, {3}},  // one-shot at 50, killed in its handler
      {50, {1}}, {100, {1}}, {50, {2}}, {50, {1, threadTimer + 1000}},
  };
  for (const auto& c : cases) {
    ticks.clear();
    zu::win::test::RunFor(c.advance, c.advance);
    EXPECT_EQ(ticks, c.fired) << "after +" << c.advance << " ms";
  }
  EXPECT_EQ(GetTickCount() - t0, 300u);
  // Re-setting a timer restarts its period; killing stops it.
  SetTimer(h, 1, 100, nullptr);
  KillTimer(h, 2);
  ticks.clear();
  zu::win::test::RunFor(99, 99);
  EXPECT_TRUE(ticks.empty());
  zu::win::test::RunFor(1, 1);
  EXPECT_EQ(ticks, std::vector<UINT_PTR>{1});
  DestroyWindow(h);
  ticks.clear();
  zu::win::test::RunFor(1000, 100);
  EXPECT_EQ(ticks.size(), 3u);  // only the thread timer is left (300 ms period)
  KillTimer(nullptr, threadTimer);
  gTicks = nullptr;
  zu::win::clock::UseRealClock();
}

TEST(Messages, NestedLoopsThreadMessagesAndQuit) {
  RegisterPing();
  HWND h = MakePing();
  std::atomic<DWORD> tid{0};
  std::atomic<bool> got{false};
  std::thread worker([&] {
    MSG m;
    PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
    tid = GetCurrentThreadId();
    while (GetMessageW(&m, nullptr, 0, 0) > 0)
      if (m.hwnd == nullptr && m.message == WM_APP) got = true;
  });
  while (!tid.load()) std::this_thread::yield();
  EXPECT_TRUE(PostThreadMessageW(tid, WM_APP, 0, 0));
  EXPECT_TRUE(PostThreadMessageW(tid, WM_QUIT, 0, 0));
  worker.join();
  EXPECT_TRUE(got.load());
  EXPECT_FALSE(PostThreadMessageW(0x7FFFFFF0, WM_APP, 0, 0));

  // Quit is seen only once the posted messages ahead of it are gone; a nested
  // loop that takes it leaves the outer loop running.
  PostMessageW(h, kStop, 1, 0);
  PostMessageW(h, WM_APP, 5, 0);
  MSG m;
  ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
  DispatchMessageW(&m);  // asks for quit(1)
  ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_APP));
  EXPECT_FALSE(GetMessageW(&m, nullptr, 0, 0));
  EXPECT_EQ(m.wParam, 1u);
  PostMessageW(h, WM_APP, 6, 0);
  ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
  EXPECT_EQ(m.wParam, 6u);
  DestroyWindow(h);
}

TEST(Messages, RegisteredMessagesAreStableAndCaseInsensitive) {
  const UINT a = RegisterWindowMessageW(L"CCustomTask");
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(RegisterWindowMessageW(L"ccustomtask"), a);
  EXPECT_EQ(RegisterWindowMessageA("CCustomTask"), a);
  EXPECT_NE(RegisterWindowMessageW(L"Other"), a);
  EXPECT_EQ(RegisterWindowMessageW(L""), 0u);
}

// A window freed by a static destructor at exit asks for its queued messages after the thread's queue
// has ended (the main thread's thread-local objects go before the statics): it finds none.
TEST(Messages, AQueueAskedForAfterItsThreadEndedItIsEmpty) {
  BOOL peeked = TRUE;
  BOOL posted = TRUE;
  std::thread([&] {
    struct Late {
      BOOL* peeked;
      BOOL* posted;
      ~Late() {
        MSG m;
        *peeked = PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE);
        *posted = PostThreadMessageW(GetCurrentThreadId(), kStop, 0, 0) && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE);
      }
    };
    thread_local Late late{&peeked, &posted};  // made before the queue, so destroyed after it
    (void)late;
    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), kStop, 0, 0));
  }).join();
  EXPECT_FALSE(peeked);
  EXPECT_FALSE(posted);
}

}  // namespace
