// The device-list endpoints change only the caller's own pads and groups and refuse bad input.
#include "test_client.h"

namespace zu::demo::test {
namespace {

class DeviceEndpointsTest : public ServiceTest {
 protected:
  int Code(const std::string& path, std::map<std::string, std::string> params) {
    auto root = Call(path, std::move(params)).Send(svc).Json();
    return root ? (*root)["code"].asInt() : -1;
  }
};

TEST_F(DeviceEndpointsTest, ABatchRebootKeepsItsDelayAndRefusesPadsOfOthers) {
  const auto mine = svc.Model().AddPads(user, 0, 2);
  const int64_t other = svc.Model().AddUser("other@example.com", "pw");
  const auto theirs = svc.Model().AddPads(other, 0, 1);
  const std::string ids = std::to_string(mine[0]) + "," + std::to_string(theirs[0]) + "," + std::to_string(mine[1]);
  auto reply = Call("/api/v1/device/task/reboot", {{"padIds", ids}, {"delayTime", "5"}}).Send(svc).Json().value();
  EXPECT_EQ(reply["code"].asInt(), kCodeOk);
  ASSERT_EQ(reply["data"]["success"].size(), 2u);
  ASSERT_EQ(reply["data"]["fail"].size(), 1u);
  EXPECT_EQ(reply["data"]["fail"][0]["padId"].asInt64(), theirs[0]);
  for (int64_t id : mine) {
    EXPECT_EQ(svc.Model().FindPad(id)->rebootDelay, 5);
    EXPECT_EQ(svc.Model().FindPad(id)->padStatus, 2);
  }
  EXPECT_EQ(svc.Model().FindPad(theirs[0])->padStatus, 1);
  for (const char* bad : {"-1", "1441", "5m", "99999", " 5"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Code("/api/v1/device/task/reboot", {{"padIds", ids}, {"delayTime", bad}}), kCodeBadParameter);
  }
  // A reboot without a delay (and a reset) clears it.
  EXPECT_EQ(Code("/api/v1/device/task/reset", {{"padIds", std::to_string(mine[0])}}), kCodeOk);
  EXPECT_EQ(svc.Model().FindPad(mine[0])->rebootDelay, 0);
}

TEST_F(DeviceEndpointsTest, ABatchRenameNamesTheCallersPadsAndRefusesBadLists) {
  const auto mine = svc.Model().AddPads(user, 0, 2);
  const int64_t other = svc.Model().AddUser("other@example.com", "pw");
  const auto theirs = svc.Model().AddPads(other, 0, 1);
  const std::string ids = std::to_string(mine[0]) + "," + std::to_string(theirs[0]) + "," + std::to_string(mine[1]);
  auto reply = Call("/api/v1/device/pad/batch-update-name", {{"padIds", ids}, {"padNames", "A01B,A02B,A03B"}})
                   .Send(svc)
                   .Json()
                   .value();
  EXPECT_EQ(reply["code"].asInt(), kCodeOk);
  ASSERT_EQ(reply["data"]["fail"].size(), 1u);
  EXPECT_EQ(reply["data"]["fail"][0]["padId"].asInt64(), theirs[0]);
  EXPECT_EQ(svc.Model().FindPad(mine[0])->padName, "A01B");
  EXPECT_EQ(svc.Model().FindPad(mine[1])->padName, "A03B");
  EXPECT_EQ(svc.Model().FindPad(theirs[0])->padName, "Pad-0001");
  const std::string one = std::to_string(mine[0]);
  struct Case {
    std::string ids, names;
  } bad[] = {{ids, "A,B"}, {one, ""}, {one, std::string(51, 'x')}, {"x", "A"}, {one, "a\tb"}};
  for (const Case& c : bad) {
    SCOPED_TRACE(c.names);
    EXPECT_NE(Code("/api/v1/device/pad/batch-update-name", {{"padIds", c.ids}, {"padNames", c.names}}), kCodeOk);
  }
  EXPECT_EQ(svc.Model().FindPad(mine[0])->padName, "A01B");
}

TEST_F(DeviceEndpointsTest, ChangesStayWithinTheCallersPadsAndGroups) {
  const int64_t work = svc.Model().AddGroup(user, "Work");
  const auto mine = svc.Model().AddPads(user, 0, 3);
  const int64_t other = svc.Model().AddUser("other@example.com", "pw");
  const int64_t otherGroup = svc.Model().AddGroup(other, "Theirs");
  const auto theirs = svc.Model().AddPads(other, otherGroup, 1);
  const std::string mineText = std::to_string(mine[0]), theirsText = std::to_string(theirs[0]);
  struct Case {
    const char* path;
    std::map<std::string, std::string> params;
    bool ok;
  } cases[] = {
      {"/api/v1/device/pad/update-name", {{"padId", mineText}, {"padName", "Mine"}}, true},
      {"/api/v1/device/pad/update-name", {{"padId", theirsText}, {"padName", "Taken"}}, false},
      {"/api/v1/device/pad/update-name", {{"padId", mineText}, {"padName", ""}}, false},
      {"/api/v1/device/pad/update-name", {{"padId", mineText}, {"padName", "a\tb"}}, false},
      {"/api/v1/device/pad/move-to-group",
       {{"padIds", mineText + "," + theirsText}, {"groupId", std::to_string(work)}},
       true},
      {"/api/v1/device/pad/move-to-group", {{"padIds", mineText}, {"groupId", std::to_string(otherGroup)}}, false},
      {"/api/v1/device/pad/move-to-group", {{"padIds", "1,x"}, {"groupId", "0"}}, false},
      {"/api/v1/device/pad/update-group", {{"groupId", std::to_string(otherGroup)}, {"groupName", "Mine now"}}, false},
      {"/api/v1/device/pad/update-group", {{"groupId", "0"}, {"groupName", "Default"}}, false},
      {"/api/v1/device/pad/group-reorder", {{"groupId", std::to_string(work)}, {"index", "0"}}, true},
      {"/api/v1/device/pad/group-reorder", {{"groupId", std::to_string(otherGroup)}, {"index", "0"}}, false},
      {"/api/v1/device/pad/delete-group", {{"groupId", "0"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + (c.params.begin()->second));
    EXPECT_EQ(Code(c.path, c.params) == kCodeOk, c.ok);
  }
  EXPECT_EQ(svc.Model().FindPad(mine[0])->padName, "Mine");
  EXPECT_EQ(svc.Model().FindPad(mine[0])->groupId, work);
  EXPECT_EQ(svc.Model().FindPad(theirs[0])->padName, "Pad-0001");
  EXPECT_EQ(svc.Model().FindPad(theirs[0])->groupId, otherGroup);
  EXPECT_EQ(svc.Model().Groups(user)[0].groupId, work);
  EXPECT_EQ(svc.Model().Groups(other).back().groupName, "Theirs");
  // Deleting a group hands its pads to the default group.
  EXPECT_EQ(Code("/api/v1/device/pad/delete-group", {{"groupId", std::to_string(work)}}), kCodeOk);
  EXPECT_EQ(svc.Model().FindPad(mine[0])->groupId, 0);
  // The status answers only the caller's pads.
  auto status = Call("/api/v1/device/pad/status", {{"padIds", mineText + "," + theirsText}}).Send(svc).Json().value();
  ASSERT_EQ(status["data"].size(), 1u);
  EXPECT_EQ(status["data"][0]["padId"].asInt64(), mine[0]);
  EXPECT_EQ(status["data"][0]["padStatus"].asInt(), 1);
}

TEST_F(DeviceEndpointsTest, DemoAccountHasHundredsOfPadsInVariedStates) {
  const int64_t demo = svc.Model().SeedDemo("seed@example.com", "pw");
  const auto pads = svc.Model().Pads(demo);
  EXPECT_GE(pads.size(), 300u);
  EXPECT_GE(svc.Model().Groups(demo).size(), 4u);
  auto count = [&](auto pred) { return std::count_if(pads.begin(), pads.end(), pred); };
  EXPECT_GT(count([](const Pad& p) { return p.maintStatus == 1; }), 0);
  EXPECT_GT(count([](const Pad& p) { return p.faultStatus == 1; }), 0);
  EXPECT_GT(count([](const Pad& p) { return p.authStatus == 2; }), 0);
  EXPECT_GT(count([](const Pad& p) { return p.padStatus != 1; }), 0);
  EXPECT_GT(count([](const Pad& p) { return p.expireTime < 1600000000000LL; }), 0);
}

}  // namespace
}  // namespace zu::demo::test
