#include <gtest/gtest.h>

#include "Util/main_report.h"
#include "playkit/Play/delay_record.h"
#include "playkit/Play/play_params.h"
#include "playkit/Play/play_settings.h"
#include "playkit/Play/stream_report.h"
#include "playkit/PlayControl/play_control.h"
#include "playkit/PlayerManager/sdk_error_text.h"
#include "playkit/PlayerManager/video_levels.h"
#include "Util/algorithm.h"
#include "Util/monitor_report.h"
#include "playkit/Util/play_services.h"

namespace {

PlayParams Read(const std::string& json) { return InitParams(util::algorithm::Instance()->Base64Encode(json)); }

// Launch values land in the process's settings record, which every later window reads (a frame rate
// of 99 would outrun a test's painting): the record is given back as it was.
struct LaunchSettingsKept {
  DataManager* s = DataManager::Instance();
  const int playerWindowVersion = s->playerWindowVersion;
  const std::string clientVersion = s->clientVersion;
  const std::vector<int> h265Levels = s->h265Levels, h264Levels = s->h264Levels;
  const bool enableH265 = s->enableH265;
  const int controlMaxFpsMaxSpeed = s->controlMaxFpsMaxSpeed, controlMaxFps = s->controlMaxFps;
  const std::string userAccount = s->userAccount;
  const int userId = s->userId;
  ~LaunchSettingsKept() {
    s->playerWindowVersion = playerWindowVersion;
    s->clientVersion = clientVersion;
    s->h265Levels = h265Levels;
    s->h264Levels = h264Levels;
    s->enableH265 = enableH265;
    s->controlMaxFpsMaxSpeed = controlMaxFpsMaxSpeed;
    s->controlMaxFps = controlMaxFps;
    s->userAccount = userAccount;
    s->userId = userId;
  }
};

TEST(PlayParams, LaunchValuesTakenOnlyWhenValid) {
  const LaunchSettingsKept kept;
  auto* s = DataManager::Instance();
  // The process-wide values go back for the windows of the tests that follow.
  struct Restore {
    DataManager* s;
    int fps = s->controlMaxFps, userId = s->userId;
    bool h265 = s->enableH265;
    std::vector<int> h264Levels = s->h264Levels, h265Levels = s->h265Levels;
    ~Restore() {
      s->controlMaxFps = fps;
      s->enableH265 = h265;
      s->h264Levels = h264Levels;
      s->h265Levels = h265Levels;
      s->userId = userId;
    }
  } restore{s};
  s->controlMaxFps = 20;
  s->enableH265 = false;
  struct Case {
    std::string members;
    int fps;
    bool h265;
  } cases[] = {
      {"\"control_max_fps\":0,\"enableH265\":\"x1\"", 20, false},
      {"\"control_max_fps\":100", 20, false},
      {"\"control_max_fps\":1,\"enableH265\":\"1\"", 1, true},
      {"\"control_max_fps\":99,\"enableH265\":\"0\"", 99, false},
  };
  for (const auto& c : cases) {
    Read("{\"padCode\":\"P1\"," + c.members + "}");
    EXPECT_EQ(s->controlMaxFps, c.fps) << c.members;
    EXPECT_EQ(s->enableH265, c.h265) << c.members;
  }
  const PlayParams p = Read(
      "{\"padCode\":\"P1\",\"padId\":123456789012,\"uType\":1,\"bShowRecord\":1,\"netLimitTime\":3,"
      "\"H264\":\"4096,2048,1024,512\",\"H265\":\"1,2\",\"nUserId\":42,\"log\":7}");
  EXPECT_EQ(p.padId, 123456789012);
  EXPECT_EQ(p.wndRole, 1);
  EXPECT_TRUE(p.showRecord);
  EXPECT_EQ(p.netLimitTime, 3);
  EXPECT_EQ(s->h264Levels, (std::vector<int>{4096, 2048, 1024, 512}));
  EXPECT_EQ(s->h265Levels, (std::vector<int>{1, 2}));
  EXPECT_EQ(s->userId, 42);
  // The user id names the stream metrics' instance; none above 0 leaves it.
  EXPECT_EQ(MainReport::Instance()->InstanceText(), "42");
  for (const char* none : {"0", "-3"}) {
    Read(std::string("{\"padCode\":\"P1\",\"nUserId\":") + none + "}");
    EXPECT_EQ(MainReport::Instance()->InstanceText(), "42") << none;
  }
  // Not JSON: every value keeps its start.
  const PlayParams none = InitParams("%%%");
  EXPECT_EQ(none.padCode, "");
  EXPECT_EQ(none.netLimitTime, 5);
}

TEST(PlayLevels, DefaultsListsQualityAndTallGrade) {
  LevelSettings settings;
  StreamLevels d = BuildStreamLevels(0, nullptr, settings);
  EXPECT_EQ(d.codec, 2);
  EXPECT_EQ(d.bitRate, 4096);
  const int rates[] = {4096, 2048, 1024, 512};
  const int fps[] = {20, 20, 20, 5};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(d.levels[i].bitRate, rates[i]);
    EXPECT_EQ(d.levels[i].frameRate, fps[i]);
    EXPECT_EQ(d.levels[i].level, i + 1);
    EXPECT_EQ(d.levels[i].height, 1280);
    EXPECT_EQ(d.levels[i].flag, 1);
  }
  EXPECT_EQ(d.levels[3].secondFrameRate, 5);

  settings.h264Levels = {3000, 2000, 1000, 500};
  settings.controlMaxFps = 30;
  settings.controlMaxFpsMaxSpeed = 8;
  StreamLevels h264 = BuildStreamLevels(0, nullptr, settings);
  EXPECT_EQ(h264.codec, 2);
  EXPECT_EQ(h264.bitRate, 3000);
  EXPECT_EQ(h264.levels[2].bitRate, 1000);
  EXPECT_EQ(h264.levels[0].frameRate, 30);
  EXPECT_EQ(h264.levels[3].frameRate, 8);

  settings.h265Levels = {2458, 1228, 614, 307};
  StreamLevels h265 = BuildStreamLevels(0, nullptr, settings);
  EXPECT_EQ(h265.codec, 10);
  EXPECT_EQ(h265.bitRate, 2458);
  EXPECT_EQ(h265.levels[3].bitRate, 307);
  EXPECT_EQ(h265.levels[3].codec, 10);

  const std::vector<QualityItem> quality = {{"FAST", "fast", 700, 25, 540, 960},
                                            {"HD", "hd", 5000, 30, 1080, 1920},
                                            {"SD", "sd", 2500, 24, 720, 1280},
                                            {"X", "other", 300, 10, 360, 640}};
  settings.enableH265 = true;
  StreamLevels q = BuildStreamLevels(0, &quality, settings);
  EXPECT_EQ(q.codec, 10);
  EXPECT_EQ(q.levels[0].bitRate, 5000);
  EXPECT_EQ(q.levels[0].width, 1080);
  EXPECT_EQ(q.levels[1].frameRate, 24);
  EXPECT_EQ(q.levels[1].secondFrameRate, 24);
  EXPECT_EQ(q.levels[2].height, 960);
  EXPECT_EQ(q.levels[3].bitRate, 300);
  // A list of another length only sets the codec.
  const std::vector<QualityItem> two(quality.begin(), quality.begin() + 2);
  EXPECT_EQ(BuildStreamLevels(0, &two, settings).levels[0].bitRate, 4096);

  StreamLevels tall = BuildStreamLevels(15, nullptr, LevelSettings{});
  EXPECT_EQ(tall.height, 1520);
  EXPECT_EQ(tall.flag, 0);
  EXPECT_EQ(tall.levels[0].height, 1520);
  EXPECT_EQ(tall.levels[0].flag, 0);

  const int mapped[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {-1, 3}, {9, 3}};
  for (const auto& m : mapped) EXPECT_EQ(LevelForQualitySetting(m[0]), m[1]) << m[0];
}

TEST(PlayLevels, QualityListKeptUnderItsPadCode) {
  auto* control = PlayControl::Instance();
  control->InitQualityConfig("QPAD", "[{\"pictureQualityCode\":\"HD\",\"bitRate\":1}]");
  control->InitQualityConfig("QPAD", "[{\"pictureQualityCode\":\"SD\",\"bitRate\":2}]");
  ASSERT_NE(control->GetQualityList("QPAD"), nullptr);
  EXPECT_EQ(control->GetQualityList("QPAD")->at(0).bitRate, 1);
  EXPECT_EQ(control->GetQualityList("15"), nullptr);
}

TEST(PlayErrors, SdkErrorTexts) {
  const std::pair<int, std::string> cases[] = {
      {196613, "云手机被其他客户端控制，若非本人操作，请及时修改密码"},
      {262293, "接收握手包超时"},
      {262294, "接收到的握手包为空"},
      {0x428CD, "连接设备失败，请检查本地网络情况，并使用网络代理进行连接"},
      {0x40001, "System call error"},
      {5, "连接云手机失败，请重连或联系客服。错误码: 5"},
      {0x10002, "连接云手机失败，请重连或联系客服。错误码:65538"},
      {0x10006, "正在重新连接云手机"},
      {0x10007, "未知错误"},
      {0x2000A, "版本过低"},
      {0x20003, "连接云手机失败，请重连或联系客服。错误码:131075"},
      {0x20013, "连接云手机失败，请重连或联系客服。"},
      {0x3000D, "会话超时，请重新登录"},
      {0x30064, "文本复制到云手机失败，错误码:196708"},
      {0x30003, "连接云手机失败，请重连或联系客服。错误码:196611"},
      {0x30020, "播放失败 错误码:196640"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(GetSdkErrorText(code), text) << code;
}

TEST(PlayDelays, SummaryAndReportIniRoundTrip) {
  const DelaySummary s = SummarizeDelays({10, 20, 31});
  EXPECT_EQ(s.mean, 20);
  EXPECT_EQ(s.max, 31);
  EXPECT_EQ(s.variance, (100 + 0 + 121) / 3);
  EXPECT_EQ(SummarizeDelays({}).max, 0);

  ASSERT_TRUE(WriteDelayRecord(77, "RPAD", 2, {40, 60}, 1700000000123));
  // The main client's reader takes what the play library wrote.
  const auto saved = util::ReadSavedSummaries(77);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0]["padCode"].asString(), "RPAD");
  EXPECT_EQ(saved[0]["resolution"].asString(), "普通");
  EXPECT_EQ(saved[0]["meanNetworkLatency"].asInt(), 50);
  EXPECT_EQ(saved[0]["maxNetworkLatency"].asInt(), 60);
  EXPECT_EQ(saved[0]["varianceNetworkLatency"].asInt(), 100);
  EXPECT_EQ(saved[0]["lastTime"].asInt64(), 1700000000123);
}

// The main client forwards the stream report's text as it is: one line, keys in the writer's order.
TEST(PlayStreamReport, TextOfTheFigures) {
  const struct {
    StreamFigures figures;
    const char* text;
  } cases[] = {
      {{"P1", "Android", -1, 0, 1, false},
       R"({"delay":-1,"fullScreen":0,"padCode":"P1","padType":"Android","quality":0,"videoLevel":1})"},
      {{"P2", "IOS", 151, 3, 3, true},
       R"({"delay":151,"fullScreen":1,"padCode":"P2","padType":"IOS","quality":3,"videoLevel":3})"},
  };
  for (const auto& c : cases) EXPECT_EQ(StreamReportText(c.figures), c.text) << c.figures.padCode;
}

}  // namespace
