#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "Util/path.h"
#include "Util/text_convert.h"
#include "controls/browser/url_view.h"
#include "controls/foreign_controls.h"
#include "duilib/Core/UIDlgBuilder.h"
#include "duilib/testing/Driver.h"
#include "duilib/Window/UIWindow.h"
#include "webpane/webpane.h"
#include "win/ini.h"
#include "wait_until.h"
#include "loopback_http_server.h"
#include "x11/backend.h"
#include "x11/display.h"
#include "xvfb_server.h"

using namespace DuiLib;
using control_ex::CUrlViewUI;

namespace {

class Host : public WindowImplBase {
 public:
  Host() {
    Create(nullptr, L"host", WS_POPUP, 0, 0, 0, 800, 600);
    ShowWindow(true, false);
  }
  ~Host() override {
    if (IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  }
  LPCTSTR GetWindowClassName() const override { return L"BrowserHost"; }

 protected:
  CDuiString GetSkinFile() override {
    return L"<Window size=\"800,600\"><VerticalLayout><UrlView name=\"a\" height=\"200\" />"
           L"<UrlView name=\"b\" height=\"200\" /></VerticalLayout></Window>";
  }
};

// A page server on loopback, stopped even when an assertion ends the test early.
class PageServer {
 public:
  PageServer() {
    using zu::testkit::HttpReply;
    using zu::testkit::RecordedRequest;
    server_.Route("/a", [](const RecordedRequest&) {
      return HttpReply{200, "<html><body>page a</body></html>", "text/html"};
    });
    server_.Route("/b", [](const RecordedRequest&) {
      return HttpReply{200, "<html><body>page b</body></html>", "text/html"};
    });
  }
  std::wstring Base() const { return ::Utf8ToWide(server_.BaseUrl()); }

 private:
  zu::testkit::LoopbackHttpServer server_;
};

int ReadKey(const wchar_t* section, const wchar_t* key) {
  std::wstring ini = ::Utf8ToWide(util::Path::Instance()->GetAppSystemIniPath());
  return static_cast<int>(GetPrivateProfileIntW(section, key, -1, ini.c_str()));
}

// The engine started by these tests is shut down before the program ends.
class BrowserControl : public ::testing::Test {
 public:
  // The engine starts once per process, before whichever case runs first: its start is kept here.
  static void SetUpTestSuite() {
    control_ex::RegisterUrlViewControl();
    // Pages show on the tests' own X server, as the engine needs a display.
    std::string why;
    if (auto* xvfb = zu::x11::testing::SharedXvfb(&why)) {
      setenv("DISPLAY", xvfb->name().c_str(), 1);
      zu::x11::StartDisplay(xvfb->name().c_str());
    }
    startWithoutInstance = util::util_cef::Instance()->Init(nullptr);
    firstStart = util::util_cef::Instance()->Init(reinterpret_cast<HINSTANCE>(GetModuleHandleW(nullptr)));
  }
  static void TearDownTestSuite() {
    Webpane::CloseAllBrowsers(true);
    Webpane::UnInitialize();
    zu::x11::StopDisplay();
  }
  static inline bool startWithoutInstance = false;
  static inline bool firstStart = false;
};

}  // namespace

TEST_F(BrowserControl, EngineStartIsRecordedOnce) {
  EXPECT_FALSE(startWithoutInstance);
  ASSERT_TRUE(firstStart);
  EXPECT_EQ(ReadKey(L"CefStartState", L"start"), 1);
  // The engine runs already: a second start fails and, having started once, writes nothing.
  EXPECT_FALSE(util::util_cef::Instance()->Init(reinterpret_cast<HINSTANCE>(GetModuleHandleW(nullptr))));
  EXPECT_EQ(ReadKey(L"CefErrReport", L"report"), -1);
}

TEST_F(BrowserControl, LoadReports) {
  CUrlViewUI probe;
  EXPECT_FALSE(probe.OpenUrl(L"https://127.0.0.1:1/x", false, RECT{}));  // no owner window: refused
  std::string report = probe.BuildReport("https://x", true, 0, "", false);
  EXPECT_NE(report.find("\"h5_type\":\"H5\""), std::string::npos);
  EXPECT_EQ(report.find("cost_time"), std::string::npos);
  EXPECT_NE(probe.BuildReport("file:///x", false, 404, "OnLoadEnd", true).find("\"h5_type\":\"offline\""),
            std::string::npos);
}

TEST_F(BrowserControl, ControlsGetTheirOwnBrowsers) {
  PageServer server;
  const std::wstring base = server.Base();

  {
    Host host;
    auto* a = dynamic_cast<CUrlViewUI*>(host.GetPaintManager().FindControl(L"a"));
    auto* b = dynamic_cast<CUrlViewUI*>(host.GetPaintManager().FindControl(L"b"));
    ASSERT_TRUE(a && b);
    std::string textA, textB;
    a->SetOwner(host.GetHWND(), "test");
    b->SetOwner(host.GetHWND(), "test");
    a->SetPageTextHandler([&](const std::string&, const std::string& text) { textA = text; });
    b->SetPageTextHandler([&](const std::string&, const std::string& text) { textB = text; });
    host.GetPaintManager().UpdateLayout();
    EXPECT_FALSE(a->Reload(L""));
    ASSERT_TRUE(a->OpenUrl(base + L"/a", false, RECT{}));
    ASSERT_TRUE(b->OpenUrl(base + L"/b", false, RECT{}));
    ASSERT_TRUE(zu::testkit::PumpUntil([&] { return a->GetBrowserId() > 0 && b->GetBrowserId() > 0; }));
    EXPECT_NE(a->GetBrowserId(), b->GetBrowserId());
    EXPECT_TRUE(zu::testkit::PumpUntil([&] { return !textA.empty() && !textB.empty(); }));
    EXPECT_NE(textA.find("page a"), std::string::npos);
    EXPECT_NE(textB.find("page b"), std::string::npos);
    a->MoveBrowser(10, 10, 5, 5);  // inverted: ignored
  }
  DuiLib::testing::RunUntilIdle();
}

// A window's X window destroyed under a page (the server or another client ends it) takes the page's X
// window along; the page then leaves its window quietly when that window goes.
TEST_F(BrowserControl, APageWhoseXWindowWentWithItsParentLeavesQuietly) {
  PageServer server;
  // A toolkit object used after it was destroyed shows as a critical warning: here it ends the test.
  const GLogLevelFlags fatal =
      g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_FATAL_MASK | G_LOG_LEVEL_CRITICAL));
  {
    Host host;
    auto* a = dynamic_cast<CUrlViewUI*>(host.GetPaintManager().FindControl(L"a"));
    ASSERT_TRUE(a);
    std::string text;
    a->SetOwner(host.GetHWND(), "test");
    a->SetPageTextHandler([&](const std::string&, const std::string& t) { text = t; });
    host.GetPaintManager().UpdateLayout();
    ASSERT_TRUE(a->OpenUrl(server.Base() + L"/a", false, RECT{}));
    ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !text.empty(); }));
    auto top =
        zu::x11::DisplayBackend()->Find(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(host.GetHWND())));
    ASSERT_TRUE(top && top->xid() != 0);
    Display* other = XOpenDisplay(getenv("DISPLAY"));
    ASSERT_NE(other, nullptr);
    XDestroyWindow(other, static_cast<::Window>(top->xid()));
    XSync(other, False);
    XCloseDisplay(other);
    zu::testkit::PumpUntil([] { return false; }, 1);
  }
  DuiLib::testing::RunUntilIdle();
  g_log_set_always_fatal(fatal);
}

// The controls library's factory makes the class this library registers, and
// the plain base when nothing is registered.
TEST_F(BrowserControl, FactoryMakesTheRegisteredBrowserControl) {
  std::unique_ptr<CControlUI> made(CControlFactory::GetInstance()->CreateControl(L"UrlView"));
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<CUrlViewUI*>(made.get()), nullptr);

  SetForeignControlCreator(ForeignControl::kUrlView, nullptr);
  std::unique_ptr<CControlUI> plain(CControlFactory::GetInstance()->CreateControl(L"UrlView"));
  control_ex::RegisterUrlViewControl();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(dynamic_cast<CUrlViewUI*>(plain.get()), nullptr);
  EXPECT_STREQ(plain->GetClass(), L"UrlViewUI");
}
