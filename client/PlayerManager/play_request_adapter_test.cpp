// The play requests' answers to the in-process play windows of group control, against the demo service.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <vector>

#include "NetCore/net_env.h"
#include "PlayerManager/nodes_manager.h"
#include "PlayerManager/play_request_adapter.h"
#include "PlayerManager/play_test_service.h"
#include "Util/json_text.h"
#include "demoservice/demo_service.h"
#include "PadStore/pad_data_manager.h"

namespace {

// The multi-window handler's side: what reached which pad's window.
class GroupAnswers : public SyncPlayAnswers {
 public:
  void MainListKeyMapping(const std::string& padCode, const std::string& json) override {
    Json::Value v;
    Add(padCode + " keys " + (util::ParseJson(json, v) ? std::to_string(v["keys"].size()) : "?"));
  }
  void MainSaveKeyMapping(const std::string& padCode, int result) override {
    Add(padCode + " saved " + std::to_string(result));
  }
  void MainSwitchKeyMapping(const std::string& padCode) override { Add(padCode + " switched"); }
  void MainUpdateApassSessionIdInfo(const std::string&, const std::string&) override {}
  void MainGetPadInfo(const std::string& padCode, const std::string& json) override { Add(padCode + " " + json); }
  void MainUpdateSShInfo(const std::string&, const std::string&) override {}
  std::int64_t SecondPlayPadId() override { return second; }
  bool HoldsWindow(const std::string& padCode) override { return padCode == holding; }

  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> lock(lock_);
    return std::move(seen_);
  }
  std::int64_t second = 0;
  std::string holding;  // the pad whose window is in this process

 private:
  void Add(std::string line) {
    std::lock_guard<std::mutex> lock(lock_);
    seen_.push_back(std::move(line));
  }
  std::mutex lock_;
  std::vector<std::string> seen_;
};

class GroupRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    playtest::PlayService::Get().SignIn();
    pads_ = playtest::PlayService::Get().AddPads(3);
    answers_.second = pads_[2].padId;
    auto* adapter = PlayRequestAdapter::Instance();
    adapter->SetSyncHandler(&answers_);
    adapter->SetGroupSource([] { return true; },
                            [this] {
                              std::vector<std::int64_t> ids;
                              for (const auto& pad : pads_) ids.push_back(pad.padId);
                              return ids;
                            });
    NodesManager::Instance()->ListenToService();
  }
  void TearDown() override {
    auto* adapter = PlayRequestAdapter::Instance();
    adapter->Drain();
    adapter->SetSyncHandler(nullptr);
    adapter->SetGroupSource({}, {});
    net::SetConnectNodeSink(nullptr);
    NodesManager::Instance()->Clear();
    PadDataManager::Instance()->Clear();
    playtest::PlayService::Get().Service().ClearFaults();
  }
  std::vector<PadInfo> pads_;
  GroupAnswers answers_;
};

TEST_F(GroupRequests, TheMainWindowsSavedMappingCoversTheGroupButTheSecondPad) {
  auto& svc = playtest::PlayService::Get().Service();
  const size_t before = svc.Requests(zu::demo::kPathSaveKeyMapping).size();
  const std::string keys = "{\"keys\":[{\"key\":69,\"type\":1,\"coordinates\":[{\"x\":800,\"y\":300}]}]}";
  PlayRequestAdapter::Instance()->ReqSaveKeyMapping(pads_[0].padCode, keys, true);
  PlayRequestAdapter::Instance()->Drain();
  // Saved, then switched on in the window that saved it, which gets the pad's mapping at once.
  EXPECT_EQ(answers_.Take(), (std::vector<std::string>{pads_[0].padCode + " saved 0", pads_[0].padCode + " switched",
                                                       pads_[0].padCode + " keys 1"}));
  const auto saves = svc.Requests(zu::demo::kPathSaveKeyMapping);
  ASSERT_EQ(saves.size(), before + 1);
  Json::Value body;
  ASSERT_TRUE(util::ParseJson(saves.back().jsonBody, body));
  EXPECT_EQ(body["keys"].size(), 1u);
  EXPECT_EQ(body["keys"][0]["key"].asInt(), 69);
  ASSERT_EQ(body["userPadIds"].size(), 2u);
  EXPECT_EQ(body["userPadIds"][0].asInt64(), pads_[0].padId);
  EXPECT_EQ(body["userPadIds"][1].asInt64(), pads_[1].padId);
}

// The master's window opens before its group runs: the answers for its pad reach it in this process all the
// same, while another pad's go to the play channel.
TEST_F(GroupRequests, AnswersReachAnInProcessWindowBeforeItsGroupRuns) {
  auto* adapter = PlayRequestAdapter::Instance();
  adapter->SetGroupSource([] { return false; }, [] { return std::vector<std::int64_t>{}; });
  answers_.holding = pads_[0].padCode;
  const std::string keys = "{\"keys\":[{\"key\":69,\"type\":1,\"coordinates\":[{\"x\":800,\"y\":300}]}]}";
  adapter->ReqSaveKeyMapping(pads_[0].padCode, keys, false);
  adapter->Drain();
  EXPECT_EQ(answers_.Take(), (std::vector<std::string>{pads_[0].padCode + " saved 0", pads_[0].padCode + " switched",
                                                       pads_[0].padCode + " keys 1"}));
  adapter->ReqListKeyMapping(pads_[1].padCode);
  adapter->Drain();
  EXPECT_TRUE(answers_.Take().empty());
}

// A window that goes while its save waits in the queue hears nothing of it, nor is the saved mapping
// switched on: the pad's next host, whose slot is new, would get the answers before it reads.
TEST_F(GroupRequests, AnswersQueuedForAWindowThatWentAreDropped) {
  auto& svc = playtest::PlayService::Get().Service();
  auto* adapter = PlayRequestAdapter::Instance();
  answers_.holding = pads_[0].padCode;
  // A slow request of another pad holds the worker while the save is queued and the window goes.
  svc.SetFault(zu::demo::kPathPadInfo, zu::demo::Fault::Delay(300).Times(1));
  adapter->ReqGetPadInfo(pads_[1].padCode, false);
  const size_t switches = svc.Requests(zu::demo::kPathSwitchKeyMapping).size();
  const std::string keys = "{\"keys\":[{\"key\":69,\"type\":1,\"coordinates\":[{\"x\":800,\"y\":300}]}]}";
  adapter->ReqSaveKeyMapping(pads_[0].padCode, keys, false);
  adapter->ForgetWindow(pads_[0].padCode);
  adapter->Drain();
  EXPECT_TRUE(answers_.Take().empty());
  EXPECT_EQ(svc.Requests(zu::demo::kPathSwitchKeyMapping).size(), switches);

  // The pad's next window is answered again.
  adapter->ReqSaveKeyMapping(pads_[0].padCode, keys, false);
  adapter->Drain();
  EXPECT_EQ(answers_.Take(), (std::vector<std::string>{pads_[0].padCode + " saved 0", pads_[0].padCode + " switched",
                                                       pads_[0].padCode + " keys 1"}));
}

TEST_F(GroupRequests, ARefreshIsAnsweredWithCodeAndTheConnectionRecordOrTheRefusal) {
  auto& svc = playtest::PlayService::Get().Service();
  const PadInfo& pad = pads_[0];
  std::ofstream(playtest::PlayService::Get().NodesFile()) << pad.padCode << " 7001 7002 7003 7004 fresh\n";
  svc.SetFault(zu::demo::kPathConnectInfo, zu::demo::Fault::Error(1001, "no node free").Times(1));
  auto* adapter = PlayRequestAdapter::Instance();
  adapter->ReqGetPadInfo(pad.padCode, true);
  adapter->ReqGetPadInfo(pad.padCode, true);
  adapter->Drain();
  // A pad the store does not know is refused at once.
  adapter->ReqGetPadInfo("NOSUCHPAD", true);
  std::remove(playtest::PlayService::Get().NodesFile().c_str());
  const auto seen = answers_.Take();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], pad.padCode + " {\"code\":1001,\"result\":\"no node free\"}\n");
  EXPECT_EQ(seen[2], "NOSUCHPAD {\"code\":-1,\"result\":\"\"}\n");
  const std::string prefix = pad.padCode + " ";
  ASSERT_EQ(seen[1].rfind(prefix, 0), 0u);
  Json::Value answer;
  ASSERT_TRUE(util::ParseJson(seen[1].substr(prefix.size()), answer));
  EXPECT_EQ(answer["code"].asInt(), 0);
  const Json::Value& record = answer["result"];
  EXPECT_EQ(record["padCode"].asString(), pad.padCode);
  EXPECT_EQ(record["sessionId"].asString(), "fresh");
  ASSERT_EQ(record["controlNodes"].size(), 1u);
  EXPECT_EQ(record["controlNodes"][0]["tcpPort"].asInt(), 7001);
  ASSERT_EQ(record["remoteNodes"].size(), 1u);
  EXPECT_EQ(record["remoteNodes"][0]["tcpPort"].asInt(), 7002);

  // A pad the service does not know of is refused in its element of the answer.
  PadInfo ghost;
  ghost.padId = 987654321;
  ghost.padCode = "GHOST1";
  PadDataManager::Instance()->AddPad(ghost.groupId, ghost);
  adapter->ReqGetPadInfo(ghost.padCode, true);
  adapter->Drain();
  EXPECT_EQ(answers_.Take(), std::vector<std::string>{"GHOST1 {\"code\":1,\"result\":\"pad not found\"}\n"});

  // The pad information alone answers nothing.
  adapter->ReqGetPadInfo(pad.padCode, false);
  adapter->Drain();
  EXPECT_TRUE(answers_.Take().empty());
}

}  // namespace
