// Reply shapes of the pad endpoints: paging of the pad list and the connection batches.
#include "test_client.h"

namespace zu::demo::test {
namespace {

class EndpointsTest : public ServiceTest {};

TEST_F(EndpointsTest, PadListPagesThroughThousandsOfPads) {
  const int64_t group = svc.Model().AddGroup(user, "Big");
  const auto ids = svc.Model().AddPads(user, group, 2500);
  svc.Model().AddPads(user, 0, 5);  // other group, not listed

  struct Case {
    int page, rows;
    size_t count;
    int64_t firstId;
  } cases[] = {{1, 200, 200, ids[0]}, {13, 200, 100, ids[2400]}, {14, 200, 0, 0}, {2, 1000, 1000, ids[1000]}};
  for (const Case& c : cases) {
    auto root =
        Call(kPathPadList,
             {{"groupId", std::to_string(group)}, {"page", std::to_string(c.page)}, {"rows", std::to_string(c.rows)}})
            .Send(svc)
            .Json()
            .value();
    ASSERT_EQ(root["code"].asInt(), 0) << c.page;
    const Json::Value& data = root["data"];
    EXPECT_EQ(data["pageData"].size(), c.count) << c.page;
    EXPECT_EQ(data["total"].asInt(), 2500);
    EXPECT_EQ(data["totalPage"].asInt(), (2500 + c.rows - 1) / c.rows);
    if (c.count) {
      const Json::Value& pad = data["pageData"][0];
      EXPECT_EQ(pad["padId"].asInt64(), c.firstId) << c.page;
      EXPECT_EQ(pad["groupId"].asInt64(), group);
      for (const char* key : {"padCode", "padName", "padGrade", "idcCode", "romVersion", "authUser"})
        EXPECT_TRUE(pad[key].isString()) << key;
      for (const char* key : {"expireTime", "faultStatus", "maintStatus", "taskStatus", "authStatus"})
        EXPECT_TRUE(pad[key].isIntegral()) << key;
    }
  }
  for (const char* rows : {"0", "x", "-5"})
    EXPECT_EQ(Call(kPathPadList, {{"rows", rows}}).Send(svc).Json().value()["code"].asInt(), kCodeBadParameter);
  // A page whose first row lies past any number is simply empty.
  auto far = Call(kPathPadList, {{"groupId", std::to_string(group)}, {"page", "4444444444444444444"}, {"rows", "20"}})
                 .Send(svc)
                 .Json()
                 .value();
  EXPECT_EQ(far["code"].asInt(), 0);
  EXPECT_EQ(far["data"]["pageData"].size(), 0u);
}

TEST_F(EndpointsTest, PadListSearchAndAllGroups) {
  svc.Model().AddPads(user, svc.Model().AddGroup(user, "A"), 3, "Alpha");
  svc.Model().AddPads(user, 0, 2, "Beta");
  auto all = Call(kPathPadList, {{"page", "1"}, {"rows", "200"}}).Send(svc).Json().value();
  EXPECT_EQ(all["data"]["total"].asInt(), 5);
  auto found = Call(kPathPadList, {{"padNameOrCode", "Beta-0002"}}).Send(svc).Json().value();
  ASSERT_EQ(found["data"]["pageData"].size(), 1u);
  EXPECT_EQ(found["data"]["pageData"][0]["padName"].asString(), "Beta-0002");
}

TEST_F(EndpointsTest, ConnectInfoAnswersEveryIdOfABatch) {
  const auto ids = svc.Model().AddPads(user, 0, 49);
  const int64_t other = svc.Model().AddUser("other@example.com", "pw");
  const int64_t foreign = svc.Model().AddPads(other, 0, 1)[0];
  std::string joined;
  for (int64_t id : ids) joined += std::to_string(id) + ",";
  joined += std::to_string(foreign);  // 50 ids, one of another user

  auto root = Call(kPathConnectInfo, {{"padIds", joined}}).Send(svc).Json().value();
  ASSERT_EQ(root["code"].asInt(), 0);
  const Json::Value& nodes = root["data"];
  ASSERT_EQ(nodes.size(), 50u);
  const Json::Value& node = nodes[0];
  EXPECT_EQ(node["errorCode"].asInt(), 0);
  EXPECT_EQ(node["padCode"].asString(), svc.Model().FindPad(ids[0])->padCode);
  EXPECT_TRUE(node["connectToken"]["sessionId"].isString());
  EXPECT_TRUE(node["connectToken"]["controlList"][0]["controlInfoList"][0]["controlPort"].isInt());
  EXPECT_TRUE(node["connectToken"]["remoteList"][0]["remoteWsIp"].isString());
  EXPECT_TRUE(node["connectToken"]["screenList"][0]["screenInfoList"][0]["fps"].isString());
  EXPECT_NE(nodes[49]["errorCode"].asInt(), 0);
  EXPECT_EQ(Call(kPathConnectInfo).Send(svc).Json().value()["code"].asInt(), kCodeBadParameter);
}

TEST_F(EndpointsTest, SetReplyServesAnyPathThroughTheGatewayRules) {
  const std::string path = "/api/v1/device/pad/not-served";
  EXPECT_FALSE(svc.SetReply(path, "{broken"));
  ASSERT_TRUE(svc.SetReply(path, "{\"brand\":\"Demo\",\"padId\":7}", true));
  GatewayCall anonymous = Call(path);
  anonymous.sessionId.clear();
  anonymous.secret.clear();
  EXPECT_EQ(anonymous.Send(svc).Json().value()["code"].asInt(), kCodeSessionInvalid);

  ASSERT_EQ(Call(kPathAuthKey).Send(svc).Json().value()["code"].asInt(), 0);
  auto root = Call(path).Send(svc).Json().value();
  auto data = DecryptReply(root, svc.PrivateKeyForClients(), svc.Options().aesIv);
  ASSERT_TRUE(data);
  EXPECT_EQ((*data)["brand"].asString(), "Demo");
  svc.ClearReply(path);
  EXPECT_EQ(Call(path).Send(svc).status, 404);
}

}  // namespace
}  // namespace zu::demo::test
