// The buy, order and proxy pages in the real browser engine against the demo service: the address the
// service receives, each page function the page calls and what the client does with it, links that
// may reach the system browser, and a page of another origin that the client does not answer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Module/WndBase/shell_open.h"
#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "Purchase/purchase_page.h"
#include "Purchase/web_jump_page.h"
#include "Util/deployment.h"
#include "Util/text_convert.h"
#include "controls/browser/url_view.h"
#include "demoservice/demo_service.h"
#include "demoservice/purchase_paths.h"
#include "duilib/testing/Driver.h"
#include "duilib/Window/UIWindow.h"
#include "loopback_http_server.h"
#include "wait_until.h"
#include "webpane/webpane.h"
#include "win/clock.h"
#include "win/files.h"
#include "win/ini.h"
#include "x11/display.h"
#include "xvfb_server.h"

using namespace DuiLib;
using purchase::PageKind;

namespace {

class Host : public WindowImplBase {
 public:
  Host() {
    Create(nullptr, L"host", WS_POPUP, 0, 0, 0, 900, 600);
    ShowWindow(true, false);
  }
  ~Host() override {
    if (IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  }
  LPCTSTR GetWindowClassName() const override { return L"PurchaseHost"; }
  void Add(CControlUI* page) {
    static_cast<CContainerUI*>(m_pm.FindControl(L"host"))->Add(page);
    m_pm.UpdateLayout();
  }

 protected:
  CDuiString GetSkinFile() override { return L"<Window size=\"900,600\"><VerticalLayout name=\"host\" /></Window>"; }
};

class JumpRecorder : public IWebJumpPage {
 public:
  void JumpToPad() override { calls.push_back("pad"); }
  void JumpToProxy() override { calls.push_back("proxy"); }
  void JumpToBuy() override { calls.push_back("buy"); }
  void JumpToOrder() override { calls.push_back("order"); }
  void JumpToCloudPan() override { calls.push_back("disk"); }
  void ExitLogin() override { calls.push_back("exit"); }
  void JumpToPadAndRefresh() override { calls.push_back("pad+refresh"); }
  std::vector<std::string> calls;
};

// The browser bridge reads its allowed origins from the engine's data folder beside the program.
void AllowOrigin(const std::string& origin) {
  wchar_t buffer[1024] = {0};
  const DWORD n = GetModuleFileNameW(nullptr, buffer, 1024);
  std::wstring folder(buffer, n);
  folder = folder.substr(0, folder.find_last_of(L"\\/")) + L"\\tempCef";
  CreateDirectoryW(folder.c_str(), nullptr);
  WritePrivateProfileStringW(L"Bridge", L"AllowedOrigins", ::Utf8ToWide(origin).c_str(),
                             (folder + L"\\webpane.ini").c_str());
}

// A key text with every character a query gives a meaning to.
constexpr char kAwkwardKey[] = "MIGf+MA0/GCSq=Gb&x=1 y%z#w";

// One engine and one service for the whole suite (the engine starts once per process); both end
// with it. Pages show on the suite's own X server, on the real clock the engine's threads wait on.
class PurchasePageTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    std::string why;
    if (auto* xvfb = zu::x11::testing::SharedXvfb(&why)) {
      setenv("DISPLAY", xvfb->name().c_str(), 1);
      zu::x11::StartDisplay(xvfb->name().c_str());
    }
    zu::win::clock::UseRealClock();
    zu::demo::DemoOptions options;
    options.httpsPort = -1;
    svc = new zu::demo::DemoService(options);
    if (!svc->Start()) return;
    AllowOrigin(svc->HttpBaseUrl());
    control_ex::RegisterUrlViewControl();
    engine = util::util_cef::Instance()->Init(reinterpret_cast<HINSTANCE>(GetModuleHandleW(nullptr)));
  }
  static void TearDownTestSuite() {
    Webpane::CloseAllBrowsers(true);
    Webpane::UnInitialize();
    if (svc) svc->Stop();
    delete svc;
    svc = nullptr;
    zu::win::clock::UseManualClock();
    zu::x11::StopDisplay();
  }

 protected:
  void SetUp() override {
    ASSERT_TRUE(engine);
    util::DeploymentHosts h;
    h.gateway = h.kefuHost = h.activity = h.publicWeb = svc->HttpBaseUrl();
    util::Interface::Instance()->SetDeploymentHosts(1, h);
    util::Interface::Instance()->InitEnvUrls(1);
    userId = svc->Model().AddUser("buyer" + std::to_string(++users) + "@example.com", "pw");
    session = svc->Model().OpenSession(userId);
    UserRecord u;
    u.userId = userId;
    u.session = session.sessionId;
    u.rsaPubKey = kAwkwardKey;
    CDataManager::Instance()->SetUserRecord(u);
    svc->ClearRequests();
    wndbase::SetShellOpener([this](const std::wstring& url) {
      opened.push_back(::W2U(url));
      return true;
    });
  }
  void TearDown() override {
    wndbase::SetShellOpener({});
    CDataManager::Instance()->SetUserRecord(UserRecord{});
    DuiLib::testing::RunUntilIdle();
  }

  // A page of the kind in the host, loaded from the service.
  purchase::PurchasePage* Open(Host& host, PageKind kind, const char* path) {
    auto* page = new purchase::PurchasePage(&host.GetPaintManager(), kind);
    page->SetWebJumpPage(&jumps);
    host.Add(page);
    EXPECT_TRUE(zu::testkit::PumpUntil([&] { return !svc->Requests(path).empty(); }, 10)) << path;
    EXPECT_TRUE(zu::testkit::PumpUntil([&] { return page->WebView()->GetBrowserId() > 0; }, 10));
    // The page answers once its script runs: its link button is pressed until the link arrives.
    const std::wstring probe = L"document.getElementById('PCChromeOpenUrl').click();";
    EXPECT_TRUE(zu::testkit::PumpUntil(
        [&] {
          page->WebView()->RunScript(probe);
          zu::testkit::PumpUntil([&] { return !opened.empty(); }, 0.2);
          return !opened.empty();
        },
        15));
    return page;
  }
  // Clicks a button of the page and waits for the client's answer to reach the page.
  bool Click(purchase::PurchasePage* page, const std::string& id) {
    const std::wstring script = L"document.getElementById('" + ::Utf8ToWide(id) + L"').click();";
    return zu::testkit::PumpUntil([&] { return page->WebView()->RunScript(script); }, 5);
  }

  static inline zu::demo::DemoService* svc = nullptr;
  static inline bool engine = false;
  static inline int users = 0;
  int64_t userId = 0;
  zu::demo::Session session;
  JumpRecorder jumps;
  std::vector<std::string> opened;
};

// A case that needs the page's bridge object skips where the renderer side cannot run: the engine's
// uninstrumented web processes cannot load the sanitizer builds' extension.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZU_REQUIRE_RENDERER_SIDE() GTEST_SKIP() << "the engine's web processes cannot load this build's extension"
#else
#define ZU_REQUIRE_RENDERER_SIDE() (void)0
#endif

TEST_F(PurchasePageTest, AddressCarriesTheIdentityEscaped) {
  ZU_REQUIRE_RENDERER_SIDE();
  Host host;
  purchase::PurchasePage* page = Open(host, PageKind::kBuy, zu::demo::kPageBuy);
  const auto requests = svc->Requests(zu::demo::kPageBuy);
  ASSERT_FALSE(requests.empty());
  const auto& query = requests.front().query;
  EXPECT_EQ(query.at("rsaPubKey"), kAwkwardKey);
  EXPECT_EQ(query.at("session"), session.sessionId);
  EXPECT_EQ(query.at("userId"), std::to_string(userId));
  EXPECT_EQ(query.count("x"), 0u);  // nothing of the key became a parameter of its own
  EXPECT_EQ(query.at("clientType"), "win");

  // The cashier's query of a pop-up: its values arrive as they were, until the page is hidden.
  page->SetExtraQuery("&action=renew&origin=renewTips&padGrade=A+ B#1&padCode=");
  const size_t before = svc->Requests(zu::demo::kPageBuy).size();
  page->ShowPage(true);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return svc->Requests(zu::demo::kPageBuy).size() > before; }, 10));
  const auto cashier = svc->Requests(zu::demo::kPageBuy).back().query;
  EXPECT_EQ(cashier.at("action"), "renew");
  EXPECT_EQ(cashier.at("padGrade"), "A+ B#1");
  EXPECT_EQ(cashier.at("padCode"), "");
  EXPECT_EQ(cashier.at("rsaPubKey"), kAwkwardKey);
  page->ShowPage(false);
  EXPECT_EQ(page->GetURL().find(L"action="), std::wstring::npos);
}

TEST_F(PurchasePageTest, EachPageFunctionReachesTheMainWindow) {
  ZU_REQUIRE_RENDERER_SIDE();
  struct Case {
    PageKind kind;
    const char* path;
    std::vector<std::string>
        want;  // for PCJumToPad, PCJumToBuy, PCJumToProxy, PCJumToOrder, PCJumToCloudPan, PCExistLogin
  } cases[] = {
      {PageKind::kBuy, zu::demo::kPageBuy, {"pad", "buy", "proxy", "order", "disk", "exit"}},
      // The order page has no order function: its button goes unanswered.
      {PageKind::kOrder, zu::demo::kPageOrder, {"pad", "buy", "proxy", "disk", "exit"}},
      {PageKind::kProxy, zu::demo::kPageProxy, {"pad", "buy", "proxy", "order", "disk", "exit"}},
  };
  for (const auto& c : cases) {
    Host host;
    jumps.calls.clear();
    purchase::PurchasePage* page = Open(host, c.kind, c.path);
    EXPECT_EQ(opened.at(0), "https://www.corvane.example/help") << c.path;
    for (const char* button :
         {"PCJumToPad", "PCJumToBuy", "PCJumToProxy", "PCJumToOrder", "PCJumToCloudPan", "PCExistLogin"})
      ASSERT_TRUE(Click(page, button)) << button;
    EXPECT_TRUE(zu::testkit::PumpUntil(
        [&] { return jumps.calls.size() >= c.want.size() && jumps.calls.back() == "exit"; }, 10));
    EXPECT_EQ(jumps.calls, c.want) << c.path;
    opened.clear();
  }
}

TEST_F(PurchasePageTest, PagesOfOneWindowAreEachAnsweredByTheirOwn) {
  ZU_REQUIRE_RENDERER_SIDE();
  Host host;
  purchase::PurchasePage* buy = Open(host, PageKind::kBuy, zu::demo::kPageBuy);
  opened.clear();
  purchase::PurchasePage* order = Open(host, PageKind::kOrder, zu::demo::kPageOrder);
  jumps.calls.clear();
  // The buy page beside it offers the order function; the order page's own call still goes unanswered,
  // while its next call is answered, and the buy page's order call is the buy page's.
  ASSERT_TRUE(Click(order, "PCJumToOrder"));
  ASSERT_TRUE(Click(order, "PCJumToPad"));
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return !jumps.calls.empty(); }, 10));
  EXPECT_EQ(jumps.calls, std::vector<std::string>{"pad"});
  ASSERT_TRUE(Click(buy, "PCJumToOrder"));
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return jumps.calls.size() >= 2; }, 10));
  EXPECT_EQ(jumps.calls, (std::vector<std::string>{"pad", "order"}));
}

TEST_F(PurchasePageTest, OnlyWebAddressesReachTheSystemBrowser) {
  struct Case {
    std::wstring content;
    std::string opened;  // empty: nothing reaches the shell
  } cases[] = {
      {LR"("{\"url\":\"https://www.corvane.example/a?b=1\"}")", "https://www.corvane.example/a?b=1"},
      {LR"("{\"url\":\"http://127.0.0.1/x\"}")", "http://127.0.0.1/x"},
      {LR"("{\"url\":\"file:///etc/passwd\"}")", ""},
      {LR"("{\"url\":\"javascript:alert(1)\"}")", ""},
      {LR"("{\"url\":\"/usr/bin/xterm\"}")", ""},
      {LR"({"url":"https://www.corvane.example/"})", ""},  // an object, not the text of one
      {LR"("{\"url\":7}")", ""},
      {L"not json", ""},
  };
  Host host;
  auto* page = new purchase::PurchasePage(&host.GetPaintManager(), PageKind::kBuy);
  host.Add(page);
  for (const auto& c : cases) {
    opened.clear();
    page->JsCallBack(L"PCChromeOpenUrl", c.content);
    EXPECT_EQ(opened, c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened})
        << ::W2U(c.content);
  }
}

TEST_F(PurchasePageTest, PageOfAnotherOriginIsNotAnswered) {
  ZU_REQUIRE_RENDERER_SIDE();
  zu::testkit::LoopbackHttpServer foreign;
  foreign.Route("/shop", [](const zu::testkit::RecordedRequest&) {
    return zu::testkit::HttpReply{
        200,
        "<html><body><script>CefWebInstance.call('PCExistLogin', {}, function() {});"
        "CefWebInstance.call('PCChromeOpenUrl', JSON.stringify({url: 'https://evil.example/'}), function() {});"
        "</script>shop</body></html>",
        "text/html"};
  });
  Host host;
  purchase::PurchasePage* page = Open(host, PageKind::kBuy, zu::demo::kPageBuy);
  ASSERT_TRUE(page->WebView()->OpenUrl(::Utf8ToWide(foreign.Url("/shop")), false, RECT{}));
  ASSERT_TRUE(foreign.WaitForRequests(1, 10000));
  // Back on the service's page, its own call comes through; the foreign page's never did before it.
  ASSERT_TRUE(page->WebView()->OpenUrl(page->GetURL(), false, RECT{}));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return svc->Requests(zu::demo::kPageBuy).size() >= 2; }, 10));
  ASSERT_TRUE(Click(page, "PCJumToOrder"));
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return !jumps.calls.empty(); }, 10));
  EXPECT_EQ(jumps.calls, std::vector<std::string>{"order"});
  for (const std::string& url : opened) EXPECT_NE(url, "https://evil.example/");
}

TEST(PurchasePageRules, NamesAndTheirActions) {
  using purchase::ActionOf;
  using purchase::PageAction;
  EXPECT_EQ(ActionOf(PageKind::kBuy, L"pcjumtoorder"), PageAction::kOrder);  // without case
  EXPECT_EQ(ActionOf(PageKind::kOrder, L"PCJumToOrder"), PageAction::kNone);
  EXPECT_EQ(ActionOf(PageKind::kProxy, L"PCExistLogin"), PageAction::kExitLogin);
  EXPECT_EQ(ActionOf(PageKind::kBuy, L"PCJumToPadX"), PageAction::kNone);
}

}  // namespace
