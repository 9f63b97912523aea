// The cloud disk's upload path: the digests of one read beside md5sum alone on a warm page cache, and a
// large file through the chunked upload to the demo service over HTTPS on loopback with its speed and
// the process's peak memory. ZU_BENCH_UPLOAD_MB sets the file's size (1024 by default).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "CloudDisk/file_digests.h"
#include "CloudDisk/upload_engine.h"
#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "NetCore/net_env.h"
#include "NetCore/service_data_manage.h"
#include "Util/deployment.h"
#include "Util/message_window.h"
#include "Util/os_seam.h"
#include "demoservice/demo_service.h"
#include "paired_rounds.h"

extern char** environ;

namespace {

double Seconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RunMd5sum(const std::string& path) {
  std::string program = "md5sum", file = path;
  char* argv[] = {program.data(), file.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "md5sum", &actions, nullptr, argv, environ) == 0) waitpid(pid, nullptr, 0);
  posix_spawn_file_actions_destroy(&actions);
}

long PeakKiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

void ReportUpload(const std::string& file, long long bytes) {
  zu::demo::DemoOptions options;
  options.requireFetchedKeys = false;
  zu::demo::DemoService svc(options);
  if (!svc.Start()) return;
  util::deployment::SetValue(util::deployment::kAesIv, svc.Options().aesIv);
  util::deployment::SetValue(util::deployment::kClientSignSalt, svc.Options().clientSalt);
  net::SetCaFile(svc.CertificateFile());
  util::DeploymentHosts h;
  h.gateway = h.kefuHost = h.activity = h.publicWeb = svc.HttpsBaseUrl();
  util::Interface::Instance()->SetDeploymentHosts(1, h);
  util::Interface::Instance()->InitEnvUrls(1);
  const int64_t userId = svc.Model().AddUser("bench@demo", "pw");
  const auto session = svc.Model().OpenSession(userId);
  UserRecord u;
  u.userId = userId;
  u.session = session.sessionId;
  CDataManager::Instance()->SetUserRecord(u);
  CDataManager::Instance()->SetSecret(session.secret);
  CServiceDataManage::Instance()->GetKey();

  const long before = PeakKiB();
  cloud::UploadEngine::Options engineOptions;
  engineOptions.recordsFolder = std::filesystem::path(file).parent_path() / "records";
  engineOptions.maxSendSpeed = 0;  // the default cap is below loopback speed
  cloud::UploadEngine engine(engineOptions, nullptr);
  int64_t id = 0;
  const double seconds = Seconds([&] {
    id = engine.Add(file);
    while (engine.Item(id) && engine.Item(id)->state != cloud::UploadState::kFinished &&
           engine.Item(id)->state != cloud::UploadState::kFailed)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  });
  const bool ok = engine.Item(id) && engine.Item(id)->state == cloud::UploadState::kFinished;
  std::printf(
      "upload of %lld MiB (digests, checks, parts of 10311680 bytes over HTTPS, the service's own digest "
      "check): %s in %.2f s, %.1f MiB/s; peak memory %ld MiB (%ld MiB before)\n",
      bytes >> 20, ok ? "finished" : "FAILED", seconds, static_cast<double>(bytes) / (1 << 20) / seconds,
      PeakKiB() / 1024, before / 1024);
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/zu_bench_upload_XXXXXX";
  const std::string root = mkdtemp(tmpl);
  setenv("ZU_ROOT", root.c_str(), 1);
  std::filesystem::create_directories(root + "/program");
  util::os::SetProgramFilePath(root + "/program/ZuCorvanePro.exe");
  CMessageWindow::Instance();
  const long long mib = std::getenv("ZU_BENCH_UPLOAD_MB") ? std::atoll(std::getenv("ZU_BENCH_UPLOAD_MB")) : 1024;
  const long long bytes = mib << 20;
  const std::string file = root + "/upload.bin";
  {
    std::ofstream out(file, std::ios::binary);
    std::string block(1 << 20, '\0');
    for (long long m = 0; m < mib; ++m) {
      for (size_t i = 0; i < block.size(); i += 8) block[i] = static_cast<char>(m * 131 + i);
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
  }
  RunMd5sum(file);  // warm the page cache
  const auto digests = zu::bench::PairedRounds(
      5, [&] { return Seconds([&] { cloud::DigestFile(file); }); }, [&] { return Seconds([&] { RunMd5sum(file); }); });
  std::printf("MD5 and SHA-1 of %lld MiB in one read: %.2f s, md5sum alone %.2f s\n", mib, digests.Ours(),
              digests.Base());
  digests.PrintRatio("digests / md5sum", "goal <= 1.10");
  ReportUpload(file, bytes);
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return 0;
}
