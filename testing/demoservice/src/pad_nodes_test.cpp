// The connection information of pads the simulator's nodes file names.
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "test_client.h"

namespace zu::demo::test {
namespace {

TEST(PadNodes, ConnectInfoNamesTheSimulatorsPortsAndSessionId) {
  char folder[] = "/tmp/zu-padnodes-XXXXXX";
  ASSERT_TRUE(mkdtemp(folder));
  const std::string file = std::string(folder) + "/nodes";
  DemoOptions options;
  options.padNodesFile = file;
  options.requireFetchedKeys = false;
  DemoService svc(options);
  ASSERT_TRUE(svc.Start());
  const int64_t user = svc.Model().AddUser("tester@example.com", "pw");
  const Session session = svc.Model().OpenSession(user);
  const auto ids = svc.Model().AddPads(user, 0, 2);
  const std::string served = svc.Model().FindPad(ids[0])->padCode;
  std::ofstream(file) << "OTHER 1 2 3 4 x\n" << served << " 4101 4102 4103 4104 sess-1\n";

  GatewayCall call;
  call.path = kPathConnectInfo;
  call.params = {{"padIds", std::to_string(ids[0]) + "," + std::to_string(ids[1])}};
  call.sessionId = session.sessionId;
  call.secret = session.secret;
  auto root = call.Send(svc).Json().value();
  ASSERT_EQ(root["code"].asInt(), 0);
  const Json::Value& token = root["data"][0]["connectToken"];
  EXPECT_EQ(token["sessionId"].asString(), "sess-1");
  EXPECT_EQ(token["controlList"][0]["controlInfoList"][0]["controlPort"].asInt(), 4101);
  const Json::Value& remote = token["remoteList"][0];
  EXPECT_EQ(remote["remoteTcpPort"].asInt(), 4102);
  EXPECT_EQ(remote["remoteWsPort"].asInt(), 4103);
  EXPECT_EQ(remote["remoteUdpPort"].asInt(), 4104);
  EXPECT_EQ(token["screenList"][0]["screenInfoList"][0]["screenPort"].asInt(), 4101);
  // A pad the file does not name keeps its own node and a fresh session id.
  EXPECT_NE(root["data"][1]["connectToken"]["sessionId"].asString(), "sess-1");
  svc.Stop();
  std::remove(file.c_str());
  rmdir(folder);
}

}  // namespace
}  // namespace zu::demo::test
