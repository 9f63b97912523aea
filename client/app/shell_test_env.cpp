/*
 * Gives shell tests a private root folder and a running demo service that the client talks to.
 * RootEnvironment sets the folder up before the first case and removes it after the last. Between
 * these, a ServicePeer starts a service, points the client's global singletons at it and clears
 * what an earlier peer left there. As that state is shared by the whole process, peers are meant
 * to follow one another, not overlap.
 */
#include "app/shell_test_env.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "NetCore/net_env.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/service_data_manage.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/time_util.h"
#include "demoservice/purchase_store.h"
#include "win/test.h"
#include "RequestRecord/request_types.h"

namespace shelltest {
namespace {

// Every test process gets its own machine folders.
struct RootEnvironment : ::testing::Environment {
  void SetUp() override {
    // The process id in the name keeps test processes that run side by side out of each other's
    // files.
    std::string dir = (std::filesystem::temp_directory_path() / ("zu-shell-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    setenv("ZU_ROOT", dir.c_str(), 1);
    root = dir;
  }
  void TearDown() override {
    // The request threads end before the process's statics, which they use, are destroyed.
    CServiceDataManage::Instance()->Stop();
    std::error_code ec;
    // With an error_code, a folder that cannot be removed does not throw out of the teardown.
    std::filesystem::remove_all(root, ec);
  }
  std::string root;
};
// Registered during static initialisation, before the tests run; gtest owns the object and deletes
// it.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new RootEnvironment);

}  // namespace

// The service has to be started before its base URL is put into the endpoint table. With
// fetchConfig false the constructor ends with an empty secret and sends no configuration request.
ServicePeer::ServicePeer(bool fetchConfig, bool https, std::function<std::string(const std::string&)> screenshot,
                         std::string padNodesFile, std::string padAppsFolder) {
  zu::demo::DemoOptions options;
  options.httpsPort = https ? 0 : -1;
  options.screenshot = std::move(screenshot);
  options.padNodesFile = std::move(padNodesFile);
  options.padAppsFolder = std::move(padAppsFolder);
  service_ = std::make_unique<zu::demo::DemoService>(options);
  EXPECT_TRUE(service_->Start());
  userId_ = service_->Model().SeedDemo(kAccount, kPassword);
  auto* iface = util::Interface::Instance();
  const int env = iface->GetEnvironment();
  // The current entry is read, changed and written back, so only the gateway moves and the other
  // hosts stay as they were.
  util::DeploymentHosts hosts = iface->GetDeploymentHosts(env);
  hosts.gateway = https ? service_->HttpsBaseUrl() : service_->HttpBaseUrl();
  iface->SetDeploymentHosts(env, hosts);
  // The empty path for plain HTTP replaces a certificate file that an earlier HTTPS peer may have
  // set.
  net::SetCaFile(https ? service_->CertificateFile() : std::string());
  // A new service knows nothing of the previous one's secret and keys.
  CDataManager::Instance()->Reset();
  CDataManager::Instance()->SetSecret("");
  CDataManager::Instance()->SetEncryptKey("");
  CDataManager::Instance()->SetPublicKey("");
  CServiceDataManage::Instance()->Start();
  // The signing secret comes with the configuration, as the login window asks for it when it opens.
  if (!fetchConfig) return;
  OPERATION_DATA config(nullptr);
  config.requestType = kReqSysConfig;
  CServiceDataManage::Instance()->SyncReq(&config);
}

// The session is opened directly in the service's model, without a sign-in request. Its secret
// then replaces the one in the client, so both sides hold the same session and secret.
zu::demo::Session ServicePeer::SignInDemoUser() {
  const zu::demo::Session session = service_->Model().OpenSession(userId_);
  UserRecord user;
  user.userId = userId_;
  user.session = session.sessionId;
  user.account = kAccount;
  CDataManager::Instance()->SetUserRecord(user);
  CDataManager::Instance()->SetSecret(session.secret);
  return session;
}

ServicePeer::~ServicePeer() {
  // Messages already queued are handled while the service still runs, not after it has stopped.
  zu::win::test::RunUntilIdle();
  service_->Stop();
}

void QuietPopUps(ServicePeer& peer) {
  peer.Service().Purchases().SetNotices({});
  peer.Service().Purchases().MarkTreasurePopped(peer.DemoUserId());
  // The demo user's settings file, where the sign-in will look.
  const std::string folder = util::Path::Instance()->GetAppCachePath() + kAccount + "\\";
  util::os::CreateDir(folder);
  const std::string ini = folder + "System.ini";
  util::os::IniWrite(ini, "System Settings", "ShowVersion4Guide", "1");
  util::os::IniWrite(ini, "System Settings", "RenameGuide", "1");
  util::os::IniWrite(ini, "PopAdTime", "time", std::to_string(util::time::Instance()->FormatDate()));
}

}  // namespace shelltest
