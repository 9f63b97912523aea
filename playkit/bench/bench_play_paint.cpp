// Added latency of the play window's paint: from the SDK marking a new 720p
// frame to the frame painted in the window's canvas, p50 and p99, and the CPU
// of one playing window (its UI thread and the SDK's threads) at 30 frames/s.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "playkit/Play/VideoImage/video_image_ui.h"
#include "playkit/Play/launch_info.h"
#include "playkit/Play/play_launch_text.h"
#include "playkit/Play/play_ui_wnd.h"
#include "playkit/PlayerManager/yun_player.h"
#include "Util/message_window.h"
#include "duilib/UIlib.h"
#include "padsim/simulator.h"
#include "win/window.h"

namespace {

using Clock = std::chrono::steady_clock;

// The paint observer subtracts its mark from this value, so both have to be nanoseconds of the
// same clock.
int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Nearest rank on a sorted copy, with 0 for no samples. For 180 samples, p50 takes index 90 and
// p99 index 177 (0.99 * 179 + 0.5, cut to a whole number).
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

// CPU seconds of this process's threads: the UI thread and those the SDK names.
struct CpuSplit {
  double ui = 0;
  double sdk = 0;
};
// Adds up user and system time since each thread began, so a caller takes the difference of two
// readings. Threads that match neither group are left out.
CpuSplit ThreadCpu() {
  CpuSplit out;
  const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
  // On Linux the main thread's id equals the process id, and main runs the UI loop, so this entry
  // is the UI thread.
  const std::string self = std::to_string(getpid());
  DIR* dir = opendir("/proc/self/task");
  if (!dir) return out;
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream stat(std::string("/proc/self/task/") + e->d_name + "/stat");
    std::string line;
    std::getline(stat, line);
    // The thread's name stands in parentheses and may itself hold spaces or parentheses, hence the
    // search for the last closing one.
    const auto open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    const std::string name = line.substr(open + 1, close - open - 1);
    // Skips the parenthesis and the space after it, so the first field read is number 3 of the
    // stat line. Fields 14 and 15 are user and system time in clock ticks.
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
      if (i == 14) utime = std::atof(field.c_str());
      if (i == 15) stime = std::atof(field.c_str());
    }
    const double seconds = (utime + stime) / tick;
    if (self == e->d_name)
      out.ui += seconds;
    else if (name.rfind("qvplay", 0) == 0)
      out.sdk += seconds;
  }
  closedir(dir);
  return out;
}

// Runs the UI thread's loop as the host does, until `end`.
void RunLoopUntil(Clock::time_point end, HWND wake) {
  std::atomic<bool> done{false};
  std::thread waker([&] {
    while (Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Set before the message is posted, so the loop sees it once the message wakes it.
    done = true;
    // GetMessageW blocks while the queue is empty; without this message the loop could sleep past
    // the end time.
    PostMessageW(wake, WM_NULL, 0, 0);
  });
  MSG msg;
  while (!done && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  waker.join();
}

}  // namespace

int main() {
  char root[] = "/tmp/zu_bench_play_XXXXXX";
  if (!mkdtemp(root)) return 1;
  setenv("ZU_ROOT", root, 1);
  CMessageWindow::Instance();
  DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
  DuiLib::CPaintManagerUI::SetResourcePath(ZU_SKIN_SOURCE_DIR L"/");

  zu::padsim::Simulator sim;
  if (!sim.Start()) return 1;
  auto ports = sim.AddPad({.padCode = "BENCH1", .sessionIds = {"bench"}, .ports = {}});
  if (!ports) return 1;
  const std::string text = playtest::LaunchText("BENCH1", playtest::ControlList(*ports, "BENCH1", "bench", "1"),
                                                "\"control_max_fps\":30,\"log\":4");
  auto launch = ReadLaunchText(text);
  auto* wnd = new PlayUIWnd();
  if (!launch || !wnd->Create(nullptr, *launch)) return 1;
  const HWND hwnd = wnd->GetHWND();
  // Level 1 at 30 frames/s from the start.
  playtest::PumpUntil([&] { return wnd->Session() && wnd->Session()->connected.load(); });
  wnd->UpdateQualityButton(1);

  std::vector<double> latencyMs;
  bool measuring = false;
  // The observer refers to locals of main, so it is taken off again after the measurement. Until
  // measuring is set it discards its samples.
  CVideoImageUI::SetPaintObserver([&](int64_t markedNs) {
    if (measuring) latencyMs.push_back((NowNs() - markedNs) / 1e6);
  });
  // Two seconds of warm-up keep connecting and the first frames out of the figures.
  RunLoopUntil(Clock::now() + std::chrono::seconds(2), hwnd);

  measuring = true;
  const CpuSplit before = ThreadCpu();
  const auto t0 = Clock::now();
  // Six seconds at 30 frames/s give about 180 samples, so p99 rests on the slowest few frames.
  RunLoopUntil(t0 + std::chrono::seconds(6), hwnd);
  // Measured rather than taken as six seconds, because the waker checks the time in 20 ms steps
  // and the loop ends a little late.
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  const CpuSplit after = ThreadCpu();
  measuring = false;
  CVideoImageUI::SetPaintObserver(nullptr);

  int width = 0, height = 0;
  if (CVideoImageUI* v = wnd->Video()) {
    // Width and height are read under one lock, so they belong together.
    v->lockFrameBuffer();
    width = v->frameWidth();
    height = v->frameHeight();
    v->unlockFrameBuffer();
  }
  const double p50 = Percentile(latencyMs, 0.5), p99 = Percentile(latencyMs, 0.99);
  std::printf(
      "new-frame mark to painted in the window, %dx%d, %zu frames: p50 %.2f ms, p99 %.2f ms "
      "(goal p50 4 ms, ratio %.2f)\n",
      width, height, latencyMs.size(), p50, p99, p50 / 4.0);
  // CPU seconds divided by elapsed seconds give cores: 0.6 s of CPU time over 6 s is 0.10 cores.
  std::printf("one playing window at %.1f frames/s: UI thread %.2f cores, SDK threads %.2f cores\n",
              latencyMs.size() / wall, (after.ui - before.ui) / wall, (after.sdk - before.sdk) / wall);

  DestroyWindow(hwnd);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  // The simulator stops after the window is destroyed and its remaining messages are dispatched,
  // so the window doesn't lose its pad while still open.
  sim.Stop();
  std::string cleanup = std::string("rm -rf ") + root;
  return std::system(cleanup.c_str()) == 0 ? 0 : 0;
}
