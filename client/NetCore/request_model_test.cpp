// Endpoint table, result texts and envelope reading.
#include <gtest/gtest.h>

#include <cstring>

#include "NetCore/curl_helper.h"
#include "NetCore/data_manager.h"
#include "NetCore/http_json_request.h"
#include "NetCore/http_request.h"
#include "NetCore/interface.h"
#include "NetCore/net_env.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/service_data_manage.h"
#include "Util/algorithm.h"
#include "Util/deployment.h"
#include "Util/language.h"
#include "Util/sys_info.h"
#include "RequestRecord/request_types.h"

// Gives the address table made-up hosts. Interface is a singleton shared with the other tests in
// the process, so TearDown puts environment 1 back after a test that switched it.
class InterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    util::DeploymentHosts h;
    h.gateway = "https://gw.test";
    h.kefuHost = "https://kefu.test";
    h.activity = "https://act.test";
    h.publicWeb = "https://www.test";
    h.localPages = "http://127.0.0.1:8000";
    for (int env = 0; env < 3; ++env) I()->SetDeploymentHosts(env, h);
    I()->InitEnvUrls(1);
  }
  void TearDown() override { I()->InitEnvUrls(1); }
  static util::Interface* I() { return util::Interface::Instance(); }
  static std::string Full(int type) {
    std::string s;
    I()->GetFullUrl(s, type, false);
    return s;
  }
};

// Types 10 and 255 share one address. Types 57 and 230 come back as a bare path with no host, and
// 7, 83 and 300 give an empty string.
TEST_F(InterfaceTest, TypeTable) {
  struct Case {
    int type;
    const char* url;
  } cases[] = {
      {1, "https://gw.test/qtx/oauth/get/authEncryptKey"},
      {10, "https://gw.test/api/v1/device/pad/detail-info-list"},
      {255, "https://gw.test/api/v1/device/pad/detail-info-list"},
      {42, "https://gw.test/qtx/pay/post/gateway"},
      {15, "https://gw.test/vanelogin/pad/renewalPad.html"},
      {34, "https://gw.test/vaneauth/information/setUpInformationPC.html"},
      {57, "/upload/getMultipleUploadStatus.html"},
      {87, "https://gw.test/bd-collector/deme/collect.html"},
      {20, "https://gw.test/api/v1/device/task/screenshot-token"},
      {71, "https://kefu.test/kefuLimit/isLimitNow"},
      {230, "/api/v1/idc/upload/resume-upload"},
      {188, "https://gw.test/qtx/pad/post/saveKeyMapping"},
      {7, ""},
      {83, ""},
      {300, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Full(c.type), c.url) << c.type;
}

TEST_F(InterfaceTest, EnvironmentsKeysAndKefu) {
  std::string s;
  I()->InitEnvUrls(0);
  I()->GetBaseUrlByKey(s, "g_buyUrl");
  EXPECT_EQ(s, "http://127.0.0.1:8000/marketing-console-web/h5/checkstand");
  I()->InitEnvUrls(3);
  EXPECT_EQ(I()->GetEnvironment(), 0);
  I()->InitEnvUrls(1);
  EXPECT_FALSE(I()->GetBaseUrlByKey(s, ""));
  EXPECT_FALSE(I()->GetBaseUrlByKey(s, "G_MAINURL"));
  // The page name is cut off together with its slash: /x/kefu.html leaves /x on the given host.
  I()->SetKefuNewUrlFromPage("https://kefu.other/x/kefu.html");
  EXPECT_TRUE(I()->GetBaseUrlByKey(s, "g_kefuNewUrl"));
  EXPECT_EQ(s, "https://kefu.other/x");
  EXPECT_EQ(Full(71), "https://kefu.test/kefuLimit/isLimitNow");  // the map keeps the old host
  // Here the last slash is the first character; cutting there would leave nothing, so the text is
  // kept whole.
  I()->SetKefuNewUrlFromPage("/kefu.html");
  I()->GetBaseUrlByKey(s, "g_kefuNewUrl");
  EXPECT_EQ(s, "/kefu.html");
  I()->MakeClientQuery(s);
  EXPECT_EQ(s.rfind("clientType=win&versionName=1.00.004&versionNo=1000004&cuid=", 0), 0u);
  EXPECT_NE(s.find("&cuid=" + util::CSysInfo::Instance()->GetMachineId() + "&channelCode=googleplay"),
            std::string::npos);
  EXPECT_EQ(s.substr(s.size() - 18), "&userSource=origin");
  I()->SetDeploymentHosts(1, {});
  EXPECT_FALSE(I()->GetUrl(s, kReqResumeUpload, false));  // no gateway: kReqResumeUpload too
}

TEST(CurlHelper, ResultTextsAndEnvelope) {
  // The number shown is the second argument when the code is -2 (28 here) and the code itself in
  // the 404 case; code 3 has a text of its own and shows no number.
  EXPECT_EQ(CurlHelper::ResultCodeText(404, 0), util::LookupText("id_text_unkown_err") + " errorCode: 404");
  EXPECT_EQ(CurlHelper::ResultCodeText(-2, 28), util::LookupText("id_text_connect_srv_fail") + " errorCode: 28");
  EXPECT_EQ(CurlHelper::ResultCodeText(3, 9), util::LookupText("id_text_low_ver"));

  // The code is read from resultCode or code but must be a number: "3" in quotes counts as
  // unreadable and gives -1, like an empty reply. resultInfo wins over msg when both are there.
  // The first row, with encrypt set, shows that a plain JSON reply is still read.
  struct Case {
    const char* reply;
    bool encrypt;
    int code;
    const char* message;
  } cases[] = {
      {R"({"resultCode":3,"msg":"x"})", true, 3, "x"},
      {R"({"code":"3"})", true, -1, "数据解析错误！"},
      {R"({"code":5,"resultInfo":"ri","msg":"m"})", false, 5, "ri"},
      {"not json", true, -1, "数据解析错误！"},
      {"", true, -1, "数据解析错误！"},
  };
  for (const auto& c : cases) {
    OPERATION_DATA r(nullptr);
    r.encrypt = c.encrypt;
    r.response = c.reply;
    CurlHelper h;
    EXPECT_EQ(h.ParseResultCode(&r), c.code) << c.reply;
    EXPECT_EQ(r.message, c.message) << c.reply;
  }
  // 77 is there to be kept: a serverTime of 0 must not replace it, while ts is stored as 123. The
  // offset is set back to 0 at the end because the data manager is shared.
  CDataManager::Instance()->SetServerTimeOffset(77);
  OPERATION_DATA r(nullptr);
  r.response = R"({"code":1100014,"serverTime":0,"ts":123})";
  CurlHelper h;
  EXPECT_EQ(h.ParseResultCode(&r), 1100014);
  EXPECT_EQ(CDataManager::Instance()->GetServerTimeOffset(), 77);
  EXPECT_EQ(CDataManager::Instance()->GetServerTs(), 123);
  CDataManager::Instance()->SetServerTimeOffset(0);
}

TEST(RequestService, AMaintenanceAnswerFillsTheNoticeTexts) {
  // The five texts stand in the order hasLink, imageUrl, linkUrl, message, linkText. Numbers and
  // true become text (0 gives "0", true gives "1", 7 gives "7"), while arrays, objects, null and
  // absent keys give an empty one.
  struct Case {
    const char* reply;
    std::vector<std::string> texts;
  } cases[] = {
      {R"({"code":-8888,"msg":"m","data":{"hasLink":"1","imageUrl":"https://i/p.png","linkUrl":"https://l/",)"
       R"("message":"维护中","linkText":"详情"}})",
       {"1", "https://i/p.png", "https://l/", "维护中", "详情"}},
      {R"({"code":-8888,"data":{"hasLink":0,"imageUrl":"","message":"维护中"}})", {"0", "", "", "维护中", ""}},
      {R"({"code":-8888,"data":{"hasLink":true,"imageUrl":7,"linkUrl":[1],"message":{},"linkText":null}})",
       {"1", "7", "", "", ""}},
      {R"({"code":-8888,"data":"not an object"})", {"", "", "", "", ""}},
      {R"({"code":5,"data":{"message":"维护中"}})", {"", "", "", "", ""}},  // only a maintenance answer
  };
  for (const auto& c : cases) {
    OPERATION_DATA r(nullptr);
    r.response = c.reply;
    CurlHelper().ParseResultCode(&r);
    EXPECT_EQ(std::vector<std::string>(r.resultText, r.resultText + 5), c.texts) << c.reply;
  }
}

TEST(RequestService, SubPagesAndBatches) {
  // first counts pages of 200 from zero. 450 pads on a page of 500 rows need 200 + 200 + 50, so 3
  // pages; page 3 of 200 rows skips 400 pads, so first is 2.
  struct Case {
    int pads, page, rows, first, count;
  } cases[] = {
      {450, 1, 500, 0, 3}, {1000, 2, 100, 0, 1}, {1000, 3, 200, 2, 1},
      {150, 1, 200, 0, 1}, {0, 1, 200, 0, 0},    {401, 1, 1000, 0, 3},
  };
  for (const auto& c : cases) {
    auto p = CServiceDataManage::PlanSubPages(c.pads, c.page, c.rows);
    EXPECT_EQ(p.first, c.first) << c.pads << "/" << c.page << "/" << c.rows;
    EXPECT_EQ(p.count, c.count) << c.pads << "/" << c.page << "/" << c.rows;
  }
  std::vector<int64_t> ids;
  for (int i = 1; i <= 120; ++i) ids.push_back(i);
  auto batches = CServiceDataManage::SplitIdBatches(ids);
  // With the default batch size, 120 ids split into 50, 50 and 20, so the last batch begins at
  // 101.
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[2], "101,102,103,104,105,106,107,108,109,110,111,112,113,114,115,116,117,118,119,120");
  EXPECT_EQ(batches[0].substr(0, 6), "1,2,3,");
}

TEST(NetEnv, MasksSecretsInLogs) {
  std::string body = R"({"account":"a","password":"p1","sessionId":"s2","accessToken":"t3","privateKey":"k4"})";
  std::string masked = net::MaskSecrets(body);
  for (const char* secret : {"p1", "s2", "t3", "k4"}) EXPECT_EQ(masked.find(secret), std::string::npos) << masked;
  EXPECT_NE(masked.find("\"account\":\"a\""), std::string::npos);
  EXPECT_EQ(net::MaskSecrets("https://h/p?a=1&sessionId=abc&b=2"), "https://h/p?a=1&sessionId=***&b=2");
  // Covers codes sent as text and as a bare number, and JSON carried inside a string: p5 sits one
  // level of escaping deep, t6 two. The kept column guards the other side, that neighbouring
  // fields survive the masking.
  struct {
    const char* text;
    const char* secret;
    const char* kept;
  } cases[] = {
      {R"({"mobile":"138","smsCode":"246810"})", "246810", R"("mobile":"138")"},
      {R"({"verifyCode":"135791","n":1})", "135791", R"("n":1)"},
      {R"({"registerLoginSmsCode":"864202"})", "864202", "registerLoginSmsCode"},
      {R"({"validCode":975319})", "975319", "validCode"},
      {R"({"msg":"ok","data":"{\"password\":\"p5\",\"user\":\"u\"}"})", "p5", R"(\"user\":\"u\")"},
      {R"({"outer":"{\"inner\":\"{\\\"token\\\":\\\"t6\\\"}\"}"})", "t6", "inner"},
      {R"({"link":"https://h/p?accessToken=t7&x=1"})", "t7", "x=1"},
  };
  for (const auto& c : cases) {
    const std::string out = net::MaskSecrets(c.text);
    EXPECT_EQ(out.find(c.secret), std::string::npos) << out;
    EXPECT_NE(out.find(c.kept), std::string::npos) << out;
  }
  const std::string plain = R"({"list":["a\"b",1],"n":"x"})";
  EXPECT_EQ(net::MaskSecrets(plain), plain);  // nothing secret: unchanged, escapes included
}

TEST(GatewayBuild, QueryBodySignatureAndUrl) {
  util::DeploymentHosts h;
  h.gateway = "https://gw.test";
  util::Interface::Instance()->SetDeploymentHosts(1, h);
  util::Interface::Instance()->InitEnvUrls(1);
  UserRecord u;
  u.userId = 42;
  CDataManager::Instance()->SetUserRecord(u);
  CDataManager::Instance()->SetSecret("S");

  OPERATION_DATA get(nullptr);
  get.requestType = kReqImageCode;
  get.post = false;
  // Added as b then a to show that the query sorts its keys. The space becomes %20 and the & in
  // the value %26, so it can't be taken for a separator.
  get.AddParam("b", "2");
  get.AddParam("a", "1 &x");
  HttpRequest::Built b;
  ASSERT_TRUE(HttpRequest::Build(get, b));
  EXPECT_EQ(b.query.rfind("a=1%20%26x&b=2&channelCode=googleplay&clientType=win&cuid=", 0), 0u) << b.query;
  EXPECT_EQ(b.url.rfind("https://gw.test/api/v1/auth/code/getCode?a=1", 0), 0u) << b.url;
  EXPECT_TRUE(b.body.empty());

  // b is used again, so Build has to overwrite what the GET left in it. For a POST the parameters
  // go into the JSON body, as strings and followed by a newline, and the client fields stay in the
  // query.
  OPERATION_DATA post(nullptr);
  post.requestType = kReqGroupList;
  post.AddParam("userId", "7");
  post.AddParam("z", "1");
  ASSERT_TRUE(HttpRequest::Build(post, b));
  EXPECT_EQ(b.body, "{\"userId\":\"7\",\"z\":\"1\"}\n");
  // Rebuilds the signed text from the query, because time differs from run to run. Keys go in
  // alphabetical order as key then value, with no separators.
  std::string concat;
  for (const char* key :
       {"channelCode", "clientType", "cuid", "lang", "time", "userSource", "versionName", "versionNo"}) {
    // The added & lets the first key be found like the others and keeps a key from matching inside
    // a longer name.
    std::string q = "&" + b.query;
    size_t at = q.find(std::string("&") + key + "=");
    ASSERT_NE(at, std::string::npos) << key;
    size_t end = q.find('&', at + 1);
    std::string value = q.substr(at + 2 + std::strlen(key),
                                 end == std::string::npos ? std::string::npos : end - at - 2 - std::strlen(key));
    concat +=
        key + (std::string(key) == "cuid" ? util::CSysInfo::Instance()->GetMachineId() : value);  // signed unencoded
  }
  // The text is hashed as query pairs, then the secret, then the body parameters as userId7z1, not
  // as the JSON that is sent.
  EXPECT_EQ(b.sign, util::algorithm::Instance()->Md5Hex(concat + "S" + "userId7z1")) << b.query;

  OPERATION_DATA full(nullptr);
  full.requestType = kReqHeadImage;
  full.fullUrl = "https://img.test/head.png";
  ASSERT_TRUE(HttpRequest::Build(full, b));
  EXPECT_EQ(b.url.rfind("https://img.test/head.png?", 0), 0u);
  full.fullUrl = "https://img.test/head.png?s=1";
  ASSERT_TRUE(HttpRequest::Build(full, b));
  EXPECT_EQ(b.url.rfind("https://img.test/head.png?s=1&", 0), 0u);
  OPERATION_DATA unknown(nullptr);
  unknown.requestType = kReqHeadImage;
  EXPECT_FALSE(HttpRequest::Build(unknown, b));
  CDataManager::Instance()->SetUserRecord(UserRecord());
}

TEST(NetEnv, ServiceAddressComesFromTheDeploymentSettings) {
  util::DeploymentHosts h;
  h.gateway = "https://builtin";
  util::deployment::SetValue("service_url", "http://127.0.0.1:9/");
  net::OverrideHosts(1, h);
  // One setting replaces both hosts and loses its closing slash. Environment 2 reads the setting
  // with _2 at the end.
  EXPECT_EQ(h.gateway, "http://127.0.0.1:9");
  EXPECT_EQ(h.kefuHost, "http://127.0.0.1:9");
  util::deployment::SetValue("service_url_2", "https://dev.local");
  net::OverrideHosts(2, h);
  EXPECT_EQ(h.gateway, "https://dev.local");
  util::deployment::ClearValue("service_url");
  util::deployment::ClearValue("service_url_2");
}

// Run as its own process by ctest, so no earlier request has made the session key.
TEST(JsonSender, EncryptsUnderTheSessionKeyBeforeAnyKeyIsHeld) {
  HttpJsonRequest sender;
  std::string first, second;
  ASSERT_EQ(sender.EncryptText(first, "{\"a\":1}"), 0);
  EXPECT_FALSE(first.empty());
  ASSERT_EQ(sender.EncryptText(second, "{\"a\":1}"), 0);
  // The first call has to make the key and the second reuse it: equal text under the same key
  // gives equal output, which a new key or a random start value would break.
  EXPECT_EQ(first, second);
  EXPECT_EQ(sender.EncryptText(first, ""), -1);
}
