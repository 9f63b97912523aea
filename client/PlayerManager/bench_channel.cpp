// Play channel against its limits: a small package's round trip main -> host
// -> main beside a bare process-shared semaphore ping-pong (one that watches
// for the answer as the channel's threads watch, and one that only blocks), in
// alternating rounds; and one 720p camera frame through the channel.
#include <benchmark/benchmark.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <new>
#include <vector>

#include "RequestRecord/window_hooks.h"
#include "PlayerManager/launch_params.h"
#include "SharedMemory/msg_mgr.h"
#include "Util/os_seam.h"
#include "PadStore/pad_data_manager.h"
#include "paired_rounds.h"
#include "win/clock.h"
#include "win/process.h"
#include "win/window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kPad = "BENCH01";
constexpr int kRounds = 150;         // rounds of each side against the watching baseline
constexpr int kBlockingRounds = 40;  // against the blocking one (its trips take far longer)
constexpr int kTripsPerRound = 200;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

using zu::bench::Median;

// Two processes handing a token back and forth through semaphores in shared
// memory. The child is forked once, before the channel's threads start, and
// serves every round. A waiter that watches first tries the semaphore for the
// channel's spin time before it blocks, as the channel's threads do.
class SemaphorePingPong {
 public:
  SemaphorePingPong() {
    pair_ = new (mmap(nullptr, sizeof(Pair), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0)) Pair();
    sem_init(&pair_->ping, 1, 0);
    sem_init(&pair_->pong, 1, 0);
    child_ = fork();
    if (child_ == 0) {
      while (true) {
        Take(&pair_->ping, pair_->watch.load());
        if (pair_->stop.load()) _exit(0);
        sem_post(&pair_->pong);
      }
    }
  }
  ~SemaphorePingPong() {
    pair_->stop.store(true);
    sem_post(&pair_->ping);
    waitpid(child_, nullptr, 0);
    munmap(pair_, sizeof(Pair));
  }

  // Median round trip of `trips`, the first 10 not counted.
  double RoundTripUs(int trips, bool watch) {
    pair_->watch.store(watch);
    std::vector<double> times;
    for (int i = 0; i < trips + 10; ++i) {
      const auto t0 = Clock::now();
      sem_post(&pair_->ping);
      Take(&pair_->pong, watch);
      if (i >= 10) times.push_back(Micros(Clock::now() - t0));
    }
    return zu::bench::Median(times);
  }

 private:
  struct Pair {
    sem_t ping, pong;
    std::atomic<bool> watch{false}, stop{false};
  };
  static void Take(sem_t* s, bool watch) {
    if (watch && play::SpinUntil([s] { return sem_trywait(s) == 0; }, play::kChannelSpinUs)) return;
    while (sem_wait(s) != 0) {
    }
  }
  Pair* pair_ = nullptr;
  pid_t child_ = -1;
};

// Counts the host's answers.
struct Answers {
  std::mutex lock;
  std::condition_variable wake;
  int count = 0;
  Clock::time_point lastAt;  // when the dispatcher handed over the last answer
  bool created = false;
  HWND window = nullptr;
  void Wait(int n) {
    std::unique_lock<std::mutex> l(lock);
    wake.wait_for(l, std::chrono::seconds(10), [&] { return count >= n; });
  }
};

void PackageParse(benchmark::State& state) {
  std::string frame(1382400, 'x');
  const auto package =
      play::PlayPackage::Frame(play::kMainVideo, kPad, 1, frame.data(), static_cast<int>(frame.size()));
  for (auto _ : state) benchmark::DoNotOptimize(play::ReceivedPackage::Parse(package.Bytes(), package.TotalLength()));
}
BENCHMARK(PackageParse);

}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/zu_bench_channel_XXXXXX";
  const std::string root = mkdtemp(tmpl);
  setenv("ZU_ROOT", root.c_str(), 1);
  std::filesystem::create_directories(root + "/program");
  util::os::SetProgramFilePath(root + "/program/ZuCorvanePro.exe");

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  SemaphorePingPong pingPong;  // forked before the channel's threads start

  WNDCLASSEXW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = L"BenchMain";
  RegisterClassExW(&wc);
  HWND mainWnd = CreateWindowExW(0, L"BenchMain", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  net::SetMainWindow(mainWnd);
  PadInfo pad;
  pad.padCode = kPad;
  pad.padId = 1;
  PadDataManager::Instance()->AddPad(1, pad);

  Answers answers;
  auto* channel = MsgMgr::Instance();
  channel->SetReceiver([&answers](const play::ReceivedPackage& p) {
    std::lock_guard<std::mutex> l(answers.lock);
    if (p.Id() == play::kHostScreenshot) {
      answers.lastAt = Clock::now();
      ++answers.count;
    }
    if (p.Id() == play::kHostWndCreated) answers.created = true;
    answers.wake.notify_all();
  });
  channel->Start();
  PlayRecordTable records;
  channel->MapDevMemory(kPad);
  HANDLE host = zu::win::SpawnProcess(ZU_PLAY_HOST, {play::BuildLaunchParams({kPad}, records)});
  {
    std::unique_lock<std::mutex> l(answers.lock);
    answers.wake.wait_for(l, std::chrono::seconds(10), [&] { return answers.created; });
    if (!answers.created) {
      std::printf("the play host did not start\n");
      return 1;
    }
  }

  // The window's screenshot action answers each click with a package (9); the dispatcher answers that
  // with the next click, as the play
  // window manager answers the host from there: no third thread in the loop.
  std::vector<double> trips;
  int target = 0;
  Clock::time_point sentAt;
  channel->SetReceiver([&](const play::ReceivedPackage& p) {
    if (p.Id() != play::kHostScreenshot) return;
    const auto now = Clock::now();
    bool more;
    {
      std::lock_guard<std::mutex> l(answers.lock);
      more = ++answers.count < target;
      answers.lastAt = now;
      trips.push_back(Micros(now - sentAt));
      if (!more) answers.wake.notify_all();  // the waiting thread wakes once a round, not per package
    }
    if (more) {
      sentAt = Clock::now();
      channel->SendId(kPad, play::kMainScreenshotClick);
    }
  });
  // Median round trip of `count`, the first 10 not counted.
  auto channelRound = [&](int count) {
    {
      std::lock_guard<std::mutex> l(answers.lock);
      answers.count = 0;
      trips.clear();
      target = count + 10;
    }
    sentAt = Clock::now();
    channel->SendId(kPad, play::kMainScreenshotClick);
    answers.Wait(target);
    std::lock_guard<std::mutex> l(answers.lock);
    if (static_cast<int>(trips.size()) < target) {
      std::printf("the host answered %zu of %d packages\n", trips.size(), target);
      return 0.0;
    }
    return Median(std::vector<double>(trips.begin() + 10, trips.end()));
  };
  channelRound(100);  // warm
  const auto watching = zu::bench::PairedRounds(
      kRounds, [&] { return channelRound(kTripsPerRound); },
      [&] { return pingPong.RoundTripUs(kTripsPerRound, true); });
  const auto blocking = zu::bench::PairedRounds(
      kBlockingRounds, [&] { return channelRound(kTripsPerRound); },
      [&] { return pingPong.RoundTripUs(kTripsPerRound, false); });
  channel->SetReceiver([&answers](const play::ReceivedPackage& p) {
    std::lock_guard<std::mutex> l(answers.lock);
    if (p.Id() == play::kHostScreenshot) {
      answers.lastAt = Clock::now();
      ++answers.count;
    }
    answers.wake.notify_all();
  });
  std::printf(
      "small package round trip main -> host -> main, %d (and %d) rounds of %d each side: channel %.1f us; bare "
      "semaphore ping-pong watching alike %.1f us, blocking %.1f us\n",
      kRounds, kBlockingRounds, kTripsPerRound, Median(watching.ours), watching.Base(), blocking.Base());
  watching.PrintRatio("channel / bare semaphore watching alike", "goal <= 1.50");
  blocking.PrintRatio("channel / bare semaphore blocking", "no goal");

  std::string frame(1382400, '\0');
  std::vector<double> sends, arrivals;
  for (int i = 0; i < 50; ++i) {
    const int before = answers.count;
    const auto t0 = Clock::now();
    channel->SendVideo(kPad, 1, frame.data(), static_cast<int>(frame.size()));
    sends.push_back(Micros(Clock::now() - t0));
    // The host takes packages in order: the click's answer comes after the frame was handed to the window.
    channel->SendId(kPad, play::kMainScreenshotClick);
    answers.Wait(before + 1);
    std::lock_guard<std::mutex> l(answers.lock);
    arrivals.push_back(Micros(answers.lastAt - t0));
  }
  std::printf(
      "720p I420 frame (1,382,400 bytes): send %.3f ms, handed to the window and answered %.3f ms, "
      "send / 1 ms goal %.2f\n",
      Median(sends) / 1000, Median(arrivals) / 1000, Median(sends) / 1000);

  DestroyWindow(mainWnd);  // the host ends with the main window
  WaitForSingleObject(host, 10000);
  CloseHandle(host);
  channel->RemoveAll();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return 0;
}
