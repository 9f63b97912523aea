// The bridge against page servers on loopback: browsers and their events,
// script calls both ways, load errors and the origin check.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "browser_manager.h"
#include "cef/test.h"
#include "js_bridge.h"
#include "webpane/webpane.h"
#include "win/test.h"
#include "win/window.h"
#include "wait_until.h"
#include "loopback_http_server.h"

namespace {

using namespace std::chrono_literals;

// What the host's callbacks saw, with whether they ran on the engine thread.
struct Recorder {
  std::mutex mutex;
  std::vector<std::string> events;
  bool offEngineThread = false;

  // A host callback: the bridge promises the engine's UI thread.
  void Add(const std::string& e) {
    std::lock_guard lock(mutex);
    if (!CefCurrentlyOn(TID_UI)) offEngineThread = true;
    events.push_back(e);
  }
  // The page's side, on the renderer thread.
  void AddPage(const std::string& e) {
    std::lock_guard lock(mutex);
    events.push_back(e);
  }
  std::vector<std::string> Events() {
    std::lock_guard lock(mutex);
    return events;
  }
  void Clear() {
    std::lock_guard lock(mutex);
    events.clear();
    offEngineThread = false;
  }
  bool Has(const std::string& e) {
    auto all = Events();
    return std::find(all.begin(), all.end(), e) != all.end();
  }
};

Recorder gRec;

std::string Hex(HWND h) { return std::to_string(reinterpret_cast<uintptr_t>(h)); }
std::string Utf8(const std::wstring& w) { return CefString(w).ToString(); }

int ClosedPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

struct PageServer {
  std::unique_ptr<zu::testkit::LoopbackHttpServer> server;
  int closedPort = ClosedPort();
  std::mutex slowMutex;
  std::condition_variable slowCv;
  bool slowReleased = false;
  bool slowStarted = false;
  bool SlowStarted() {
    std::lock_guard lock(slowMutex);
    return slowStarted;
  }
  void Start() {
    using zu::testkit::HttpReply;
    using zu::testkit::RecordedRequest;
    server = std::make_unique<zu::testkit::LoopbackHttpServer>();
    server->Route("/page", [](const RecordedRequest&) {
      return HttpReply{200, "<html><head><title>T</title></head><body><p>Hello page</p></body></html>", "text/html"};
    });
    server->Route("/missing", [](const RecordedRequest&) {
      return HttpReply{404, "<html><body>gone</body></html>", "text/html"};
    });
    server->Route("/framed", [this](const RecordedRequest&) {
      return HttpReply{200,
                       "<html><body>outer<iframe src='http://127.0.0.1:" + std::to_string(closedPort) +
                           "/inner'></iframe></body></html>",
                       "text/html"};
    });
    // Answers only when released, so a test can start another load meanwhile.
    server->Route("/slow", [this](const RecordedRequest&) {
      std::unique_lock lock(slowMutex);
      slowStarted = true;
      slowCv.wait_for(lock, zu::testkit::Deadline(5s), [this] { return slowReleased; });
      return HttpReply{200, "<html><body>late</body></html>", "text/html"};
    });
  }
  void ReleaseSlow() {
    std::lock_guard lock(slowMutex);
    slowReleased = true;
    slowCv.notify_all();
  }
  void Stop() {
    ReleaseSlow();
    server.reset();
  }
  std::string Url(const std::string& path) const { return server->Url(path); }
};

PageServer gOwn;      // an allowed origin
PageServer gForeign;  // any other page
std::filesystem::path gDataFolder;

LRESULT HostProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

HWND NewHostWindow() {
  WNDCLASSEXW wc{};
  wc.lpfnWndProc = &HostProc;
  wc.lpszClassName = L"WebpaneTestHost";
  RegisterClassExW(&wc);
  return CreateWindowExW(0, L"WebpaneTestHost", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                         nullptr, nullptr, nullptr);
}

int BrowserIdOf(HWND parent) {
  const std::string prefix = "browser " + Hex(parent) + " ";
  for (const auto& e : gRec.Events())
    if (e.rfind(prefix, 0) == 0) return std::stoi(e.substr(prefix.size()));
  return 0;
}

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    gOwn.Start();
    gForeign.Start();
    gDataFolder = std::filesystem::temp_directory_path() / ("webpane_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(gDataFolder);
    std::ofstream(gDataFolder / "webpane.ini") << "[Bridge]\nAllowedOrigins=" << gOwn.Url("") << "\n";
    ASSERT_EQ(Webpane::Initialize(gDataFolder.wstring(), false), 0);

    Webpane::RegCallBkFunForBrowserId(
        [](HWND parent, int id) { gRec.Add("browser " + Hex(parent) + " " + std::to_string(id)); });
    Webpane::RegCallBkFunForJsCallCppBk(
        [](HWND parent, const std::wstring& name, const std::wstring& params, std::wstring&) {
          gRec.Add("jsCallCpp " + Hex(parent) + " " + Utf8(name) + " " + Utf8(params));
        });
    Webpane::RegCallBkFunForCppCallJsBk([](HWND parent, const std::wstring& name, const std::wstring& result) {
      gRec.Add("cppCallJs " + Hex(parent) + " " + Utf8(name) + " " + Utf8(result));
    });
    Webpane::RegCallBkFunForErrorInfo([](HWND parent, Webpane::ENCEFErrorType type, const std::wstring& text) {
      gRec.Add("error " + Hex(parent) + " " + std::to_string(type) + " " + Utf8(text));
    });

    // Set before the first browser exists: its very first load is seen.
    Webpane::SetOnLoadStartCallBK([](const std::string& url) { gRec.Add("loadStart " + url); });
    Webpane::SetOnLoadEndCallBK([](int code, const std::string& url, const std::string& text) {
      gRec.Add("loadEnd " + std::to_string(code) + " " + url + " " + text);
    });
    Webpane::SetOnBeforeBrowserCallBK([](const std::wstring& url) { gRec.Add("popup " + Utf8(url)); });
    HWND host = NewHostWindow();
    const std::string first = gOwn.Url("/page");
    ASSERT_TRUE(Webpane::LoadCef(host, CefString(first).ToWString(), RECT{0, 0, 10, 10}, false));
    ASSERT_TRUE(zu::testkit::PumpUntil(
        [&] { return BrowserIdOf(host) > 0 && gRec.Has("loadEnd 200 " + first + " OnLoadEnd"); }));
    Webpane::CloseBrowserByID(BrowserIdOf(host), true);
    ASSERT_TRUE(zu::testkit::PumpUntil([] { return zu::cef::test::BrowserIds().empty(); }));
    DestroyWindow(host);
  }
  void TearDown() override {
    Webpane::CloseAllBrowsers(true);
    zu::testkit::PumpUntil([] { return zu::cef::test::BrowserIds().empty(); });
    Webpane::UnInitialize();
    gOwn.Stop();
    gForeign.Stop();
    std::filesystem::remove_all(gDataFolder);
  }
};

const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

// One host window with one browser in it, opened at the given address.
class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = NewHostWindow();
    ASSERT_NE(parent_, nullptr);
    gRec.Clear();
  }
  void TearDown() override {
    if (id_ > 0) {
      Webpane::CloseBrowserByID(id_, true);
      zu::testkit::PumpUntil([this] { return !Contains(zu::cef::test::BrowserIds(), id_); });
    }
    if (parent_) DestroyWindow(parent_);
  }
  static bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

  // Opens the address and waits for the browser id and the first load to end.
  void Open(const std::string& url, bool devTools = false) {
    ASSERT_TRUE(Webpane::LoadCef(parent_, CefString(url).ToWString(), RECT{10, 20, 310, 220}, devTools));
    ASSERT_TRUE(zu::testkit::PumpUntil([&] { return BrowserIdOf(parent_) > 0; }));
    id_ = BrowserIdOf(parent_);
    ASSERT_TRUE(zu::cef::test::WaitUntilIdle());
  }
  bool WaitFor(const std::string& event) {
    if (zu::testkit::PumpUntil([&] { return gRec.Has(event); })) return true;
    for (const auto& e : gRec.Events()) ADD_FAILURE() << "seen: " << e;
    return false;
  }

  // Runs page code in the browser's main frame.
  void InPage(const std::function<void(CefRefPtr<CefV8Value> instance)>& fn) {
    ASSERT_TRUE(zu::cef::test::RunInFrame(
        id_, [&](CefRefPtr<CefV8Context> context) { fn(context->GetGlobal()->GetValue("CefWebInstance")); }));
  }

  HWND parent_ = nullptr;
  int id_ = 0;
};

// A page function whose body is C++.
class PageFunction : public CefV8Handler {
 public:
  using Body = std::function<CefRefPtr<CefV8Value>(const CefV8ValueList&)>;
  explicit PageFunction(Body body) : body_(std::move(body)) {}
  static CefRefPtr<CefV8Value> Make(Body body) {
    return CefV8Value::CreateFunction("f", std::make_shared<PageFunction>(std::move(body)));
  }
  bool Execute(const CefString&, CefRefPtr<CefV8Value>, const CefV8ValueList& args, CefRefPtr<CefV8Value>& retval,
               CefString&) override {
    retval = body_(args);
    return true;
  }

 private:
  Body body_;
};

// Records (error, JSON of the value) of a host reply.
CefRefPtr<CefV8Value> ReplyRecorder() {
  return PageFunction::Make([](const CefV8ValueList& args) {
    auto json = CefV8Context::GetCurrentContext()->GetGlobal()->GetValue("JSON")->GetValue("stringify");
    auto text = json->ExecuteFunction(nullptr, {args[1]});
    gRec.AddPage(std::string("reply ") + (args[0]->GetBoolValue() ? "error " : "ok ") +
                 (text && text->IsString() ? text->GetStringValue().ToString() : "undefined"));
    return CefV8Value::CreateUndefined();
  });
}

TEST_F(BrowserTest, BrowserLivesMovesShowsAndClosesWithEventsInOrder) {
  const std::string url = gOwn.Url("/page");
  Open(url);
  HWND window = zu::cef::test::BrowserWindow(id_);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetParent(window), parent_);

  // The id first, then the load's start and end.
  ASSERT_TRUE(WaitFor("loadEnd 200 " + url + " OnLoadEnd"));
  EXPECT_EQ(gRec.Events(), (std::vector<std::string>{"browser " + Hex(parent_) + " " + std::to_string(id_),
                                                     "loadStart " + url, "loadEnd 200 " + url + " OnLoadEnd"}));

  Webpane::MoveBrowserWindow(id_, RECT{5, 6, 105, 56});
  RECT client{}, outer{}, host{};
  GetClientRect(window, &client);
  GetWindowRect(window, &outer);
  GetWindowRect(parent_, &host);
  POINT origin{0, 0};
  ClientToScreen(parent_, &origin);
  EXPECT_EQ(client.right - client.left, 100);
  EXPECT_EQ(client.bottom - client.top, 50);
  EXPECT_EQ(outer.left - origin.x, 5);
  EXPECT_EQ(outer.top - origin.y, 6);

  EXPECT_TRUE(Webpane::ShowBrowserWindow(id_, false));
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_TRUE(Webpane::ShowBrowserWindow(id_, true));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_FALSE(Webpane::ShowBrowserWindow(id_ + 1000, true));

  // The page's text reaches the host with the address and the id.
  std::atomic<bool> gotText = false;
  Webpane::GetText(id_, [&](const std::wstring& u, const std::wstring& text, int id) {
    gRec.Add("text " + Utf8(u) + " " + Utf8(text) + " " + std::to_string(id));
    gotText = true;
  });
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return gotText.load(); }));
  EXPECT_TRUE(gRec.Has("text " + url + " Hello page " + std::to_string(id_)));

  // An HTTP error still ends the load, with its status.
  ASSERT_TRUE(Webpane::ReloadCef(id_, CefString(gOwn.Url("/missing")).ToWString()));
  EXPECT_TRUE(WaitFor("loadEnd 404 " + gOwn.Url("/missing") + " OnLoadEnd"));

  // Pop-ups never open: web addresses go to the host, others nowhere.
  zu::cef::test::OpenPopup(id_, "https://help.example.org/a", WOD_NEW_POPUP);
  zu::cef::test::OpenPopup(id_, "file:///etc/passwd", WOD_NEW_WINDOW);
  EXPECT_TRUE(gRec.Has("popup https://help.example.org/a"));
  EXPECT_FALSE(gRec.Has("popup file:///etc/passwd"));
  EXPECT_EQ(zu::cef::test::BrowserIds().size(), 1u);

  // The first LoadCef chose no DevTools entry: the menu is empty.
  auto menu = zu::cef::test::ShowContextMenu(id_);
  ASSERT_TRUE(menu.has_value());
  EXPECT_TRUE(menu->empty());

  const int quits = zu::cef::test::QuitMessageLoopRequests();
  Webpane::CloseBrowserByID(id_, true);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !IsWindow(window); }));
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return zu::cef::test::QuitMessageLoopRequests() == quits + 1; }));
  EXPECT_FALSE(Webpane::ShowBrowserWindow(id_, true));
  EXPECT_FALSE(gRec.offEngineThread);
  id_ = 0;
}

TEST_F(BrowserTest, PageCallsRegisteredHostFunction) {
  Open(gOwn.Url("/page"));
  ASSERT_TRUE(Webpane::RegisterCppFunc(id_, L"getUser"));
  EXPECT_FALSE(Webpane::RegisterCppFunc(id_, L"getUser"));
  EXPECT_FALSE(Webpane::RegisterCppFunc(-1, L"other"));

  InPage([](CefRefPtr<CefV8Value> instance) {
    auto params = CefV8Value::CreateObject();
    params->SetValue("a", CefV8Value::CreateInt(1));
    auto call = instance->GetValue("call");
    call->ExecuteFunction(instance, {CefV8Value::CreateString("getUser"), params, ReplyRecorder()});
    EXPECT_FALSE(call->HasException());
    call->ExecuteFunction(instance, {CefV8Value::CreateString("getUser"), ReplyRecorder()});
  });
  // The two calls travel on their own: each is waited for.
  EXPECT_TRUE(WaitFor("reply ok undefined"));
  EXPECT_TRUE(WaitFor("jsCallCpp " + Hex(parent_) + " getUser {\"a\":1}"));
  EXPECT_TRUE(WaitFor("jsCallCpp " + Hex(parent_) + " getUser {}"));

  // Script-level misuse throws in the page and sends nothing.
  InPage([](CefRefPtr<CefV8Value> instance) {
    auto call = instance->GetValue("call");
    auto params = CefV8Value::CreateObject();
    const std::vector<CefV8ValueList> bad = {
        {CefV8Value::CreateString("getUser")},          // no parameters
        {CefV8Value::CreateString("getUser"), params},  // no callback
    };
    for (const auto& args : bad) {
      EXPECT_EQ(call->ExecuteFunction(instance, args), nullptr);
      ASSERT_TRUE(call->HasException());
      EXPECT_EQ(call->GetException()->GetMessage().ToString(), "Invalid arguments.");
    }
  });
}

TEST_F(BrowserTest, UnregisteredFunctionsGiveTheirErrorsOnBothSides) {
  Open(gOwn.Url("/page"));
  InPage([](CefRefPtr<CefV8Value> instance) {
    instance->GetValue("call")->ExecuteFunction(
        instance, {CefV8Value::CreateString("neverRegistered"), CefV8Value::CreateObject(), ReplyRecorder()});
  });
  EXPECT_TRUE(WaitFor(std::string("reply error ") + Webpane::kCppNotRegistered));
  EXPECT_TRUE(WaitFor("error " + Hex(parent_) + " 2 " + Webpane::kCppNotRegistered));

  ASSERT_TRUE(Webpane::CallJSFunction(id_, L"notOnPage", L"{}"));
  EXPECT_TRUE(WaitFor("error " + Hex(parent_) + " 1 " + Webpane::kJsNotRegistered));
}

TEST_F(BrowserTest, HostCallsPageFunction) {
  Open(gOwn.Url("/page"));
  InPage([](CefRefPtr<CefV8Value> instance) {
    auto reg = instance->GetValue("register");
    auto echo = PageFunction::Make([](const CefV8ValueList& args) {
      auto result = CefV8Value::CreateObject();
      result->SetValue("ok", CefV8Value::CreateBool(true));
      result->SetValue("echo", args[0]->GetValue("x"));
      return result;
    });
    auto number = PageFunction::Make([](const CefV8ValueList&) { return CefV8Value::CreateInt(7); });
    reg->ExecuteFunction(instance, {CefV8Value::CreateString("echo"), echo});
    EXPECT_FALSE(reg->HasException());
    reg->ExecuteFunction(instance, {CefV8Value::CreateString("number"), number});
    // The first registration of a name stays.
    reg->ExecuteFunction(instance, {CefV8Value::CreateString("echo"), number});
    ASSERT_TRUE(reg->HasException());
    EXPECT_EQ(reg->GetException()->GetMessage().ToString(), "Failed to register function.");
  });
  ASSERT_TRUE(Webpane::CallJSFunction(id_, L"number", L"{}"));
  ASSERT_TRUE(Webpane::CallJSFunction(id_, L"echo", L"{\"x\":\"中\"}"));
  EXPECT_TRUE(WaitFor("cppCallJs " + Hex(parent_) + " echo {\"ok\":true,\"echo\":\"中\"}"));
  ASSERT_TRUE(zu::cef::test::WaitUntilIdle());
  for (const auto& e : gRec.Events()) EXPECT_EQ(e.find("number"), std::string::npos) << e;
  EXPECT_FALSE(Webpane::CallJSFunction(-1, L"echo", L"{}"));

  // A new document drops the old page's functions.
  gRec.Clear();
  ASSERT_TRUE(Webpane::ReloadCef(id_, CefString(gOwn.Url("/page")).ToWString()));
  ASSERT_TRUE(WaitFor("loadEnd 200 " + gOwn.Url("/page") + " OnLoadEnd"));
  ASSERT_TRUE(Webpane::CallJSFunction(id_, L"echo", L"{}"));
  EXPECT_TRUE(WaitFor("error " + Hex(parent_) + " 1 " + Webpane::kJsNotRegistered));
}

TEST_F(BrowserTest, ForeignOriginCannotCallHostFunctions) {
  Open(gForeign.Url("/page"));
  ASSERT_TRUE(Webpane::RegisterCppFunc(id_, L"payOrder"));
  InPage([](CefRefPtr<CefV8Value> instance) {
    instance->GetValue("call")->ExecuteFunction(
        instance, {CefV8Value::CreateString("payOrder"), CefV8Value::CreateObject(), ReplyRecorder()});
  });
  EXPECT_TRUE(WaitFor(std::string("reply error ") + Webpane::kCppNotRegistered));
  EXPECT_TRUE(WaitFor("error " + Hex(parent_) + " 2 " + Webpane::kCppNotRegistered));
  for (const auto& e : gRec.Events()) EXPECT_EQ(e.rfind("jsCallCpp", 0), std::string::npos) << e;
}

TEST_F(BrowserTest, LoadErrorShowsEscapedErrorPage) {
  Open(gOwn.Url("/page"));
  const std::string failed = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x?q=<script>alert(1)</script>";
  gRec.Clear();
  ASSERT_TRUE(Webpane::ReloadCef(id_, CefString(failed).ToWString()));
  ASSERT_TRUE(WaitFor("loadEnd -102 " + failed + " load error,ERR_CONNECTION_REFUSED"));
  ASSERT_TRUE(
      zu::testkit::PumpUntil([&] { return zu::cef::test::MainFrameUrl(id_).rfind("data:text/html;base64,", 0) == 0; }));
  ASSERT_TRUE(zu::cef::test::WaitUntilIdle());
  const std::string source = zu::cef::test::MainFrameSource(id_);
  EXPECT_NE(source.find("q=&lt;script&gt;alert(1)&lt;/script&gt; with error ERR_CONNECTION_REFUSED (-102)."),
            std::string::npos)
      << source;
  EXPECT_EQ(source.find("<script>"), std::string::npos);

  // The error page has no allowed origin: it cannot reach host functions.
  ASSERT_TRUE(Webpane::RegisterCppFunc(id_, L"fromErrorPage"));
  InPage([](CefRefPtr<CefV8Value> instance) {
    instance->GetValue("call")->ExecuteFunction(
        instance, {CefV8Value::CreateString("fromErrorPage"), CefV8Value::CreateObject(), ReplyRecorder()});
  });
  EXPECT_TRUE(WaitFor(std::string("reply error ") + Webpane::kCppNotRegistered));
}

TEST_F(BrowserTest, SubFrameErrorsAndAbortedLoads) {
  Open(gOwn.Url("/framed"));
  // The failing sub-frame reports no address and gets the error page itself.
  EXPECT_TRUE(WaitFor("loadEnd -102  load error,ERR_CONNECTION_REFUSED"));
  ASSERT_TRUE(zu::cef::test::WaitUntilIdle());
  EXPECT_EQ(zu::cef::test::MainFrameUrl(id_), gOwn.Url("/framed"));

  // A load replaced by another is aborted and shows no error page.
  gRec.Clear();
  ASSERT_TRUE(Webpane::ReloadCef(id_, CefString(gOwn.Url("/slow")).ToWString()));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return gOwn.SlowStarted(); }));
  ASSERT_TRUE(Webpane::ReloadCef(id_, CefString(gOwn.Url("/page")).ToWString()));
  EXPECT_TRUE(WaitFor("loadEnd 200 " + gOwn.Url("/page") + " OnLoadEnd"));
  gOwn.ReleaseSlow();
  ASSERT_TRUE(zu::cef::test::WaitUntilIdle());
  // The aborted load reports the frame's address, still the committed page's.
  EXPECT_TRUE(gRec.Has("loadEnd -3 " + gOwn.Url("/framed") + " load error,ERR_ABORTED"));
  for (const auto& e : gRec.Events()) EXPECT_EQ(e.find("data:"), std::string::npos) << e;
  EXPECT_EQ(zu::cef::test::MainFrameUrl(id_), gOwn.Url("/page"));
}

TEST_F(BrowserTest, ExportsRefuseWhatTheyCannotReach) {
  EXPECT_FALSE(Webpane::LoadCef(nullptr, L"about:blank", RECT{0, 0, 10, 10}, false));
  Open(gOwn.Url("/page"));
  const int unknown = id_ + 1000;
  EXPECT_FALSE(Webpane::ReloadCef(id_, L""));
  EXPECT_FALSE(Webpane::ReloadCef(unknown, L"about:blank"));
  EXPECT_FALSE(Webpane::RunJs(-1, L"x()"));
  EXPECT_FALSE(Webpane::RunJs(id_, L""));
  EXPECT_FALSE(Webpane::RegisterCppFunc(unknown, L"f"));
  EXPECT_FALSE(Webpane::RegisterCppFunc(id_, L""));
  EXPECT_FALSE(Webpane::CallJSFunction(unknown, L"f", L"{}"));
  EXPECT_FALSE(Webpane::OpenDevTools(unknown, L"t"));

  // Scripts go to the main frame (this engine keeps them instead of running them).
  ASSERT_TRUE(Webpane::RunJs(id_, L"window.ready()"));
  EXPECT_EQ(zu::cef::test::ExecutedScripts(id_), std::vector<std::string>{"window.ready()"});

  // DevTools open as a top-level browser of their own that reports no id.
  ASSERT_TRUE(Webpane::OpenDevTools(id_, L"tools"));
  ASSERT_TRUE(zu::testkit::PumpUntil([] { return zu::cef::test::BrowserIds().size() == 2; }));
  const int tools = zu::cef::test::BrowserIds()[1];
  HWND toolsWindow = zu::cef::test::BrowserWindow(tools);
  EXPECT_EQ(GetParent(toolsWindow), nullptr);
  wchar_t title[32] = {};
  GetWindowTextW(toolsWindow, title, 32);
  EXPECT_STREQ(title, L"tools");
  EXPECT_EQ(BrowserIdOf(nullptr), 0);
  EXPECT_FALSE(Webpane::ShowBrowserWindow(tools, true));  // not one of the library's browsers
  PostMessageW(toolsWindow, WM_CLOSE, 0, 0);              // the user closes it
  EXPECT_TRUE(zu::testkit::PumpUntil([] { return zu::cef::test::BrowserIds().size() == 1; }));

  // The menu's DevTools command opens them under the fixed title; every command counts as handled.
  EXPECT_TRUE(zu::cef::test::ChooseContextMenuCommand(id_, 26501));
  EXPECT_TRUE(zu::cef::test::ChooseContextMenuCommand(id_, 100));
  ASSERT_TRUE(zu::testkit::PumpUntil([] { return zu::cef::test::BrowserIds().size() == 2; }));
  toolsWindow = zu::cef::test::BrowserWindow(zu::cef::test::BrowserIds()[1]);
  GetWindowTextW(toolsWindow, title, 32);
  EXPECT_STREQ(title, L"cef_devtools");
  PostMessageW(toolsWindow, WM_CLOSE, 0, 0);
  EXPECT_TRUE(zu::testkit::PumpUntil([] { return zu::cef::test::BrowserIds().size() == 1; }));
  EXPECT_TRUE(IsWindow(zu::cef::test::BrowserWindow(id_)));

  // A browser whose window goes away with its parent leaves the list.
  DestroyWindow(parent_);
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return zu::cef::test::BrowserIds().empty(); }));
  EXPECT_FALSE(Webpane::ShowBrowserWindow(id_, true));
  parent_ = nullptr;
  id_ = 0;
}

TEST_F(BrowserTest, EditableFocusReachesTheHandler) {
  Open(gOwn.Url("/page"));
  auto handler = Webpane::BrowserManager::Get().Handler();
  zu::cef::test::FocusNode(id_, true);
  ASSERT_TRUE(zu::cef::test::WaitUntilIdle());
  EXPECT_TRUE(handler->EditableFocus());
  zu::cef::test::FocusNode(id_, std::nullopt);  // focus left every node
  ASSERT_TRUE(zu::cef::test::WaitUntilIdle());
  EXPECT_FALSE(handler->EditableFocus());
}

TEST(WebpaneStart, EngineGetsTheLibrarySettings) {
  const CefSettings s = zu::cef::test::LastSettings();
  EXPECT_TRUE(s.no_sandbox);
  EXPECT_TRUE(s.multi_threaded_message_loop);
  EXPECT_EQ(s.log_severity, LOGSEVERITY_DISABLE);
  EXPECT_EQ(s.locale.ToString(), "zh-CN");
  EXPECT_EQ(s.cache_path.ToWString(), gDataFolder.wstring() + L"\\CefLocalStorage");
  EXPECT_TRUE(std::filesystem::is_directory(gDataFolder / "CefLocalStorage"));
  const auto switches = zu::cef::test::CommandLineSwitches();
  ASSERT_EQ(switches.size(), 4u);
  EXPECT_EQ(switches[3].first.ToString(), "disable-features");
  EXPECT_EQ(switches[3].second.ToString(), "SameSiteDefaultChecksMethodRigorously");
  EXPECT_EQ(Webpane::Initialize(gDataFolder.wstring(), false), -1);  // already running
}

}  // namespace

namespace {

TEST(OriginPolicy, MatchesOriginsAndSubDomainsOnly) {
  Webpane::OriginPolicy policy;
  policy.SetAllowed("https://*.zucorvane.example; http://127.0.0.1:8000,bogus");
  const std::pair<const char*, bool> cases[] = {
      {"https://zucorvane.example/a", true},
      {"https://pay.ZUCORVANE.example:443/x?y", true},
      {"https://user@pay.zucorvane.example/", true},
      {"http://pay.zucorvane.example/", false},             // scheme differs
      {"https://pay.zucorvane.example:8443/", false},       // port differs
      {"https://pay.zucorvane.example.evil.test/", false},  // only a prefix
      {"https://evilzucorvane.example/", false},            // not a sub-domain
      {"http://127.0.0.1:8000/h5/checkstand", true},
      {"http://127.0.0.1:8001/", false},
      {"data:text/html;base64,PGgyPg%3D%3D", false},
      {"about:blank", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(policy.Allows(url), allowed) << url;
  EXPECT_EQ(Webpane::OriginOf("HTTPS://Pay.zucorvane.example:443/p"), "https://pay.zucorvane.example");
}

TEST(OriginPolicy, DefaultAllowsOnlyTheServiceHttpsHosts) {
  Webpane::OriginPolicy policy;
  const std::pair<const char*, bool> cases[] = {
      {"https://www.corvane.example/h5/checkstand", true},
      {"https://kefu.corvane.example/", true},
      {"https://metrics.zucorvane.example/", true},
      {"http://www.corvane.example/", false},
      {"http://127.0.0.1:8000/marketing-console-web/h5/checkstand", false},
      {"http://localhost:8000/", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(policy.Allows(url), allowed) << url;
}

}  // namespace
