// The dispatcher runs tasks through the layer's message loop on this thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <json/json.h>

#include "message_window.h"
#include "win/clock.h"
#include "win/test.h"
#include "win/window.h"

namespace {

using namespace std::chrono_literals;

class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override { zu::win::clock::UseManualClock(); }
  void TearDown() override { zu::win::clock::UseRealClock(); }
  HWND MakeOwner() {
    WNDCLASSEXW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"DispatcherOwner";
    RegisterClassExW(&wc);
    return CreateWindowExW(0, L"DispatcherOwner", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  // Lets the delay thread see the clock, then runs this thread's queue.
  void Settle() {
    for (int i = 0; i < 20; ++i) {
      std::this_thread::sleep_for(2ms);
      zu::win::test::RunUntilIdle();
    }
  }
};

TEST_F(DispatcherTest, TasksRunInOrderOnePerMessageAndOnlyWhileOwnerLives) {
  CMessageWindow d;
  ASSERT_NE(d.Window(), nullptr);
  std::vector<int> order;
  HWND owner = MakeOwner();
  d.PostTask(nullptr, [&] { order.push_back(1); });
  d.PostTask(owner, [&] { order.push_back(2); });
  d.PostTask(nullptr, [&] { order.push_back(3); });
  d.PostTask(owner, [&] { order.push_back(4); });
  DestroyWindow(owner);
  std::thread worker([&] { d.PostTask(nullptr, [&] { order.push_back(5); }); });
  worker.join();
  zu::win::test::RunUntilIdle();
  EXPECT_EQ(order, (std::vector<int>{1, 3, 5}));
}

TEST_F(DispatcherTest, AThrowingTaskIsLoggedAndTheNextOneStillRuns) {
  CMessageWindow d;
  std::vector<int> order;
  d.PostTask(nullptr, [] { Json::Value("x").asInt(); });
  d.PostTask(nullptr, [] { throw 7; });
  d.PostTask(nullptr, [&] { order.push_back(1); });
  zu::win::test::RunUntilIdle();
  EXPECT_EQ(order, (std::vector<int>{1}));
}

TEST_F(DispatcherTest, DelayedTaskKeepsFirstPostUnderAKeyAndRunsAfterItsDelay) {
  CMessageWindow d;
  std::vector<int> ran;
  d.PostDelayedTask(nullptr, 200, 0x1234567890ull, [&] { ran.push_back(1); });
  zu::win::clock::Advance(100);
  d.PostDelayedTask(nullptr, 200, 0x1234567890ull, [&] { ran.push_back(2); });
  d.PostDelayedTask(nullptr, 200, 0x0000567890ull, [&] { ran.push_back(3); });  // another key, full width
  Settle();
  EXPECT_TRUE(ran.empty());
  zu::win::clock::Advance(100);  // first post's start + 200
  Settle();
  EXPECT_EQ(ran, (std::vector<int>{1}));
  zu::win::clock::Advance(100);
  Settle();
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  d.PostDelayedTask(nullptr, 0, 0x1234567890ull, [&] { ran.push_back(4); });
  Settle();
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
  d.Stop();
  d.Stop();
}

TEST_F(DispatcherTest, ClearTasksDropsQueuedAndDelayed) {
  CMessageWindow d;
  int ran = 0;
  d.PostTask(nullptr, [&] { ++ran; });
  d.PostDelayedTask(nullptr, 50, 1, [&] { ++ran; });
  d.ClearTasks();
  zu::win::clock::Advance(100);
  Settle();
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(d.DelayedTasks(), 0u);
}

TEST_F(DispatcherTest, PostToUiThreadGivesTheResultThroughAFuture) {
  CMessageWindow d;
  std::future<int> f;
  std::thread worker([&] {
    f = d.PostToUiThread(
        nullptr, [](int v) { return v * 2; }, 21);
  });
  worker.join();
  zu::win::test::RunUntilIdle();
  ASSERT_EQ(f.wait_for(0ms), std::future_status::ready);
  EXPECT_EQ(f.get(), 42);
}

TEST_F(DispatcherTest, StopWithoutDelayedPostReturnsAtOnce) {
  CMessageWindow d;
  d.Stop();
  EXPECT_EQ(RegisterWindowMessageW(L"CCustomTask"), d.TaskMessage());
}

}  // namespace
