// The bridge against real pages served on loopback, in the engine's views on
// the tests' own X server: browsers and their events, script calls both ways,
// load errors, the origin check, the window that follows its control, focus
// and typed input.
#include <dirent.h>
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
#include <sstream>
#include <thread>

#include "browser_handler.h"
#include "browser_manager.h"
#include "cef/test.h"
#include "demoservice/demo_service.h"
#include "js_bridge.h"
#include "loopback_http_server.h"
#include "utf.h"
#include "wait_until.h"
#include "webpane/webpane.h"
#include "win/window.h"
#include "x11/display.h"
#include "xvfb_server.h"

// Last: the X headers define names the others use.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

using namespace std::chrono_literals;

// What the host's callbacks saw, with whether they ran on the engine thread.
struct Recorder {
  std::mutex mutex;
  std::vector<std::string> events;
  // Sticky until Clear: one callback on a wrong thread is enough to set it, and later good ones do
  // not reset it.
  bool offEngineThread = false;

  // A host callback: the bridge promises the engine's UI thread.
  void Add(const std::string& e) {
    std::lock_guard lock(mutex);
    if (!CefCurrentlyOn(TID_UI)) offEngineThread = true;
    events.push_back(e);
  }
  std::vector<std::string> Events() {
    // Returns a copy, so callers can walk the events while the engine thread goes on adding to
    // them.
    std::lock_guard lock(mutex);
    return events;
  }
  void Clear() {
    std::lock_guard lock(mutex);
    events.clear();
    offEngineThread = false;
  }
  bool Has(const std::string& e) {
    // Goes through Events instead of locking here: the mutex is not recursive, and holding it
    // across that call would deadlock.
    auto all = Events();
    return std::find(all.begin(), all.end(), e) != all.end();
  }
  bool HasPrefix(const std::string& prefix) {
    for (const auto& e : Events())
      if (e.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

// Shared by the whole run, because the callbacks are registered once in the environment. Each
// browser test clears it before it starts.
Recorder gRec;

// The handle's value in decimal digits. Recorded and expected events both use it, so they match as
// plain strings.
std::string Hex(HWND h) { return std::to_string(reinterpret_cast<uintptr_t>(h)); }
std::string Utf8(const std::wstring& w) { return CefString(w).ToString(); }
std::wstring Wide(const std::string& s) { return CefString(s).ToWString(); }

// Finds a loopback port that nothing listens on. The zeroed port makes bind pick a free one,
// getsockname reads it back, and closing the socket frees it, so a connection to it is refused.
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

// The page every test drives: it shows what happens in its "out" line, which
// the host reads back as the page's text.
constexpr char kPage[] = R"PAGE(<html><head><title>T</title><script>
function show(t) { document.getElementById('out').textContent += t + ';'; }
function call(name, params, tag) {
  var cb = function(err, v) { show(tag + ' ' + (err ? 'error ' : 'ok ') + (v === undefined ? 'undefined' : JSON.stringify(v))); };
  return params === null ? CefWebInstance.call(name, cb) : CefWebInstance.call(name, params, cb);
}
function attempt(fn) { try { fn(); show('no throw'); } catch (e) { show('threw ' + e.message); } }
</script></head><body style="margin:0"><p>Hello page</p><div id="out"></div>
<input id="field" style="position:absolute;left:20px;top:100px;width:120px;height:24px"
 oninput="show('typed ' + this.value)"></body></html>)PAGE";

// A loopback server with the pages the tests load. The mutex guards the two flags of the /slow
// route, which the server's handler and the test's thread both use.
struct PageServer {
  std::unique_ptr<zu::testkit::LoopbackHttpServer> server;
  std::mutex slowMutex;
  std::condition_variable slowCv;
  // Never set back to false, so after the first release /slow answers at once.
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
    server->Route("/page", [](const RecordedRequest&) { return HttpReply{200, kPage, "text/html"}; });
    server->Route("/missing", [](const RecordedRequest&) {
      return HttpReply{404, "<html><body>gone</body></html>", "text/html"};
    });
    // Answers only when released, so a test can start another load meanwhile.
    server->Route("/slow", [this](const RecordedRequest&) {
      std::unique_lock lock(slowMutex);
      slowStarted = true;
      // The wait gives up the mutex while it sleeps, which lets SlowStarted and ReleaseSlow in.
      // The time limit ends the request even if a failed test never releases it.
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
    // Frees a /slow request still waiting, so that the server is not taken down around a handler
    // that sleeps until its time limit.
    ReleaseSlow();
    server.reset();
  }
  std::string Url(const std::string& path) const { return server->Url(path); }
};

// Listed in AllowedOrigins by the environment. gForeign serves the same pages but differs in its
// port, which is enough to make it another origin.
PageServer gOwn;      // an allowed origin
PageServer gForeign;  // any other page
// The service's own pages over HTTPS, its certificate trusted through the bridge's setting.
std::unique_ptr<zu::demo::DemoService> gService;
std::filesystem::path gDataFolder;
std::string gDisplay;

LRESULT HostProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

HWND NewHostWindow() {
  WNDCLASSEXW wc{};
  wc.lpfnWndProc = &HostProc;
  wc.lpszClassName = L"WebpaneTestHost";
  // Runs for every window; the result is not looked at, since from the second call on the class is
  // already there.
  RegisterClassExW(&wc);
  // A popup at (0, 0) without a frame, so client and screen coordinates agree and a browser placed
  // at (10, 20) is at that point on the screen.
  return CreateWindowExW(0, L"WebpaneTestHost", L"host", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                         nullptr, nullptr);
}

int BrowserIdOf(HWND parent) {
  // The space at the end keeps a handle such as 12 from matching an event for handle 123.
  const std::string prefix = "browser " + Hex(parent) + " ";
  for (const auto& e : gRec.Events())
    if (e.rfind(prefix, 0) == 0) return std::stoi(e.substr(prefix.size()));
  // Zero stands for not created yet; the callers poll until the result is above zero.
  return 0;
}

// The engine's web processes below this one (through the sandbox's launcher).
int WebProcesses() {
  // Two passes: first the parent and the name of every process, then a walk up from each web
  // process to see whether this test is among its ancestors.
  std::map<int, int> parents;
  std::map<int, std::string> names;
  if (DIR* proc = opendir("/proc")) {
    while (dirent* e = readdir(proc)) {
      const int pid = atoi(e->d_name);
      // atoi gives 0 for entries that are not process numbers, such as "self".
      if (pid <= 0) continue;
      std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
      std::string line;
      std::getline(stat, line);
      const size_t open = line.find('('), close = line.rfind(')');
      // A process can end between the directory read and the open; its line is then empty and it
      // is skipped.
      if (open == std::string::npos || close == std::string::npos) continue;
      names[pid] = line.substr(open + 1, close - open - 1);
      // The name stands in parentheses and may itself hold spaces or a ")", hence the search for
      // the last one. In "12 (name) S 7" the text after it starts at "S 7", the state and the
      // parent.
      std::istringstream rest(line.substr(close + 2));
      char state;
      int ppid = 0;
      rest >> state >> ppid;
      parents[pid] = ppid;
    }
    closedir(proc);
  }
  int count = 0;
  for (const auto& [pid, name] : names) {
    // The kernel keeps 15 characters of a process name, so the 16 of "WebKitWebProcess" lose their
    // last "s".
    if (name.rfind("WebKitWebProces", 0) != 0) continue;
    // Climbs from parent to parent and stops at process 1, or with 0 at a parent that was not
    // listed.
    for (int p = parents[pid]; p > 1; p = parents.count(p) ? parents[p] : 0)
      if (p == getpid()) {
        ++count;
        break;
      }
  }
  return count;
}

// Brings up everything the tests share, once: the X server, the page servers, the demo service,
// the settings file, the engine and the host's callbacks. The engine starts only once in this
// process, so no test may shut it down.
class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string why;
    auto* xvfb = zu::x11::testing::SharedXvfb(&why);
    ASSERT_NE(xvfb, nullptr) << why;
    gDisplay = xvfb->name();
    // Set before the display layer and the engine start, since both they and the processes they
    // launch find the X server through it.
    setenv("DISPLAY", gDisplay.c_str(), 1);
    ASSERT_TRUE(zu::x11::StartDisplay(gDisplay.c_str()));
    gOwn.Start();
    gForeign.Start();
    gService = std::make_unique<zu::demo::DemoService>();
    ASSERT_TRUE(gService->Start());
    gDataFolder = std::filesystem::temp_directory_path() / ("webpane_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(gDataFolder);
    // Both allowed origins go into one key, separated by a space; gForeign is left out on purpose
    // of the origin tests. The stream is a temporary, so the file is written and closed before
    // Initialize reads it.
    std::ofstream(gDataFolder / "webpane.ini")
        << "[Bridge]\nAllowedOrigins=" << gOwn.Url("") << " " << gService->HttpsBaseUrl()
        << "\nTrustedCaFile=" << gService->CertificateFile() << "\n";
    ASSERT_EQ(Webpane::Initialize(gDataFolder.wstring(), false), 0);

    // The callbacks turn their arguments into one line of text each, and the tests compare these
    // lines exactly. A change of wording here must be made in the expected strings too.
    Webpane::RegCallBkFunForBrowserId(
        [](HWND parent, int id) { gRec.Add("browser " + Hex(parent) + " " + std::to_string(id)); });
    Webpane::RegCallBkFunForJsCallCppBk([](HWND parent, int browserId, const std::wstring& name,
                                           const std::wstring& params, std::wstring&) {
      gRec.Add("jsCallCpp " + Hex(parent) + " " + std::to_string(browserId) + " " + Utf8(name) + " " + Utf8(params));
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
    // A first browser is opened and closed again before any test, so the engine's first start is
    // over by then. The wait allows 30 seconds, twice what WaitFor gives a load later on.
    ASSERT_TRUE(Webpane::LoadCef(host, Wide(first), RECT{0, 0, 10, 10}, false));
    ASSERT_TRUE(zu::testkit::PumpUntil(
        [&] { return BrowserIdOf(host) > 0 && gRec.Has("loadEnd 200 " + first + " OnLoadEnd"); }, 30));
    Webpane::CloseBrowserByID(BrowserIdOf(host), true);
    // The close is finished only when the id leaves the list; the host window must stay until
    // then.
    ASSERT_TRUE(zu::testkit::PumpUntil([] { return zu::cef::test::BrowserIds().empty(); }));
    DestroyWindow(host);
  }
  void TearDown() override {
    // The order matters: CEF needs its browsers closed before the shutdown, the servers outlive
    // the engine that loads from them, and the data folder goes last because the engine's cache is
    // inside it.
    Webpane::CloseAllBrowsers(true);
    zu::testkit::PumpUntil([] { return zu::cef::test::BrowserIds().empty(); });
    Webpane::UnInitialize();
    zu::x11::StopDisplay();
    gOwn.Stop();
    gForeign.Stop();
    gService.reset();
    std::filesystem::remove_all(gDataFolder);
  }
};

// GoogleTest takes ownership of the environment. Making it a global's initial value registers it
// before the tests run.
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

// A case that needs the page's bridge object skips where the renderer side cannot run.
#define ZU_REQUIRE_RENDERER_SIDE()        \
  if (!zu::cef::test::RendererSideRuns()) \
  GTEST_SKIP() << "the engine's web processes cannot load this build's (instrumented) extension"

// One host window with one browser in it, opened at the given address.
class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = NewHostWindow();
    ASSERT_NE(parent_, nullptr);
    // Drops what earlier tests recorded, so an event seen from here on belongs to this one.
    gRec.Clear();
  }
  void TearDown() override {
    if (id_ > 0) {
      Webpane::CloseBrowserByID(id_, true);
      // Waits until the browser is gone, so the next test starts with an empty list; one of them
      // expects exactly one browser.
      zu::testkit::PumpUntil([this] { return !Contains(zu::cef::test::BrowserIds(), id_); });
    }
    if (parent_) DestroyWindow(parent_);
  }
  static bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

  // Opens the address and waits for the browser id and the first load to end.
  void Open(const std::string& url, bool devTools = false) {
    // The rectangle is edges: a view of 300 by 200 at (10, 20), the numbers the window tests count
    // on.
    ASSERT_TRUE(Webpane::LoadCef(parent_, Wide(url), RECT{10, 20, 310, 220}, devTools));
    ASSERT_TRUE(zu::testkit::PumpUntil([&] { return BrowserIdOf(parent_) > 0; }));
    id_ = BrowserIdOf(parent_);
    // The status is part of the event, so Open suits only addresses that answer 200 and stay where
    // they are.
    ASSERT_TRUE(WaitFor("loadEnd 200 " + url + " OnLoadEnd"));
  }
  // Needs the exact event text. On a timeout each event seen is added as a failure, so the log
  // shows what came instead, and the test fails even if the caller ignores the result.
  bool WaitFor(const std::string& event, double seconds = 15) {
    if (zu::testkit::PumpUntil([&] { return gRec.Has(event); }, seconds)) return true;
    for (const auto& e : gRec.Events()) ADD_FAILURE() << "seen: " << e;
    return false;
  }
  // The page's text as the host reads it.
  std::string Text() {
    std::mutex m;
    std::string text;
    bool got = false;
    // The reply arrives on another thread, so the text and the flag are shared under the local
    // mutex, which the polling below takes too.
    Webpane::GetText(id_, [&](const std::wstring&, const std::wstring& t, int) {
      std::lock_guard lock(m);
      text = Utf8(t);
      got = true;
    });
    zu::testkit::PumpUntil(
        [&] {
          std::lock_guard lock(m);
          return got;
        },
        5);
    std::lock_guard lock(m);
    // Still empty when no reply came within the limit.
    return text;
  }
  bool TextHas(const std::string& part) {
    std::string last;
    // Reads the page again on each round, since scripts change it after the load. The last text
    // read is kept for the failure message.
    if (zu::testkit::PumpUntil([&] { return (last = Text()).find(part) != std::string::npos; }, 15)) return true;
    ADD_FAILURE() << "page text: " << last;
    return false;
  }
  void Run(const std::string& script) { ASSERT_TRUE(Webpane::RunJs(id_, Wide(script))); }

  HWND parent_ = nullptr;
  // Zero means there is no browser to close; a test that has closed its own sets it back to zero
  // for TearDown.
  int id_ = 0;
};

// The X windows inside the host's X window, as another program sees them.
struct ChildWindow {
  // The position is relative to the parent window, as X reports it.
  int x, y, width, height;
  bool mapped;
};
std::vector<ChildWindow> ChildrenOf(unsigned long parent) {
  // A connection of its own, so the answer comes from the X server and not from what the layer
  // under test believes.
  zu::x11::testing::Probe probe(gDisplay);
  std::vector<ChildWindow> out;
  ::Window root, up, *children = nullptr;
  unsigned n = 0;
  // A parent that no longer exists gives an empty list, which the closing test reads as no view
  // left.
  if (!XQueryTree(probe.display(), parent, &root, &up, &children, &n)) return out;
  for (unsigned i = 0; i < n; ++i) {
    XWindowAttributes a{};
    // A child can go away between the two requests; it is then left out. IsViewable also needs
    // every ancestor to be mapped, so a child inside a hidden window counts as unmapped.
    if (XGetWindowAttributes(probe.display(), children[i], &a))
      out.push_back({a.x, a.y, a.width, a.height, a.map_state == IsViewable});
  }
  if (children) XFree(children);
  return out;
}

// All five values must agree, so a hidden view at the right place is no match for a visible one.
bool HasChild(unsigned long parent, const ChildWindow& want) {
  for (const auto& c : ChildrenOf(parent))
    if (c.mapped == want.mapped && c.x == want.x && c.y == want.y && c.width == want.width && c.height == want.height)
      return true;
  return false;
}

TEST_F(BrowserTest, BrowserLivesFollowsItsControlAndClosesWithEventsInOrder) {
  const std::string url = gOwn.Url("/page");
  Open(url);
  HWND window = zu::cef::test::BrowserWindow(id_);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetParent(window), parent_);
  // The id first, then the load's start and end.
  EXPECT_EQ(gRec.Events(), (std::vector<std::string>{"browser " + Hex(parent_) + " " + std::to_string(id_),
                                                     "loadStart " + url, "loadEnd 200 " + url + " OnLoadEnd"}));

  // The view is inside the host's own X window, at the control's place and size.
  unsigned long hostX = 0;
  // The X window turns up some time after the load's end, so its number is polled until it is not
  // zero.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return (hostX = zu::cef::test::EmbeddedParentWindow(id_)) != 0; }));
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return HasChild(hostX, {10, 20, 300, 200, true}); }));
  // Edges again: (105 - 5) by (56 - 6) is the 100 by 50 checked below, first in the layer's window
  // and then in the X server.
  Webpane::MoveBrowserWindow(id_, RECT{5, 6, 105, 56});
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right - client.left, 100);
  EXPECT_EQ(client.bottom - client.top, 50);
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return HasChild(hostX, {5, 6, 100, 50, true}); }));
  EXPECT_TRUE(Webpane::ShowBrowserWindow(id_, false));
  EXPECT_FALSE(IsWindowVisible(window));
  // Place and size are unchanged and only the mapping differs, so hiding must not move the view.
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return HasChild(hostX, {5, 6, 100, 50, false}); }));
  EXPECT_TRUE(Webpane::ShowBrowserWindow(id_, true));
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return HasChild(hostX, {5, 6, 100, 50, true}); }));
  EXPECT_FALSE(Webpane::ShowBrowserWindow(id_ + 1000, true));

  // The page's text reaches the host with the address and the id.
  std::atomic<bool> gotText = false;
  // The callback runs on the engine's thread, hence the atomic flag. It is set after the event is
  // added, so the event is there once the flag is seen.
  Webpane::GetText(id_, [&](const std::wstring& u, const std::wstring& text, int id) {
    // Ten characters are exactly "Hello page", which leaves out the rest of the page's text.
    gRec.Add("text " + Utf8(u) + " " + Utf8(text).substr(0, 10) + " " + std::to_string(id));
    gotText = true;
  });
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return gotText.load(); }));
  EXPECT_TRUE(gRec.Has("text " + url + " Hello page " + std::to_string(id_)));

  // An HTTP error still ends the load, with its status.
  ASSERT_TRUE(Webpane::ReloadCef(id_, Wide(gOwn.Url("/missing"))));
  EXPECT_TRUE(WaitFor("loadEnd 404 " + gOwn.Url("/missing") + " OnLoadEnd"));

  // Pop-ups never open: web addresses go to the host, others nowhere.
  Run("window.open('file:///etc/passwd'); window.open('https://help.example.org/a')");
  EXPECT_TRUE(WaitFor("popup https://help.example.org/a"));
  // The file window was asked for first, so a report of it would have come before the one just
  // waited for.
  EXPECT_FALSE(gRec.HasPrefix("popup file:"));
  EXPECT_EQ(zu::cef::test::BrowserIds().size(), 1u);

  // The first LoadCef chose no DevTools entry: the menu is empty.
  auto menu = zu::cef::test::ShowContextMenu(id_);
  ASSERT_TRUE(menu.has_value());
  EXPECT_TRUE(menu->empty());

  // Closed: the layer window, the view and the browser's own web process are gone.
  const int quits = zu::cef::test::QuitMessageLoopRequests();
  Webpane::CloseBrowserByID(id_, true);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !IsWindow(window); }));
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return zu::cef::test::QuitMessageLoopRequests() == quits + 1; }));
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return ChildrenOf(hostX).empty(); }));
  // The web process ends on its own time after the view has gone, hence the longer limit.
  EXPECT_TRUE(zu::testkit::PumpUntil([] { return WebProcesses() == 0; }, 20)) << WebProcesses();
  EXPECT_FALSE(Webpane::ShowBrowserWindow(id_, true));
  // Covers each callback recorded since the start of this test.
  EXPECT_FALSE(gRec.offEngineThread);
  id_ = 0;
}

TEST_F(BrowserTest, PageCallsRegisteredHostFunction) {
  ZU_REQUIRE_RENDERER_SIDE();
  Open(gOwn.Url("/page"));
  // The first registration succeeds, the same name again is refused, and so is a negative id.
  ASSERT_TRUE(Webpane::RegisterCppFunc(id_, L"getUser"));
  EXPECT_FALSE(Webpane::RegisterCppFunc(id_, L"getUser"));
  EXPECT_FALSE(Webpane::RegisterCppFunc(-1, L"other"));

  // The null makes the page's helper use the two-argument form, which reaches the host as {}. The
  // object goes through JSON.stringify and arrives as {"a":1}.
  Run("call('getUser', {a: 1}, 'r1'); call('getUser', null, 'r2')");
  EXPECT_TRUE(WaitFor("jsCallCpp " + Hex(parent_) + " " + std::to_string(id_) + " getUser {\"a\":1}"));
  EXPECT_TRUE(WaitFor("jsCallCpp " + Hex(parent_) + " " + std::to_string(id_) + " getUser {}"));
  // The host's reply reaches the page's callback: no error, and the empty result.
  EXPECT_TRUE(TextHas("r1 ok undefined;"));
  EXPECT_TRUE(TextHas("r2 ok undefined;"));

  // Script-level misuse throws in the page and sends nothing.
  gRec.Clear();
  // Both calls fail on type, not on count, as the script fills the gaps with undefined. The first
  // has no JSON text, the second has text but no function for its callback.
  Run("attempt(function() { CefWebInstance.call('getUser'); });"
      "attempt(function() { CefWebInstance.call('getUser', {a: 1}); });");
  EXPECT_TRUE(TextHas("threw Invalid arguments.;threw Invalid arguments.;"));
  // Looked at only after both throws show in the page, when a message sent by mistake had its
  // chance to arrive.
  EXPECT_FALSE(gRec.HasPrefix("jsCallCpp"));
}

TEST_F(BrowserTest, UnregisteredFunctionsGiveTheirErrorsOnBothSides) {
  ZU_REQUIRE_RENDERER_SIDE();
  Open(gOwn.Url("/page"));
  // The page's callback and the host's error callback both hear of it, with the same text; type 2
  // marks a missing host function.
  Run("call('neverRegistered', {}, 'u')");
  EXPECT_TRUE(TextHas(std::string("u error ") + Webpane::kCppNotRegistered + ";"));
  EXPECT_TRUE(WaitFor("error " + Hex(parent_) + " 2 " + Webpane::kCppNotRegistered));

  // Sending succeeds although the page has no such function. The failure comes back as an error of
  // type 1.
  ASSERT_TRUE(Webpane::CallJSFunction(id_, L"notOnPage", L"{}"));
  EXPECT_TRUE(WaitFor("error " + Hex(parent_) + " 1 " + Webpane::kJsNotRegistered));
}

TEST_F(BrowserTest, HostCallsPageFunctionUntilThePageGoes) {
  ZU_REQUIRE_RENDERER_SIDE();
  Open(gOwn.Url("/page"));
  // The third registration repeats a name, and attempt turns its exception into page text the test
  // can read.
  Run("CefWebInstance.register('echo', function(p) { return {ok: true, echo: p.x}; });"
      "CefWebInstance.register('number', function() { return 7; });"
      "attempt(function() { CefWebInstance.register('echo', function() { return {}; }); });");
  // The first registration of a name stays.
  ASSERT_TRUE(TextHas("threw Failed to register function.;"));
  // Called before echo, so a result of it, had one been reported, would be expected in the list
  // once the one from echo is there. A result of 7 is not an object and gives no event.
  ASSERT_TRUE(Webpane::CallJSFunction(id_, L"number", L"{}"));
  // The character outside ASCII checks the text conversion in both directions.
  ASSERT_TRUE(Webpane::CallJSFunction(id_, L"echo", L"{\"x\":\"中\"}"));
  EXPECT_TRUE(WaitFor("cppCallJs " + Hex(parent_) + " echo {\"ok\":true,\"echo\":\"中\"}"));
  for (const auto& e : gRec.Events()) EXPECT_EQ(e.find("number"), std::string::npos) << e;
  EXPECT_FALSE(Webpane::CallJSFunction(-1, L"echo", L"{}"));

  // A new document drops the old page's functions.
  gRec.Clear();
  ASSERT_TRUE(Webpane::ReloadCef(id_, Wide(gOwn.Url("/page"))));
  // Works only because the events were just cleared; the first load of the same address left an
  // identical event.
  ASSERT_TRUE(WaitFor("loadEnd 200 " + gOwn.Url("/page") + " OnLoadEnd"));
  ASSERT_TRUE(Webpane::CallJSFunction(id_, L"echo", L"{}"));
  EXPECT_TRUE(WaitFor("error " + Hex(parent_) + " 1 " + Webpane::kJsNotRegistered));
  // So does a reload from the page itself.
  Run("CefWebInstance.register('again', function() { return {n: 1}; })");
  // Shows that the function can be reached before the reload, so the error afterwards comes from
  // the reload and not from a failed registration.
  ASSERT_TRUE(Webpane::CallJSFunction(id_, L"again", L"{}"));
  ASSERT_TRUE(WaitFor("cppCallJs " + Hex(parent_) + " again {\"n\":1}"));
  // Needed again, for the same address is about to load a third time.
  gRec.Clear();
  Run("location.reload()");
  ASSERT_TRUE(WaitFor("loadEnd 200 " + gOwn.Url("/page") + " OnLoadEnd"));
  ASSERT_TRUE(Webpane::CallJSFunction(id_, L"again", L"{}"));
  EXPECT_TRUE(WaitFor("error " + Hex(parent_) + " 1 " + Webpane::kJsNotRegistered));
}

TEST_F(BrowserTest, ForeignOriginCannotCallHostFunctions) {
  ZU_REQUIRE_RENDERER_SIDE();
  Open(gForeign.Url("/page"));
  // The name is registered and the page is the same as on the allowed server, so only the origin
  // can cause the refusal below. The page gets the text for an unregistered function.
  ASSERT_TRUE(Webpane::RegisterCppFunc(id_, L"payOrder"));
  Run("call('payOrder', {}, 'p')");
  EXPECT_TRUE(TextHas(std::string("p error ") + Webpane::kCppNotRegistered + ";"));
  EXPECT_TRUE(WaitFor("error " + Hex(parent_) + " 2 " + Webpane::kCppNotRegistered));
  // The error has arrived by now, so a call that had reached the host as well would be in the
  // list.
  for (const auto& e : gRec.Events()) EXPECT_EQ(e.rfind("jsCallCpp", 0), std::string::npos) << e;
}

TEST_F(BrowserTest, LoadErrorShowsTheErrorPageWhichCannotCallTheHost) {
  ZU_REQUIRE_RENDERER_SIDE();
  Open(gOwn.Url("/page"));
  // Nothing listens on this port, so the load fails at once with a refused connection and needs no
  // outside network.
  const std::string failed = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x";
  gRec.Clear();
  ASSERT_TRUE(Webpane::ReloadCef(id_, Wide(failed)));
  // The event carries the address of the page still shown, not the one that failed, because the
  // new one was never committed.
  ASSERT_TRUE(WaitFor("loadEnd -102 " + gOwn.Url("/page") + " load error,ERR_CONNECTION_REFUSED"));
  ASSERT_TRUE(
      zu::testkit::PumpUntil([&] { return zu::cef::test::MainFrameUrl(id_).rfind("data:text/html;base64,", 0) == 0; }));
  // The failed address is found in the error page's text, though not in the event above.
  EXPECT_TRUE(TextHas("Failed to load URL " + failed + " with error ERR_CONNECTION_REFUSED (-102)."));

  // The error page has no allowed origin: it cannot reach host functions.
  ASSERT_TRUE(Webpane::RegisterCppFunc(id_, L"fromErrorPage"));
  // The error page lacks the test page's helpers and its "out" line, so the script calls the
  // bridge object itself and writes into the body.
  Run("CefWebInstance.call('fromErrorPage', {}, function(e) { document.body.innerText += e ? ' refused' : ' ok'; })");
  EXPECT_TRUE(TextHas(" refused"));
  // The function was registered, so its absence here means the call was stopped before it reached
  // the host's callback.
  EXPECT_FALSE(gRec.HasPrefix("jsCallCpp"));
}

TEST_F(BrowserTest, ServicePagesAnswerThroughTheirScriptsOverTrustedHttps) {
  ZU_REQUIRE_RENDERER_SIDE();
  const int64_t user = gService->Model().AddUser("web@corvane.test", "pw-1");
  // The demo service signs this user in on its web pages, so the scripts have an account to answer
  // for.
  gService->Accounts().SetWebAccountUser(user);
  const std::string base = gService->HttpsBaseUrl();

  // The code page's script goes on to the address with the one-off code.
  ASSERT_TRUE(Webpane::LoadCef(parent_, Wide(base + "/web/pavo/signin"), RECT{0, 0, 300, 200}, false));
  // Open is not used here, since it waits for the page to end its load at the given address while
  // this page's script moves on. The id is stored as soon as it is known, so TearDown closes the
  // browser even if a later check fails.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return (id_ = BrowserIdOf(parent_)) > 0; }));
  const bool redirected = zu::testkit::PumpUntil(
      [&] { return gRec.HasPrefix("loadEnd 200 " + base + "/web/pavo/thirdRedirect?code=wc"); }, 20);
  if (!redirected)
    for (const auto& e : gRec.Events()) ADD_FAILURE() << "seen: " << e;
  ASSERT_TRUE(redirected);
  EXPECT_TRUE(TextHas("授权成功"));

  // The other page's script writes the signed-in user as JSON into its text.
  ASSERT_TRUE(Webpane::ReloadCef(id_, Wide(base + "/web/qq/signin")));
  // The whole address is compared here, because this page stays where it is.
  ASSERT_TRUE(WaitFor("loadEnd 200 " + base + "/web/qq/signin OnLoadEnd"));
  const std::string text = Text();
  EXPECT_EQ(text.front(), '{') << text;
  for (const char* key : {"\"msg\"", "\"code\"", "\"response\"", "\"sessionId\""})
    EXPECT_NE(text.find(key), std::string::npos) << key << " in " << text;

  // The demo page calls a registered host function and an unregistered one.
  ASSERT_TRUE(Webpane::RegisterCppFunc(id_, L"demoHello"));
  // The page calls the host while it loads, so the registration has to come first. It also shows
  // that a host function outlives a change of page, unlike the page's own functions.
  ASSERT_TRUE(Webpane::ReloadCef(id_, Wide(base + "/web/demo/bridge")));
  EXPECT_TRUE(
      WaitFor("jsCallCpp " + Hex(parent_) + " " + std::to_string(id_) + " demoHello {\"from\":\"bridge demo page\"}"));
  EXPECT_TRUE(TextHas("demoHello: ok"));
  EXPECT_TRUE(TextHas(std::string("demoMissing: error ") + Webpane::kCppNotRegistered));
}

TEST(ErrorPage, OutsideTextStaysText) {
  // The address and the error text hold the characters that HTML treats as markup: angle brackets
  // and both kinds of quote.
  const std::string url = Webpane::ErrorPageUrl("http://h/x?q=<script>alert(1)</script>", "E\"R'R", -105);
  const std::string prefix = "data:text/html;base64,";
  ASSERT_EQ(url.rfind(prefix, 0), 0u);
  bool ok = false;
  // Undone in the reverse order of its making: the percent escapes first, as Base64 may hold "+",
  // "/" and "=", then the Base64 itself.
  const std::string html = zu::cef::Base64Decode(CefURIDecode(url.substr(prefix.size())).ToString(), &ok);
  ASSERT_TRUE(ok);
  EXPECT_NE(html.find("q=&lt;script&gt;alert(1)&lt;/script&gt; with error E&quot;R&#39;R (-105)."), std::string::npos)
      << html;
  // No script tag may be left, not even outside the sentence checked above.
  EXPECT_EQ(html.find("<script>"), std::string::npos);
}

TEST_F(BrowserTest, LoadReplacedByAnotherIsAbortedWithoutErrorPage) {
  Open(gOwn.Url("/page"));
  // Clears the first load's end, which would satisfy the wait for the same address further down.
  gRec.Clear();
  ASSERT_TRUE(Webpane::ReloadCef(id_, Wide(gOwn.Url("/slow"))));
  // The server must have the request before the next load starts; otherwise there might be no
  // running load to abort.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return gOwn.SlowStarted(); }));
  ASSERT_TRUE(Webpane::ReloadCef(id_, Wide(gOwn.Url("/page"))));
  EXPECT_TRUE(WaitFor("loadEnd 200 " + gOwn.Url("/page") + " OnLoadEnd"));
  // The reply comes when its load is already given up, so it must not change the page checked
  // below.
  gOwn.ReleaseSlow();
  // The aborted load reports the frame's address, still the committed page's.
  EXPECT_TRUE(gRec.Has("loadEnd -3 " + gOwn.Url("/page") + " load error,ERR_ABORTED"));
  // A data address in an event would mean that the error page had been loaded for the aborted
  // request.
  for (const auto& e : gRec.Events()) EXPECT_EQ(e.find("data:"), std::string::npos) << e;
  EXPECT_EQ(zu::cef::test::MainFrameUrl(id_), gOwn.Url("/page"));
}

TEST_F(BrowserTest, ExportsRefuseWhatTheyCannotReachAndDevToolsOpen) {
  EXPECT_FALSE(Webpane::LoadCef(nullptr, L"about:blank", RECT{0, 0, 10, 10}, false));
  Open(gOwn.Url("/page"));
  // A number far above the ids handed out so far, so no browser has it.
  const int unknown = id_ + 1000;
  EXPECT_FALSE(Webpane::ReloadCef(id_, L""));
  EXPECT_FALSE(Webpane::ReloadCef(unknown, L"about:blank"));
  // The refusals below differ in cause: a negative id, an empty text, or an id that no browser
  // has.
  EXPECT_FALSE(Webpane::RunJs(-1, L"x()"));
  EXPECT_FALSE(Webpane::RunJs(id_, L""));
  EXPECT_FALSE(Webpane::RegisterCppFunc(unknown, L"f"));
  EXPECT_FALSE(Webpane::RegisterCppFunc(id_, L""));
  EXPECT_FALSE(Webpane::CallJSFunction(unknown, L"f", L"{}"));
  EXPECT_FALSE(Webpane::OpenDevTools(unknown, L"t"));

  // Scripts run in the main frame's document.
  Run("show('ran')");
  EXPECT_TRUE(TextHas("ran;"));

  // A handler made with the DevTools entry offers exactly that entry.
  auto withEntry = std::make_shared<Webpane::BrowserHandler>(true);
  auto model = std::make_shared<CefMenuModel>();
  // An item put in beforehand, so that the count of one shows the handler emptied the menu before
  // adding its own entry.
  model->AddItem(100, "&Back");
  withEntry->OnBeforeContextMenu(nullptr, nullptr, nullptr, model);
  ASSERT_EQ(model->GetCount(), 1u);
  EXPECT_EQ(model->Items()[0].command_id, 26501);
  EXPECT_EQ(model->Items()[0].label.ToString(), "&Show DevTools");

  // The menu's DevTools command opens the inspector; every command counts as handled.
  EXPECT_TRUE(zu::cef::test::ChooseContextMenuCommand(id_, 100));
  // This browser's own menu has no such entry, yet the command still works: the entry and its
  // handling are independent.
  EXPECT_TRUE(zu::cef::test::ChooseContextMenuCommand(id_, 26501));
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return zu::cef::test::InspectorShown(id_); }, 20));
  // Asking again while the inspector is already shown also succeeds.
  EXPECT_TRUE(Webpane::OpenDevTools(id_, L"tools"));

  // A browser whose window goes away with its parent leaves the list.
  DestroyWindow(parent_);
  // Nobody asked this browser to close; it goes because its host window was destroyed.
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return zu::cef::test::BrowserIds().empty(); }));
  EXPECT_FALSE(Webpane::ShowBrowserWindow(id_, true));
  // Both are reset because the window and the browser are gone already, and TearDown would
  // otherwise destroy and close them again.
  parent_ = nullptr;
  id_ = 0;
}

// Clicks and types on the tests' server as a user would, through XTest.
class User {
 public:
  User() : probe_(gDisplay) {}
  void Click(int x, int y) {
    Display* d = probe_.display();
    // The -1 means the screen the pointer is on; the position counts from the corner of the
    // screen, not of a window.
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    // Xlib only queues the requests, so without the flush the click could stay in this program.
    XFlush(d);
  }
  void Type(const std::string& text) {
    Display* d = probe_.display();
    for (char c : text) {
      // Only works for characters whose key name is the character itself, such as letters and
      // digits; a space is called "space" and gives no key. Shift is not pressed, so the text
      // should be in small letters.
      const KeySym sym = XStringToKeysym(std::string(1, c).c_str());
      const KeyCode code = XKeysymToKeycode(d, sym);
      XTestFakeKeyEvent(d, code, True, CurrentTime);
      XTestFakeKeyEvent(d, code, False, CurrentTime);
    }
    XFlush(d);
  }

 private:
  zu::x11::testing::Probe probe_;
};

TEST_F(BrowserTest, ClickedFieldTakesTypedTextAndReportsEditableFocus) {
  ZU_REQUIRE_RENDERER_SIDE();
  Open(gOwn.Url("/page"));
  auto handler = Webpane::BrowserManager::Get().Handler();
  // The position on the screen means something only once the view sits in the host's window.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return zu::cef::test::EmbeddedParentWindow(id_) != 0; }));
  RECT at{};
  ASSERT_TRUE(GetWindowRect(zu::cef::test::BrowserWindow(id_), &at));
  User user;
  // The field sits at (20, 100) of the page, 120 by 24.
  // One click, again only when it did not arrive (a quick second one would select the text typed).
  bool focused = false;
  for (int i = 0; i < 3 && !focused; ++i) {
    // Inside the field: 60 lies between 20 and 140, and 112 is the middle of 100 to 124. With the
    // view at (10, 20) the click lands at (70, 132) on the screen.
    user.Click(at.left + 60, at.top + 112);
    // The focus is reported from the page's side, so the click has gone all the way through the
    // engine and back.
    focused = zu::testkit::PumpUntil([&] { return handler->EditableFocus(); }, 5);
  }
  ASSERT_TRUE(focused);
  user.Type("abc");
  // The page reports after every letter, and this is the report for the last one.
  EXPECT_TRUE(TextHas("typed abc;"));
  Run("document.activeElement.blur()");
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return !handler->EditableFocus(); }));
}

TEST(WebpaneStart, EngineGetsTheLibrarySettings) {
  // The settings the engine was started with in the environment; this test starts nothing itself.
  const CefSettings s = zu::cef::test::LastSettings();
  EXPECT_TRUE(s.no_sandbox);
  EXPECT_TRUE(s.multi_threaded_message_loop);
  EXPECT_EQ(s.log_severity, LOGSEVERITY_DISABLE);
  EXPECT_EQ(s.locale.ToString(), "zh-CN");
  EXPECT_EQ(s.cache_path.ToWString(), gDataFolder.wstring() + L"\\CefLocalStorage");
  // Cookies and caches are kept there.
  EXPECT_TRUE(std::filesystem::is_directory(gDataFolder / "CefLocalStorage"));
  const auto switches = zu::cef::test::CommandLineSwitches();
  // The position of the switch is checked along with its value, so a new one put before it breaks
  // this test.
  ASSERT_EQ(switches.size(), 4u);
  EXPECT_EQ(switches[3].first.ToString(), "disable-features");
  EXPECT_EQ(switches[3].second.ToString(), "SameSiteDefaultChecksMethodRigorously");
  EXPECT_EQ(Webpane::Initialize(gDataFolder.wstring(), false), -1);  // already running
}

}  // namespace

namespace {

TEST(OriginPolicy, MatchesOriginsAndSubDomainsOnly) {
  Webpane::OriginPolicy policy;
  // The list mixes separators. The "; " yields an empty item between its two characters, and
  // "bogus" is no address; both are skipped and the entries around them stay.
  policy.SetAllowed("https://*.zucorvane.example; http://127.0.0.1:8000,bogus");
  // The accepted rows show what is ignored: path, query, letter case, a default port written out,
  // and a user name before the host.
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
  // Scheme and host come out in small letters, and port 443 is dropped as the default of https.
  EXPECT_EQ(Webpane::OriginOf("HTTPS://Pay.zucorvane.example:443/p"), "https://pay.zucorvane.example");
}

TEST(OriginPolicy, DefaultAllowsOnlyTheServiceHttpsHosts) {
  // SetAllowed is not called, so this is the list the constructor puts in.
  Webpane::OriginPolicy policy;
  // The loopback rows are refused here, although the environment's own settings allow a loopback
  // server.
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
