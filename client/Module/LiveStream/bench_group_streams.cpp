// The master's play window in group control serves the PC's synthetic camera (720 x 1280, type 199) and
// microphone: pictures and sound go from the camera and the microphone recording through play management
// to the master's own session and, through the group manager, to every pad of the group, as in the
// product. The pads run in a zu-padsim beside this process, so their decoding is not counted; this
// process's CPU is measured over a fixed period with the group idle and then streaming.
#include "Module/LiveStream/bench_group_streams.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "NetCore/data_manager.h"
#include "PadStore/pad_data_manager.h"
#include "PlayerManager/Camera/camera.h"
#include "PlayerManager/Camera/play_inputs.h"
#include "PlayerManager/SoundRecord/sound_record.h"
#include "PlayerManager/launch_params.h"
#include "PlayerManager/nodes_manager.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "SyncPlay/play_connect_listener.h"
#include "SyncPlay/simulated_pad_nodes.h"
#include "SyncPlay/sync_play_wnd_mgr.h"
#include "SyncPlay/yun_play_manager.h"
#include "Util/message_window.h"
#include "Util/os_seam.h"
#include "capture/devices.h"
#include "capture/synthetic.h"
#include "child_program.h"
#include "paired_rounds.h"
#include "wait_until.h"
#include "win/clock.h"
#include "win/window.h"

namespace bench_capture {
namespace {

constexpr int kPads = 8;
constexpr int kSeconds = 4;
constexpr int kRounds = 3;
constexpr const char* kSessionId = "s-bench-group";

// The device list as group control sees it: no pad shown, so no preview streams.
class DeviceList : public PlayConnectListener {
 public:
  bool QualityFlag() override { return false; }
  std::vector<std::string> VisiblePads() override { return {}; }
  void OnConnectState(const std::string& padCode, int state, int code) override {
    std::lock_guard<std::mutex> lock(lock_);
    online_[padCode] = state == 0 && code == 0;
  }
  void OnSyncStopped() override {}
  std::string MainPadCode() override { return main; }
  bool Online(const std::string& pad) {
    std::lock_guard<std::mutex> lock(lock_);
    return online_[pad];
  }
  void Forget() {
    std::lock_guard<std::mutex> lock(lock_);
    online_.clear();
  }
  std::string main;

 private:
  std::mutex lock_;
  std::map<std::string, bool> online_;
};

struct MediaCounts {
  long long pictures = 0, aac = 0, bad = 0;
};

// zu-padsim serving the pads, asked through its control FIFO what each received.
class PadSimulator {
 public:
  PadSimulator(const std::string& root, const std::string& codes)
      : root_(root),
        child_({ZU_PADSIM, "--pads", codes, "--session-id", kSessionId, "--nodes-file", root + "/nodes", "--control",
                root + "/control"},
               root + "/padsim.out") {}
  bool Ready() { return child_.Running() && zu::bench::WaitForText(root_ + "/padsim.out", "ready\n", 10000); }
  // Code and old TCP port of each pad.
  std::vector<std::pair<std::string, int>> Nodes() const {
    std::vector<std::pair<std::string, int>> nodes;
    std::istringstream in(zu::bench::ReadFile(root_ + "/nodes"));
    std::string code, session;
    int oldTcp = 0, newTcp = 0, ws = 0, udp = 0;
    while (in >> code >> oldTcp >> newTcp >> ws >> udp >> session) nodes.emplace_back(code, oldTcp);
    return nodes;
  }
  std::optional<MediaCounts> Media(const std::string& pad) {
    const std::string id = std::to_string(++commands_);
    const std::string line = id + " media " + pad + "\n";
    // The simulator holds its FIFO open, so this neither blocks nor meets a closed end.
    const int fd = open((root_ + "/control/commands").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const bool sent = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    close(fd);
    const std::string prefix = "control " + id + " media ";
    if (!sent || !zu::bench::WaitForText(root_ + "/padsim.out", prefix, 5000)) return std::nullopt;
    const std::string out = zu::bench::ReadFile(root_ + "/padsim.out");
    const std::string answer = out.substr(out.find(prefix) + prefix.size());
    MediaCounts m;
    long long video = 0, badVideo = 0, badAudio = 0;
    if (std::sscanf(answer.c_str(), "video=%lld pictures=%lld bad-video=%lld aac=%lld bad-audio=%lld", &video,
                    &m.pictures, &badVideo, &m.aac, &badAudio) != 5)
      return std::nullopt;
    m.bad = badVideo + badAudio;
    return m;
  }

 private:
  std::string root_;
  zu::bench::ChildProgram child_;
  int commands_ = 0;
};

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

// Runs this thread's messages (the in-process play window lives here) for ms.
void PumpFor(std::uint64_t ms) {
  const auto end = zu::win::clock::NowMs() + ms;
  zu::testkit::PumpUntil([&] { return zu::win::clock::NowMs() >= end; }, static_cast<double>(ms) / 1000 + 10);
}

struct Period {
  double cpuMsPerSecond = 0;
  double picturesPerSecond = 0, aacPerSecond = 0;  // the fewest any pad received
  long long bad = 0;
};

std::optional<Period> Measure(PadSimulator& sim, const std::vector<std::string>& pads) {
  std::map<std::string, MediaCounts> before;
  for (const auto& pad : pads) {
    auto m = sim.Media(pad);
    if (!m) return std::nullopt;
    before[pad] = *m;
  }
  const double cpu0 = CpuSeconds();
  const auto t0 = zu::win::clock::NowMs();
  PumpFor(kSeconds * 1000);
  const double cpu = CpuSeconds() - cpu0;
  const double wall = static_cast<double>(zu::win::clock::NowMs() - t0) / 1000;
  Period p;
  p.cpuMsPerSecond = cpu * 1000 / wall;
  p.picturesPerSecond = p.aacPerSecond = 1e9;
  for (const auto& pad : pads) {
    auto m = sim.Media(pad);
    if (!m) return std::nullopt;
    p.picturesPerSecond = std::min(p.picturesPerSecond, static_cast<double>(m->pictures - before[pad].pictures) / wall);
    p.aacPerSecond = std::min(p.aacPerSecond, static_cast<double>(m->aac - before[pad].aac) / wall);
    p.bad += m->bad - before[pad].bad;
  }
  return p;
}

struct GroupFigures {
  Period idle, streaming;
};

// The group of the first `count` pads with the master's window open: idle, then with its camera and
// microphone serving the master.
std::optional<GroupFigures> RunGroup(PadSimulator& sim, DeviceList& list, SyncPlayWndMgr& wnds,
                                     const std::vector<PadInfo>& all, int count) {
  const std::vector<PadInfo> members(all.begin(), all.begin() + count);
  std::vector<std::string> codes;
  for (const auto& pad : members) codes.push_back(pad.padCode);
  const PadInfo& master = members.front();
  list.main = master.padCode;
  list.Forget();
  auto* group = YunPlayManager::Instance();
  struct GroupGuard {
    ~GroupGuard() {
      StopPlayInputs();
      for (const auto& [code, hwnd] : PlayWndMgr::Instance()->GetWnds())
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
      zu::testkit::PumpUntil([&] { return wnds.GetAmount() == 0; });
      YunPlayManager::Instance()->StopAll();
      YunPlayManager::Instance()->WaitStopped();
    }
    SyncPlayWndMgr& wnds;
  } guard{wnds};

  group->StartGroup(master.padCode, codes);
  for (size_t i = 1; i < codes.size(); ++i)
    if (!zu::testkit::WaitUntil([&] { return list.Online(codes[i]); }, 20)) {
      std::printf("group streams: %s did not come online in the group\n", codes[i].c_str());
      return std::nullopt;
    }
  PlayWndMgr::Instance()->Play(master);
  const HWND window = PlayWndMgr::Instance()->GetWnd(master.padCode);
  if (!IsWindow(window) || !zu::testkit::PumpUntil([&] { return wnds.IsDevConnected(master.padId); }, 20)) {
    std::printf("group streams: the master's window did not connect\n");
    return std::nullopt;
  }
  PumpFor(1000);  // past the window's start-up
  GroupFigures f;
  auto idle = Measure(sim, codes);
  if (!idle) return std::nullopt;
  f.idle = *idle;

  std::vector<CameraDevice> cameras;
  if (!CCamera::Instance()->EnumCapDrv(cameras) ||
      !CCamera::Instance()->Start(master.padCode, 0, window, 199, 720, 1280) ||
      CSoundRecord::Instance()->StartRecord(master.padCode) != 0) {
    std::printf("group streams: the camera or the microphone did not start\n");
    return std::nullopt;
  }
  for (const auto& code : codes)
    if (!zu::testkit::PumpUntil(
            [&] {
              auto m = sim.Media(code);
              return m && m->pictures >= 3 && m->aac >= 3;
            },
            20)) {
      std::printf("group streams: %s received no camera pictures or sound\n", code.c_str());
      return std::nullopt;
    }
  PumpFor(1000);  // past the encoders' start
  auto streaming = Measure(sim, codes);
  if (!streaming) return std::nullopt;
  f.streaming = *streaming;
  return f;
}

// CPU ms the synthetic camera spends drawing one picture of the size the camera takes for the request:
// counted in the figures above, where a real camera's driver would cost elsewhere.
double PatternMs(int width, int height) {
  const auto size = CCamera::ChooseSize(zu::capture::synthetic::CameraSizes(), width, height);
  zu::capture::CameraFrame frame;
  frame.width = size.width;
  frame.height = size.height;
  constexpr int kPictures = 30;
  const double cpu0 = CpuSeconds();
  for (int i = 0; i < kPictures; ++i) zu::capture::synthetic::DrawPattern(frame, static_cast<std::uint32_t>(i));
  return (CpuSeconds() - cpu0) * 1000 / kPictures;
}

// Medians over the rounds; the pictures and sound received are the fewest of any round.
struct Summary {
  std::vector<double> streaming, idle;
  double picturesPerSecond = 1e9, aacPerSecond = 1e9;
  long long bad = 0;
  void Add(const GroupFigures& f) {
    streaming.push_back(f.streaming.cpuMsPerSecond);
    idle.push_back(f.idle.cpuMsPerSecond);
    picturesPerSecond = std::min(picturesPerSecond, f.streaming.picturesPerSecond);
    aacPerSecond = std::min(aacPerSecond, f.streaming.aacPerSecond);
    bad += f.streaming.bad;
  }
  double Streaming() const { return zu::bench::Median(streaming); }
  double Added() const {
    std::vector<double> added;
    for (size_t i = 0; i < streaming.size(); ++i) added.push_back(streaming[i] - idle[i]);
    return zu::bench::Median(added);
  }
  void Print(const char* label, int pads) const {
    std::printf(
        "%s: %.1f ms CPU per second of stream (%.1f per pad), %.1f with the group idle; the streams add %.1f"
        " (%.1f per pad, %.2f per camera picture); every pad received at least %.1f pictures/s and %.1f AAC"
        " frames/s, %lld bad\n",
        label, Streaming(), Streaming() / pads, zu::bench::Median(idle), Added(), Added() / pads,
        Added() / picturesPerSecond, picturesPerSecond, aacPerSecond, bad);
  }
};

}  // namespace

bool GroupStreams() {
  char tmpl[] = "/tmp/zu_bench_group_XXXXXX";
  if (!mkdtemp(tmpl)) return false;
  const std::string root = tmpl;
  setenv("ZU_ROOT", root.c_str(), 1);
  std::filesystem::create_directories(root + "/program");
  util::os::SetProgramFilePath(root + "/program/ZuCorvanePro.exe");
  struct RootGuard {
    ~RootGuard() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
    std::string path;
  } rootGuard{root};

  std::string codeList;
  for (int i = 0; i < kPads; ++i) codeList += (i ? "," : "") + ("GCB" + std::to_string(i));
  PadSimulator sim(root, codeList);
  if (!sim.Ready()) {
    std::printf("group streams: the pad simulator did not start\n");
    return false;
  }
  std::vector<PadInfo> pads;
  for (const auto& [code, port] : sim.Nodes()) {
    grouptest::RecordSimulatedPadNode(code, kSessionId, port);
    PadInfo pad;
    pad.padCode = code;
    pad.padId = 7000000001 + static_cast<std::int64_t>(pads.size());
    PadDataManager::Instance()->AddPad(1, pad);
    pads.push_back(pad);
  }
  if (pads.size() != kPads) return false;

  CMessageWindow::Instance();  // the UI-thread dispatcher belongs to this thread
  UserRecord user;
  user.userId = 777;
  CDataManager::Instance()->SetUserRecord(user);
  zu::capture::SetDeviceSource(zu::capture::DeviceSource::kSynthetic);
  DeviceList list;
  SyncPlayWndMgr wnds;
  auto* group = YunPlayManager::Instance();
  play::SetLaunchSources({[] { return true; },
                          [](const std::string& code) { return NodesManager::Instance()->GetControlListJson(code); }});
  group->SetListener(&list);
  group->SetInProcessHandler(&wnds, ZU_SKIN_SOURCE_DIR, nullptr);
  group->Attach();
  group->SetSyncMode(true);
  InstallPlayInputs();
  struct ClientGuard {
    ~ClientGuard() {
      auto* group = YunPlayManager::Instance();
      group->SetSyncMode(false);
      group->SetInProcessHandler(nullptr, "", nullptr);
      group->SetListener(nullptr);
      play::SetLaunchSources({});
      NodesManager::Instance()->Clear();
      PadDataManager::Instance()->Clear();
      zu::capture::SetDeviceSource(zu::capture::DeviceSource::kAuto);
    }
  } clientGuard;

  // Alternating rounds, so load that changes during the run falls on both sizes alike.
  Summary one, eight;
  for (int round = 0; round < kRounds; ++round) {
    for (int size : round % 2 == 0 ? std::vector<int>{1, kPads} : std::vector<int>{kPads, 1}) {
      const auto f = RunGroup(sim, list, wnds, pads, size);
      if (!f) return false;
      (size == 1 ? one : eight).Add(*f);
    }
  }
  std::printf(
      "camera 720x1280 (type 199) and microphone in group control, CPU of this process, medians of %d rounds"
      " of %d s:\n",
      kRounds, kSeconds);
  one.Print("  1 pad (the master alone)", 1);
  eight.Print("  8 pads (the master and 7)", kPads);
  std::printf("  each pad beyond the first adds %.2f ms CPU per second of stream\n",
              (eight.Added() - one.Added()) / (kPads - 1));
  std::printf("  of the streams' CPU, the synthetic camera draws each picture in %.2f ms\n", PatternMs(720, 1280));
  return true;
}

}  // namespace bench_capture
