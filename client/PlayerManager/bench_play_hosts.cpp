// The main client with 8 play hosts started by the play window manager: CPU
// of all nine processes together over a steady period beside the 1.5-core
// budget, and the resident memory of each host.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "NetCore/record/window_hooks.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "SharedMemory/msg_mgr.h"
#include "Util/os_seam.h"
#include "devicelist/store/pad_data_manager.h"
#include "win/clock.h"
#include "win/window.h"

namespace {

constexpr int kHosts = 8;
constexpr DWORD kSteadyMs = 5000;

// User plus system CPU seconds of a process.
double CpuSeconds(const std::string& pid) {
  std::ifstream in("/proc/" + pid + "/stat");
  std::string line;
  std::getline(in, line);
  const auto close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double RssMiB(const std::string& pid) {
  std::ifstream in("/proc/" + pid + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

void Pump(DWORD ms) {
  const auto end = zu::win::clock::NowMs() + ms;
  MSG msg;
  while (zu::win::clock::NowMs() < end) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(5);
  }
}

}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/zu_bench_play_hosts_XXXXXX";
  const std::string root = mkdtemp(tmpl);
  setenv("ZU_ROOT", root.c_str(), 1);
  std::filesystem::create_directories(root + "/program");
  util::os::SetProgramFilePath(root + "/program/ZuCorvanePro.exe");
  benchmark::Initialize(&argc, argv);

  WNDCLASSEXW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = L"BenchMain";
  RegisterClassExW(&wc);
  HWND mainWnd = CreateWindowExW(0, L"BenchMain", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  net::SetMainWindow(mainWnd);

  auto* mgr = PlayWndMgr::Instance();
  mgr->SetHostProgram(ZU_PLAY_HOST);
  mgr->Activate();
  std::vector<PadInfo> pads;
  for (int i = 0; i < kHosts; ++i) {
    PadInfo pad;
    pad.padCode = "BENCHP" + std::to_string(i);
    pad.padId = 100 + i;
    pad.padName = "Bench " + std::to_string(i);
    PadDataManager::Instance()->AddPad(1, pad);
    pads.push_back(pad);
    mgr->Play(pad);
  }
  const auto deadline = zu::win::clock::NowMs() + 20000;
  while (mgr->GetWnds().size() < kHosts && zu::win::clock::NowMs() < deadline) Pump(20);
  if (mgr->GetWnds().size() < kHosts) {
    std::printf("only %zu of %d play hosts reported a window\n", mgr->GetWnds().size(), kHosts);
    return 1;
  }
  std::vector<std::string> pids{"self"};
  for (const auto& pad : pads) pids.push_back(std::to_string(mgr->HostProcessId(pad.padCode)));

  Pump(500);  // past the start-up
  double before = 0;
  for (const auto& pid : pids) before += CpuSeconds(pid);
  const auto t0 = zu::win::clock::NowMs();
  Pump(kSteadyMs);
  const double wall = static_cast<double>(zu::win::clock::NowMs() - t0) / 1000.0;
  double after = 0;
  for (const auto& pid : pids) after += CpuSeconds(pid);
  const double cores = (after - before) / wall;
  std::vector<double> rss;
  for (size_t i = 1; i < pids.size(); ++i) rss.push_back(RssMiB(pids[i]));
  std::sort(rss.begin(), rss.end());
  std::printf("main client + %d play hosts: %.3f cores together (budget 1.5, ratio %.3f)\n", kHosts, cores,
              cores / 1.5);
  std::printf("play host RSS: median %.1f MiB, largest %.1f MiB; main client RSS %.1f MiB\n", rss[rss.size() / 2],
              rss.back(), RssMiB("self"));

  DestroyWindow(mainWnd);  // the hosts end with the main window
  const auto end = zu::win::clock::NowMs() + 10000;
  while (zu::win::clock::NowMs() < end) {
    bool any = false;
    for (const auto& pad : pads) any |= mgr->HostProcessId(pad.padCode) != 0;
    if (!any) break;
    Sleep(20);
  }
  MsgMgr::Instance()->RemoveAll();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return 0;
}
