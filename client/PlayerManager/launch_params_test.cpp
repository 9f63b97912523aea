/*
 * Checks the launch text against real singletons for pads and settings, with a record table owned
 * by each test. The fixture empties the singletons and the launch sources before and after each
 * test, then adds one grade "7" pad, so a test starts from the default settings. Most tests parse
 * the built JSON and look at which members are present, because settings, pad grade and sources
 * decide that. The Base64 form is compared with the plain JSON along the way.
 */
#include "launch_params.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include "NetCore/data_manager.h"
#include "Util/algorithm.h"
#include "Util/json_text.h"
#include "Util/settings.h"
#include "PadStore/pad_data_manager.h"

namespace play {
namespace {

class LaunchParamsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PadDataManager::Instance()->Clear();
    CfgDtMgr::Instance()->Clear();
    AddPad("AC001", "7", "My pad");
    SetLaunchSources({});
  }
  // The singletons outlive the fixture, so what a test set would otherwise reach later tests in
  // the same process.
  void TearDown() override {
    PadDataManager::Instance()->Clear();
    CfgDtMgr::Instance()->Clear();
    SetLaunchSources({});
  }
  static void AddPad(const std::string& code, const std::string& grade, const std::string& name) {
    PadInfo pad;
    pad.padCode = code;
    // Larger than 32 bits can hold (4294967295 at most), so an id cut short on its way into the
    // JSON would show.
    pad.padId = 9000000001;
    pad.padGrade = grade;
    pad.padName = name;
    pad.padType = "android";
    PadDataManager::Instance()->AddPad(1, pad);
  }
  Json::Value Decoded(const std::string& padCode) {
    const std::string text = BuildLaunchParams({padCode}, records_);
    const std::string json = util::algorithm::Instance()->Base64Decode(text);
    // The text is built a second time for the comparison, which works because the same request and
    // settings give the same JSON. Both builds put a record for the pad.
    EXPECT_EQ(json, BuildLaunchJson({padCode}, records_));
    Json::Value root;
    EXPECT_TRUE(util::ParseJson(json, root));
    return root;
  }
  PlayRecordTable records_;
};

TEST_F(LaunchParamsTest, MembersComeInTheirOrderWithTheDefaults) {
  // The fifth value fills the reserved field; 42 is the start time.
  const std::string json = BuildLaunchJson({"AC001", 0, false, false, 0, 42}, records_);
  ASSERT_FALSE(json.empty());
  EXPECT_EQ(json.back(), '\n');
  const char* order[] = {"padCode",
                         "padId",
                         "padType",
                         "padGrade",
                         "padName",
                         "speedBindStatus",
                         "rebootStatus",
                         "isSupportP2p",
                         "uType",
                         "bShowRecord",
                         "bMacroMode",
                         "bSyncMode",
                         "mainWnd",
                         "processId",
                         "strUserAccount",
                         "userMobilePhoneRegion",
                         "nUserId",
                         "PlayerWindowVersionConfig",
                         "verformat",
                         "hotkeyDevFront",
                         "hotKeyDevNext",
                         "enableH265",
                         "netLimitTime",
                         "qualityConfig",
                         "log",
                         "startTime"};
  size_t last = 0;
  for (const char* key : order) {
    // Quotes and colon are part of the search, so "padId" cannot match inside a longer name or a
    // plain value.
    const size_t at = json.find("\"" + std::string(key) + "\":");
    ASSERT_NE(at, std::string::npos) << key;
    // Positions are compared one higher than found, so that 0 can stand for "nothing yet". Members
    // missing from the list would not fail this loop.
    EXPECT_GT(at + 1, last) << key;
    last = at + 1;
  }
  Json::Value root;
  ASSERT_TRUE(util::ParseJson(json, root));
  EXPECT_EQ(root["padId"].asInt64(), 9000000001);
  EXPECT_EQ(root["processId"].asString(), "readefrm");
  EXPECT_EQ(root["qualityConfig"].asString(), "");
  EXPECT_EQ(root["netLimitTime"].asInt(), 5);
  EXPECT_EQ(root["log"].asInt(), 2);
  EXPECT_EQ(root["startTime"].asInt64(), 42);
  // The quality switch defaults to 1, so qualityConfig is sent instead of the bitrate lists.
  EXPECT_FALSE(root.isMember("H264"));
  EXPECT_FALSE(root.isMember("controlList"));
  auto record = records_.Get("AC001");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->padGrade, "7");
}

TEST_F(LaunchParamsTest, BitrateMembersReplaceTheQualitySetting) {
  struct Case {
    const char* grade;
    const char* h265;
    bool hasH265, hasFps;
  };
  // Grade "7" alone brings the fps members and setting "1" alone brings H265, so each condition is
  // seen both on and off.
  const Case cases[] = {{"7", "0", false, true}, {"6", "0", false, false}, {"6", "1", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.grade) + "/" + c.h265);
    // The pad is added anew because its grade changes from case to case.
    PadDataManager::Instance()->Clear();
    AddPad("AC001", c.grade, "p");
    CfgDtMgr::Instance()->Set("config_remote_control_quality_setting_enable", "0");
    CfgDtMgr::Instance()->Set("config_enable_h265", c.h265);
    const Json::Value root = Decoded("AC001");
    EXPECT_FALSE(root.isMember("qualityConfig"));
    EXPECT_EQ(root["H264"].asString(), "4096,2048,1024,512");
    EXPECT_EQ(root.isMember("H265"), c.hasH265);
    EXPECT_EQ(root.isMember("control_max_fps_max_speed"), c.hasFps);
    if (c.hasFps) {
      EXPECT_EQ(root["control_max_fps_max_speed"].asInt(), 5);
      EXPECT_EQ(root["control_max_fps"].asInt(), 20);
    }
  }
}

TEST_F(LaunchParamsTest, GroupControlAndControlList) {
  SetLaunchSources({[] { return true; },
                    [](const std::string& code) {
                      // Only AC001 gets a control list; any other pad gets text that is not JSON.
                      return code == "AC001" ? std::string("{\"padCode\":\"AC001\",\"sessionId\":\"s\"}") : "no json";
                    }});
  const Json::Value root = Decoded("AC001");
  EXPECT_EQ(root["bSyncMode"].asInt(), 1);
  // Group control leaves the log level out.
  EXPECT_FALSE(root.isMember("log"));
  // The session id is still present at this stage; HostArguments is what blanks it.
  EXPECT_EQ(root["controlList"]["sessionId"].asString(), "s");

  AddPad("AC002", "1", "q");
  EXPECT_FALSE(Decoded("AC002").isMember("controlList"));
}

TEST_F(LaunchParamsTest, Base64PaddingFollowsTheJsonLength) {
  std::set<size_t> paddings;
  // Each name is one character longer than the one before, so the three JSON lengths leave three
  // different remainders when divided by 3.
  for (const char* name : {"", "a", "ab"}) {
    PadDataManager::Instance()->Clear();
    AddPad("AC001", "7", name);
    const std::string json = BuildLaunchJson({"AC001"}, records_);
    const std::string text = BuildLaunchParams({"AC001"}, records_);
    EXPECT_EQ(text.size() % 4, 0u);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const size_t pad = text.size() - text.find_last_not_of('=') - 1;
    // A remainder of 1 needs two padding characters, 2 needs one and 0 needs none: for 301 bytes,
    // (3 - 1) % 3 = 2.
    EXPECT_EQ(pad, (3 - json.size() % 3) % 3) << json.size();
    paddings.insert(pad);
    EXPECT_EQ(util::algorithm::Instance()->Base64Decode(text), json);
  }
  // Three distinct counts prove that 0, 1 and 2 padding characters all occurred.
  EXPECT_EQ(paddings.size(), 3u);
}

TEST_F(LaunchParamsTest, AnUnknownPadGivesNothingAndRecordsNothing) {
  EXPECT_EQ(BuildLaunchParams({"NOPE"}, records_), "");
  EXPECT_EQ(BuildLaunchParams({""}, records_), "");
  // The pad lookup fails before the record is put, so the table stays empty.
  EXPECT_EQ(records_.Count(), 0u);
}

}  // namespace
}  // namespace play
