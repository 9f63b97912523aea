// End to end against the demo service on loopback, over HTTP and HTTPS:
// signing, encryption, parsing, delivery by kMsgRequestResult and by callback.
#include <gtest/gtest.h>
#include <unistd.h>
#include <json/json.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "NetCore/crash_upload.h"
#include "NetCore/curl_helper.h"
#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "NetCore/net_env.h"
#include "NetCore/request_adapter.h"
#include "NetCore/request_manager.h"
#include "NetCore/result_records.h"
#include "NetCore/service_data_manage.h"
#include "Util/algorithm.h"
#include "Util/deployment.h"
#include "Util/json_text.h"
#include "Util/monitor_report.h"
#include "Util/os_seam.h"
#include "Util/time_util.h"
#include "Util/path.h"
#include "Util/settings.h"
#include "demoservice/demo_service.h"
#include "PadStore/pad_data_manager.h"
#include "loopback_http_server.h"
#include "win/test.h"
#include "win/window.h"
#include "RequestRecord/request_types.h"
#include "wait_until.h"

namespace {

// Answered records in arrival order, filled by the window procedure while the test's thread pumps
// messages, so the test reads it without a lock. A record stays here, and pointers to it stay
// valid, until FreeDelivered releases it.
std::vector<OPERATION_DATA*> g_delivered;
// Counts session-lost notices over the whole process, so a test that checks it sets it to 0 first.
int g_sessionInvalid = 0;

// One procedure serves the fixture's window, the current page and the main window, so g_delivered
// does not tell which window got a record. The hwnd inside the record names the window it was made
// for, not the one that received it.
LRESULT CALLBACK_Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kMsgRequestResult) {
    g_delivered.push_back(reinterpret_cast<OPERATION_DATA*>(wp));
    return 0;
  }
  // The notice is counted only with wParam 1 and still goes on to DefWindowProcW, unlike a
  // delivered record, which ends here.
  if (msg == kMsgSessionInvalid && wp == 1) ++g_sessionInvalid;
  return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND MakeWindow() {
  // A window class name can be registered once per process. The static flag lets tests call this
  // repeatedly, also for a second window within one test.
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXW wc;
    wc.lpfnWndProc = CALLBACK_Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"NetcoreTestWindow";
    RegisterClassExW(&wc);
    registered = true;
  }
  return CreateWindowExW(0, L"NetcoreTestWindow", L"", 0, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleW(nullptr),
                         nullptr);
}

// ReleaseRecord decides by the type whether a record is deleted, so this follows the same
// ownership rule as a real page. Pointers obtained from SendAndWait must not be read afterwards.
void FreeDelivered() {
  for (auto* r : g_delivered) ReleaseRecord(r);
  g_delivered.clear();
}

// Runs each test against one demo service per suite; the parameter picks HTTPS when true and HTTP
// when false. The service, user and session are static, so groups and pads added by one test are
// still there in the next. The window, host URLs, user record, secret and keys are set anew for
// each test.
class ServiceE2E : public ::testing::TestWithParam<bool> {
 protected:
  static void SetUpTestSuite() {
    svc_ = new zu::demo::DemoService();
    ASSERT_TRUE(svc_->Start());
    // Both ends must use the same AES IV and signing salt, so the client takes them from the
    // service's own options before the first request is sent.
    util::deployment::SetValue(util::deployment::kAesIv, svc_->Options().aesIv);
    util::deployment::SetValue(util::deployment::kClientSignSalt, svc_->Options().clientSalt);
    // The loopback service presents its own certificate; naming it as the CA file is what lets the
    // client verify the HTTPS connection. This is done once per suite, so a test that changes it
    // has to put it back.
    net::SetCaFile(svc_->CertificateFile());
    userId_ = svc_->Model().AddUser("e2e@demo", "pw", "E2E");
    // The session is opened directly in the service's model, so no sign-in request is needed
    // before the tests.
    session_ = svc_->Model().OpenSession(userId_);
    CServiceDataManage::Instance()->Start();
  }
  static void TearDownTestSuite() {
    svc_->Stop();
    delete svc_;
    svc_ = nullptr;
  }
  // The order matters: hosts, user and secret must be in place before GetKey, which sends a real
  // request to the service. As it runs after ClearRequests, its request remains in the service's
  // record, and tests therefore count requests by path.
  void SetUp() override {
    util::DeploymentHosts h;
    h.gateway = GetParam() ? svc_->HttpsBaseUrl() : svc_->HttpBaseUrl();
    h.kefuHost = h.activity = h.publicWeb = h.gateway;
    util::Interface::Instance()->SetDeploymentHosts(1, h);
    util::Interface::Instance()->InitEnvUrls(1);
    UserRecord u;
    u.userId = userId_;
    u.session = session_.sessionId;
    CDataManager::Instance()->SetUserRecord(u);
    CDataManager::Instance()->SetSecret(session_.secret);
    svc_->ClearFaults();
    svc_->ClearRequests();
    hwnd_ = MakeWindow();
    ASSERT_TRUE(CServiceDataManage::Instance()->GetKey());
  }
  void TearDown() override {
    FreeDelivered();
    // A test may have destroyed the window itself, as DeadWindowsRecordIsFreed does, hence the
    // check.
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    // The service outlives the test, so a fault left set would also hit the next one.
    svc_->ClearFaults();
  }
  // The window in the record is where the answer is posted. The caller owns the record until it
  // hands it to AsyncReq.
  OPERATION_DATA* Record(int type) {
    auto* r = new OPERATION_DATA(hwnd_);
    r->requestType = type;
    return r;
  }
  // Waits until g_delivered grows and takes its last entry as the answer, which is right as long
  // as no other request is under way. A record with a callback does not belong here, since its
  // answer goes to the callback. On a timeout the test is marked failed and nullptr comes back;
  // otherwise g_delivered still owns the result.
  OPERATION_DATA* SendAndWait(OPERATION_DATA* r) {
    size_t before = g_delivered.size();
    CServiceDataManage::Instance()->AsyncReq(r, false);
    EXPECT_TRUE(zu::testkit::PumpUntil([&] { return g_delivered.size() > before; }));
    return g_delivered.size() > before ? g_delivered.back() : nullptr;
  }

  static zu::demo::DemoService* svc_;
  static int64_t userId_;
  static zu::demo::Session session_;
  HWND hwnd_ = nullptr;
};
zu::demo::DemoService* ServiceE2E::svc_ = nullptr;
int64_t ServiceE2E::userId_ = 0;
zu::demo::Session ServiceE2E::session_;

}  // namespace

TEST_P(ServiceE2E, SignedEncryptedReplyIsParsedAndPostedAs1040) {
  svc_->Model().AddGroup(userId_, "work");
  OPERATION_DATA* r = SendAndWait(Record(kReqGroupList));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->resultCode, 0) << r->message;
  auto seen = svc_->Requests(zu::demo::kPathGroups);
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(seen.back().signatureOk);
  EXPECT_TRUE(seen.back().encryptedReply);
  std::vector<PadGroupInfo> groups;
  // The groups are read from PadDataManager, where the parsed reply ends up. The bound is a
  // minimum because the user is shared and other tests add groups too.
  PadDataManager::Instance()->GetGroups(groups);
  EXPECT_GE(groups.size(), 2u);
}

TEST_P(ServiceE2E, CallbackRunsOnTheUiThreadAndFreesTheRecord) {
  auto token = std::make_shared<int>(1);
  // The weak pointer watches for the record's release: the callback captures the token, and the
  // record holds the callback.
  std::weak_ptr<int> watch = token;
  std::thread::id ran;
  std::atomic<int> code{-100};
  OPERATION_DATA* r = Record(kReqSessionUserInfo);
  // The result starts as an empty value of the type the callback later reads with AnyCast.
  r->result = LoginRespParam::UserLoginsResp();
  r->ctxMap["token"] = "x";
  r->callback = [&ran, &code, token](OPERATION_DATA* rec) {
    ran = std::this_thread::get_id();
    code = rec->resultCode;
    EXPECT_FALSE(rec->result.AnyCast<UserLoginsResp>().session.empty());
  };
  // Drops the test's own reference. From here the callback's copy keeps the token alive, so watch
  // expires when the record and its callback are gone.
  token.reset();
  CServiceDataManage::Instance()->AsyncReq(r, true);
  // Waiting for the release rather than for the code covers both steps: the callback has run, and
  // nothing still refers to the locals it captured by reference.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return watch.expired(); }));
  EXPECT_EQ(ran, std::this_thread::get_id());
  EXPECT_EQ(code.load(), 0);
}

TEST_P(ServiceE2E, PagedPadListFetchesSubPagesOf200) {
  int64_t group = svc_->Model().AddGroup(userId_, "many");
  // With 450 pads and sub-pages of 200, pages 1 and 2 bring 200 pads each and page 3 the last 50.
  // The 500 rows asked for below exceed what the group has.
  svc_->Model().AddPads(userId_, group, 450, "P");
  PadDataManager::Instance()->ClearGroups();
  PadDataManager::Instance()->Clear();
  // The sub-pages are planned from the group's known pad count, so the group must be listed with
  // its 450 pads before the request is sent.
  PadDataManager::Instance()->AddGroup({group, "many", 450});
  OPERATION_DATA* r = Record(kReqPadList);
  r->AddParam("groupId", std::to_string(group));
  r->AddParam("page", "1");
  r->AddParam("rows", "500");
  // The context slots repeat the parameters as numbers: slot 1 the group, slot 3 the page and slot
  // 4 the rows.
  r->ctx[1] = group;
  r->ctx[3] = 1;
  r->ctx[4] = 500;
  r = SendAndWait(r);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->resultCode, 0);
  EXPECT_EQ(PadDataManager::Instance()->GetGroupSize(group), 450);
  auto seen = svc_->Requests(zu::demo::kPathPadList);
  ASSERT_EQ(seen.size(), 3u);
  // Collected as a set because the sub-pages' order of arrival is not part of the check. Together
  // with the count of 3 it shows that each page was asked for exactly once.
  std::set<std::string> pages;
  for (const auto& s : seen) {
    EXPECT_EQ(s.params.at("rows"), "200");
    pages.insert(s.params.at("page"));
  }
  EXPECT_EQ(pages, (std::set<std::string>{"1", "2", "3"}));
}

TEST_P(ServiceE2E, ConnectInfoGoesInBatchesOf50) {
  int64_t group = svc_->Model().AddGroup(userId_, "conn");
  // 120 pads in batches of 50 make three requests: 50, 50 and 20.
  auto ids = svc_->Model().AddPads(userId_, group, 120, "C");
  // Pads kept from earlier tests could also lack connection information and would add to the
  // batches, so the store starts empty.
  PadDataManager::Instance()->Clear();
  for (auto id : ids) {
    PadInfo p;
    p.padId = id;
    p.padName = std::to_string(id);
    PadDataManager::Instance()->AddPad(group, p);
  }
  ASSERT_TRUE(CServiceDataManage::Instance()->ReqPadConnectInfo(hwnd_));
  ASSERT_TRUE(zu::testkit::PumpUntil([] { return g_delivered.size() >= 3; }));
  std::set<int64_t> numbers;
  for (auto* r : g_delivered) {
    // Slot 0 holds the total number of batches and slot 1 this batch's number, counted from 1. The
    // answers may arrive in any order, hence the set.
    EXPECT_EQ(r->ctx[0], 3);
    numbers.insert(r->ctx[1]);
    EXPECT_EQ(r->resultCode, 0) << r->message;
  }
  EXPECT_EQ(numbers, (std::set<int64_t>{1, 2, 3}));
  std::vector<int64_t> left;
  PadDataManager::Instance()->GetUnconnectedPadIds(left);
  EXPECT_TRUE(left.empty());
  // Once each pad has its connection information there is nothing to ask for, so no request is
  // queued and the call returns false.
  EXPECT_FALSE(CServiceDataManage::Instance()->ReqPadConnectInfo(hwnd_));
}

TEST_P(ServiceE2E, KeyExpiredIsResentOnce) {
  // Just the next call is refused, so the resend succeeds: two requests reach the service, but one
  // record is delivered, marked as retried.
  svc_->ExpireKeyOnNextCall();
  OPERATION_DATA* r = SendAndWait(Record(kReqGroupList));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->resultCode, 0) << r->message;
  EXPECT_TRUE(r->retried);
  EXPECT_EQ(svc_->Requests(zu::demo::kPathGroups).size(), 2u);
  // Frees the first record and empties the service's list, so the count of 2 below belongs to the
  // second request alone.
  FreeDelivered();
  svc_->ClearRequests();
  // Unlike the one-time expiry above, this fault answers both attempts. Two requests and no third
  // show that the resend is not repeated.
  svc_->SetFault(zu::demo::kPathGroups, zu::demo::Fault::Error(1100013));
  r = SendAndWait(Record(kReqGroupList));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->resultCode, 1100013);  // the second answer is delivered as it is
  EXPECT_EQ(svc_->Requests(zu::demo::kPathGroups).size(), 2u);
}

TEST_P(ServiceE2E, FailedKeyFetchPushesItsMetricAndFinishedRequestsTakeBackCachedReports) {
  // Metrics go to the HTTP address in the HTTPS run as well; only the gateway follows the test's
  // parameter.
  util::deployment::SetValue(util::deployment::kMetricsBaseUrl, svc_->HttpBaseUrl());
  const std::string folder = util::Path::Instance()->GetReportCashPath();
  // The file names are appended straight to the folder, so an empty folder would put the files in
  // the working directory.
  ASSERT_FALSE(folder.empty());
  for (const char* name : {"1700000000001", "1700000000002"})
    ASSERT_TRUE(util::os::WriteFileAtomic(folder + name, R"({"btyp":"APP_ERROR"})"));
  auto cached = [&] { return util::os::ListDir(folder).value_or(std::vector<std::string>()).size(); };

  // Starts the metric count at zero, so the single metric expected below comes from this test's
  // failed key fetch.
  svc_->Model().ClearTelemetry();
  svc_->SetFault(zu::demo::kPathAuthKey, zu::demo::Fault::Error(1199001, "no key today"));
  EXPECT_FALSE(CServiceDataManage::Instance()->GetKey());
  svc_->ClearFaults();
  // The metric is not sent within GetKey's own return, so its arrival has to be awaited.
  EXPECT_TRUE(zu::testkit::PumpUntil([] {
    return svc_->Model().MetricCount("Toc_Base", {{"step", "getKey"}, {"errorCode", "1199001"}}) == 1;
  }));

  // Each finished request takes one cached report back.
  SendAndWait(Record(8));
  SendAndWait(Record(8));
  // Two files need two finished requests. The take-back runs on the report pool and may end after
  // the record is delivered, so the empty folder is waited for.
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return cached() == 0; }));
  util::deployment::ClearValue(util::deployment::kMetricsBaseUrl);
}

TEST_P(ServiceE2E, MeasuringRoundSendsTheBatchAndThePlayWindowsSummaries) {
  // What a play window writes: its summary as Base64 of the JSON, under the user's section of the data folder's file.
  const std::string summary = R"({"lastTime":)" + std::to_string(GetCurrentTimeMs()) +
                              R"(,"maxNetworkLatency":80,"meanNetworkLatency":31,"padCode":"AC0001",)"
                              R"("resolution":"720x1280","varianceNetworkLatency":4})";
  const std::string ini = util::ReportIniPath();
  ASSERT_TRUE(
      util::os::IniWrite(ini, std::to_string(userId_), "AC0001", util::algorithm::Instance()->Base64Encode(summary)));
  CfgDtMgr::Instance()->Set("config_play_net_data_wait_time", "0");
  auto* monitor = MonitorReport::Instance();
  // The map's keys are the pad codes the round reports; the windows themselves may be null here.
  // As std::map is sorted, the joined list sent to the service is always "AC0001,AC0002".
  monitor->SetPlayWindowSource([] { return std::map<std::string, HWND>{{"AC0001", nullptr}, {"AC0002", nullptr}}; });
  monitor->Start();
  ASSERT_TRUE(svc_->WaitForRequests(zu::demo::kPathMonitorReport, 1, 10000));
  // Stopped before the requests are read, so that no further round adds to the counts checked
  // below.
  monitor->Stop();
  monitor->SetPlayWindowSource(nullptr);
  // The file lies in the data folder and outlasts the test, so the entry written above is taken
  // back.
  util::os::IniWrite(ini, std::to_string(userId_), "AC0001", std::nullopt);

  const auto starts = svc_->Requests(zu::demo::kPathStartPadMonitor);
  const auto reports = svc_->Requests(zu::demo::kPathMonitorReport);
  ASSERT_EQ(starts.size(), 1u);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(starts[0].code, 0);
  EXPECT_EQ(reports[0].code, 0);
  EXPECT_EQ(starts[0].params.at("padCodes"), "AC0001,AC0002");
  const std::string batch = starts[0].params.at("batchNo");
  // rfind with position 0 tests for a prefix: for user 7 the batch number must begin with "pc_7_".
  // The rest varies from round to round and is left open.
  EXPECT_EQ(batch.rfind("pc_" + std::to_string(userId_) + "_", 0), 0u) << batch;
  // The shared batch number is what ties the report to the start request that preceded it.
  EXPECT_EQ(reports[0].params.at("batchNo"), batch);
  EXPECT_EQ(reports[0].params.at("carrier"), "未知");
  Json::Value stats;
  ASSERT_TRUE(util::ParseJson(reports[0].params.at("networkQualityStats"), stats));
  ASSERT_TRUE(stats.isArray());
  // Both pads are named in the start request, but only AC0001 has a summary in the file, so the
  // statistics hold one entry.
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_EQ(stats[0]["padCode"].asString(), "AC0001");
  EXPECT_EQ(stats[0]["meanNetworkLatency"].asInt(), 31);
}

TEST_P(ServiceE2E, CrashRecordIsAMultipartFormAndTransportFailuresKeepTheirCodes) {
  // Each test process its own file: the HTTP and HTTPS cases run side by side.
  const std::string dump =
      (std::filesystem::temp_directory_path() / ("zu-e2e-crash-" + std::to_string(::getpid()) + ".dmp")).string();
  ASSERT_TRUE(util::os::WriteFileAtomic(dump, "DUMP"));
  // Sends one crash record under at most one fault and returns the call's own result with the
  // record's code. The record lives on the stack and has no window, because UploadCrashRecord is
  // called directly and the outcome is read from the record afterwards.
  auto upload = [&](const zu::demo::Fault* fault) {
    svc_->ClearFaults();
    if (fault) svc_->SetFault(zu::demo::kPathCrash, *fault);
    OPERATION_DATA r(nullptr);
    r.requestType = net::kCrashReportRequest;
    // The slots are positional: 0 is the URL, 1 the JSON, 2 a Base64 text and 3 the path of the
    // file to attach.
    r.params[0] = (GetParam() ? svc_->HttpsBaseUrl() : svc_->HttpBaseUrl()) + zu::demo::kPathCrash;
    r.params[1] = R"({"btyp":"CRASH_INFO"})";
    r.params[2] = "Ym9keQ==";
    r.params[3] = dump;
    const int rc = net::UploadCrashRecord(&r);
    return std::make_pair(rc, r.resultCode);
  };
  svc_->Model().ClearTelemetry();
  EXPECT_EQ(upload(nullptr), std::make_pair(0, 0));
  ASSERT_EQ(svc_->Model().CrashUploads().size(), 1u);
  EXPECT_EQ(svc_->Model().CrashUploads()[0].fileContent, "DUMP");
  EXPECT_EQ(svc_->Requests(zu::demo::kPathCrash).size(), 1u);
  const zu::demo::Fault status = zu::demo::Fault::Status(503), drop = zu::demo::Fault::Drop();
  // The call returns -1 for both failures; the record tells them apart, with -3 for an HTTP error
  // status and -2 for a connection that gave no reply.
  EXPECT_EQ(upload(&status), std::make_pair(-1, -3));
  EXPECT_EQ(upload(&drop), std::make_pair(-1, -2));
  svc_->ClearFaults();
  util::os::RemoveFile(dump);
}

TEST_P(ServiceE2E, DeadWindowsRecordIsFreed) {
  // The delay holds the answer back while the window is destroyed below, so delivery finds the
  // window gone.
  svc_->SetFault(zu::demo::kPathGroups, zu::demo::Fault::Delay(300));
  auto token = std::make_shared<int>(1);
  std::weak_ptr<int> watch = token;
  OPERATION_DATA* r = Record(kReqGroupList);
  // The record's result holds the token, so after the reset below the token's end shows that
  // nobody was left keeping the undeliverable record.
  r->result = token;
  token.reset();
  CServiceDataManage::Instance()->AsyncReq(r, false);
  DestroyWindow(hwnd_);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return watch.expired(); }));
  EXPECT_TRUE(g_delivered.empty());
}

TEST_P(ServiceE2E, TransportFailuresGiveTheirCodes) {
  // Each row gives a fault, the request's timeout in seconds, and the code and text expected. Code
  // -2 is a transport failure whose text carries libcurl's number: 28 for a timeout, 52 for an
  // empty reply, 18 for a body cut short. Code -3 carries the HTTP status, and -1 is a reply that
  // arrived but could not be read. The first row times out after 1 second against a delay of 2500
  // ms.
  struct Case {
    zu::demo::Fault fault;
    int timeout;
    int code;
    const char* text;
  } cases[] = {
      {zu::demo::Fault::Delay(2500), 1, -2, "errorCode: 28"},  {zu::demo::Fault::Drop(), 60, -2, "errorCode: 52"},
      {zu::demo::Fault::Truncated(), 60, -2, "errorCode: 18"}, {zu::demo::Fault::Status(500), 60, -3, "errorCode: 500"},
      {zu::demo::Fault::Broken(), 60, -1, "数据解析错误！"},
  };
  for (const auto& c : cases) {
    svc_->SetFault(zu::demo::kPathGroups, c.fault);
    OPERATION_DATA* rec = Record(kReqGroupList);
    rec->timeoutSeconds = static_cast<int16_t>(c.timeout);
    OPERATION_DATA* r = SendAndWait(rec);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->resultCode, c.code) << c.text;
    EXPECT_NE(r->message.find(c.text), std::string::npos) << r->message;
    // The service records a timed-out request only when its delay is over; wait
    // so it does not land in a later case's or test's record.
    if (c.fault.delayMs > 0) {
      // Waiting for one request works because the delayed case comes first and SetUp emptied the
      // list. Placed after another case, the count would already be met and the wait would end at
      // once.
      EXPECT_TRUE(svc_->WaitForRequests(zu::demo::kPathGroups, 1, 5000));
    }
  }
}

TEST_P(ServiceE2E, JsonSenderPostsEncryptedSignedBody) {
  OPERATION_DATA* r = Record(kReqSaveKeyMapping);
  // The trailing newline is deliberate: the body the service receives below has none, so the
  // sender removes it before signing and sending.
  r->jsonTarget = "{\"padCode\":\"AC1\",\"keys\":[1,2]}\n";
  r->AddParam("padCode", "AC1");
  r = SendAndWait(r);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->resultCode, 0) << r->message;
  auto seen = svc_->Requests(zu::demo::kPathSaveKeyMapping);
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(seen.back().signatureOk);
  EXPECT_EQ(seen.back().jsonBody, "{\"padCode\":\"AC1\",\"keys\":[1,2]}");
  EXPECT_EQ(seen.back().query.at("client"), "win_zupro");
}

// A client that starts without the keys is sent to fetch them by its first gateway call, so the JSON
// sender's save, which needs the service's key, goes out with it and is read.
TEST_P(ServiceE2E, AClientWithoutKeysFetchesThemBeforeItsFirstSave) {
  zu::demo::DemoService fresh;  // has handed no keys to this machine
  ASSERT_TRUE(fresh.Start());
  // Restores in a destructor, so it also happens when an ASSERT leaves the test early. The CA file
  // matters most, as it is set once per suite; hosts, user and keys are renewed by the next SetUp.
  struct Restore {
    ~Restore() {
      net::SetCaFile(svc_->CertificateFile());
      CDataManager::Instance()->SetSecret(session_.secret);
    }
  } restore;
  net::SetCaFile(fresh.CertificateFile());
  util::DeploymentHosts h;
  h.gateway = GetParam() ? fresh.HttpsBaseUrl() : fresh.HttpBaseUrl();
  h.kefuHost = h.activity = h.publicWeb = h.gateway;
  util::Interface::Instance()->SetDeploymentHosts(1, h);
  util::Interface::Instance()->InitEnvUrls(1);
  const zu::demo::Session session = fresh.Model().OpenSession(fresh.Model().AddUser("keyless@demo", "pw"));
  UserRecord u;
  u.userId = session.userId;
  u.session = session.sessionId;
  CDataManager::Instance()->SetUserRecord(u);
  CDataManager::Instance()->SetSecret(session.secret);
  // Emptying both keys undoes the GetKey call of SetUp and puts the client in the state of a first
  // start.
  CDataManager::Instance()->SetEncryptKey("");
  CDataManager::Instance()->SetPublicKey("");

  OPERATION_DATA* groups = SendAndWait(Record(kReqGroupList));
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(groups->resultCode, 0) << groups->message;
  const auto tried = fresh.Requests(zu::demo::kPathGroups);
  // The first attempt is refused as key expired, the keys are fetched once, and the second attempt
  // succeeds. The caller sees a single record with code 0.
  ASSERT_EQ(tried.size(), 2u);
  EXPECT_EQ(tried[0].code, zu::demo::kCodeKeyExpired);
  EXPECT_EQ(tried[1].code, 0);
  EXPECT_EQ(fresh.Requests(zu::demo::kPathAuthKey).size(), 1u);

  OPERATION_DATA* save = Record(kReqSaveKeyMapping);
  save->jsonTarget = "{\"padCode\":\"AC1\",\"keys\":[1,2]}";
  save->AddParam("padCode", "AC1");
  save = SendAndWait(save);
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->resultCode, 0) << save->message;
  const auto saved = fresh.Requests(zu::demo::kPathSaveKeyMapping);
  // One request is enough here, because the group request above already brought the keys.
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].code, 0);
  EXPECT_EQ(saved[0].jsonBody, "{\"padCode\":\"AC1\",\"keys\":[1,2]}");
}

TEST_P(ServiceE2E, SessionEndedGoesToTheCurrentPage) {
  // This window stands for the page currently shown; it differs from hwnd_, the window the request
  // was made for.
  HWND page = MakeWindow();
  net::SetCurrentPageProvider([page] { return page; });
  svc_->SetFault(zu::demo::kPathGroups, zu::demo::Fault::Error(120006));
  OPERATION_DATA* r = SendAndWait(Record(kReqGroupList));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->resultCode, 120006);
  EXPECT_EQ(r->hwnd, hwnd_);  // the record itself, delivered to the page
  // A record with a callback still gets it; the page receives a notice.
  std::atomic<bool> called{false};
  OPERATION_DATA* cb = Record(kReqGroupList);
  cb->callback = [&called](OPERATION_DATA*) { called = true; };
  CServiceDataManage::Instance()->AsyncReq(cb, false);
  // The count of 2 is the first record, which has not been freed yet, plus the notice for the
  // second request. The second record itself goes to its callback and is not listed.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return called.load() && g_delivered.size() == 2; }));
  // The provider returns the page's handle, so it is removed before that window is destroyed.
  net::SetCurrentPageProvider(nullptr);
  DestroyWindow(page);
}

// These are globals because the callback still writes them after deleting its record, when reading
// its own captures could touch freed memory. The test sets them back on entry, since its HTTP and
// HTTPS runs can share a process.
std::atomic<bool> g_closureGone{false};
std::atomic<bool> g_closureLivedOn{false};
std::atomic<bool> g_callbackDone{false};

TEST_P(ServiceE2E, RequestManagerCallsBackOnItsThread) {
  g_closureGone = g_closureLivedOn = g_callbackDone = false;
  std::thread::id ran;
  // The record has no window: RequestManager hands it to the callback, which owns it from then on
  // and deletes it itself.
  auto* r = new OPERATION_DATA(nullptr);
  r->requestType = kReqGroupList;
  // The callback frees its record; the function it runs in must outlive that.
  std::shared_ptr<int> witness(new int(0), [](int* p) {
    delete p;
    g_closureGone = true;
  });
  r->callback = [&ran, witness](OPERATION_DATA* rec) {
    ran = std::this_thread::get_id();
    EXPECT_EQ(rec->resultCode, 0);
    delete rec;
    g_closureLivedOn = !g_closureGone;  // globals only: nothing of the closure is read after the delete
    g_callbackDone = true;
  };
  // Leaves the closure as the witness's last owner, so the deleter runs when the closure is
  // destroyed and not earlier.
  witness.reset();
  RequestManager::Instance()->AddRequest(r);
  // The callback sets this flag last. Seeing it through the atomic also makes the plain variable
  // ran safe to read on this thread.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return g_callbackDone.load(); }));
  EXPECT_NE(ran, std::this_thread::get_id());
  EXPECT_TRUE(g_closureLivedOn);
}

// Builds balanced empty arrays: Nested(3) gives "[[[]]]".
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The public half of a private key body, as one-line Base64 DER.
std::string PublicBodyOf(const std::string& privateBody) {
  const std::string der = util::algorithm::Instance()->Base64Decode(privateBody);
  // OpenSSL's decoder moves the pointer it is given past the bytes it has read, so it gets this
  // separate one.
  const auto* p = reinterpret_cast<const unsigned char*>(der.data());
  EVP_PKEY* key = d2i_AutoPrivateKey(nullptr, &p, static_cast<long>(der.size()));
  if (!key) return {};
  unsigned char* out = nullptr;
  // With out null, i2d_PUBKEY allocates the buffer itself, which is why it is released with
  // OPENSSL_free below. On failure the length is not positive and the body stays empty.
  const int len = i2d_PUBKEY(key, &out);
  std::string body = len > 0 ? std::string(reinterpret_cast<char*>(out), static_cast<size_t>(len)) : std::string();
  OPENSSL_free(out);
  EVP_PKEY_free(key);
  return util::algorithm::Instance()->Base64Encode(body);
}

// Replies no real service sends, from a scripted peer on loopback (plain HTTP only).
class ScriptedReplies : public ServiceE2E {
 protected:
  void SetUp() override {
    // The base SetUp must run first, since it fetches the keys from the demo service. Only then
    // are the hosts turned to the scripted peer, which could not answer that request.
    ServiceE2E::SetUp();
    util::DeploymentHosts h;
    h.gateway = h.kefuHost = h.activity = h.publicWeb = peer_.BaseUrl();
    util::Interface::Instance()->SetDeploymentHosts(1, h);
    util::Interface::Instance()->InitEnvUrls(1);
  }
  zu::testkit::LoopbackHttpServer peer_;
};

TEST_P(ScriptedReplies, EveryBrokenReplyEndsAsUnreadableOnEveryPath) {
  // The reply is well formed, but its 1200 levels go beyond JsonCpp's default nesting limit of
  // 1000, so reading it fails on depth alone.
  const std::string deep = R"({"code":0,"data":)" + Nested(1200) + "}";
  const std::string deepResponse = R"({"code":0,"response":)" + Nested(1200) + "}";
  // This one is valid JSON of normal depth; it fails later, when the parser wants a number and
  // finds the text "x".
  const std::string badPayOrder = R"({"code":0,"response":{"serverPrice":"x","payInfo":{}}})";
  // The paged list plans its requests from the group's pad count. With 20 pads and 20 rows there
  // is one sub-page to ask for, so the broken reply is actually fetched.
  PadDataManager::Instance()->AddGroup(PadGroupInfo{9001, "deep", 20});
  struct Case {
    const char* what;
    std::string reply;
    std::function<void(OPERATION_DATA&)> shape;
  } cases[] = {
      {"gateway, plain", deep,
       [](OPERATION_DATA& r) {
         r.requestType = kReqGroupList;
         r.encrypt = false;
       }},
      {"gateway, encrypted", deep, [](OPERATION_DATA& r) { r.requestType = kReqGroupList; }},
      {"JSON sender, deep", deepResponse,
       [](OPERATION_DATA& r) {
         r.requestType = kReqPayGateway;
         r.jsonTarget = "{}";
       }},
      {"JSON sender, parser throws", badPayOrder,
       [](OPERATION_DATA& r) {
         r.requestType = kReqPayGateway;
         r.jsonTarget = "{}";
       }},
      {"paged pad list", deep,
       [](OPERATION_DATA& r) {
         r.requestType = kReqPadList;
         r.ctx[1] = 9001;
         r.ctx[3] = 1;
         r.ctx[4] = 20;
         r.result = std::vector<PadInfo>();
       }},
  };
  for (const auto& c : cases) {
    peer_.SetReply(200, c.reply);
    // Type 0 is a placeholder; the case's shape function sets the real type and the fields that
    // steer the record to its sender.
    OPERATION_DATA* r = Record(0);
    c.shape(*r);
    r = SendAndWait(r);
    ASSERT_NE(r, nullptr) << c.what;
    EXPECT_EQ(r->resultCode, -1) << c.what;
    // All paths must end in the same text, so a page need not know which sender handled its
    // request.
    EXPECT_EQ(r->message, CurlHelper::kUnreadableReplyText) << c.what;
  }
}

TEST_P(ScriptedReplies, EncryptedConfigurationIsRead) {
  // Encrypted as the service does: data under a fresh AES key, the key under the client's reply key.
  util::algorithm* a = util::algorithm::Instance();
  // The session key must exist first: AesEncryptBase64 encrypts with it below, and
  // RsaPublicEncrypt wraps it for the secretKey field.
  a->EnsureSessionKey();
  // The client holds only the private key of its reply pair here, so the public half is derived
  // from it to play the service's part.
  const std::string wrapped = a->RsaPublicEncrypt(PublicBodyOf(CDataManager::Instance()->GetPrivateKey()));
  ASSERT_FALSE(wrapped.empty());
  Json::Value root;
  root["code"] = 0;
  root["msg"] = "success";
  root["response"] = a->AesEncryptBase64(R"({"config_scripted_text":"from the peer"})");
  root["secretKey"] = wrapped;
  root["secret"] = "scripted-secret";
  peer_.SetReply(200, Json::writeString(Json::StreamWriterBuilder(), root));
  OPERATION_DATA* r = SendAndWait(Record(kReqSysConfig));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->resultCode, 0) << r->message;
  EXPECT_EQ(CfgDtMgr::Instance()->GetString("config_scripted_text", ""), "from the peer");
  // A configuration reply also replaces the signing secret. The next test's SetUp puts the
  // session's secret back.
  EXPECT_EQ(CDataManager::Instance()->GetSecret(), "scripted-secret");
}

TEST_P(ServiceE2E, UnreadableRepliesAndSessionLossAreFailures) {
  // The parser throws on a wrongly typed member: never a success with a half-filled result.
  svc_->SetReply(zu::demo::kPathGroups, R"([{"groupId":true,"groupName":"x"}])", true);
  OPERATION_DATA* r = SendAndWait(Record(kReqGroupList));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->resultCode, -1);
  EXPECT_EQ(r->message, "数据解析错误！");
  svc_->ClearReply(zu::demo::kPathGroups);
  HWND main = MakeWindow();
  net::SetMainWindow(main);
  // The counter is shared by the process, so it is set to zero for the exact comparison below.
  g_sessionInvalid = 0;
  svc_->SetFault(zu::demo::kPathGroups, zu::demo::Fault::Error(1100001, "gone"));
  r = SendAndWait(Record(kReqGroupList));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->resultCode, 1100001);
  // The service's text "gone" is dropped for a lost session: the user is told by the notice to the
  // main window, not by the record.
  EXPECT_TRUE(r->message.empty());
  // The notice is a separate message to another window and may arrive after the record, so it is
  // waited for.
  EXPECT_TRUE(zu::testkit::PumpUntil([] { return g_sessionInvalid == 1; }));
  net::SetMainWindow(nullptr);
  DestroyWindow(main);
  FreeDelivered();
  svc_->SetFault(zu::demo::kPathGroups, zu::demo::Fault::Error(1100014, "clock"));
  r = SendAndWait(Record(kReqGroupList));
  ASSERT_NE(r, nullptr);
  // The service sent "clock", but the record carries the client's own text, which tells the user
  // that the local time is wrong and to restart the client.
  EXPECT_EQ(r->message, "检测本地时间异常导致服务失效，请重启客户端再试。");
  // A failed sign-in key request opens the login-failed page with the URL and the reply.
  std::string page, url;
  net::SetLoginFailedPageOpener([&](const std::string& p, const std::string& u, const std::string&) {
    page = p;
    url = u;
  });
  r = SendAndWait(Record(kReqLoginKey));
  ASSERT_NE(r, nullptr);
  EXPECT_NE(r->resultCode, 0);
  EXPECT_EQ(page, "loginfailed_show");
  EXPECT_NE(url.find("/api/v1/auth/user/getKey?"), std::string::npos);
  // The opener writes to the locals page and url by reference, so it must be removed before they
  // go out of scope.
  net::SetLoginFailedPageOpener(nullptr);
}

TEST_P(ServiceE2E, ConfigurationAndPadDetailReplies) {
  svc_->Model().SetConfig("config_enable_h265", "1");
  svc_->Model().SetConfig("config_demo_text", "hello");
  OPERATION_DATA* r = SendAndWait(Record(kReqSysConfig));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->resultCode, 0) << r->message;
  // The configuration value "1" set above is what makes the codec H265.
  EXPECT_EQ(CDataManager::Instance()->GetVideoCodec(), "H265");
  EXPECT_EQ(CfgDtMgr::Instance()->GetString("config_demo_text", ""), "hello");
  EXPECT_FALSE(CDataManager::Instance()->GetSecret().empty());
  // The configuration reply brought a secret of its own; the session's is put back so that the
  // requests below are signed with it.
  CDataManager::Instance()->SetSecret(session_.secret);

  OPERATION_DATA* cv = Record(kReqConfigValue);
  cv->AddParam("configCode", "config_demo_text");
  r = SendAndWait(cv);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->resultCode, 0) << r->message;
  EXPECT_EQ(r->extraResults["config_demo_text"], "hello");
  // The value comes back twice: under its code in extraResults and as the record's message.
  EXPECT_EQ(r->message, "hello");

  int64_t group = svc_->Model().AddGroup(userId_, "detail");
  svc_->Model().AddPads(userId_, group, 30, "D");
  OPERATION_DATA* d = Record(kReqPadSearch);
  d->AddParam("groupId", std::to_string(group));
  d->AddParam("page", "2");
  d->AddParam("rows", "20");
  d->result = std::vector<PadInfo>();
  r = SendAndWait(d);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->resultCode, 0) << r->message;
  EXPECT_EQ(r->ctx[0], 2);  // total pages
  const auto& pads = r->result.AnyCast<std::vector<PadInfo>>();
  // 30 pads at 20 rows a page make 2 pages, so the second one holds the remaining 10.
  ASSERT_EQ(pads.size(), 10u);
  EXPECT_EQ(pads[0].groupId, group);
  EXPECT_FALSE(pads[0].padCode.empty());
}

TEST_P(ServiceE2E, TheSharedBuildersAreAnsweredAndTheirRepliesRead) {
  const int64_t group = svc_->Model().AddGroup(userId_, "shared");
  zu::demo::Pad pad;
  pad.userId = userId_;
  pad.groupId = group;
  pad.padName = "Soon";
  pad.expireTime =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count() +
      3600 * 1000;  // ends within the hour: expiring
  const int64_t padId = svc_->Model().AddPad(pad);
  // The group is new and holds one pad, so the first entry is the pad just added, with the code
  // the service gave it.
  const std::string code = svc_->Model().Pads(userId_, group)[0].padCode;
  // The lists live in a singleton and could still hold entries from earlier tests, which would
  // spoil the exact comparison of the expiring list below.
  CDataManager::Instance()->ClearCurPadLists();
  // Deliveries are looked at from this position on, leaving out those already received.
  const size_t before = g_delivered.size();
  ASSERT_EQ(RequestAdapter::ReqExpirePadList(hwnd_), 0);
  ASSERT_EQ(RequestAdapter::MakePadListParams(hwnd_), 0);
  ASSERT_EQ(RequestAdapter::MakePadListParamsAll(hwnd_), 0);
  ASSERT_EQ(RequestAdapter::ReqPreviewUp(hwnd_, code, 0), 0);
  ASSERT_EQ(RequestAdapter::ReqPadModelInfo(hwnd_, padId), 0);
  ASSERT_EQ(RequestAdapter::ReqCheckSupportMac(hwnd_, ""), 0);
  ASSERT_EQ(RequestAdapter::ReqUserAssets(hwnd_), 0);
  ASSERT_EQ(RequestAdapter::ReqPanConfig(hwnd_), 0);
  ASSERT_EQ(RequestAdapter::ReqUserInfo(hwnd_, ""), 0);
  // The group deleted is another one: deleting the pad's own group alongside would race its statistics.
  const int64_t doomed = svc_->Model().AddGroup(userId_, "doomed");
  ASSERT_EQ(RequestAdapter::ReqDeleteGroup(hwnd_, doomed), 0);
  // This request takes no window, so its answer does not appear in g_delivered. Its arrival is
  // checked in the service's own record instead.
  ASSERT_EQ(RequestAdapter::ReqGradeIcons(), 0);
  // The replies of these types, whatever else an earlier case left on its way.
  const std::set<int> types = {kReqExpirePadList,   kReqPadStatistic, kReqRenewPadList, kReqPreviewUp, kReqPadModelInfo,
                               kReqCheckSupportMac, kReqUserAssets,   kReqPanConfig,    kReqUserInfo,  kReqDeleteGroup};
  std::map<int, OPERATION_DATA*> byType;
  // Each pass scans again from the start position; seeing a record twice just stores it twice
  // under its type. The wait ends when all ten types have been answered to this window.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] {
    for (size_t i = before; i < g_delivered.size(); ++i)
      if (types.count(g_delivered[i]->requestType) && g_delivered[i]->hwnd == hwnd_)
        byType[g_delivered[i]->requestType] = g_delivered[i];
    return byType.size() == types.size();
  }));
  for (const auto& [type, r] : byType) EXPECT_EQ(r->resultCode, 0) << type << ": " << r->message;
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !svc_->Requests("/api/v1/device/pad/grade-icon").empty(); }));
  EXPECT_EQ(byType[kReqDeleteGroup]->ctx[0], doomed);
  EXPECT_EQ(byType[kReqPadModelInfo]->result.AnyCast<PadDevicePhoneInfo>().padId, padId);
  bool expiring = false;
  for (const auto& e : CDataManager::Instance()->GetExpirePadRecords()) expiring = expiring || e.padCode == code;
  EXPECT_TRUE(expiring);
  EXPECT_EQ(CDataManager::Instance()->GetCurPadList(CDataManager::kExpiring)[group], std::vector<std::string>{code});
  EXPECT_FALSE(CDataManager::Instance()->GetRenewPadRecords().empty());
  const auto sent = svc_->Requests("/qtx/pad/post/findPadStatisticInfoNew");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].params.at("supportPadGrades"), "1,2,3,4,5,6,7");

  // Signing out ends the session: the next request is refused.
  const size_t signedIn = g_delivered.size();
  ASSERT_EQ(RequestAdapter::ReqLogout(hwnd_), 0);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return g_delivered.size() > signedIn; }));
  EXPECT_EQ(g_delivered.back()->resultCode, 0) << g_delivered.back()->message;
  // Sent with the session that was just closed, so a code other than 0 is the expected answer.
  EXPECT_NE(SendAndWait(Record(kReqGroupList))->resultCode, 0);
  // The session is shared by the suite and was ended above, so a new one is opened for the SetUp
  // of the tests that follow.
  session_ = svc_->Model().OpenSession(userId_);
}

// Uses no fixture, so it makes its own window and frees its own records. It relies on g_delivered
// being empty at the start, which the fixture's TearDown ensures.
TEST(ServiceLifecycle, RequestsWhileStoppedAreAnsweredNotLost) {
  HWND w = MakeWindow();
  CServiceDataManage::Instance()->Stop();
  auto* r = new OPERATION_DATA(w);
  r->requestType = kReqGroupList;
  CServiceDataManage::Instance()->AsyncReq(r, false);
  ASSERT_TRUE(zu::testkit::PumpUntil([] { return !g_delivered.empty(); }, 2));
  // The very record that was queued comes back through the usual message with code -1, so a page
  // waiting for its answer is not left hanging.
  EXPECT_EQ(g_delivered.back(), r);
  EXPECT_EQ(r->resultCode, -1);
  FreeDelivered();
  // The service is one instance for the whole process, so it is started again for tests that run
  // later.
  CServiceDataManage::Instance()->Start();
  DestroyWindow(w);
}

// Runs each test twice and names the runs by the parameter, false as Http and true as Https.
INSTANTIATE_TEST_SUITE_P(HttpAndHttps, ServiceE2E, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Https" : "Http"; });
// The scripted peer speaks plain HTTP, so this suite runs with false alone.
INSTANTIATE_TEST_SUITE_P(Http, ScriptedReplies, ::testing::Values(false));
