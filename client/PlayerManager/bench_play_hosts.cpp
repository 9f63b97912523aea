// The main client with 8 play hosts started by the play window manager, each
// playing its own simulated pad at 720p30: CPU of all nine processes together
// over a steady period beside the 1.5-core budget, and the resident memory of
// each host. The pads run in a separate zu-padsim process so their encoding
// is not counted; without $DISPLAY the windows are shown on a private Xvfb.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "child_program.h"
#include "RequestRecord/window_hooks.h"
#include "PlayerManager/nodes_manager.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "SharedMemory/msg_mgr.h"
#include "Util/os_seam.h"
#include "Util/settings.h"
#include "PadStore/pad_data_manager.h"
#include "win/clock.h"
#include "win/window.h"

namespace {

using zu::bench::ChildProgram;
using zu::bench::ReadFile;
using zu::bench::WaitForText;

constexpr int kHosts = 8;
constexpr DWORD kSteadyMs = 5000;
constexpr int kFrameRate = 30;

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

  std::unique_ptr<ChildProgram> xvfb;
  if (!getenv("DISPLAY") && access("/usr/bin/Xvfb", X_OK) == 0) {
    const std::string displayFile = root + "/display";
    xvfb = std::make_unique<ChildProgram>(std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "9", "-screen", "0",
                                                                   "1920x1080x24", "-nolisten", "tcp"},
                                          displayFile, 9);
    if (!WaitForText(displayFile, "\n", 10000)) {
      std::printf("Xvfb did not start\n");
      return 1;
    }
    std::string number = ReadFile(displayFile);
    number.erase(number.find('\n'));
    setenv("DISPLAY", (":" + number).c_str(), 1);
  }
  std::printf("play windows on %s\n", getenv("DISPLAY") ? getenv("DISPLAY") : "no display (off-screen)");

  std::string codes;
  for (int i = 0; i < kHosts; ++i) codes += (i ? "," : "") + ("BENCHP" + std::to_string(i));
  const std::string nodesFile = root + "/nodes", padsimOut = root + "/padsim.out";
  ChildProgram padsim({ZU_PADSIM, "--pads", codes, "--nodes-file", nodesFile}, padsimOut);
  if (!padsim.Running() || !WaitForText(padsimOut, "ready", 10000)) {
    std::printf("the pad simulator did not start\n");
    return 1;
  }
  {
    std::ifstream nodes(nodesFile);
    std::string code, sessionId;
    int oldTcp = 0, newTcp = 0, ws = 0, udp = 0;
    while (nodes >> code >> oldTcp >> newTcp >> ws >> udp >> sessionId) {
      ConnectionRecord record;
      record.padCode = code;
      record.sessionId = sessionId;
      record.priority = "1,0";
      record.controlNodes.push_back({{"127.0.0.1", oldTcp}});
      NodesManager::Instance()->SetNode(record);
    }
  }
  // Fixed levels at 720x1280 and 30 frames a second instead of the pad's quality list.
  CfgDtMgr::Instance()->Set("config_remote_control_quality_setting_enable", "0");
  CfgDtMgr::Instance()->Set("config_control_max_fps", std::to_string(kFrameRate));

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
    pad.padGrade = "7";  // the grade whose levels take the frame-rate setting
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

  Pump(3000);  // past the start-up and the first frames
  double before = 0;
  for (const auto& pid : pids) before += CpuSeconds(pid);
  padsim.Signal(SIGUSR1);  // frames sent so far
  const auto t0 = zu::win::clock::NowMs();
  Pump(kSteadyMs);
  padsim.Signal(SIGUSR1);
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

  padsim.Stop();
  // Two reports of the frames each pad sent: at the start and at the end of the steady period.
  std::map<std::string, std::vector<long long>> frames;
  std::map<std::string, std::string> levels;
  std::istringstream sent(ReadFile(padsimOut));
  std::string line;
  while (std::getline(sent, line)) {
    char code[64], level[64];
    long long count = 0;
    if (std::sscanf(line.c_str(), "sent pad=%63s frames=%lld level=%63s", code, &count, level) == 3) {
      frames[code].push_back(count);
      levels[code] = level;
    }
  }
  for (const auto& [code, counts] : frames)
    if (counts.size() >= 2)
      std::printf("%s: %s, %.1f frames a second sent to its host over the steady period\n", code.c_str(),
                  levels[code].c_str(), static_cast<double>(counts[1] - counts[0]) / wall);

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
