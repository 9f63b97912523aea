// Play channel against its limits: a small package's round trip main -> host
// -> main beside a bare process-shared semaphore ping-pong, and one 720p
// camera frame through the channel.
#include <benchmark/benchmark.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <vector>

#include "NetCore/record/window_hooks.h"
#include "PlayerManager/launch_params.h"
#include "SharedMemory/msg_mgr.h"
#include "Util/os_seam.h"
#include "devicelist/store/pad_data_manager.h"
#include "win/clock.h"
#include "win/process.h"
#include "win/window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kPad = "BENCH01";
constexpr int kRounds = 2000;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Two processes handing a token back and forth through semaphores in shared memory.
double BareSemaphoreRoundTripUs() {
  struct Pair {
    sem_t ping, pong;
  };
  auto* p = static_cast<Pair*>(mmap(nullptr, sizeof(Pair), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  sem_init(&p->ping, 1, 0);
  sem_init(&p->pong, 1, 0);
  const pid_t child = fork();
  if (child == 0) {
    for (int i = 0; i < kRounds + 100; ++i) {
      sem_wait(&p->ping);
      sem_post(&p->pong);
    }
    _exit(0);
  }
  std::vector<double> times;
  for (int i = 0; i < kRounds + 100; ++i) {
    const auto t0 = Clock::now();
    sem_post(&p->ping);
    sem_wait(&p->pong);
    if (i >= 100) times.push_back(Micros(Clock::now() - t0));
  }
  waitpid(child, nullptr, 0);
  munmap(p, sizeof(Pair));
  return Median(times);
}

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
  {
    std::unique_lock<std::mutex> l(answers.lock);
    answers.count = 0;
  }
  Clock::time_point sentAt;
  channel->SetReceiver([&](const play::ReceivedPackage& p) {
    if (p.Id() != play::kHostScreenshot) return;
    const auto now = Clock::now();
    int n;
    {
      std::lock_guard<std::mutex> l(answers.lock);
      n = ++answers.count;
      answers.lastAt = now;
      if (n > 100) trips.push_back(Micros(now - sentAt));
      answers.wake.notify_all();
    }
    if (n < kRounds + 100) {
      sentAt = Clock::now();
      channel->SendId(kPad, play::kMainScreenshotClick);
    }
  });
  sentAt = Clock::now();
  channel->SendId(kPad, play::kMainScreenshotClick);
  answers.Wait(kRounds + 100);
  channel->SetReceiver([&answers](const play::ReceivedPackage& p) {
    std::lock_guard<std::mutex> l(answers.lock);
    if (p.Id() == play::kHostScreenshot) {
      answers.lastAt = Clock::now();
      ++answers.count;
    }
    answers.wake.notify_all();
  });
  const double channelUs = Median(trips);
  const double bareUs = BareSemaphoreRoundTripUs();
  std::printf(
      "small package round trip main -> host -> main: %.1f us, bare semaphore ping-pong %.1f us, ratio %.2f "
      "(goal <= 2)\n",
      channelUs, bareUs, channelUs / bareUs);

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
