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
#include <functional>
#include <fstream>
#include <string>
#include <thread>

#include "CloudDisk/file_digests.h"
#include "CloudDisk/upload_engine.h"
#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "NetCore/net_env.h"
#include "NetCore/service_data_manage.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/json_text.h"
#include "Util/deployment.h"
#include "Util/message_window.h"
#include "Util/os_seam.h"
#include "demoservice/demo_service.h"
#include "paired_rounds.h"

// POSIX leaves it to the program to declare this variable; both spawned tools inherit the
// environment through it.
extern char** environ;

namespace {

// Wall time from the steady clock, so a change of the system time during a round cannot bend the
// result.
double Seconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RunMd5sum(const std::string& path) {
  // argv wants pointers to writable characters, so the strings are owned here and stay alive until
  // the child has ended.
  std::string program = "md5sum", file = path;
  char* argv[] = {program.data(), file.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output is opened on /dev/null, so the digest line does not mix with the
  // report.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // The wait keeps the tool's whole run inside the measured time; without it only the spawn would
  // be timed.
  if (posix_spawnp(&pid, "md5sum", &actions, nullptr, argv, environ) == 0) waitpid(pid, nullptr, 0);
  posix_spawn_file_actions_destroy(&actions);
}

// VmHWM is the kernel's high-water mark of the process's resident memory in KiB. It does not fall
// when memory is released, so one reading before the uploads and one after show how far they
// raised it. The offset 6 skips the label, and atol passes over the blanks behind it; 0 when the
// line is absent.
long PeakKiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// The demo service and the one session that the engine and curl both use. Start sets up the
// client's process-wide singletons, and Call and the engine work through these, so Start has to
// succeed before either is used.
struct Gateway {
  zu::demo::DemoService svc{[] {
    zu::demo::DemoOptions options;
    options.requireFetchedKeys = false;
    return options;
  }()};
  zu::demo::Session session;

  bool Start() {
    if (!svc.Start()) return false;
    // The client takes these values from the running service's own options, so both ends work with
    // the same ones.
    util::deployment::SetValue(util::deployment::kAesIv, svc.Options().aesIv);
    util::deployment::SetValue(util::deployment::kClientSignSalt, svc.Options().clientSalt);
    // Requests go over HTTPS, so the service's own certificate is given to the client as its CA
    // file.
    net::SetCaFile(svc.CertificateFile());
    util::DeploymentHosts h;
    h.gateway = h.kefuHost = h.activity = h.publicWeb = svc.HttpsBaseUrl();
    util::Interface::Instance()->SetDeploymentHosts(1, h);
    util::Interface::Instance()->InitEnvUrls(1);
    // The user and session are made directly in the service's model and copied into the client's
    // data manager, so no login request is needed.
    session = svc.Model().OpenSession(svc.Model().AddUser("bench@demo", "pw"));
    UserRecord u;
    u.userId = session.userId;
    u.session = session.sessionId;
    CDataManager::Instance()->SetUserRecord(u);
    CDataManager::Instance()->SetSecret(session.secret);
    // This comes last because it is a request itself and runs with the hosts, the CA file and the
    // session set above.
    return CServiceDataManage::Instance()->GetKey();
  }

  // Sends one request, waits for it and returns the data of the reply: "response" when that is an
  // object, else "data". The request's result code is not passed on, so a caller sees a failure
  // only through absent fields.
  Json::Value Call(int type, const std::vector<std::pair<std::string, std::string>>& params) {
    OPERATION_DATA r(nullptr);
    r.requestType = type;
    for (const auto& [k, v] : params) r.AddParam(k, v);
    CServiceDataManage::Instance()->SyncReq(&r);
    Json::Value root;
    util::ParseJson(r.response, root);
    return root.isObject() && root["response"].isObject() ? root["response"] : root["data"];
  }
};

// One curl process sends every part of an upload the service planned, over one TLS connection, with
// the form fields of the client's parts. The announced digests are not the file's, so the service
// plans a fresh upload each round and still reads the whole file at the last part.
double CurlRound(Gateway& gw, const std::string& folder, const std::vector<std::string>& partFiles, long long bytes,
                 int round) {
  // Round 0 announces thirty-two zeros, round 1 thirty-two ones, and round 16 starts again with
  // zeros.
  const std::string fakeMd5(32, "0123456789abcdef"[round % 16]), fakeSha(40, 'e');
  // The chunk size asked for here has to equal the size of the pieces ReportUpload cut, since the
  // offsets below are computed from it.
  Json::Value plan = gw.Call(kReqPanSpeedUpload, {{"fileName", "upload.bin"},
                                                  {"md5", fakeMd5},
                                                  {"sha", fakeSha},
                                                  {"chunkSize", "10311680"},
                                                  {"fileSize", std::to_string(bytes)},
                                                  {"batchNo", "bench"},
                                                  {"idcCode", "DEMO1"},
                                                  {"packageName", ""},
                                                  {"type", "0"}});
  const std::string config = folder + "/curl.cfg";
  {
    // The stream closes at the end of this block, which flushes the configuration before curl
    // reads it.
    std::ofstream cfg(config);
    const std::string url = gw.svc.HttpsBaseUrl() + zu::demo::kPathCloudDiskPart;
    for (size_t i = 0; i < partFiles.size(); ++i) {
      // Index 2, the third part, starts at 20623360.
      const long long start = static_cast<long long>(i) * 10311680;
      // In a curl configuration `next` begins another transfer with its own options, which is why
      // the address, certificate and headers are written again for each part.
      if (i) cfg << "next\n";
      // An empty Expect header keeps curl from announcing "100-continue" and waiting for the
      // interim answer before a large body.
      cfg << "url = \"" << url << "\"\ncacert = \"" << gw.svc.CertificateFile() << "\"\nsilent\noutput = /dev/null\n"
          << "header = \"Expect:\"\nheader = \"sessionId:" << gw.session.sessionId << "\"\n";
      // Only the last part carries finish=1. Part numbers count from 1 while the loop counts from
      // 0.
      const std::pair<const char*, std::string> fields[] = {{"start", std::to_string(start)},
                                                            {"finish", i + 1 == partFiles.size() ? "1" : "0"},
                                                            {"userPanUploadId", plan["userPanUploadId"].asString()},
                                                            {"fileName", "upload.bin"},
                                                            {"md5", fakeMd5},
                                                            {"sha", fakeSha},
                                                            {"idcCode", "DEMO1"},
                                                            {"chunkSize", "10311680"},
                                                            {"chunkNum", plan["chunkNum"].asString()},
                                                            {"partNumber", std::to_string(i + 1)},
                                                            {"fileSize", std::to_string(bytes)},
                                                            {"batchNo", "bench"},
                                                            {"objectName", plan["objectName"].asString()},
                                                            {"packageName", ""},
                                                            {"ossUploadId", plan["ossUploadId"].asString()},
                                                            {"clientType", "win"},
                                                            {"versionNo", "1000004"},
                                                            {"cuid", "bench"},
                                                            {"channelCode", "googleplay"},
                                                            {"userSource", "origin"},
                                                            {"versionName", "1.00.004"},
                                                            {"userId", std::to_string(gw.session.userId)},
                                                            {"time", "0"},
                                                            {"lang", "en"}};
      // form-string takes its value literally, where `form` would read a leading @ or < as a file
      // reference; the file data below needs just that.
      for (const auto& [k, v] : fields) cfg << "form-string = \"" << k << "=" << v << "\"\n";
      cfg << "form = \"fileData=@" << partFiles[i] << ";type=application/octet-stream;filename=upload.bin\"\n";
    }
  }
  std::string program = "curl", flag = "--config", file = config;
  char* argv[] = {program.data(), flag.data(), file.data(), nullptr};
  // The plan request and the writing of the configuration stay outside the measured time; curl's
  // own start is inside it.
  return Seconds([&] {
    pid_t pid = 0;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv, environ) == 0) waitpid(pid, nullptr, 0);
  });
}

// The client's chunked path: its room check and speed upload, then every part; the file is removed from the service
// after each round so the next one sends it again.
double EngineRound(Gateway& gw, const std::string& file, bool& ok) {
  cloud::UploadEngine::Options engineOptions;
  // The records go beside the benchmark file, inside the temporary tree that main removes.
  engineOptions.recordsFolder = (std::filesystem::path(file).parent_path() / "records").string();
  engineOptions.maxSendSpeed = 0;  // the default cap is below loopback speed
  cloud::UploadEngine engine(engineOptions, nullptr);
  // The worker takes the digests first; they are measured beside md5sum on their own, so the round starts once
  // they are known.
  const int64_t id = engine.Add(file);
  // Item returns a copy of the state at that moment, so it is asked again on each pass; an id that
  // is gone ends the loop as well.
  while (engine.Item(id) && !engine.Item(id)->checked && engine.Item(id)->state != cloud::UploadState::kFailed)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const double seconds = Seconds([&] {
    while (engine.Item(id) && engine.Item(id)->state != cloud::UploadState::kFinished &&
           engine.Item(id)->state != cloud::UploadState::kFailed)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  const auto item = engine.Item(id);
  // `ok` can only turn from true to false, so one failed round marks the whole report as failed.
  ok = ok && item && item->state == cloud::UploadState::kFinished;
  if (item) gw.Call(kReqPanFileDelete, {{"ids", std::to_string(item->cloudFileId)}});
  engine.Delete(id);
  return seconds;
}

// Cuts the file into part files for curl, runs the engine and curl in paired rounds against one
// gateway, and prints times, throughput and peak memory. Nothing is printed when the gateway does
// not start.
void ReportUpload(const std::string& file, long long bytes) {
  Gateway gw;
  if (!gw.Start()) return;
  const std::string folder = std::filesystem::path(file).parent_path().string();
  std::vector<std::string> partFiles;
  {
    std::ifstream in(file, std::ios::binary);
    std::string buffer(10311680, '\0');
    // A short last read puts the stream in a failed state, so gcount decides whether a tail
    // remains to be written. A file of 1073741824 bytes gives 104 full parts and a 105th of
    // 1327104 bytes.
    for (int i = 0; in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0; ++i) {
      partFiles.push_back(folder + "/part" + std::to_string(i));
      std::ofstream(partFiles.back(), std::ios::binary).write(buffer.data(), in.gcount());
    }
  }
  bool ok = true;
  // Read before the first round, because the high-water mark cannot be asked for a past moment.
  const long before = PeakKiB();
  int round = 0;
  // Four rounds when the variable is unset, and at least two otherwise; text that is not a number
  // counts as 0 and so gives two.
  const int rounds = std::getenv("ZU_BENCH_ROUNDS") ? std::max(2, std::atoi(std::getenv("ZU_BENCH_ROUNDS"))) : 4;
  // Only curl's side advances `round`, so each of its rounds announces the next digest.
  const auto result = zu::bench::PairedRounds(
      rounds, [&] { return EngineRound(gw, file, ok); },
      [&] { return CurlRound(gw, folder, partFiles, bytes, round++); });
  std::printf(
      "upload of %lld MiB in parts of 10311680 bytes over HTTPS on loopback: client %s %.2f s (%.1f MiB/s), "
      "one curl process %.2f s (%.1f MiB/s); peak memory %ld MiB (%ld MiB before the uploads, the service "
      "in the same process)\n",
      bytes >> 20, ok ? "finished," : "FAILED,", result.Ours(), static_cast<double>(bytes) / (1 << 20) / result.Ours(),
      result.Base(), static_cast<double>(bytes) / (1 << 20) / result.Base(), PeakKiB() / 1024, before / 1024);
  // Both sides move the same bytes, so the ratio of throughputs is the inverse ratio of times: 5 s
  // for the client and 4 s for curl give 0.80.
  std::printf("client throughput / curl's: %.2f (goal >= 0.80)\n", result.Base() / result.Ours());
  for (const std::string& part : partFiles) std::filesystem::remove(part);
}

}  // namespace

int main() {
  // mkdtemp writes the unique suffix into its argument, so this has to be a writable array and not
  // a literal.
  char tmpl[] = "/tmp/zu_bench_upload_XXXXXX";
  const std::string root = mkdtemp(tmpl);
  // The root and the program path are set before any client object is created.
  setenv("ZU_ROOT", root.c_str(), 1);
  std::filesystem::create_directories(root + "/program");
  util::os::SetProgramFilePath(root + "/program/ZuCorvanePro.exe");
  CMessageWindow::Instance();
  const long long mib = std::getenv("ZU_BENCH_UPLOAD_MB") ? std::atoll(std::getenv("ZU_BENCH_UPLOAD_MB")) : 1024;
  // A size of 1024 MiB becomes 1073741824 bytes.
  const long long bytes = mib << 20;
  const std::string file = root + "/upload.bin";
  {
    std::ofstream out(file, std::ios::binary);
    std::string block(1 << 20, '\0');
    for (long long m = 0; m < mib; ++m) {
      // One byte in eight is rewritten from the number of the mebibyte, so neighbouring blocks
      // differ: the first byte is 0 in block 0 and 131 in block 1. The bytes between stay zero.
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
  // With an error code, a failed clean-up does not throw once the results are printed.
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return 0;
}
