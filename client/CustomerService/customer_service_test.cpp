// Customer service against the demo service: the queue and notice checks of
// the entry, the notice box, and the contact pop-up's log upload reaching the
// loopback object store signed with the credentials of request 213 (and the
// store refusing a bad signature).
#include <gtest/gtest.h>

#include "CustomerService/contact_us_ui.h"
#include "CustomerService/kefu_entry.h"
#include "CustomerService/kefu_message_box.h"
#include "CustomerService/kefu_queries.h"
#include "CustomerService/log_upload.h"
#include "MsgBox/MsgTip.h"
#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "NetCore/net_env.h"
#include "Util/kefu.h"
#include "Util/language.h"
#include "Util/message_window.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/settings.h"
#include "Util/text_convert.h"
#include "Util/ui/ui_helpers.h"
#include "app/shell_test_env.h"
#include "demoservice/support_desk.h"
#include "duilib/testing/Driver.h"
#include "wait_until.h"
#include "win/clock.h"
#include "win/window.h"
#include "Util/ui/window_test_env.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;

namespace {

class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { uitest::StartWindowTests({ZU_SKIN_SOURCE_DIR L"/", ZU_PNG_DIR}); }
  void TearDown() override { uitest::EndWindowTests(); }
};
// Registered during static initialisation, before main runs the tests; GoogleTest takes ownership
// of the object and deletes it.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

struct HostWindow : uitest::OwnerWindow {
  HostWindow() : OwnerWindow(800, 600) {}
};

// GoogleTest builds a new fixture for each case, so the peer, its desk and the host window start
// afresh. The settings, user record and ticket live in singletons and outlast a case, which is why
// SetUp and TearDown reset them by hand.
class CustomerServiceTest : public ::testing::Test {
 protected:
  CustomerServiceTest() : peer(true, true) {}
  void SetUp() override {
    auto* iface = util::Interface::Instance();
    const int env = iface->GetEnvironment();
    util::DeploymentHosts hosts = iface->GetDeploymentHosts(env);
    // Customer service gets the same host as the gateway, and the changed hosts are stored before
    // the environment's addresses are set up again.
    hosts.kefuHost = hosts.gateway;
    iface->SetDeploymentHosts(env, hosts);
    iface->InitEnvUrls(env);
    SignIn();
    // Each case writes the logs it uploads.
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    // Log files left by an earlier case would be uploaded too and upset the exact object counts
    // checked below.
    for (const cs::LogFile& file : cs::LogSet(today)) util::os::RemoveFile(file.path);
    util::kefu::Instance()->SetTicket("");
    auto* config = CfgDtMgr::Instance();
    config->Set("config_log_storage_endpoint", peer.Service().HttpsBaseUrl() + "/objstore/zu-logs");
    config->Set("config_log_storage_region", zu::demo::kObjectStoreRegion);
    config->Set("config_log_storage_bucket", "logs");
  }
  void TearDown() override {
    // Destroying the pop-up deletes its object, which waits for an upload still running. The peer
    // is a fixture member and is destroyed only after TearDown, so that upload still has a service
    // to talk to.
    if (HWND w = FindWindowW(L"ContactUsUI", nullptr)) DestroyWindow(w);
    ui_test::RunUntilIdle();
    ui_test::ClearModalAnswers();
    ui_test::TakeModalErrors();
    CfgDtMgr::Instance()->Clear();
    CDataManager::Instance()->Reset();
  }
  void SignIn() { session = peer.SignInDemoUser(); }
  zu::demo::SupportDesk& Desk() { return peer.Service().Support(); }

  shelltest::ServicePeer peer;
  zu::demo::Session session;
  HostWindow host;
};

TEST_F(CustomerServiceTest, QueueAnswersKeepTheTicketAndTheMessage) {
  // Neither start value is one the queue should produce, so a later 0 shows that the code was
  // written and "before" shows that the message was left alone.
  int code = -1;
  std::string message = "before";
  Desk().SetQueueAhead(3);
  // Having three people ahead is no error: the answer is false, yet the code is 0 and a ticket is
  // kept for the next application.
  EXPECT_FALSE(cs::ApplyQueue(code, message));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(message, "before");
  EXPECT_EQ(util::kefu::Instance()->GetTicket(), "ticket-1");
  // The next application carries the ticket; an expired one leaves the message as it was.
  Desk().SetQueueCode(cs::kQueueTicketExpired);
  EXPECT_FALSE(cs::ApplyQueue(code, message));
  EXPECT_EQ(code, cs::kQueueTicketExpired);
  EXPECT_EQ(message, "before");
  ASSERT_EQ(Desk().Applications().size(), 2u);
  EXPECT_EQ(Desk().Applications()[1].ticket, "ticket-1");
  EXPECT_FALSE(Desk().Applications()[1].machineId.empty());
  Desk().SetQueueAhead(0);
  EXPECT_TRUE(cs::ApplyQueue(code, message));
  EXPECT_EQ(util::kefu::Instance()->GetTicket(), "ticket-2");

  std::string error;
  EXPECT_TRUE(cs::CheckAuthCode(error));
  EXPECT_EQ(CDataManager::Instance()->CopyUserRecord().authCode, "auth-" + std::to_string(peer.DemoUserId()));
  Desk().SetCustomerVersion(2);
  EXPECT_FALSE(cs::IsNewCustomerService());
  Desk().SetLeaveMessageLimit(true, "留言已达上限");
  std::string limit;
  EXPECT_TRUE(cs::GetLeaveMessageLimit(limit));
  EXPECT_EQ(limit, "留言已达上限");
  // Nobody signed in: no authorisation request at all.
  peer.Service().ClearRequests();
  CDataManager::Instance()->Reset();
  EXPECT_TRUE(cs::CheckAuthCode(error));
  // The list is empty only because it was cleared just above; the signed-in check earlier in this
  // case had already fetched a code.
  EXPECT_TRUE(peer.Service().Requests(zu::demo::kPathCustomerAuthCode).empty());
}

TEST_F(CustomerServiceTest, EntryAsksAgainAfterAnExpiredTicketAndSaysWhenAgentsAreBusy) {
  Desk().SetNotice({0, "", "客服通知", "今日客服工作时间为9:00-21:00"});
  std::vector<std::wstring> texts;
  // The watcher collects the visible text of each box as it appears. It holds a reference to the
  // local vector, so it must be removed before the case ends.
  ui_test::WatchModals([&](CWindowWnd* window) {
    CPaintManagerUI* pm = &static_cast<WindowImplBase*>(window)->GetPaintManager();
    for (const wchar_t* name : {L"label_content", L"Msg"})
      if (CControlUI* c = pm->FindControl(name); c && c->IsVisible()) texts.push_back(c->GetText().GetData());
  });
  // The notice box goes on; the expired ticket is dropped and the second application is let in.
  Desk().SetQueueCode(cs::kQueueTicketExpired);
  util::kefu::Instance()->SetTicket("old");
  // Answers are queued before the call because a modal box blocks it until the box is closed.
  ui_test::AnswerNextModal(L"btn_ok");
  EXPECT_TRUE(cs::PrepareCustomerService(host.hwnd));
  ASSERT_EQ(Desk().Applications().size(), 2u);
  EXPECT_EQ(Desk().Applications()[0].ticket, "old");
  EXPECT_EQ(Desk().Applications()[1].ticket, "");
  // Cancelling the notice stops there; a busy queue is said in a box.
  ui_test::AnswerNextModal(L"btn_cancel");
  EXPECT_FALSE(cs::PrepareCustomerService(host.hwnd));
  // Still two, both from the first call: the cancelled notice stopped the second one before it
  // applied to the queue.
  EXPECT_EQ(Desk().Applications().size(), 2u);
  Desk().SetQueueAhead(2);
  // Answers are used in the order the boxes open: the button for the notice, then the plain code
  // for the box about the busy queue.
  ui_test::AnswerNextModal(L"btn_ok");
  ui_test::AnswerNextModalWithCode(1);
  EXPECT_FALSE(cs::PrepareCustomerService(host.hwnd));
  ui_test::WatchModals(nullptr);
  EXPECT_TRUE(ui_test::TakeModalErrors().empty());
  // Three calls show the notice and the last one adds the busy box, which makes at least four
  // texts with the busy one at the end.
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(texts[0], L"今日客服工作时间为9:00-21:00");
  EXPECT_NE(texts.back().find(L"人工坐席繁忙，请您稍后重试"), std::wstring::npos);
}

TEST_F(CustomerServiceTest, NoticeBoxPutsLongTextsIntoTheScrollingEdit) {
  const struct {
    size_t bytes;
    bool edit;
    int labelHeight;
  } cases[] = {{0, false, 25}, {219, false, 129}, {220, true, 0}};
  for (const auto& c : cases) {
    CKeFuMessageBoxUI box(host.hwnd);
    ASSERT_NE(box.GetHWND(), nullptr);
    box.SetTexts("提示", std::string(c.bytes, 'a'));
    CPaintManagerUI& pm = box.GetPaintManager();
    EXPECT_EQ(pm.FindControl(L"edit_content")->IsVisible(), c.edit) << c.bytes;
    EXPECT_EQ(pm.FindControl(L"label_content")->IsVisible(), !c.edit) << c.bytes;
    if (!c.edit) {
      EXPECT_EQ(pm.FindControl(L"label_content")->GetFixedHeight(), c.labelHeight) << c.bytes;
    }
    // The box is a local object, so its window is destroyed and the pending messages are handled
    // while it still exists.
    DestroyWindow(box.GetHWND());
    ui_test::RunUntilIdle();
  }
}

TEST_F(CustomerServiceTest, LogUploadReachesTheObjectStoreSignedWithTheServicesCredentials) {
  const std::string logs = util::Path::Instance()->GetLogPath();
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  char daily[32];
  // tm_year counts from 1900 and tm_mon from 0, so 5 March 2024 gives yx_20240305.log.
  std::snprintf(daily, sizeof(daily), "yx_%04d%02d%02d.log", today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
  ASSERT_TRUE(util::os::WriteFileAtomic(logs + "ZuCorvanePro.log", "main log line\n"));
  ASSERT_TRUE(util::os::WriteFileAtomic(logs + daily, std::string(300000, 'x')));

  ContactUsUI* window = ContactUsUI::Open(host.hwnd);
  ASSERT_NE(window, nullptr);
  ui_test::Driver ui(window->GetHWND());
  EXPECT_TRUE(ui.Find(L"log_layout")->IsVisible());
  EXPECT_TRUE(ui.Find(L"hlay_manger")->IsVisible());
  RECT rc{};
  GetWindowRect(window->GetHWND(), &rc);
  // Signed in with log upload enabled, both optional rows show. The sum is unscaled, so it holds
  // at 100% display scaling.
  EXPECT_EQ(rc.bottom - rc.top, 329 + 92);
  // Counted before the click, so that a tip already open is not taken for the result of this
  // upload.
  const int tips = OpenMsgTipCount();
  ASSERT_TRUE(ui.Click(L"btn_log"));
  // Both conditions are needed: the worker clears its flag before it posts the result, and the tip
  // opens only once the pumped message has been handled on this thread.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !window->Uploading() && OpenMsgTipCount() > tips; }, 20));
  const auto objects = Desk().Objects();
  ASSERT_EQ(objects.size(), 2u) << (Desk().Refusals().empty() ? "" : Desk().Refusals()[0]);
  EXPECT_TRUE(Desk().Refusals().empty());
  char date[48];
  std::snprintf(date, sizeof(date), "%04d%02d%02d", today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
  const std::string prefix =
      "zu-logs/logs/qel-android/log/pc/" + std::string(date) + "/" + std::to_string(peer.DemoUserId()) + "_";
  // Searching backwards from position 0 can match only at the start, so this is a test for the
  // prefix.
  for (const auto& object : objects) EXPECT_EQ(object.path.rfind(prefix, 0), 0u) << object.path;
  EXPECT_EQ(objects[0].path.substr(objects[0].path.rfind('/') + 1), "ZuCorvanePro.log");
  EXPECT_EQ(objects[0].content, "main log line\n");
  EXPECT_EQ(objects[1].content.size(), 300000u);

  // Again within 30 seconds: a tip, and nothing is sent; after them the logs go again.
  ASSERT_TRUE(ui.Click(L"btn_log"));
  EXPECT_FALSE(window->Uploading());
  // Moves the test clock instead of sleeping. The pop-up refuses while less than 30000 ms have
  // passed, so exactly 30000 is already enough.
  zu::win::clock::Advance(30000);
  ASSERT_TRUE(ui.Click(L"btn_log"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !window->Uploading() && Desk().Objects().size() == 4; }, 20));
  // Three clicks but two requests: credentials are fetched anew for each upload, and the refused
  // click in between asked for none.
  EXPECT_EQ(peer.Service().Requests(zu::demo::kPathStsToken).size(), 2u);
}

TEST_F(CustomerServiceTest, ObjectStoreRefusesABadSignatureAndTheUploadReportsFailure) {
  objstore::Credentials good;
  ASSERT_TRUE(cs::RequestStorageInfo(good));
  objstore::ClientOptions client;
  client.endpoint = peer.Service().HttpsBaseUrl() + "/objstore/zu-logs";
  client.region = zu::demo::kObjectStoreRegion;
  client.caFile = net::CaFile();
  objstore::Credentials wrongSecret = good, wrongToken = good;
  // One extra character in the secret leaves the key id and token valid, so only the signature can
  // be wrong. The forged token tests the other refusal by itself.
  wrongSecret.secretAccessKey += "0";
  wrongToken.sessionToken = "forged";
  const struct {
    const objstore::Credentials* credentials;
    bool ok;
    const char* refusal;
  } cases[] = {{&good, true, ""}, {&wrongSecret, false, "bad signature"}, {&wrongToken, false, "wrong session token"}};
  for (const auto& c : cases) {
    const auto put = objstore::PutObject(client, *c.credentials, "a/b.log", "content");
    EXPECT_EQ(put.ok, c.ok) << c.refusal;
    if (!c.ok) {
      EXPECT_EQ(put.httpStatus, 403);
      EXPECT_EQ(Desk().Refusals().back(), c.refusal);
    }
  }
  // Only the put with the good credentials left an object; the two refused ones stored nothing.
  ASSERT_EQ(Desk().Objects().size(), 1u);
  EXPECT_EQ(Desk().Objects()[0].path, "zu-logs/a/b.log");
  // Never in the clear.
  client.endpoint = peer.Service().HttpBaseUrl() + "/objstore/zu-logs";
  // The credentials are still the good ones, so the plain HTTP endpoint alone makes this put fail.
  EXPECT_FALSE(objstore::PutObject(client, good, "a/c.log", "content").ok);
  // Without credentials nothing is uploaded and the upload says it failed.
  ASSERT_TRUE(util::os::WriteFileAtomic(util::Path::Instance()->GetLogPath() + "playWnd.log", "play\n"));
  // The failing token request leaves the upload without credentials, and the object count stays at
  // the one stored earlier.
  peer.Service().SetFault(zu::demo::kPathStsToken, zu::demo::Fault::Error(500));
  EXPECT_FALSE(cs::ReportLogToStorage().ok);
  EXPECT_EQ(Desk().Objects().size(), 1u);
}

}  // namespace
