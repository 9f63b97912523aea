// Batch screenshots of many pads against the demo service's image server.
#include <gtest/gtest.h>

#include <mutex>
#include <set>

#include "NetCore/service_data_manage.h"
#include "PlayerManager/play_test_service.h"
#include "Util/json_text.h"
#include "PlayerManager/wnd_play_screenshot.h"
#include "Util/os_seam.h"
#include "PadStore/pad_data_manager.h"

namespace {

const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);

class BatchScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    playtest::PlayService::Get().SignIn();
    PadDataManager::Instance()->Clear();
    Service().ClearRequests();
    Service().ClearFaults();
    ClearFolder();
  }
  void TearDown() override {
    Service().ClearFaults();
    PadDataManager::Instance()->Clear();
    ClearFolder();
  }
  static zu::demo::DemoService& Service() { return playtest::PlayService::Get().Service(); }
  static std::vector<std::string> Files() {
    return util::os::ListDir(WndPlaySCreenShot::BatchFolder()).value_or(std::vector<std::string>{});
  }
  static void ClearFolder() {
    for (const auto& f : Files()) util::os::RemoveFile(WndPlaySCreenShot::BatchFolder() + f);
  }
  // Runs one batch and returns (saved, failed) as the owner heard them, and its error code.
  std::pair<int, int> RunBatch(const std::vector<std::int64_t>& ids, int* errorCode = nullptr) {
    std::pair<int, int> heard{-1, -1};
    std::mutex m;
    EXPECT_TRUE(WndPlaySCreenShot::Instance()->Start(ids, 0, [&](int saved, int failed, int error) {
      std::lock_guard<std::mutex> lock(m);
      heard = {saved, failed};
      if (errorCode) *errorCode = error;
    }));
    WndPlaySCreenShot::Instance()->Wait();
    std::lock_guard<std::mutex> lock(m);
    return heard;
  }
};

TEST_F(BatchScreenshotTest, FourHundredFiftyPadsInChunksOfTwoHundred) {
  std::vector<std::int64_t> ids;
  std::set<std::string> codes;
  for (const auto& pad : playtest::PlayService::Get().AddPads(450)) {
    ids.push_back(pad.padId);
    codes.insert(pad.padCode);
  }
  EXPECT_EQ(RunBatch(ids), std::make_pair(450, 0));

  const auto asked = Service().Requests(zu::demo::kPathScreenshotToken);
  ASSERT_EQ(asked.size(), 3u);
  std::vector<size_t> sizes;
  for (const auto& r : asked) {
    sizes.push_back(
        static_cast<size_t>(std::count(r.params.at("padIds").begin(), r.params.at("padIds").end(), ',') + 1));
    EXPECT_EQ(r.params.at("scale"), "0");
    EXPECT_EQ(r.params.at("fullQuality"), "100");
  }
  EXPECT_EQ(sizes, (std::vector<size_t>{200, 200, 50}));

  const auto files = Files();
  ASSERT_EQ(files.size(), 450u);
  std::set<std::string> named;
  for (const auto& f : files) {
    ASSERT_EQ(f.substr(f.size() - 4), ".png") << f;
    named.insert(f.substr(0, f.find('_')));
    const auto bytes = util::os::ReadWholeFile(WndPlaySCreenShot::BatchFolder() + f);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->substr(0, 8), kPngSignature) << f;
  }
  EXPECT_EQ(named, codes);
}

TEST_F(BatchScreenshotTest, RefusedDownloadsCountAsFailedAndLeaveNoFile) {
  std::vector<std::int64_t> ids;
  for (const auto& pad : playtest::PlayService::Get().AddPads(3)) ids.push_back(pad.padId);
  Service().SetFault(zu::demo::kPathScreenshotImage, zu::demo::Fault::Status(500).Times(1));
  EXPECT_EQ(RunBatch(ids), std::make_pair(2, 1));
  EXPECT_EQ(Files().size(), 2u);

  // A second batch may start once the first is done; an empty one is refused.
  EXPECT_FALSE(WndPlaySCreenShot::Instance()->Start({}, 0, nullptr));
  EXPECT_EQ(RunBatch(ids), std::make_pair(3, 0));
}

TEST_F(BatchScreenshotTest, AFailedRequestEndsTheBatch) {
  std::vector<std::int64_t> ids;
  for (const auto& pad : playtest::PlayService::Get().AddPads(2)) ids.push_back(pad.padId);
  Service().SetFault(zu::demo::kPathScreenshotToken, zu::demo::Fault::Error(1100012, "bad pads").Times(1));
  int error = 0;
  const auto heard = RunBatch(ids, &error);
  EXPECT_EQ(heard.first, 0);
  EXPECT_EQ(error, 1100012);
  EXPECT_TRUE(Files().empty());
}

// A good answer for one pad with one member of its item replaced: the item is skipped, saved or
// failed, and the worker never ends the process.
TEST_F(BatchScreenshotTest, HostileItemMembersAreSkippedOrCountedNeverThrown) {
  const auto pad = playtest::PlayService::Get().AddPads(1).front();
  PadDataManager::Instance()->Clear();  // an unknown pad is named by its id
  struct {
    const char* key;
    Json::Value value;
    int saved, failed;
    const char* name;  // the file's name before "_", when one is saved
  } cases[] = {
      {"success", "true", 0, 0, ""},
      {"success", Json::Value(Json::arrayValue), 0, 0, ""},
      {"success", 1, 1, 0, ""},
      {"padId", "123", 1, 0, "123"},
      {"padId", "12x", 1, 0, "0"},
      {"padId", 1e300, 1, 0, "0"},
      {"padId", Json::Value(Json::objectValue), 1, 0, "0"},
      {"screenshotUrl", 5, 0, 1, ""},
      {"screenshotToken", Json::Value(Json::arrayValue), 0, 1, ""},
  };
  auto* shots = WndPlaySCreenShot::Instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + util::CompactJson(c.value));
    ClearFolder();
    OPERATION_DATA r(nullptr);
    r.requestType = WndPlaySCreenShot::kRequestType;
    r.AddParam("padIds", std::to_string(pad.padId));
    r.AddParam("scale", "0");
    ASSERT_EQ(CServiceDataManage::Instance()->SyncReq(&r), 0);
    Json::Value root;
    ASSERT_TRUE(util::ParseJson(r.response, root));
    Json::Value& items = root.isMember("response") ? root["response"] : root["data"];
    ASSERT_EQ(items.size(), 1u);
    items[0][c.key] = c.value;
    r.response = util::CompactJson(root);
    const int saved = shots->Saved(), failed = shots->Failed();
    shots->OperateServiceEvent(&r);
    EXPECT_EQ(shots->Saved() - saved, c.saved);
    EXPECT_EQ(shots->Failed() - failed, c.failed);
    const auto files = Files();
    ASSERT_EQ(files.size(), static_cast<size_t>(c.saved));
    if (*c.name) {
      EXPECT_EQ(files[0].substr(0, files[0].find('_')), c.name);
    }
  }
}

}  // namespace
