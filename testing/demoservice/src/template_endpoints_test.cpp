// Templates, copy tasks and exchanges move on the desk's clock, fail where a test scripted it, and touch
// only the caller's pads.
#include "test_client.h"

namespace zu::demo::test {
namespace {

class TaskEndpointsTest : public ServiceTest {
 protected:
  Json::Value Post(const std::string& path, std::map<std::string, std::string> params) {
    auto root = Call(path, std::move(params)).Send(svc).Json();
    return root ? *root : Json::Value();
  }
  std::string CodesOf(const std::vector<int64_t>& ids) {
    std::string codes;
    for (int64_t id : ids) codes += (codes.empty() ? "" : ",") + svc.Model().FindPad(id)->padCode;
    return codes;
  }
};

TEST_F(TaskEndpointsTest, ATemplateIsMadeOnTheClockAndItsProgressEndsAtOneHundredOrItsFailure) {
  const auto pads = svc.Model().AddPads(user, 0, 2);
  svc.Tasks().FailMaking(pads[1], 31);
  std::vector<int> made;
  for (int64_t id : pads)
    made.push_back(
        Post("/qtx/pad/post/makePadTemplate", {{"userPadId", std::to_string(id)}})["data"]["padSnapshotId"].asInt());
  EXPECT_EQ(Post("/qtx/pad/post/checkMakePadTemplate", {{"userPadId", std::to_string(pads[0])}})["code"].asInt(),
            1106231);
  const std::string ids = std::to_string(pads[0]) + "," + std::to_string(pads[1]);
  struct Step {
    int64_t advanceMs;
    int progress, state0, state1;
  } steps[] = {{0, 0, 10, 10}, {TaskDesk::kMakeMs / 2, 50, 10, 31}, {TaskDesk::kMakeMs, 100, 100, 31}};
  for (const Step& s : steps) {
    svc.Tasks().Advance(s.advanceMs);
    Json::Value rows = Post("/qtx/pad/post/losslessRenewalProgress", {{"userPadIdsStr", ids}})["data"]["rows"];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["progress"].asInt(), s.progress);
    EXPECT_EQ(rows[0]["state"].asInt(), s.state0);
    EXPECT_EQ(rows[1]["state"].asInt(), s.state1);
  }
  // The list shows the made template unused and the failed one failed.
  std::map<int, int> status;
  const Json::Value list = Post("/qtx/pad/post/padTemplateList", {});
  for (const auto& t : list["data"]) status[t["id"].asInt()] = t["status"].asInt();
  EXPECT_EQ(status[made[0]], 1);
  EXPECT_EQ(status[made[1]], 5);
}

TEST_F(TaskEndpointsTest, ACopyTaskFailsScriptedPadsOnceRetriesThemAndRefusesUncopyablePads) {
  const auto pads = svc.Model().AddPads(user, 0, 4);
  const int templateId = Post("/qtx/pad/post/padTemplateList", {})["data"][0]["id"].asInt();
  const std::string tid = std::to_string(templateId);
  svc.Tasks().SetUncopyable(svc.Model().FindPad(pads[3])->padCode, "系统版本不一致");
  Json::Value check = Post("/qtx/pad/post/checkCopyPadTemplate", {{"padTemplateId", tid}, {"padCodes", CodesOf(pads)}});
  ASSERT_EQ(check["data"]["results"].size(), 4u);
  EXPECT_EQ(check["data"]["results"][0]["code"].asInt(), 0);
  EXPECT_EQ(check["data"]["results"][3]["code"].asInt(), 1106232);
  EXPECT_EQ(
      Post("/qtx/pad/post/copyPadTemplate", {{"padTemplateId", tid}, {"padCodes", CodesOf(pads)}})["code"].asInt(),
      1106232);

  svc.Tasks().FailCopyOnce(svc.Model().FindPad(pads[1])->padCode, "磁盘空间不足");
  const std::vector<int64_t> copyable(pads.begin(), pads.begin() + 3);
  Json::Value started =
      Post("/qtx/pad/post/copyPadTemplate", {{"padTemplateId", tid}, {"padCodes", CodesOf(copyable)}});
  ASSERT_EQ(started["code"].asInt(), kCodeOk);
  const int taskId = started["data"]["taskId"].asInt();
  auto statuses = [&] {
    std::string s;
    const Json::Value progress = Post("/qtx/pad/post/copyPadProgress", {});
    for (const auto& task : progress["data"])
      if (task["taskId"].asInt() == taskId)
        for (const auto& p : task["copyList"]) s += std::to_string(p["copyStatus"].asInt());
    return s;
  };
  EXPECT_EQ(statuses(), "111");
  svc.Tasks().Advance(TaskDesk::kCopyMs);
  EXPECT_EQ(statuses(), "232");
  ASSERT_EQ(Post("/qtx/pad/post/retryCopyPadTemplate",
                 {{"taskId", std::to_string(taskId)}, {"userPadIds", std::to_string(pads[1])}})["code"]
                .asInt(),
            kCodeOk);
  EXPECT_EQ(statuses(), "212");
  svc.Tasks().Advance(TaskDesk::kCopyMs);
  EXPECT_EQ(statuses(), "222");
  // Read to the end, the task leaves the progress list.
  Post("/qtx/pad/post/readLosslessRenewalTask", {{"taskIds", std::to_string(taskId)}});
  EXPECT_EQ(statuses(), "");
}

TEST_F(TaskEndpointsTest, AnExchangeFailsMarkedPadsAndALosslessOneStartsTheTransferOfTheOthers) {
  const auto pads = svc.Model().AddPads(user, 0, 3);
  svc.Tasks().FailExchange(svc.Model().FindPad(pads[2])->padCode, "库存不足");
  Json::Value custom = Post("/qtx/pad/post/renewal", {{"renewalType", "2"}, {"padCodes", CodesOf(pads)}});
  ASSERT_EQ(custom["data"]["resultPadInfos"].size(), 3u);
  EXPECT_TRUE(custom["data"]["resultPadInfos"][0]["result"].asBool());
  EXPECT_FALSE(custom["data"]["resultPadInfos"][2]["result"].asBool());
  EXPECT_EQ(custom["data"]["resultPadInfos"][2]["reason"].asString(), "库存不足");

  svc.Tasks().SetLosslessCheck(TaskDesk::kCodeLosslessWait, "排队中");
  EXPECT_EQ(Post("/qtx/pad/post/renewal", {{"renewalType", "3"}, {"padCodes", CodesOf(pads)}})["code"].asInt(),
            TaskDesk::kCodeLosslessWait);
  svc.Tasks().SetLosslessCheck(0, "");
  Post("/qtx/pad/post/renewal", {{"renewalType", "3"}, {"padCodes", CodesOf(pads)}, {"losslessConfirm", "true"}});
  const std::string ids = std::to_string(pads[0]) + "," + std::to_string(pads[2]);
  Json::Value rows = Post("/qtx/pad/post/losslessRenewalProgress", {{"userPadIdsStr", ids}})["data"]["rows"];
  ASSERT_EQ(rows.size(), 1u);  // the failed pad has no transfer
  EXPECT_EQ(rows[0]["state"].asInt(), 10);
  svc.Tasks().Advance(TaskDesk::kTransferMs);
  rows = Post("/qtx/pad/post/losslessRenewalProgress", {{"userPadIdsStr", ids}})["data"]["rows"];
  EXPECT_EQ(rows[0]["state"].asInt(), 100);
  Json::Value list = Post(kPathPadList, {{"userPadIds", std::to_string(pads[0])}});
  ASSERT_EQ(list["data"]["padList"].size(), 1u);
  EXPECT_EQ(list["data"]["padList"][0]["userPadId"].asInt64(), pads[0]);
  EXPECT_EQ(Post("/qtx/pad/post/findYbbAppSpeedStatus",
                 {{"padIdList", std::to_string(pads[0])}})["data"]["padList"][0]["bindStatus"]
                .asInt(),
            1);
}

}  // namespace
}  // namespace zu::demo::test
