// Files to pads: one file (256 MiB by default, ZU_BENCH_PADS_MB) through the transfer engine to 8 pads
// at the demo service over HTTPS on loopback, beside one curl process sending the same 1 MiB parts over
// one connection, both timed from the first part to the last reply; the digests and the speed uploads
// (229) are timed apart. Then the process's CPU time and memory while 100 pads are followed.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "CloudDisk/file_digests.h"
#include "Module/Upload/upload_thread_adapter.h"
#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "NetCore/net_env.h"
#include "NetCore/result_records.h"
#include "NetCore/service_data_manage.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/deployment.h"
#include "Util/message_window.h"
#include "Util/os_seam.h"
#include "Util/text_convert.h"
#include "demoservice/demo_service.h"
#include "paired_rounds.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

long PeakKiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The first and last moment a part was answered.
struct PartClock {
  std::mutex mutex;
  Clock::time_point first, last;
  long parts = 0;
  void Reset() {
    std::lock_guard lock(mutex);
    parts = 0;
  }
  void Mark() {
    std::lock_guard lock(mutex);
    const auto now = Clock::now();
    if (parts++ == 0) first = now;
    last = now;
  }
  double Seconds() {
    std::lock_guard lock(mutex);
    return parts ? std::chrono::duration<double>(last - first).count() : 0;
  }
};

PartClock gParts;

struct Service {
  zu::demo::DemoService svc{[] {
    zu::demo::DemoOptions options;
    options.requireFetchedKeys = false;
    options.onRequest = [](const zu::demo::RecordedRequest& r) {
      if (r.path == zu::demo::kPathPadUploadPart) gParts.Mark();
    };
    return options;
  }()};
  zu::demo::Session session;

  bool Start() {
    if (!svc.Start()) return false;
    util::deployment::SetValue(util::deployment::kAesIv, svc.Options().aesIv);
    util::deployment::SetValue(util::deployment::kClientSignSalt, svc.Options().clientSalt);
    net::SetCaFile(svc.CertificateFile());
    util::DeploymentHosts h;
    h.gateway = h.kefuHost = h.activity = h.publicWeb = svc.HttpsBaseUrl();
    util::Interface::Instance()->SetDeploymentHosts(1, h);
    util::Interface::Instance()->InitEnvUrls(1);
    session = svc.Model().OpenSession(svc.Model().AddUser("bench@demo", "pw"));
    UserRecord u;
    u.userId = session.userId;
    u.session = session.sessionId;
    CDataManager::Instance()->SetUserRecord(u);
    CDataManager::Instance()->SetSecret(session.secret);
    return CServiceDataManage::Instance()->GetKey();
  }

  std::vector<SelectPadInfo> NewPads(int count) {
    std::vector<SelectPadInfo> pads;
    for (int64_t id : svc.Model().AddPads(session.userId, 0, count)) {
      SelectPadInfo p;
      p.padId = id;
      p.padCode = svc.Model().FindPad(id)->padCode;
      p.idcCode = "DEMO1";
      p.uploadServer = svc.HttpsBaseUrl();
      pads.push_back(p);
    }
    return pads;
  }
};

// Counts the pads that reached an end.
class CountingEngine : public UploadThreadAdapter {
 public:
  explicit CountingEngine(Timing t) : UploadThreadAdapter(t) {}
  ~CountingEngine() override { Stop(); }
  void AddQueueItem(const std::wstring&, int, int) override {}
  int UploadTaskState(const TaskStateReport& r) override {
    if (r.state == kPadUploading) started = true;
    if (IsFinalPadState(r.state, r.autoInstall) || r.state == kPadFailed) ++ended;
    if (r.state == kPadUploadFailed) ++failed;
    return 0;
  }
  std::atomic<bool> started{false};
  std::atomic<int> ended{0}, failed{0};
};

double EngineRound(Service& s, const std::string& file, int pads, bool& ok) {
  CountingEngine engine(UploadThreadAdapter::Timing{});
  engine.SetPads(s.NewPads(pads));
  gParts.Reset();
  engine.AddUploadTasks({Utf8ToWide(file)}, L"", false);
  // Finished when every pad's last part is answered (the log that follows is not timed).
  const auto started = Clock::now();
  const long want =
      static_cast<long>(pads) * static_cast<long>((std::filesystem::file_size(file) + (1 << 20) - 1) >> 20);
  while (Since(started) < 600) {
    long parts = 0;
    {
      std::lock_guard lock(gParts.mutex);
      parts = gParts.parts;
    }
    if (engine.failed > 0) break;
    if (parts >= want) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ok = ok && engine.failed == 0;
  return gParts.Seconds();
}

// One curl process sends the parts of one pad's upload over one connection, with the client's fields.
double CurlRound(Service& s, const std::vector<std::string>& partFiles, const std::string& folder) {
  const auto pad = s.NewPads(1).front();
  const std::string md5(32, 'a'), sha(40, 'b');  // not the file's: the service refuses the file at the end
  OPERATION_DATA r(nullptr);
  r.requestType = kReqSpeedUpload;
  for (const auto& [k, v] : std::vector<std::pair<std::string, std::string>>{{"padId", std::to_string(pad.padId)},
                                                                             {"fileName", "upload.bin"},
                                                                             {"md5", md5},
                                                                             {"sha", sha},
                                                                             {"idcCode", "DEMO1"},
                                                                             {"padPath", ""},
                                                                             {"autoInstall", "0"}})
    r.AddParam(k, v);
  r.result = SpeedUploadInfo();
  CServiceDataManage::Instance()->SyncReq(&r);
  const int64_t uploadId = r.result.AnyCast<SpeedUploadInfo>().uploadId;
  const std::string config = folder + "/curl.cfg";
  {
    std::ofstream cfg(config);
    const std::string url = s.svc.HttpsBaseUrl() + zu::demo::kPathPadUploadPart;
    for (size_t i = 0; i < partFiles.size(); ++i) {
      if (i) cfg << "next\n";
      cfg << "url = \"" << url << "\"\ncacert = \"" << s.svc.CertificateFile() << "\"\nsilent\noutput = /dev/null\n"
          << "header = \"Expect:\"\nheader = \"sessionId:" << s.session.sessionId << "\"\n";
      const std::pair<const char*, std::string> fields[] = {{"start", std::to_string(static_cast<long long>(i) << 20)},
                                                            {"finish", i + 1 == partFiles.size() ? "1" : "0"},
                                                            {"uploadId", std::to_string(uploadId)},
                                                            {"padId", std::to_string(pad.padId)},
                                                            {"fileName", "upload.bin"},
                                                            {"md5", md5},
                                                            {"sha", sha},
                                                            {"idcCode", "DEMO1"},
                                                            {"padPath", ""},
                                                            {"userId", std::to_string(s.session.userId)},
                                                            {"autoInstall", "0"},
                                                            {"clientType", "win"},
                                                            {"versionNo", "1000004"},
                                                            {"cuid", "bench"},
                                                            {"channelCode", "googleplay"},
                                                            {"userSource", "origin"},
                                                            {"versionName", "1.00.004"},
                                                            {"time", "0"},
                                                            {"lang", "en"}};
      for (const auto& [k, v] : fields) cfg << "form-string = \"" << k << "=" << v << "\"\n";
      cfg << "form = \"fileData=@" << partFiles[i] << ";type=application/octet-stream;filename=upload.bin\"\n";
    }
  }
  std::string program = "curl", flag = "--config", file = config;
  char* argv[] = {program.data(), flag.data(), file.data(), nullptr};
  gParts.Reset();
  pid_t pid = 0;
  if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv, environ) == 0) waitpid(pid, nullptr, 0);
  return gParts.Seconds();
}

void ReportFollowing(Service& s) {
  // A small file to 100 pads, each then followed through the upload log at the engine's own pace.
  CountingEngine engine(UploadThreadAdapter::Timing{});
  const auto pads = s.NewPads(100);
  engine.SetPads(pads);
  const std::string small = std::string(std::getenv("ZU_ROOT")) + "/small.bin";
  std::ofstream(small) << "small file";
  const double cpu0 = CpuSeconds();
  const auto start = Clock::now();
  engine.AddUploadTasks({Utf8ToWide(small)}, L"", false);
  while (engine.ended < 100 && Since(start) < 60) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const double wall = Since(start);
  std::printf(
      "100 pads sent a small file and followed to the end: %.1f s, %d pads ended, CPU %.2f s of the process "
      "(client and service), peak memory %ld MiB\n",
      wall, engine.ended.load(), CpuSeconds() - cpu0, PeakKiB() / 1024);
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/zu_bench_to_pads_XXXXXX";
  const std::string root = mkdtemp(tmpl);
  setenv("ZU_ROOT", root.c_str(), 1);
  std::filesystem::create_directories(root + "/program");
  util::os::SetProgramFilePath(root + "/program/ZuCorvanePro.exe");
  CMessageWindow::Instance();
  const long long mib = std::getenv("ZU_BENCH_PADS_MB") ? std::atoll(std::getenv("ZU_BENCH_PADS_MB")) : 256;
  const int pads = 8;
  const std::string file = root + "/upload.bin";
  std::vector<std::string> partFiles;
  {
    std::ofstream out(file, std::ios::binary);
    std::string block(1 << 20, '\0');
    for (long long m = 0; m < mib; ++m) {
      for (size_t i = 0; i < block.size(); i += 8) block[i] = static_cast<char>(m * 131 + i);
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
      partFiles.push_back(root + "/part" + std::to_string(m));
      std::ofstream(partFiles.back(), std::ios::binary).write(block.data(), static_cast<std::streamsize>(block.size()));
    }
  }
  Service s;
  if (!s.Start()) return 1;
  auto started = Clock::now();
  cloud::DigestFile(file);
  const double hashing = Since(started);
  started = Clock::now();
  for (const auto& pad : s.NewPads(pads)) {
    OPERATION_DATA r(nullptr);
    r.requestType = kReqSpeedUpload;
    r.AddParam("padId", std::to_string(pad.padId));
    r.AddParam("fileName", "probe.bin");
    r.AddParam("md5", std::string(32, 'c'));
    r.AddParam("sha", std::string(40, 'd'));
    r.AddParam("idcCode", "DEMO1");
    CServiceDataManage::Instance()->SyncReq(&r);
  }
  const double speedUploads = Since(started);
  bool ok = true;
  const int rounds = std::getenv("ZU_BENCH_ROUNDS") ? std::max(1, std::atoi(std::getenv("ZU_BENCH_ROUNDS"))) : 2;
  const auto result = zu::bench::PairedRounds(
      rounds, [&] { return EngineRound(s, file, pads, ok); }, [&] { return CurlRound(s, partFiles, root); });
  const double ours = static_cast<double>(mib) * pads / result.Ours();
  const double base = static_cast<double>(mib) / result.Base();
  std::printf(
      "%lld MiB to %d pads in 1 MiB parts over HTTPS on loopback: engine %s %.2f s (%.1f MiB/s); one curl "
      "process, one pad: %.2f s (%.1f MiB/s); digests of the file %.2f s and 8 speed uploads %.3f s apart\n",
      mib, pads, ok ? "finished," : "FAILED,", result.Ours(), ours, result.Base(), base, hashing, speedUploads);
  std::printf("engine throughput / curl's: %.2f (goal >= 0.80); peak memory %ld MiB\n", ours / base, PeakKiB() / 1024);
  ReportFollowing(s);
  s.svc.Stop();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return 0;
}
