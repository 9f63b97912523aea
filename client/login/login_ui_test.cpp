// Sign-in against the demo service: password, wrong password, SMS code and a
// saved token, each through the request service and kMsgRequestResult.
#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "Util/process_mutex.h"

#include "NetCore/data_manager.h"
#include "NetCore/net_env.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/service_data_manage.h"
#include <json/json.h>

#include "Util/deployment.h"
#include "Util/json_text.h"
#include "Util/text_convert.h"
#include "app/shell_texts.h"
#include "app/shell_test_env.h"
#include "login/login_ui.h"
#include "win/clock.h"
#include "win/window.h"
#include "RequestRecord/request_types.h"
#include "wait_until.h"

namespace {

class ScriptedView : public LoginView {
 public:
  HWND hwnd = nullptr;
  int tab = 0;
  std::map<std::string, std::string> texts;
  std::map<std::string, bool> options;
  bool untouched = false;
  int shownPage = -1;
  std::vector<std::wstring> messages, tips, fieldErrors;
  bool waiting = false;
  bool ended = false;
  bool acceptUpdate = false;

  HWND Hwnd() override { return hwnd; }
  int FormTab() override { return tab; }
  std::string Text(const char* c) override { return texts[c]; }
  bool IsSelected(const char* o) override { return options[o]; }
  bool PasswordUntouched() override { return untouched; }
  void ShowWaiting(bool show) override { waiting = show; }
  void ShowFieldError(LoginField, const std::wstring& t) override {
    if (!t.empty()) fieldErrors.push_back(t);
  }
  void ShowErrorTip(const std::wstring& t) override { tips.push_back(t); }
  void ShowMessage(const std::wstring& t) override { messages.push_back(t); }
  void ShowTip(const std::wstring& t) override { windowTips.push_back(t); }
  void ShowTipUnder(const char* control, const std::wstring& t) override {
    tipsUnder.push_back(std::string(control) + ": " + ::W2U(t));
  }
  void ResetLoginButton() override {}
  void ShowImageCodeRow() override {}
  void StartSmsCountdown() override {}
  void ResetSmsButton() override {}
  void ShowPage(int page) override { shownPage = page; }
  bool ShowUpdateNotice(const std::wstring&, const std::wstring&) override { return acceptUpdate; }
  void EndClient() override { ended = true; }
  void ShowMaintenance(const std::string (&texts)[5]) override { maintenance.assign(texts, texts + 5); }
  void EnableTestButton() override { testButton = true; }
  void ShowLoginOptions(bool, bool, bool) override { ++configApplied; }
  void OpenPhoneBinding(std::function<void()>) override { ++bindPhoneShown; }
  std::vector<std::string> maintenance;
  std::vector<std::wstring> windowTips;
  std::vector<std::string> tipsUnder;
  bool testButton = false;
  int configApplied = 0;
  int bindPhoneShown = 0;
};

CLoginUI* g_login = nullptr;

LRESULT LoginProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kMsgRequestResult && g_login) {
    auto* record = reinterpret_cast<OPERATION_DATA*>(wParam);
    int handled = 0;
    g_login->OperateServiceEvent(msg, record, lParam, &handled);
    ReleaseRecord(record);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class LoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = LoginProc;
    wc.lpszClassName = L"ShellLoginTest";
    RegisterClassExW(&wc);
    view.hwnd = CreateWindowExW(0, L"ShellLoginTest", L"login", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(view.hwnd, nullptr);
    net::SetCurrentPageProvider([h = view.hwnd] { return h; });
    login = std::make_unique<CLoginUI>(view);
    g_login = login.get();
    CDataManager::Instance()->GetSavedLogins(true).clear();
    CDataManager::Instance()->GetSavedLogins(false).clear();
  }
  void TearDown() override {
    g_login = nullptr;
    DestroyWindow(view.hwnd);
  }
  bool WaitSettled() {
    return zu::testkit::PumpUntil([&] { return view.shownPage >= 0 || !view.messages.empty() || !view.tips.empty(); });
  }

  shelltest::ServicePeer peer;
  ScriptedView view;
  std::unique_ptr<CLoginUI> login;
};

TEST_F(LoginTest, PasswordSignInReachesMainPageWithUserRecord) {
  view.texts = {{"edit_account", shelltest::kAccount}, {"edit_password", shelltest::kPassword}};
  view.options["opt_save_pwd"] = true;
  ASSERT_TRUE(login->StartLogin(LoginParams{}));
  EXPECT_TRUE(view.waiting);
  ASSERT_TRUE(WaitSettled());
  EXPECT_EQ(view.shownPage, 4);
  EXPECT_TRUE(view.messages.empty()) << W2U(view.messages.empty() ? L"" : view.messages[0]);
  const UserRecord user = CDataManager::Instance()->CopyUserRecord();
  EXPECT_EQ(user.userId, peer.DemoUserId());
  EXPECT_FALSE(user.session.empty());
  EXPECT_EQ(user.email, shelltest::kAccount);
  EXPECT_EQ(user.account, shelltest::kAccount);
  EXPECT_TRUE(peer.Service().Model().FindSession(user.session).has_value());
  // The key request told the e-mail apart; the password went encrypted.
  auto keys = peer.Service().Requests("/api/v1/auth/user/getKey");
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].params["loginType"], "email_pwd");
  EXPECT_EQ(keys[0].params["mobile"], "");
  auto logins = peer.Service().Requests("/api/v1/auth/user/logins");
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].body.find(shelltest::kPassword), std::string::npos);
  // The account is remembered first in the list, with its password since save-password was on.
  const auto& saved = CDataManager::Instance()->GetSavedLogins(true);
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved.front().account, shelltest::kAccount);
  EXPECT_EQ(saved.front().index, 1);
}

TEST_F(LoginTest, WrongPasswordShowsTheServiceMessageAsTip) {
  view.texts = {{"edit_account", shelltest::kAccount}, {"edit_password", "not-the-password"}};
  ASSERT_TRUE(login->StartLogin(LoginParams{}));
  ASSERT_TRUE(WaitSettled());
  EXPECT_EQ(view.shownPage, -1);
  ASSERT_EQ(view.tips.size(), 1u);
  EXPECT_EQ(view.tips[0], L"账号或密码错误！");
  EXPECT_FALSE(view.waiting);
  EXPECT_TRUE(CDataManager::Instance()->CopyUserRecord().session.empty());
}

TEST_F(LoginTest, FormChecksStopBeforeAnyRequest) {
  struct Case {
    int tab;
    std::map<std::string, std::string> texts;
  };
  const Case cases[] = {
      {0, {{"edit_account", ""}, {"edit_password", "x"}}},
      {0, {{"edit_account", "not an account"}, {"edit_password", "abcdef"}}},
      {0, {{"edit_account", shelltest::kAccount}, {"edit_password", ""}}},
      {1, {{"edit_phone", ""}}},
      {1, {{"edit_phone", "13800138000"}, {"edit_sms_code", ""}}},
  };
  for (const auto& c : cases) {
    view.tab = c.tab;
    view.texts = c.texts;
    view.fieldErrors.clear();
    EXPECT_FALSE(login->StartLogin(LoginParams{}));
    EXPECT_EQ(view.fieldErrors.size(), 1u);
  }
  zu::testkit::PumpUntil([] { return false; }, 0.05);
  EXPECT_TRUE(peer.Service().Requests("/api/v1/auth/user/getKey").empty());
  EXPECT_TRUE(peer.Service().Requests("/api/v1/auth/user/logins").empty());
}

TEST_F(LoginTest, SmsCodeSignIn) {
  view.tab = 1;
  view.texts = {
      {"edit_phone", zu::demo::Model::kDemoMobile}, {"label_phone_region", "+86"}, {"edit_sms_code", "246810"}};
  ASSERT_TRUE(login->StartLogin(LoginParams{}));
  ASSERT_TRUE(WaitSettled());
  EXPECT_EQ(view.shownPage, 4);
  EXPECT_EQ(CDataManager::Instance()->CopyUserRecord().userId, peer.DemoUserId());
  auto logins = peer.Service().Requests("/api/v1/auth/user/logins");
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].params["loginType"], "mobile");
  EXPECT_EQ(logins[0].params["validCode"], "246810");
}

TEST_F(LoginTest, TokenSignInFromSavedAccountSendsOnceAndHandsOver) {
  const std::string token = peer.Service().Model().IssueLoginToken(peer.DemoUserId());
  LoginParams p;
  p.kind = 4;
  p.account = std::to_string(peer.DemoUserId());
  p.openId = token;
  p.automatic = true;
  login->SetAutomaticLogin(true);
  ASSERT_TRUE(login->StartLogin(p));
  ASSERT_TRUE(WaitSettled());
  EXPECT_EQ(view.shownPage, 4);
  EXPECT_TRUE(view.messages.empty());
  EXPECT_EQ(CDataManager::Instance()->CopyUserRecord().userId, peer.DemoUserId());
  auto logins = peer.Service().Requests("/api/v1/auth/user/logins");
  ASSERT_EQ(logins.size(), 1u);  // storing the account afterwards sends nothing more
  EXPECT_EQ(logins[0].params["thirdType"], "4");
  EXPECT_EQ(logins[0].params["isAuto"], "1");
  EXPECT_EQ(peer.Service().Requests("/qtx/user/post/checkBindMobilePhoneRemind").size(), 1u);
  EXPECT_NE(login->LoginTypeReport().find("auto"), std::string::npos);
}

TEST_F(LoginTest, UnknownTokenShowsMessageAndTurnsAutoLoginOff) {
  LoginParams p;
  p.kind = 4;
  p.account = "10001";
  p.openId = "stale";
  p.automatic = true;
  login->SetAutomaticLogin(true);
  ASSERT_TRUE(login->StartLogin(p));
  ASSERT_TRUE(WaitSettled());
  EXPECT_EQ(view.shownPage, -1);
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_FALSE(login->AutomaticLogin());
}

TEST_F(LoginTest, UntouchedSavedPasswordWinsOverTheBox) {
  SavedAccount saved;
  saved.account = shelltest::kAccount;
  saved.password = shelltest::kPassword;
  saved.savePassword = true;
  saved.index = 1;
  CDataManager::Instance()->GetSavedLogins(true).push_back(saved);
  view.untouched = true;
  view.options["opt_save_pwd"] = true;
  view.texts = {{"edit_account", shelltest::kAccount}, {"edit_password", "shown-but-not-used"}};
  ASSERT_TRUE(login->StartLogin(LoginParams{}));
  ASSERT_TRUE(WaitSettled());
  EXPECT_EQ(view.shownPage, 4);
}

TEST_F(LoginTest, ANewAccountBesideMoreThanTenSavedOnesComesFirst) {
  auto& saved = CDataManager::Instance()->GetSavedLogins(true);
  for (int i = 0; i < 11; ++i) {
    SavedAccount e;
    e.account = "old" + std::to_string(i) + "@demo";
    e.index = i + 1;
    saved.push_back(e);
  }
  view.options["opt_save_pwd"] = true;
  view.texts = {{"edit_account", shelltest::kAccount}, {"edit_password", shelltest::kPassword}};
  ASSERT_TRUE(login->StartLogin(LoginParams{}));
  ASSERT_TRUE(WaitSettled());
  EXPECT_EQ(view.shownPage, 4);
  ASSERT_EQ(saved.size(), 10u);
  EXPECT_EQ(saved.front().account, shelltest::kAccount);
  for (size_t i = 0; i < saved.size(); ++i) EXPECT_EQ(saved[i].index, static_cast<int>(i) + 1) << i;
  EXPECT_EQ(saved.back().account, "old8@demo");  // the two last ones made room
}

TEST_F(LoginTest, BrokenTokenAndVersionRepliesLeaveTheWindowStanding) {
  const std::string deep = R"({"code":0,"data":)" + std::string(1200, '[') + std::string(1200, ']') + "}";
  struct {
    int type;
    std::string response;
  } cases[] = {
      {kReqThirdTokenLogin, deep},
      {kReqThirdTokenLogin, R"({"code":0,"response":{"userId":"x","sessionId":7}})"},
      {kReqThirdTokenLogin, R"({"code":{"a":1},"msg":[1]})"},
      {kReqCheckNewVersion, deep},
      {kReqCheckNewVersion, R"({"code":0,"data":{"updateMust":"1","updateUrl":5,"versionCode":true}})"},
  };
  for (const auto& c : cases) {
    OPERATION_DATA r(view.hwnd);
    r.requestType = c.type;
    r.resultCode = 0;
    r.response = c.response;
    int handled = 0;
    login->OperateServiceEvent(kMsgRequestResult, &r, 0, &handled);
    EXPECT_EQ(view.shownPage, -1) << c.response.substr(0, 40);
    EXPECT_FALSE(view.ended);
  }
}

TEST_F(LoginTest, RepliesWithoutNetwork) {
  // The session-expired box appears once per process.
  for (int i = 0; i < 2; ++i) {
    OPERATION_DATA r(view.hwnd);
    r.requestType = kReqUserInfo;
    r.resultCode = 120006;
    int handled = 0;
    login->OperateServiceEvent(kMsgRequestResult, &r, 0, &handled);
    EXPECT_EQ(handled, 1);
  }
  EXPECT_EQ(view.messages.size(), 1u);

  // A required update refused ends the client; an optional one or one without address changes nothing.
  struct Case {
    const char* reply;
    bool ends;
  };
  const Case cases[] = {
      {R"({"code":1142002,"response":{"updateMust":1,"updateUrl":"https://dl.example/u.zip","versionCode":"2.0.0"}})",
       true},
      {R"({"code":1142002,"response":{"updateMust":0,"updateUrl":"https://dl.example/u.zip","versionCode":"2.0.0"}})",
       false},
      {R"({"code":1142003,"response":{"updateMust":1,"updateUrl":"","versionCode":"2.0.0"}})", false},
      {R"({"code":1142004,"response":{"updateMust":1,"updateUrl":"https://dl.example/u.zip","versionCode":"1.00.004"}})",
       false},
      {"not json", false},
  };
  for (const auto& c : cases) {
    view.ended = false;
    OPERATION_DATA r(view.hwnd);
    r.requestType = kReqLogin;
    r.resultCode = 1142002;
    r.response = c.reply;
    int handled = 0;
    login->OperateServiceEvent(kMsgRequestResult, &r, 0, &handled);
    EXPECT_EQ(view.ended, c.ends) << c.reply;
  }

  // Accepted, but no updater starts (none beside the program, or an address that is not plain): the client runs
  // on holding its mutex.
  view.acceptUpdate = true;
  for (const char* url : {"https://dl.example/u.zip", "https://dl.example/u zip"}) {
    ASSERT_TRUE(CreateClientMutex());
    view.ended = false;
    OPERATION_DATA r(view.hwnd);
    r.requestType = kReqLogin;
    r.resultCode = 1142002;
    r.response = std::string(R"({"code":1142002,"response":{"updateMust":1,"updateUrl":")") + url +
                 R"(","versionCode":"2.0.0"}})";
    int handled = 0;
    login->OperateServiceEvent(kMsgRequestResult, &r, 0, &handled);
    EXPECT_FALSE(view.ended) << url;
    EXPECT_TRUE(util::NamedMutexExists("ZuCorvanePro-Client")) << url;
    ReleaseClientMutex();
  }
  view.acceptUpdate = false;

  // Unknown request types are left to the window.
  OPERATION_DATA other(view.hwnd);
  other.requestType = kReqFindPadInfo;
  other.resultCode = 0;
  int handled = 1;
  login->OperateServiceEvent(kMsgRequestResult, &other, 0, &handled);
  EXPECT_EQ(handled, 0);
}

// Deliberately odd result codes, so a metric still queued by an earlier test is not counted here.
TEST_F(LoginTest, FailedStepsPushTheirMetricsAndMaintenanceShowsItsNotice) {
  util::deployment::SetValue(util::deployment::kMetricsBaseUrl, peer.Service().HttpBaseUrl());
  struct Case {
    int type;
    int code;
    const char* step;
    std::string response;
  };
  const Case cases[] = {
      {8, -8888, "login", "{}"},
      {12, 1100006, "login", "{}"},
      {4, 1199004, "getKey", R"({"code":1199004})"},
      {3, 1199003, "verison", R"({"code":1199003})"},
      {6, 1199006, "login", R"({"code":1199006})"},
      // A reply no other case sends: its text, pushed as the metric's message, tells this case's push apart.
      {3, 1142002, "version", "not json: failed steps"},
  };
  for (const auto& c : cases) {
    OPERATION_DATA r(view.hwnd);
    r.requestType = c.type;
    r.resultCode = c.code;
    r.response = c.response;
    if (c.code == -8888)
      for (int i = 0; i < 5; ++i) r.resultText[i] = "text" + std::to_string(i);
    int handled = 0;
    login->OperateServiceEvent(kMsgRequestResult, &r, 0, &handled);
  }
  // All five notice texts: the notice; one missing: the short message.
  EXPECT_EQ(view.maintenance, (std::vector<std::string>{"text0", "text1", "text2", "text3", "text4"}));
  EXPECT_EQ(view.messages.front(), shell::Text("id_msg_login_system_maintain"));
  EXPECT_TRUE(view.testButton);

  auto& model = peer.Service().Model();
  const auto pushed = [&](const Case& c) {
    std::map<std::string, std::string> labels{{"step", c.step}, {"errorCode", std::to_string(c.code)}};
    if (c.code == 1142002) labels["errorMsg"] = c.response;
    return model.MetricCount("Toc_Login", labels);
  };
  // Metrics of earlier tests may still be queued before these, and the metrics thread may still idle
  // from one of them, sleeping on the manual clock: move it on until every case's metric is in.
  ASSERT_TRUE(zu::testkit::PumpUntil(
      [&] {
        zu::win::clock::Advance(100);
        return std::all_of(std::begin(cases), std::end(cases), [&](const Case& c) { return pushed(c) > 0; });
      },
      10));
  for (const auto& c : cases) EXPECT_EQ(pushed(c), 1u) << c.step << " " << c.code;
  util::deployment::ClearValue(util::deployment::kMetricsBaseUrl);
}

// A reply's tokens never reach the metrics gateway, whichever failed step pushes it.
TEST_F(LoginTest, FailedStepsPushTheirRepliesWithoutTheTokens) {
  util::deployment::SetValue(util::deployment::kMetricsBaseUrl, peer.Service().HttpBaseUrl());
  const std::string secrets = R"("accessToken":"AT-7311","refreshToken":"RT-7311","sessionId":"SID-7311")";
  struct Case {
    int type;
    int code;
    std::string response;
  } const cases[] = {
      {8, -8888, "{\"probe\":\"p7311\"," + secrets + "}"},                      // maintenance
      {kReqLoginKey, 1197004, "{\"probe\":\"p7311\"," + secrets + "}"},         // key refused
      {kReqLogin, 1197003, "{\"probe\":\"p7311\"," + secrets + "}"},            // general failure
      {kReqThirdTokenLogin, 1197006, "{\"probe\":\"p7311\"," + secrets + "}"},  // token refused
      {kReqThirdTokenLogin, 0, R"({"code":0,"probe":"p7311","response":{"userId":[1],)" + secrets + "}}"},  // broken
      {kReqLogin, 1142002, "not json p7311&accessToken=AT-7311&refreshToken=RT-7311"},  // version reply
  };
  for (const auto& c : cases) {
    OPERATION_DATA r(view.hwnd);
    r.requestType = c.type;
    r.resultCode = c.code;
    r.response = c.response;
    int handled = 0;
    login->OperateServiceEvent(kMsgRequestResult, &r, 0, &handled);
  }
  auto& model = peer.Service().Model();
  auto probes = [&model] {
    std::vector<std::string> bodies;
    for (const auto& m : model.Metrics())
      if (m.body.find("p7311") != std::string::npos) bodies.push_back(m.body);
    return bodies;
  };
  // The reporter idles on the binary's manual clock.
  ASSERT_TRUE(zu::testkit::PumpUntil(
      [&] {
        zu::win::clock::Advance(100);
        return probes().size() >= std::size(cases);
      },
      10));
  for (const std::string& body : probes()) {
    for (const char* secret : {"AT-7311", "RT-7311", "SID-7311"})
      EXPECT_EQ(body.find(secret), std::string::npos) << body;
    EXPECT_NE(body.find("accessToken"), std::string::npos) << body;  // the name stays, to tell what was sent
  }
  util::deployment::ClearValue(util::deployment::kMetricsBaseUrl);
}

// Some sign-in replies quote the user id; the sign-in goes through all the same.
TEST_F(LoginTest, ATokenReplyWithAQuotedUserIdSignsIn) {
  view.texts = {{"edit_account", shelltest::kAccount}, {"edit_password", shelltest::kPassword}};
  ASSERT_TRUE(login->StartLogin(LoginParams{}));
  ASSERT_TRUE(WaitSettled());
  ASSERT_EQ(view.shownPage, 4);
  const std::string session = CDataManager::Instance()->CopyUserRecord().session;
  CDataManager::Instance()->UpdateUser([](UserRecord& u) { u.userId = 0; });
  view.shownPage = -1;

  OPERATION_DATA r(view.hwnd);
  r.requestType = kReqThirdTokenLogin;
  r.resultCode = 0;
  r.ctx[0] = 4;
  r.response = R"({"code":0,"response":{"userId":")" + std::to_string(peer.DemoUserId()) + R"(","sessionId":")" +
               session + R"(","accessToken":"at-q","refreshToken":"rt-q"}})";
  int handled = 0;
  login->OperateServiceEvent(kMsgRequestResult, &r, 0, &handled);
  ASSERT_TRUE(WaitSettled());
  EXPECT_EQ(view.shownPage, 4);
  EXPECT_TRUE(view.messages.empty()) << W2U(view.messages.empty() ? L"" : view.messages[0]);
  const UserRecord user = CDataManager::Instance()->CopyUserRecord();
  EXPECT_EQ(user.userId, peer.DemoUserId());
  EXPECT_EQ(user.accessToken, "at-q");

  // Neither a number nor decimal text: the sign-in fails and says so.
  view.shownPage = -1;
  OPERATION_DATA bad(view.hwnd);
  bad.requestType = kReqThirdTokenLogin;
  bad.resultCode = 0;
  bad.response = R"({"code":0,"response":{"userId":"12ab","sessionId":"s"}})";
  login->OperateServiceEvent(kMsgRequestResult, &bad, 0, &handled);
  EXPECT_EQ(view.shownPage, -1);
  EXPECT_EQ(view.messages.size(), 1u);
}

// Web pages of the service are opened with the access token of the sign-in (password, code or request 234).
TEST_F(LoginTest, SignInKeepsTheAccessTokenOfTheReply) {
  view.texts = {{"edit_account", shelltest::kAccount}, {"edit_password", shelltest::kPassword}};
  ASSERT_TRUE(login->StartLogin(LoginParams{}));
  ASSERT_TRUE(WaitSettled());
  ASSERT_EQ(view.shownPage, 4);
  EXPECT_FALSE(CDataManager::Instance()->CopyUserRecord().accessToken.empty());

  OPERATION_DATA r(view.hwnd);
  r.requestType = kReqSessionUserInfo;
  r.resultCode = 0;
  UserLoginsResp reply;
  reply.userId = peer.DemoUserId();
  reply.session = CDataManager::Instance()->CopyUserRecord().session;
  reply.accessToken = "at-234";
  r.result = LoginRespParam::UserLoginsResp(reply);
  int handled = 0;
  login->OperateServiceEvent(kMsgRequestResult, &r, 0, &handled);
  EXPECT_EQ(CDataManager::Instance()->CopyUserRecord().accessToken, "at-234");
}

TEST_F(LoginTest, ConfigAndPhoneBindingReplies) {
  OPERATION_DATA config(view.hwnd);
  config.requestType = 220;
  config.resultCode = 0;
  int handled = 0;
  login->OperateServiceEvent(kMsgRequestResult, &config, 0, &handled);
  EXPECT_EQ(view.configApplied, 1);

  // A user the reminder asks to bind a phone binds it before the main window, whatever the done flag says.
  for (bool done : {false, true}) {
    CDataManager::Instance()->UpdateUser([done](UserRecord& u) {
      u.bindPhoneShow = true;
      u.bindPhoneDone = done;
    });
    view.shownPage = -1;
    view.bindPhoneShown = 0;
    OPERATION_DATA remind(view.hwnd);
    remind.requestType = 125;
    remind.resultCode = 0;
    login->OperateServiceEvent(kMsgRequestResult, &remind, 0, &handled);
    EXPECT_EQ(view.bindPhoneShown, 1);
    EXPECT_EQ(view.shownPage, -1);
  }
  CDataManager::Instance()->UpdateUser([](UserRecord& u) { u.bindPhoneShow = false; });
}

TEST_F(LoginTest, RefusedSmsCodesTipUnderThePhoneOrOnceTheNewPictureIsAskedFor) {
  const struct {
    const char* purpose;
    int code;
    std::vector<std::string> under;   // at once
    std::vector<std::wstring> later;  // 200 ms later, over the window
    size_t pictures;
  } cases[] = {
      {"PHONE_SMS_REGISTER_LOGIN", 1102058, {"edit_phone: 发送太频繁"}, {}, 0},
      {"PHONE_SMS_REGISTER_LOGIN", 1102057, {}, {L"发送太频繁"}, 1},
      {"REGISTER", 1102058, {}, {}, 0},  // another form's code
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.purpose) + " " + std::to_string(c.code));
    view.tipsUnder.clear();
    view.windowTips.clear();
    const size_t picturesBefore = peer.Service().Requests(zu::demo::kPathImageCode).size();
    OPERATION_DATA r(view.hwnd);
    r.requestType = kReqSendSmsCode;
    r.resultCode = c.code;
    r.message = "发送太频繁";
    r.ctxText[0] = c.purpose;
    int handled = 0;
    login->OperateServiceEvent(kMsgRequestResult, &r, 0, &handled);
    EXPECT_EQ(view.tipsUnder, c.under);
    EXPECT_TRUE(view.windowTips.empty());
    zu::win::clock::Advance(250);
    zu::testkit::PumpUntil([&] { return view.windowTips.size() == c.later.size() && !c.later.empty(); }, 1);
    EXPECT_EQ(view.windowTips, c.later);
    EXPECT_TRUE(peer.Service().WaitForRequests(zu::demo::kPathImageCode, picturesBefore + c.pictures, 3000));
  }
}

TEST_F(LoginTest, AnotherServicesAnswerKeepsItsOpenIdTheQqUnionIdAndASwitchEntryByOpenId) {
  const struct {
    int kind;
    const char* unionId;  // kept
  } cases[] = {{2, "U-77"}, {4, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    CDataManager::Instance()->Reset();
    view.shownPage = -1;
    const auto session = peer.Service().Model().OpenSession(peer.DemoUserId());
    Json::Value resp(Json::objectValue);
    resp["sessionId"] = session.sessionId;
    resp["opid"] = "op-" + std::to_string(c.kind);
    resp["userId"] = Json::Int64(peer.DemoUserId());
    resp["accessToken"] = "at-web";
    resp["refreshToken"] = "rt-web";
    resp["unionid"] = "U-77";
    Json::Value root(Json::objectValue);
    root["code"] = 0;
    root["msg"] = "success";
    root["response"] = resp;
    std::string text = util::CompactJson(root);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    login->ThirdMessageHandle(21045, c.kind, text);
    const UserRecord user = CDataManager::Instance()->CopyUserRecord();
    EXPECT_TRUE(view.messages.empty()) << ::W2U(view.messages.front());
    EXPECT_EQ(user.openId, "op-" + std::to_string(c.kind));
    EXPECT_EQ(user.unionId, c.unionId);
    EXPECT_EQ(user.accessToken, "at-web");
    EXPECT_EQ(user.loginKind, c.kind);
    const auto entries = CDataManager::Instance()->GetSwitchAccounts();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].strUserAccount, "op-" + std::to_string(c.kind));
    EXPECT_EQ(entries[0].thirdType, 2);
    EXPECT_EQ(entries[0].loginType, c.kind);
    EXPECT_TRUE(entries[0].pwd.empty());
    EXPECT_TRUE(zu::testkit::PumpUntil([&] { return view.shownPage == 4; }, 5));
  }
  CDataManager::Instance()->Reset();
}

TEST_F(LoginTest, TheSwitchEntryKeepsThePasswordOrTheSmsCodeOfTheSignIn) {
  view.texts = {{"edit_account", shelltest::kAccount}, {"edit_password", shelltest::kPassword}};
  ASSERT_TRUE(login->StartLogin(LoginParams{}));
  ASSERT_TRUE(WaitSettled());
  ASSERT_EQ(view.shownPage, 4);
  auto entries = CDataManager::Instance()->GetSwitchAccounts();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].pwd, shelltest::kPassword);

  CDataManager::Instance()->Reset();
  view.shownPage = -1;
  view.tab = 1;
  view.texts = {{"edit_phone", zu::demo::Model::kDemoMobile}, {"edit_sms_code", "246810"}};
  ASSERT_TRUE(login->StartLogin(LoginParams{}));
  ASSERT_TRUE(WaitSettled());
  ASSERT_EQ(view.shownPage, 4);
  entries = CDataManager::Instance()->GetSwitchAccounts();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].pwd, "246810");
  CDataManager::Instance()->Reset();
}

TEST(LoginFormChecks, AccountKinds) {
  EXPECT_TRUE(CLoginUI::IsEmailAddress("a@b.cn"));
  EXPECT_FALSE(CLoginUI::IsEmailAddress("a@b"));
  EXPECT_FALSE(CLoginUI::IsEmailAddress("@b.cn"));
  EXPECT_TRUE(CLoginUI::IsPhoneNumber("13800138000"));
  EXPECT_FALSE(CLoginUI::IsPhoneNumber("1380013800a"));
  EXPECT_FALSE(CLoginUI::IsValidPassword("12345"));
  EXPECT_TRUE(CLoginUI::IsValidPassword("demo-pass-2026"));
}

}  // namespace
