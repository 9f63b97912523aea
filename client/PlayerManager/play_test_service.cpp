/*
 * Runs one demo service inside the test program and points this process's own service client at
 * it. The first Get() builds it: the constructor starts the service, gives the client its IV, salt
 * and CA file, makes a user with a session and a group, and only then starts the request threads.
 * SignIn sets the hosts, user and secret before it fetches the key, which needs them. AddPads
 * enters each pad in the service's model first and then in the pad store.
 */
#include "play_test_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "NetCore/net_env.h"
#include "NetCore/service_data_manage.h"
#include "Util/deployment.h"
#include "PadStore/pad_data_manager.h"
#include "padsim/screenshot.h"

namespace playtest {
namespace {

// The request threads end before the process's statics, which they use, are destroyed.
struct RequestPoolsEnvironment : ::testing::Environment {
  void TearDown() override { CServiceDataManage::Instance()->Stop(); }
};
// GoogleTest owns the environment from here on and deletes it itself, so nothing else may.
const auto* g_requestPools = ::testing::AddGlobalTestEnvironment(new RequestPoolsEnvironment);

}  // namespace

PlayService& PlayService::Get() {
  static PlayService* instance = new PlayService();  // serves until the test program ends
  return *instance;
}

PlayService::PlayService() {
  zu::demo::DemoOptions options;
  // The process id keeps test programs that run side by side from sharing one nodes file.
  nodesFile_ = (std::filesystem::temp_directory_path() / ("zu_play_nodes_" + std::to_string(::getpid()))).string();
  options.padNodesFile = nodesFile_;
  options.screenshot = [](const std::string& padCode) { return zu::padsim::ScreenshotPng(padCode); };
  svc_ = new zu::demo::DemoService(options);
  // A constructor cannot use ASSERT_TRUE, which returns from its function.
  EXPECT_TRUE(svc_->Start());
  util::deployment::SetValue(util::deployment::kAesIv, svc_->Options().aesIv);
  util::deployment::SetValue(util::deployment::kClientSignSalt, svc_->Options().clientSalt);
  net::SetCaFile(svc_->CertificateFile());
  userId_ = svc_->Model().AddUser("play@demo", "pw", "Play");
  session_ = svc_->Model().OpenSession(userId_);
  groupId_ = svc_->Model().AddGroup(userId_, "play");
  CServiceDataManage::Instance()->Start();
}

void PlayService::SignIn() {
  util::DeploymentHosts h;
  h.gateway = svc_->HttpsBaseUrl();
  h.kefuHost = h.activity = h.publicWeb = h.gateway;
  util::Interface::Instance()->SetDeploymentHosts(1, h);
  util::Interface::Instance()->InitEnvUrls(1);
  UserRecord u;
  u.userId = userId_;
  u.session = session_.sessionId;
  CDataManager::Instance()->SetUserRecord(u);
  CDataManager::Instance()->SetSecret(session_.secret);
  ASSERT_TRUE(CServiceDataManage::Instance()->GetKey());
}

std::vector<PadInfo> PlayService::AddPads(int count, std::int64_t firstId) {
  std::vector<PadInfo> out;
  for (int i = 0; i < count; ++i) {
    zu::demo::Pad p;
    p.userId = userId_;
    p.groupId = groupId_;
    // made_ runs on across calls: three pads, then one more, are named Play 0 to Play 3.
    p.padName = "Play " + std::to_string(made_++);
    if (i == 0 && firstId) p.padId = firstId;
    const auto made = svc_->Model().FindPad(svc_->Model().AddPad(p));
    PadInfo pad;
    pad.padId = made->padId;
    pad.padCode = made->padCode;
    pad.padName = made->padName;
    pad.padGrade = made->padGrade;
    pad.padType = made->padType;
    pad.groupId = groupId_;
    PadDataManager::Instance()->AddPad(groupId_, pad);
    out.push_back(pad);
  }
  return out;
}

}  // namespace playtest
