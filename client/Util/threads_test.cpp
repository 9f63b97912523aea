#include <gtest/gtest.h>
#include <json/json.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "base_thread.h"
#include "thread_pool.h"
#include "wait_until.h"
#include "win/clock.h"

namespace {

using namespace std::chrono_literals;

bool Eventually(const std::function<bool()>& pred, int ms = 3000) { return zu::testkit::WaitUntil(pred, ms / 1000.0); }

class LoopThread : public BaseThread {
 public:
  explicit LoopThread(const char* name) : BaseThread(name) {}
  std::atomic<int> runs{0};
  std::atomic<bool> endByItself{false};
  std::atomic<bool> ignoreStop{false};
  std::atomic<bool> release{false};
  std::atomic<bool> bodyEnded{false};
  std::string seenName;

 protected:
  void DoRun() override {
    char comm[32] = {0};
    std::ifstream("/proc/thread-self/comm").getline(comm, sizeof(comm));
    seenName = comm;
    ++runs;  // after the name: a test that saw the count reads the name safely
    while ((IsRunning() || ignoreStop) && !endByItself && !release) std::this_thread::sleep_for(1ms);
    bodyEnded = true;
  }
};

TEST(BaseThreadTest, StartTwiceRunsOneBodyAndNamesTheThread) {
  LoopThread t("a_long_thread_name_here");
  EXPECT_EQ(t.Start(), 0);
  EXPECT_EQ(t.Start(), 0);
  ASSERT_TRUE(Eventually([&] { return t.runs == 1; }));
  EXPECT_EQ(t.seenName, "a_long_thread_n");  // Linux keeps 15 characters
  EXPECT_EQ(ThreadDebugName(t.ThreadId()), "a_long_thread_name_here");
  t.Stop();
  EXPECT_FALSE(t.IsRunning());
  EXPECT_EQ(t.runs, 1);
}

TEST(BaseThreadTest, BodyThatEndsClearsRunningAndCanStartAgain) {
  LoopThread t("ender");
  t.endByItself = true;
  ASSERT_EQ(t.Start(), 0);
  ASSERT_TRUE(Eventually([&] { return t.runs == 1 && !t.IsRunning(); }));
  ASSERT_EQ(t.Start(), 0);
  EXPECT_TRUE(Eventually([&] { return t.runs == 2; }));
  t.Stop();
}

TEST(BaseThreadTest, StopGivesUpAfterFiveSecondsOnTheLayerClock) {
  zu::win::clock::UseManualClock();
  auto* t = new LoopThread("stubborn");
  t->ignoreStop = true;
  ASSERT_EQ(t->Start(), 0);
  std::atomic<bool> stopped{false};
  std::thread stopper([&] {
    t->Stop();
    stopped = true;
  });
  std::this_thread::sleep_for(30ms);
  zu::win::clock::Advance(4999);
  std::this_thread::sleep_for(30ms);
  EXPECT_FALSE(stopped);
  zu::win::clock::Advance(1);
  stopper.join();
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(t->IsRunning());
  t->release = true;  // let the abandoned body end before the object goes
  ASSERT_TRUE(Eventually([&] { return t->bodyEnded.load(); }));
  std::this_thread::sleep_for(20ms);  // and the thread's few steps after the body
  delete t;
  zu::win::clock::UseRealClock();
}

// The first run ignores the stop and ends only when released; later runs end on Stop.
class FirstRunStubborn : public BaseThread {
 public:
  FirstRunStubborn() : BaseThread("first_stubborn") {}
  ~FirstRunStubborn() override { Stop(); }
  std::atomic<int> runs{0};
  std::atomic<std::uint32_t> firstTid{0};
  std::atomic<bool> releaseFirst{false};

 protected:
  void DoRun() override {
    if (++runs == 1) {
      firstTid = CurrentThreadId32();
      while (!releaseFirst) std::this_thread::sleep_for(1ms);
      return;
    }
    while (IsRunning()) std::this_thread::sleep_for(1ms);
  }
};

TEST(BaseThreadTest, AnAbandonedBodyEndingLaterLeavesTheNextRunRunning) {
  zu::win::clock::UseManualClock();
  FirstRunStubborn t;
  ASSERT_EQ(t.Start(), 0);
  ASSERT_TRUE(Eventually([&] { return t.firstTid != 0; }));
  std::atomic<bool> stopped{false};
  std::thread stopper([&] {
    t.Stop();
    stopped = true;
  });
  // Stop gives up once the layer clock passes its wait; the first body runs on.
  while (!stopped) {
    zu::win::clock::Advance(BaseThread::kStopWaitMs);
    std::this_thread::sleep_for(1ms);
  }
  stopper.join();
  zu::win::clock::UseRealClock();
  ASSERT_EQ(t.Start(), 0);
  ASSERT_TRUE(Eventually([&] { return t.runs == 2; }));
  const std::string firstTask = "/proc/self/task/" + std::to_string(t.firstTid.load());
  t.releaseFirst = true;
  ASSERT_TRUE(Eventually([&] { return !std::filesystem::exists(firstTask); }, 10000));  // its thread is gone
  EXPECT_TRUE(t.IsRunning());
  t.Stop();
  EXPECT_FALSE(t.IsRunning());
}

// A queue worker whose body has just seen its queue empty and is about to end.
class IdleEnder : public BaseThread {
 public:
  IdleEnder() : BaseThread("idle_ender") {}
  ~IdleEnder() override { Stop(); }
  std::atomic<int> runs{0};
  std::atomic<bool> lookedAtEmptyQueue{false};
  std::atomic<bool> release{false};

 protected:
  void DoRun() override {
    if (++runs > 1) return;
    lookedAtEmptyQueue = true;
    while (!release) std::this_thread::sleep_for(1ms);
  }
};

TEST(BaseThreadTest, WorkQueuedAsTheBodyEndsRunsTheBodyAgain) {
  IdleEnder t;
  ASSERT_EQ(t.StartOrRunAgain(), 0);
  ASSERT_TRUE(Eventually([&] { return t.lookedAtEmptyQueue.load(); }));
  EXPECT_EQ(t.StartOrRunAgain(), 0);  // the producer's record arrives now
  t.release = true;
  EXPECT_TRUE(Eventually([&] { return t.runs == 2 && !t.IsRunning(); }));
  // Without a producer in the meantime the body ends for good.
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(t.runs, 2);
}

TEST(ThreadNameTest, EmptyNameOrIdZeroIsIgnored) {
  SetThreadDebugName(0, "x");
  SetThreadDebugName(CurrentThreadId32(), "");
  SetThreadDebugName(CurrentThreadId32(), nullptr);
  EXPECT_EQ(ThreadDebugName(0), "");
  NameStdThread(nullptr, "x");
}

TEST(ThreadPoolTest, TasksBeforeInitAndAfterStopAreIgnored) {
  CThreadPool pool;
  std::atomic<int> n{0};
  pool.AddTask([&] { ++n; });
  pool.SetName("pool_test");
  pool.init(2);
  pool.AddTask([&] { ++n; });
  ASSERT_TRUE(Eventually([&] { return n == 1; }));
  pool.Stop();
  pool.AddTask([&] { ++n; });
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(n, 1);
  pool.init(1);
  pool.AddTask([&] { ++n; });
  EXPECT_TRUE(Eventually([&] { return n == 2; }));
  pool.Stop();
}

TEST(ThreadPoolTest, AThrowingTaskEndsOnlyItself) {
  CThreadPool pool;
  pool.init(1);
  std::atomic<int> n{0};
  pool.AddTask([] { Json::Value("x").asInt(); });
  pool.AddTask([&] { ++n; });
  EXPECT_TRUE(Eventually([&] { return n == 1; }));
  pool.Stop();
}

TEST(ThreadPoolTest, DropWhenBusyAndClearWaiting) {
  CThreadPool pool;
  pool.init(1);
  std::mutex m;
  std::condition_variable cv;
  bool go = false;
  std::atomic<int> ran{0};
  std::atomic<bool> started{false};
  auto blocker = [&] {
    started = true;
    std::unique_lock<std::mutex> l(m);
    cv.wait(l, [&] { return go; });
    ++ran;
  };
  pool.AddTask(blocker);
  ASSERT_TRUE(Eventually([&] { return started.load(); }));
  pool.AddTask([&] { ran += 10; }, true);   // queue empty while the first runs: kept
  pool.AddTask([&] { ran += 100; }, true);  // one waits already on a 1-thread pool: dropped
  EXPECT_FALSE(pool.IsQueueEmpty());
  pool.AddTask([&] { ran += 1000; }, false, true);  // clears the waiting one
  {
    std::lock_guard<std::mutex> l(m);
    go = true;
  }
  cv.notify_all();
  ASSERT_TRUE(Eventually([&] { return ran == 1001; }));
  EXPECT_TRUE(pool.IsQueueEmpty());
  pool.Stop();
}

TEST(ThreadPoolTest, InitAddsMissingThreadsAndStopWaitsForRunningTask) {
  CThreadPool pool;
  pool.init(1);
  pool.init(10);
  EXPECT_EQ(pool.ThreadCount(), 10);
  pool.init(1);
  EXPECT_EQ(pool.ThreadCount(), 10);
  std::atomic<bool> started{false}, finished{false};
  pool.AddTask([&] {
    started = true;
    std::this_thread::sleep_for(100ms);
    finished = true;
  });
  ASSERT_TRUE(Eventually([&] { return started.load(); }));
  pool.Stop();
  EXPECT_TRUE(finished);
  EXPECT_EQ(pool.ThreadCount(), 0);
}

}  // namespace
