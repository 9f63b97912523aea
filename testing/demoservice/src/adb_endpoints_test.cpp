// ADB switch-on and the SSH details of the ADB window: the caller's pads only, the switch-on finishing
// after its polls, and each pad's tunnel named in the service's command form.
#include <filesystem>
#include <fstream>

#include "test_client.h"

namespace zu::demo::test {
namespace {

class AdbEndpointsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(svc.Start());
    user = svc.Model().AddUser("tester@example.com", "pw");
    session = svc.Model().OpenSession(user);
    pads = svc.Model().AddPads(user, 0, 3);
    std::ofstream out(nodes);
    // The third pad has no ADB end.
    out << svc.Model().FindPad(pads[0])->padCode << " 40001\n" << svc.Model().FindPad(pads[1])->padCode << " 40002\n";
  }
  void TearDown() override { std::filesystem::remove(nodes); }

  static DemoOptions Options(const std::string& nodes) {
    DemoOptions options;
    options.requireFetchedKeys = false;
    options.adbSshPort = 2022;
    options.adbSshUser = "pad";
    options.adbSshPassword = "pad-pass";
    options.adbNodesFile = nodes;
    options.adbSwitchOnPolls = 2;
    return options;
  }
  Json::Value Send(const std::string& path, std::map<std::string, std::string> params) {
    GatewayCall call;
    call.path = path;
    call.params = std::move(params);
    call.sessionId = session.sessionId;
    call.secret = session.secret;
    return call.Send(svc).Json().value_or(Json::Value());
  }
  std::string Ids(std::initializer_list<int64_t> ids) {
    std::string out;
    for (int64_t id : ids) out += (out.empty() ? "" : ",") + std::to_string(id);
    return out;
  }

  std::string nodes = testing::TempDir() + "adb_nodes_" + std::to_string(getpid());
  DemoService svc{Options(nodes)};
  int64_t user = 0;
  Session session;
  std::vector<int64_t> pads;
};

TEST_F(AdbEndpointsTest, TheSwitchOnFinishesAfterItsPolls) {
  const Json::Value started = Send(
      kPathBatchOperation,
      {{"operationType", "19"}, {"padIds", Ids({pads[0], pads[1]})}, {"runId", "12345678901234567890123456789012"}});
  ASSERT_EQ(started["code"].asInt(), kCodeOk);
  const std::string receipt = started["data"]["receipt"].asString();
  ASSERT_FALSE(receipt.empty());
  for (int want : {0, 0, 1, 1}) {
    EXPECT_EQ(Send(kPathOperationResult, {{"receipt", receipt}})["data"]["operationStatus"].asInt(), want);
  }
  const int64_t other = svc.Model().AddUser("other@example.com", "pw");
  const int64_t theirs = svc.Model().AddPads(other, 0, 1)[0];
  struct {
    const char* path;
    std::map<std::string, std::string> params;
  } refused[] = {
      {kPathOperationResult, {{"receipt", "nope"}}},
      {kPathBatchOperation, {{"operationType", "19"}, {"padIds", Ids({pads[0], theirs})}, {"runId", "1"}}},
      {kPathBatchOperation, {{"operationType", "19"}, {"padIds", ""}, {"runId", "1"}}},
      {kPathBatchOperation, {{"operationType", "7"}, {"padIds", Ids({pads[0]})}, {"runId", "1"}}},
  };
  for (const auto& r : refused) EXPECT_EQ(Send(r.path, r.params)["code"].asInt(), kCodeBadParameter) << r.path;
}

TEST_F(AdbEndpointsTest, TheManyPadFormNamesEachPadsTunnelBesideTheOnePadForm) {
  const std::string uid = std::to_string(user);
  const Json::Value reply = Send(kPathSshInfo, {{"padIds", Ids({pads[0], pads[1], pads[2]})}, {"userId", uid}});
  ASSERT_EQ(reply["code"].asInt(), kCodeOk);
  const Json::Value& infos = reply["data"]["sshInfos"];
  ASSERT_TRUE(infos.isArray());
  ASSERT_EQ(infos.size(), 2u);  // the third pad has no ADB end
  EXPECT_EQ(infos[0]["padCode"].asString(), svc.Model().FindPad(pads[0])->padCode);
  EXPECT_EQ(infos[0]["padId"].asInt64(), pads[0]);
  EXPECT_EQ(infos[0]["sshCommand"].asString(), "ssh -p 2022 -L 0:127.0.0.1:40001 pad@127.0.0.1");
  EXPECT_EQ(infos[1]["sshCommand"].asString(), "ssh -p 2022 -L 0:127.0.0.1:40002 pad@127.0.0.1");
  EXPECT_EQ(infos[1]["sshPwd"].asString(), "pad-pass");
  EXPECT_EQ(Send(kPathSshInfo, {{"padIds", Ids({pads[0]})}, {"userId", "1" + uid}})["code"].asInt(), kCodeBadParameter);
  // The play window's form is unchanged.
  const Json::Value one = Send(kPathSshInfo, {{"padIds", Ids({pads[0]})}, {"connectType", "1"}});
  EXPECT_TRUE(one["data"]["sshInfos"].isObject());
  EXPECT_FALSE(one["data"]["sshInfos"]["sshCommand"].asString().empty());
}

}  // namespace
}  // namespace zu::demo::test
