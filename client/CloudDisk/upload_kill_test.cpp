// A client process killed (SIGKILL) in the middle of an upload: the next client queues the same file,
// sends only the parts the service lacks, and the stored file has the local file's digests.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "CloudDisk/file_digests.h"
#include "CloudDisk/upload_engine.h"
#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "NetCore/net_env.h"
#include "NetCore/result_records.h"
#include "NetCore/service_data_manage.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/deployment.h"
#include "demoservice/demo_service.h"
#include "wait_until.h"

extern char** environ;

namespace cloud {
namespace {

constexpr int64_t kChunk = 4096;
constexpr int64_t kParts = 10;

struct ClientSetup {
  std::string gateway, caFile, aesIv, salt, session, secret;
  int64_t userId = 0;
};

void ConnectClient(const ClientSetup& c) {
  util::deployment::SetValue(util::deployment::kAesIv, c.aesIv);
  util::deployment::SetValue(util::deployment::kClientSignSalt, c.salt);
  net::SetCaFile(c.caFile);
  util::DeploymentHosts h;
  h.gateway = h.kefuHost = h.activity = h.publicWeb = c.gateway;
  util::Interface::Instance()->SetDeploymentHosts(1, h);
  util::Interface::Instance()->InitEnvUrls(1);
  UserRecord u;
  u.userId = c.userId;
  u.session = c.session;
  CDataManager::Instance()->SetUserRecord(u);
  CDataManager::Instance()->SetSecret(c.secret);
  CServiceDataManage::Instance()->GetKey();
}

UploadEngine::Options EngineOptions(const std::string& records, int64_t maxSendSpeed) {
  UploadEngine::Options options;
  options.recordsFolder = records;
  options.chunkSize = kChunk;
  options.maxSendSpeed = maxSendSpeed;
  options.retryDelayMs = 50;
  return options;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The client process the test below starts: it uploads slowly until it is killed.
TEST(UploadClientProcess, UploadsUntilKilled) {
  if (Env("ZU_UPLOAD_CHILD").empty()) GTEST_SKIP() << "runs only as the killed client";
  ClientSetup c{Env("ZU_UP_GATEWAY"),
                Env("ZU_UP_CA"),
                Env("ZU_UP_AESIV"),
                Env("ZU_UP_SALT"),
                Env("ZU_UP_SESSION"),
                Env("ZU_UP_SECRET"),
                std::atoll(Env("ZU_UP_USER").c_str())};
  ConnectClient(c);
  UploadEngine engine(EngineOptions(Env("ZU_UP_RECORDS"), 8 * 1024), nullptr);
  ASSERT_GT(engine.Add(Env("ZU_UP_FILE")), 0);
  std::this_thread::sleep_for(std::chrono::seconds(60));
}

struct ChildGuard {
  pid_t pid = 0;
  ~ChildGuard() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

TEST(UploadClientKilled, TheNextClientSendsOnlyTheMissingParts) {
  zu::demo::DemoOptions options;
  options.requireFetchedKeys = false;
  zu::demo::DemoService svc(options);
  ASSERT_TRUE(svc.Start());
  const int64_t userId = svc.Model().AddUser("killed@demo", "pw");
  const auto session = svc.Model().OpenSession(userId);
  ClientSetup c{svc.HttpsBaseUrl(),
                svc.CertificateFile(),
                svc.Options().aesIv,
                svc.Options().clientSalt,
                session.sessionId,
                session.secret,
                userId};

  const std::string root = Env("ZU_ROOT") + "/killed";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  const std::string file = root + "/upload.bin", records = root + "/records";
  {
    std::string data(static_cast<size_t>(kParts * kChunk - 123), '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 13 + i / 251) & 0xff);
    std::ofstream(file, std::ios::binary) << data;
  }

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const auto& [k, v] :
       std::vector<std::pair<std::string, std::string>>{{"ZU_UPLOAD_CHILD", "1"},
                                                        {"ZU_CLOUDDISK_CHILD_ROOT", root + "/child"},
                                                        {"ZU_UP_GATEWAY", c.gateway},
                                                        {"ZU_UP_CA", c.caFile},
                                                        {"ZU_UP_AESIV", c.aesIv},
                                                        {"ZU_UP_SALT", c.salt},
                                                        {"ZU_UP_SESSION", c.session},
                                                        {"ZU_UP_SECRET", c.secret},
                                                        {"ZU_UP_USER", std::to_string(userId)},
                                                        {"ZU_UP_RECORDS", records},
                                                        {"ZU_UP_FILE", file}})
    env.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=UploadClientProcess.*";
  char* argv[] = {self.data(), filter.data(), nullptr};
  ChildGuard child;
  ASSERT_EQ(::posix_spawn(&child.pid, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);

  auto partsTaken = [&] {
    std::vector<int64_t> parts;
    for (const auto& r : svc.Requests(zu::demo::kPathCloudDiskPart))
      if (r.code == 0 && r.params.count("partNumber")) parts.push_back(std::stoll(r.params.at("partNumber")));
    return parts;
  };
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return partsTaken().size() >= 2; }, 20));
  ::kill(child.pid, SIGKILL);
  ::waitpid(child.pid, nullptr, 0);
  child.pid = 0;
  const std::vector<int64_t> before = partsTaken();
  ASSERT_LT(static_cast<int64_t>(before.size()), kParts);
  svc.ClearRequests();

  ConnectClient(c);
  UploadEngine engine(EngineOptions(records, 0), nullptr);
  const auto saved = engine.Items();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(engine.Add(file), saved[0].id);
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return engine.Item(saved[0].id)->state == UploadState::kFinished; }));
  std::set<int64_t> all(before.begin(), before.end());
  for (int64_t part : partsTaken()) EXPECT_TRUE(all.insert(part).second) << "part " << part << " sent twice";
  EXPECT_EQ(static_cast<int64_t>(all.size()), kParts);
  const auto speed = svc.Requests("/api/v1/pan/speed-upload");
  ASSERT_EQ(speed.size(), 1u);

  // The service checked the digests when the last part came; its listing carries the local file's.
  const auto digests = DigestFile(file);
  ASSERT_TRUE(digests);
  OPERATION_DATA list(nullptr);
  list.requestType = kReqPanFileList;
  list.AddParam("type", "all");
  list.AddParam("pageNo", "1");
  list.AddParam("pageSize", "100");
  CloudDiskFileListData files;
  list.result = &files;
  ASSERT_EQ(CServiceDataManage::Instance()->SyncReq(&list), 0) << list.message;
  ASSERT_EQ(files.fileList.size(), 1u);
  EXPECT_EQ(files.fileList[0].md5, digests->md5);
  EXPECT_EQ(files.fileList[0].sha, digests->sha1);
  EXPECT_EQ(files.fileList[0].fileSize, kParts * kChunk - 123);
}

}  // namespace
}  // namespace cloud
