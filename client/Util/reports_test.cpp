// Telemetry against a loopback HTTP server: metrics push, crash upload and
// the crash files a fatal signal leaves; the play-network monitor.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "loopback_http_server.h"
#include "algorithm.h"
#include "crash_report.h"
#include "deployment.h"
#include "json_text.h"
#include "main_report.h"
#include "monitor_report.h"
#include "os_seam.h"
#include "path.h"
#include "report.h"
#include "settings.h"
#include "time_util.h"
#include "user_context.h"
#include "win/clock.h"
#include "wait_until.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

Json::Value Parse(const std::string& text) {
  Json::Value v;
  util::ParseJson(text, v);
  return v;
}

MetricRecord* Record(const char* category, const char* step, const char* pad = "") {
  auto* r = new MetricRecord();
  r->category = category;
  r->step = step;
  r->padcode = pad;
  r->errorMsg = "bad \"reply\"";
  return r;
}

TEST(MetricsPushTest, PostsOneCompactDocumentPerRecord) {
  zu::testkit::LoopbackHttpServer server;
  util::deployment::SetValue(util::deployment::kMetricsBaseUrl, server.BaseUrl());
  MainReport report;
  report.Enqueue(Record("Toc_Login", "login"));
  report.Enqueue(Record("Toc_Pad", "pad_list", "AC123"));
  ASSERT_TRUE(server.WaitForRequests(2));
  const auto reqs = server.Requests();
  EXPECT_EQ(reqs[0].path, "/monitor/MetricPush");
  EXPECT_EQ(reqs[0].body.back(), '\n');
  const Json::Value doc = Parse(reqs[0].body);
  EXPECT_EQ(doc["job_name"].asString(), "Toc_Login");
  EXPECT_EQ(doc["push_method"].asString(), "push");
  ASSERT_EQ(doc["metrics"].size(), 1u);
  const Json::Value& m = doc["metrics"][0];
  EXPECT_EQ(m["metric_name"].asString(), "Toc_Login");
  EXPECT_EQ(m["value"].asInt(), 1);
  EXPECT_EQ(m["custom_labels"]["module"].asString(), "Toc_Login");
  EXPECT_EQ(m["custom_labels"]["errorCode"].asString(), "-1");
  EXPECT_EQ(m["custom_labels"]["client"].asString(), "PC_PRO");
  EXPECT_FALSE(m["custom_labels"].isMember("padcode"));
  EXPECT_EQ(Parse(reqs[1].body)["metrics"][0]["custom_labels"]["padcode"].asString(), "AC123");
  EXPECT_EQ(doc["instance"].asString(), Parse(reqs[1].body)["instance"].asString());
  EXPECT_EQ(doc["instance"].asString().size(), 36u);
  EXPECT_EQ(reqs[0].body.find(' '), reqs[0].body.find("bad \\\"reply") + 3);  // no blanks but the text's own
  util::deployment::ClearValue(util::deployment::kMetricsBaseUrl);
}

TEST(MetricsPushTest, FailingGatewayGetsFiveTriesWithOthersInBetween) {
  zu::testkit::LoopbackHttpServer server;
  server.SetHandler([](const zu::testkit::RecordedRequest& r) {
    return std::make_pair(r.body.find("Toc_Login") != std::string::npos ? 500 : 200, std::string("x"));
  });
  util::deployment::SetValue(util::deployment::kMetricsBaseUrl, server.BaseUrl());
  MainReport report;
  report.Enqueue(Record("Toc_Login", "getKey"));
  report.Enqueue(Record("Toc_Base", "getKey"));
  ASSERT_TRUE(server.WaitForRequests(6));
  std::this_thread::sleep_for(300ms);
  const auto reqs = server.Requests();
  int failing = 0;
  for (const auto& r : reqs) failing += r.body.find("Toc_Login") != std::string::npos;
  EXPECT_EQ(failing, 5);
  EXPECT_EQ(reqs.size(), 6u);
  EXPECT_NE(reqs[1].body.find("Toc_Base"), std::string::npos);  // went between the retries
  util::deployment::ClearValue(util::deployment::kMetricsBaseUrl);
}

TEST(MetricsPushTest, ThreadEndsAfterAMinuteIdleAndRestartsOnTheNextRecord) {
  zu::testkit::LoopbackHttpServer server;
  util::deployment::SetValue(util::deployment::kMetricsBaseUrl, server.BaseUrl());
  zu::win::clock::UseManualClock();
  MainReport report;
  report.Enqueue(Record("Toc_XML", "load"));
  ASSERT_TRUE(server.WaitForRequests(1));
  for (int i = 0; i < 2000 && report.IsRunning(); ++i) {
    zu::win::clock::Advance(100);
    std::this_thread::sleep_for(200us);
  }
  EXPECT_FALSE(report.IsRunning());
  report.Enqueue(Record("Toc_Cef", "init"));
  EXPECT_TRUE(server.WaitForRequests(2));
  ReportMetricEvent("", "x", 0, "", "");  // ignored: no category
  ReportMetricEvent("Toc_Login", nullptr, 0, "", "");
  for (int i = 0; i < 2000 && report.IsRunning(); ++i) {
    zu::win::clock::Advance(100);
    std::this_thread::sleep_for(200us);
  }
  zu::win::clock::UseRealClock();
  util::deployment::ClearValue(util::deployment::kMetricsBaseUrl);
}

TEST(PadStreamReportTest, BatchWaitsAMinuteAtMostForItsPadsAndIsDrained) {
  zu::win::clock::UseManualClock();
  util::ReportHelper helper;
  auto runOut = [&helper] {
    for (int i = 0; i < 4000 && helper.IsRunning(); ++i) {
      zu::win::clock::Advance(100);
      std::this_thread::sleep_for(200us);
    }
    return !helper.IsRunning();
  };
  auto batchPads = [&helper] {
    Json::Value batch;
    EXPECT_TRUE(util::ParseJson(helper.LastStreamBatch(), batch));
    std::map<std::string, bool> pads;
    for (const auto& p : batch["pads"]) pads[p["padCode"].asString()] = p["success"].asBool();
    return pads;
  };
  helper.MarkPadStreamStart("AC01");
  helper.MarkPadStreamStart("AC02");
  helper.MarkPadStreamShown("AC01");
  EXPECT_TRUE(helper.IsRunning());
  ASSERT_TRUE(runOut());  // AC02 never showed: the batch goes after 600 rounds
  EXPECT_EQ(batchPads(), (std::map<std::string, bool>{{"AC01", true}, {"AC02", false}}));
  EXPECT_EQ(helper.StreamPads(), 0u);

  helper.MarkPadStreamStart("AC03");
  helper.MarkPadStreamShown("AC03");
  ASSERT_TRUE(runOut());
  EXPECT_EQ(batchPads(), (std::map<std::string, bool>{{"AC03", true}}));
  zu::win::clock::UseRealClock();
}

class CrashUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    util::deployment::SetValue(util::deployment::kReportUrl, server_.BaseUrl() + "/bd-collector/deme/collect.html");
    path_ = util::Path::Instance();
  }
  void TearDown() override { util::deployment::ClearValue(util::deployment::kReportUrl); }
  std::string Native(const std::string& p) { return util::os::NativePath(p); }
  std::string DecryptBody(const std::string& b64) {
    auto* alg = util::algorithm::Instance();
    const std::string c = alg->Base64Decode(b64);
    return alg->AesCbcDecrypt(util::deployment::Value(util::deployment::kReportKey),
                              reinterpret_cast<const unsigned char*>(c.data()), c.size(),
                              util::deployment::Value(util::deployment::kAesIv).c_str());
  }
  zu::testkit::LoopbackHttpServer server_;
  util::Path* path_;
};

TEST_F(CrashUploadTest, SendsFactBodyAndDumpThenRemovesTheCrashFiles) {
  std::ofstream(Native(path_->GetMiniDumpPath())) << "DUMPDATA";
  std::ofstream(Native(path_->GetCrashDataPath())) << "report";
  std::ofstream(Native(path_->GetCrashTimePath())) << "1";
  util::Report::Instance()->ReportCrashInfo("stack \"text\"", path_->GetMiniDumpPath(), "0x0000000B");
  ASSERT_EQ(server_.Requests().size(), 1u);
  const auto req = server_.Requests()[0];
  EXPECT_EQ(req.path, "/bd-collector/deme/collect.html");
  std::map<std::string, zu::testkit::RecordedPart> parts;
  for (const auto& p : req.parts) parts[p.name] = p;
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts["file"].filename, "qtx_pc.dmp");
  EXPECT_EQ(parts["file"].content, "DUMPDATA");
  const Json::Value fact = Parse(parts["fact"].content);
  EXPECT_EQ(fact["btyp"].asString(), "CRASH_INFO");
  EXPECT_EQ(fact["report_sessionid"].asString(), util::Report::Instance()->SessionId());
  EXPECT_EQ(fact["report_sessionid"].asString().size(), 32u);
  const Json::Value event = Parse(DecryptBody(parts["body"].content));
  EXPECT_EQ(event["btyp"].asString(), "CRASH_INFO");
  EXPECT_EQ(event["data"]["einf"].asString(), "stack \"text\"");
  EXPECT_EQ(event["data"]["code"].asString(), "0x0000000B");
  EXPECT_EQ(event["data"]["etyp"].asString(), "1");
  EXPECT_EQ(event["usrId"], event["uid"]);
  EXPECT_FALSE(fs::exists(Native(path_->GetMiniDumpPath())));
  EXPECT_FALSE(fs::exists(Native(path_->GetCrashDataPath())));
  EXPECT_FALSE(fs::exists(Native(path_->GetCrashTimePath())));
}

TEST_F(CrashUploadTest, WithoutADumpTheFormStillGoesAndFilesAreRemoved) {
  std::ofstream(Native(path_->GetCrashDataPath())) << "report";
  server_.SetReply(500, "down");
  util::Report::Instance()->ReportCrashInfo("t", path_->GetMiniDumpPath(), "1");
  EXPECT_EQ(server_.Requests().size(), 1u);
  EXPECT_FALSE(fs::exists(Native(path_->GetCrashDataPath())));
}

TEST_F(CrashUploadTest, FatalSignalLeavesCrashFilesThatTheNextStartUploads) {
#ifdef __SANITIZE_THREAD__
  // The thread sanitizer ends a child forked from a threaded process once the child starts a thread,
  // as the crash handler does; the other builds run this case.
  GTEST_SKIP() << "no threads in a forked child under the thread sanitizer";
#endif
  const std::string header = CrashReportHeader();  // facts worked out before the fork
  const pid_t child = fork();
  if (child == 0) {
    ApplicationCrashHandler(false);
    raise(SIGSEGV);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  const std::string report = util::os::ReadWholeFile(path_->GetCrashDataPath()).value_or("");
  for (const char* line : {"Time: ", "SystemVersion: ", "CPU: ", "Memory: ", "Mac: ", "version: 1.00.004",
                           "uuid: ", "cuid: ", "ErrorCode: 0x0000000B", "Address: ", "Flags: ", "CallStack:"})
    EXPECT_NE(report.find(line), std::string::npos) << line;
  EXPECT_TRUE(fs::exists(Native(path_->GetCrashTimePath())));
  EXPECT_NE(util::os::ReadWholeFile(path_->GetMiniDumpPath()).value_or("").find("Maps:"), std::string::npos);
  EXPECT_NE(util::os::IniGetString(path_->GetSystemIniPath(), "CrashInfo", "funcType", ""), "");
  ASSERT_TRUE(ReportPreviousCrash());
  ASSERT_EQ(server_.Requests().size(), 1u);
  EXPECT_FALSE(fs::exists(Native(path_->GetCrashDataPath())));
  EXPECT_FALSE(ReportPreviousCrash());
}

TEST(ReportCacheTest, OneCacheFileIsTakenPerCallAndJsonTextsAreCompact) {
  auto* r = util::Report::Instance();
  const std::string folder = util::Path::Instance()->GetReportCashPath();
  ASSERT_FALSE(folder.empty());
  for (int i = 0; i < 3; ++i) {
    r->SaveInfoToFile(i == 1 ? "not json" : "{\"n\":1}");
    std::this_thread::sleep_for(2ms);  // file names are millisecond times
  }
  auto count = [&] { return util::os::ListDir(folder)->size(); };
  ASSERT_EQ(count(), 3u);
  const auto names = util::os::ListDir(folder);
  for (const auto& name : *names) {
    struct stat st {};
    ASSERT_EQ(stat(util::os::NativePath(folder + name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;  // reports carry the user's ids
  }
  // A file another writer is still writing (an atomic writer's temporary) is never taken.
  const std::string writing = folder + "1700000000001.tmp4242.AbCdEf";
  ASSERT_TRUE(util::os::WriteFileAtomic(writing, "{\"n\":2}"));
  r->ReadInfoFromFile();
  EXPECT_EQ(count(), 3u);
  r->ReadInfoFromFile();
  r->ReadInfoFromFile();
  EXPECT_EQ(count(), 1u);
  EXPECT_TRUE(util::os::ReadWholeFile(writing));
  util::os::RemoveFile(writing);
  EXPECT_EQ(count(), 0u);
  EXPECT_EQ(util::Report::MakeJsonString("k", "a\"b"), "{\"k\":\"a\\\"b\"}\n");
  EXPECT_EQ(util::Report::MakeJsonInt("padNum", 3), "{\"padNum\":3}\n");
}

class MonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    util::SetUserContextProvider([] {
      util::UserContext u;
      u.userId = 777;
      u.userAccount = "mon";
      return u;
    });
    CfgDtMgr::Instance()->Set("config_play_net_data_wait_time", "0");
    CfgDtMgr::Instance()->Set("config_play_net_speed_limit_time", "60000");
    util::os::RemoveFile(util::ReportIniPath());
    monitor_.SetNetworkTypeSource([] { return 2; });
    monitor_.SetRequestSender([this](int type, const std::map<std::string, std::string>& params) {
      std::lock_guard<std::mutex> lock(m_);
      calls_.push_back({type, params});
      return type == 218 ? fail218_ : std::string("{\"code\":0,\"response\":{\"successFlag\":true}}");
    });
  }
  void TearDown() override {
    CfgDtMgr::Instance()->Clear();
    util::SetUserContextProvider(nullptr);
  }
  void SaveSummary(const std::string& key, std::int64_t lastTime, bool base64 = true) {
    Json::Value v;
    v["lastTime"] = static_cast<Json::Int64>(lastTime);
    v["padCode"] = key;
    std::string text = util::CompactJson(v);
    text.pop_back();
    util::os::IniWrite(util::ReportIniPath(), "777", key,
                       base64 ? util::algorithm::Instance()->Base64Encode(text) : text);
  }
  void RunRound() {
    monitor_.Start();
    zu::testkit::WaitUntil([&] { return !monitor_.IsRunning(); }, 5);
  }
  MonitorReport monitor_;
  std::mutex m_;
  std::vector<std::pair<int, std::map<std::string, std::string>>> calls_;
  std::string fail218_ = "{\"code\":1}";
};

TEST_F(MonitorTest, NoWindowSendsFreshSavedSummariesOnly) {
  const std::int64_t now = GetCurrentTimeMs();
  SaveSummary("PAD_NEW", now - 1000);
  SaveSummary("PAD_PLAIN", now - 2000, false);
  SaveSummary("PAD_OLD", now - 120000);
  RunRound();
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].first, 219);
  const Json::Value stats = Parse(calls_[0].second["networkQualityStats"]);
  ASSERT_EQ(stats.size(), 2u);
  EXPECT_EQ(calls_[0].second["networkStatus"], "有线");
  EXPECT_EQ(calls_[0].second["carrier"], "未知");
  EXPECT_EQ(calls_[0].second["batchNo"].rfind("pc_777_", 0), 0u);
}

TEST_F(MonitorTest, NothingSavedSendsNothingAndFailing218IsTriedFourTimes) {
  RunRound();
  EXPECT_TRUE(calls_.empty());
  monitor_.SetPlayWindowSource([] { return std::map<std::string, HWND>{{"PAD1", nullptr}, {"PAD2", nullptr}}; });
  RunRound();
  ASSERT_EQ(calls_.size(), 4u);
  for (const auto& c : calls_) {
    EXPECT_EQ(c.first, 218);
    EXPECT_EQ(c.second.at("padCodes"), "PAD1,PAD2");
  }
}

TEST_F(MonitorTest, CleanUpRemovesSummariesOlderThanTwelveHours) {
  const std::int64_t now = GetCurrentTimeMs();
  SaveSummary("OLD", now - 13 * 3600 * 1000LL);
  SaveSummary("KEPT", now - 11 * 3600 * 1000LL);
  util::os::IniWrite(util::ReportIniPath(), "777", "JUNK", std::string("not json"));
  ConfigThread::CleanReportIni(777);
  const auto section = util::os::IniGetSection(util::ReportIniPath(), "777");
  ASSERT_EQ(section.size(), 2u);
  EXPECT_EQ(section[0].first, "KEPT");
  EXPECT_EQ(section[1].first, "JUNK");
}

}  // namespace
