// The bridge's round trips beside the engine's own, on a private X server:
// a host function called by a page script and a page function called by the
// client, each in alternating rounds with the bare engine's script-message and
// script-evaluation round trips (p50, p99; goal at most 1.5x); the time from
// creating a browser to its local page's load end; and the memory of this
// process and the engine's processes with one and with four browsers.
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "cef/test.h"
#include "engine.h"
#include "loopback_http_server.h"
#include "paired_rounds.h"
#include "webpane/webpane.h"
#include "win/window.h"
#include "x11/display.h"
#include "xvfb_server.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 11;
// Used on both sides: 40 samples a round, so 11 rounds pool 440 values for the percentiles.
constexpr int kCallsPerRound = 40;
constexpr int kCallsPerSample = 10;  // page-side samples: the page's clock counts whole milliseconds

// Both the bridged browser and the bare view load this page, hence the test for CefWebInstance.
// bridgeRounds(40, 10) chains 400 calls, each started by the previous one's callback, and closes a
// sample at i = 10, 20 and so on to 400. benchEcho exists twice: registered for the bridge and as
// a global for plain evaluation.
constexpr char kPage[] = R"PAGE(<html><body>bench<script>
function now() { return performance.now(); }
function report(channel, times) {
  if (channel === 'bridge') CefWebInstance.call('benchDone', {times: times}, function() {});
  else window.webkit.messageHandlers.bareDone.postMessage(JSON.stringify(times));
}
// Page script to host and back: n samples, each the mean of k calls in a row (the page's clock is
// too coarse for one call).
function bridgeRounds(n, k) {
  var times = [], i = 0, start = now();
  function next() {
    if (i > 0 && i % k === 0) { times.push((now() - start) / k); start = now(); }
    if (i++ === n * k) return report('bridge', times);
    CefWebInstance.call('benchPing', {i: i}, next);
  }
  next();
}
async function bareRounds(n, k) {
  var times = [];
  for (var s = 0; s < n; ++s) {
    var start = now();
    for (var i = 0; i < k; ++i) await window.webkit.messageHandlers.bare.postMessage(i);
    times.push((now() - start) / k);
  }
  report('bare', times);
}
if (window.CefWebInstance) CefWebInstance.register('benchEcho', function(p) { return {i: p.i}; });
function benchEcho(p) { return {i: p.i}; }
</script></body></html>)PAGE";

// A mailbox with one slot: Set overwrites what is there and Wait takes it by clearing `done`. Two
// Sets before a Wait leave just the second value.
struct Waiter {
  std::mutex m;
  std::condition_variable cv;
  std::string value;
  bool done = false;
  void Set(std::string v) {
    std::lock_guard lock(m);
    value = std::move(v);
    done = true;
    cv.notify_all();
  }
  // Pumps this thread's window messages while waiting (the layer's windows live on it).
  std::string Wait(double seconds = 20) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
      // Messages are dispatched before the lock is taken, so a callback run from here can call Set
      // without deadlocking.
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      std::unique_lock lock(m);
      // Sleeps at most about a millisecond before the messages get another turn; an answer that is
      // already there returns without sleeping.
      if (cv.wait_for(lock, std::chrono::milliseconds(1), [&] { return done; })) {
        done = false;
        return value;
      }
    }
    // An empty string stands for a timeout.
    return {};
  }
};

// Different kinds of answer share this slot, so just one operation may be outstanding at a time,
// or a wait would take the wrong answer.
Waiter gHost;  // benchDone, browser ids, load ends, page-function answers
Waiter gBare;  // the bare view's answers
std::mutex gEventsMutex;
std::map<std::string, Waiter*> gRoute;

// Takes what lies between the first '[' and the last ']', so it reads a bare array as well as one
// inside an object: {"times":[0.5,0.25]} gives 0.5 and 0.25. Text without brackets, such as the
// empty string of a timeout, gives no samples; an item that is not a number makes stod throw.
std::vector<double> ParseTimes(const std::string& json) {
  std::vector<double> out;
  const size_t open = json.find('['), close = json.rfind(']');
  if (open == std::string::npos || close == std::string::npos) return out;
  std::stringstream in(json.substr(open + 1, close - open - 1));
  std::string item;
  while (std::getline(in, item, ',')) out.push_back(std::stod(item));
  return out;
}

// Takes a copy because it sorts. The rank is rounded to the nearest index: for 440 values, p =
// 0.99 gives 0.99 * 439 + 0.5 = 435.11, so index 435.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

// The bare engine: a view of the same web context with a replying script-message handler.
struct BareView {
  WebKitWebView* view = nullptr;
  // Holds the view as its child, so destroying the window takes the view down too.
  GtkWidget* window = nullptr;
};

BareView MakeBareView(const std::string& url) {
  BareView bare;
  zu::cef::test::RunOnUi([&] {
    auto engine = zu::cef::Engine::Current();
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // The page finds window.webkit.messageHandlers.bare and bareDone only if these names are
    // registered on the content manager its view is built with.
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "bare", nullptr);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "bareDone", nullptr);
    g_signal_connect(content, "script-message-with-reply-received::bare",
                     G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                    gpointer) -> gboolean {
                       // The reply settles the promise that bareRounds awaits; without it the page
                       // would stay at its first call.
                       webkit_script_message_reply_return_value(reply, value);
                       return TRUE;
                     }),
                     nullptr);
    g_signal_connect(content, "script-message-with-reply-received::bareDone",
                     G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                    gpointer) -> gboolean {
                       gchar* text = jsc_value_to_string(value);
                       gBare.Set(text ? text : "");
                       g_free(text);
                       webkit_script_message_reply_return_value(reply, value);
                       return TRUE;
                     }),
                     nullptr);
    bare.view = WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", engine->context, "user-content-manager", content, nullptr));
    // The view keeps its own reference to the manager, so the one from its creation is dropped
    // here.
    g_object_unref(content);
    bare.window = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(bare.window), GTK_WIDGET(bare.view));
    gtk_widget_show_all(bare.window);
    // Connected before the load starts, so that its end cannot be missed.
    g_signal_connect(bare.view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer) {
                       if (e == WEBKIT_LOAD_FINISHED) gBare.Set("loaded");
                     }),
                     nullptr);
    webkit_web_view_load_uri(bare.view, url.c_str());
  });
  // Waits here rather than inside the UI task, since the load signal has to be delivered on the UI
  // thread.
  gBare.Wait();
  return bare;
}

// With wantAnswer false no callback is passed and gBare is left alone. bareRounds needs that: its
// times arrive through bareDone, and an "answered" from the evaluation itself could be taken for
// them.
void BareEvaluate(BareView& bare, const std::string& script, bool wantAnswer) {
  zu::cef::test::RunOnUi([&] {
    webkit_web_view_evaluate_javascript(
        bare.view, script.c_str(), -1, nullptr, nullptr, nullptr,
        wantAnswer ? +[](GObject* source, GAsyncResult* result, gpointer) {
          JSCValue* v = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
          // A failed evaluation gives null, yet the wait below still ends.
          if (v) g_object_unref(v);
          gBare.Set("answered");
        }
                   : nullptr,
        nullptr);
  });
}

// Resident memory of a process, in MiB.
double RssMiB(int pid) {
  // The kernel gives VmRSS in kB, and stod stops at the unit: "VmRSS: 204800 kB" gives 200. A
  // process that has gone has no file to read and counts as 0.
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// The engine's processes below this one, by name: web processes and the network process.
std::map<std::string, double> EngineMemory() {
  // Names and parents of all processes are gathered first, because deciding whether one descends
  // from this process needs the whole chain above it.
  std::map<int, int> parent;
  std::map<int, std::string> name;
  if (DIR* proc = opendir("/proc")) {
    while (dirent* e = readdir(proc)) {
      const int pid = atoi(e->d_name);
      // Entries of /proc that are not processes have names atoi turns into 0.
      if (pid <= 0) continue;
      std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
      std::string text;
      std::getline(stat, text);
      // A process name may itself hold spaces and parentheses, so it runs from the first '(' to
      // the last ')'. "42 (a) b) S 7" gives the name "a) b", state S and parent 7.
      const size_t open = text.find('('), close = text.rfind(')');
      if (open == std::string::npos || close == std::string::npos) continue;
      name[pid] = text.substr(open + 1, close - open - 1);
      std::istringstream rest(text.substr(close + 2));
      char state;
      rest >> state >> parent[pid];
    }
    closedir(proc);
  }
  std::map<std::string, double> out, total;
  std::map<std::string, int> count;
  for (const auto& [pid, n] : name) {
    if (n.rfind("WebKit", 0) != 0) continue;
    // Climbs from parent to parent, so processes started through a helper count too: with 30 under
    // 20 under this process, 30 is found on the second step. The climb gives up at pid 1 or at a
    // parent that was not listed.
    for (int p = parent[pid]; p > 1; p = parent.count(p) ? parent[p] : 0)
      if (p == getpid()) {
        ++count[n];
        // Resident memory includes pages shared between processes, so the sum for several of them
        // counts those pages more than once.
        total[n] += RssMiB(pid);
        break;
      }
  }
  for (const auto& [n, mib] : total) out[n + " (" + std::to_string(count[n]) + ")"] = mib;
  return out;
}

LRESULT HostProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

HWND NewHost() {
  // The class is registered on the first call only. The flag has no lock, so windows are to be
  // made from one thread.
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXW wc{};
    wc.lpfnWndProc = &HostProc;
    wc.lpszClassName = L"BenchHost";
    RegisterClassExW(&wc);
    registered = true;
  }
  return CreateWindowExW(0, L"BenchHost", L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                         nullptr);
}

std::mutex gIdMutex;
// Browser id by host window, filled by the callback registered in main and read by OpenBrowser.
std::map<HWND, int> gIds;

int OpenBrowser(HWND host, const std::string& url) {
  Webpane::LoadCef(host, CefString(url).ToWString(), RECT{0, 0, 400, 300}, false);
  // Any load end finishes this wait, whatever its code; only a timeout gives an empty string and
  // so id 0.
  const std::string loaded = gHost.Wait();
  std::lock_guard lock(gIdMutex);
  return loaded.empty() ? 0 : gIds[host];
}

// The floor of 1e-9 keeps the ratio from dividing by zero when the bare side has no samples or
// measured 0. A p50 of 3 ms against 2 ms prints 1.50x.
void PrintPercentiles(const char* label, const std::vector<double>& ours, const std::vector<double>& base) {
  std::printf("%s: p50 %.3f ms (bare %.3f ms, %.2fx), p99 %.3f ms (bare %.3f ms, %.2fx); goal at most 1.5x\n", label,
              Percentile(ours, 0.5), Percentile(base, 0.5),
              Percentile(ours, 0.5) / std::max(Percentile(base, 0.5), 1e-9), Percentile(ours, 0.99),
              Percentile(base, 0.99), Percentile(ours, 0.99) / std::max(Percentile(base, 0.99), 1e-9));
}

}  // namespace

int main() {
  std::string why;
  // A display that is already set is used as it is. Without any X server the benchmark prints why
  // and returns 0, so it counts as skipped, while a failed Initialize returns 1.
  if (!getenv("DISPLAY")) {
    auto* xvfb = zu::x11::testing::SharedXvfb(&why);
    if (!xvfb) {
      std::printf("no X server for the browser benchmark: %s\n", why.c_str());
      return 0;
    }
    setenv("DISPLAY", xvfb->name().c_str(), 1);
  }
  if (!zu::x11::StartDisplay()) {
    std::printf("no display for the browser benchmark\n");
    return 0;
  }
  zu::testkit::LoopbackHttpServer server;
  server.Route("/bench", [](const zu::testkit::RecordedRequest&) {
    return zu::testkit::HttpReply{200, kPage, "text/html"};
  });
  const std::string url = server.Url("/bench");
  // The process id in the name keeps runs at the same time apart.
  const auto folder = std::filesystem::temp_directory_path() / ("bench_webpane_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  // The server's port is picked per run, so the allowed origin is written anew each time. The
  // temporary stream closes at the end of the statement, which puts the file on disk before
  // Initialize.
  std::ofstream(folder / "webpane.ini") << "[Bridge]\nAllowedOrigins=" << server.Url("") << "\n";
  if (Webpane::Initialize(folder.wstring(), false) != 0) return 1;
  // The callbacks are set before the first browser opens, so its id and load end are not missed.
  Webpane::RegCallBkFunForBrowserId([](HWND parent, int id) {
    std::lock_guard lock(gIdMutex);
    gIds[parent] = id;
  });
  Webpane::SetOnLoadEndCallBK(
      [](int code, const std::string&, const std::string&) { gHost.Set(std::to_string(code)); });
  Webpane::RegCallBkFunForJsCallCppBk(
      [](HWND, int, const std::wstring& name, const std::wstring& params, std::wstring&) {
        // benchPing needs no branch: the page only waits for its callback, and a Set here would
        // put a stray answer in the slot.
        if (name == L"benchDone") gHost.Set(CefString(params).ToString());
      });
  Webpane::RegCallBkFunForCppCallJsBk(
      [](HWND, const std::wstring&, const std::wstring& result) { gHost.Set(CefString(result).ToString()); });

  // Time from creating a browser to its local page's load end.
  std::vector<double> opens;
  for (int i = 0; i < 8; ++i) {
    HWND host = NewHost();
    // Started after the host window exists, so creating that window is not part of the time;
    // closing the browser falls outside it too.
    const auto start = Clock::now();
    const int id = OpenBrowser(host, url);
    opens.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    Webpane::CloseBrowserByID(id, true);
    DestroyWindow(host);
  }
  std::printf("CreateBrowser to load end of a local page: median %.1f ms, max %.1f ms over %zu browsers\n",
              zu::bench::Median(opens), *std::max_element(opens.begin(), opens.end()), opens.size());

  HWND host = NewHost();
  const int id = OpenBrowser(host, url);
  Webpane::RegisterCppFunc(id, L"benchPing");
  Webpane::RegisterCppFunc(id, L"benchDone");
  BareView bare = MakeBareView(url);

  // Samples of all rounds are pooled here for the percentiles, while each round also returns its
  // own median for the paired comparison.
  std::vector<double> hostOurs, hostBare;
  const auto hostCalls = zu::bench::PairedRounds(
      kRounds,
      [&] {
        // Runs 40 samples of 10 calls in the page, which sends the times back through benchDone.
        // The percentiles are thus over means of 10 calls, which evens out a single slow call.
        Webpane::RunJs(
            id, L"bridgeRounds(" + std::to_wstring(kCallsPerRound) + L", " + std::to_wstring(kCallsPerSample) + L")");
        auto times = ParseTimes(gHost.Wait());
        hostOurs.insert(hostOurs.end(), times.begin(), times.end());
        return zu::bench::Median(times);
      },
      [&] {
        BareEvaluate(
            bare, "bareRounds(" + std::to_string(kCallsPerRound) + ", " + std::to_string(kCallsPerSample) + ")", false);
        auto times = ParseTimes(gBare.Wait());
        hostBare.insert(hostBare.end(), times.begin(), times.end());
        return zu::bench::Median(times);
      });
  PrintPercentiles("host function from a page script, per call over 10 in a row (vs script message with reply)",
                   hostOurs, hostBare);
  hostCalls.PrintRatio("  round medians", "goal at most 1.5");

  std::vector<double> pageOurs, pageBare;
  // Times one call at a time on this process's finer clock. `waiter` must be the one that the
  // answer to `call` arrives in. Both sides wait through the same loop, so its cost falls on both.
  auto timed = [](const std::function<void()>& call, Waiter& waiter, std::vector<double>& into) {
    std::vector<double> times;
    for (int i = 0; i < kCallsPerRound; ++i) {
      const auto start = Clock::now();
      call();
      waiter.Wait();
      times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    into.insert(into.end(), times.begin(), times.end());
    return zu::bench::Median(times);
  };
  const auto pageCalls = zu::bench::PairedRounds(
      kRounds, [&] { return timed([&] { Webpane::CallJSFunction(id, L"benchEcho", L"{\"i\":1}"); }, gHost, pageOurs); },
      [&] { return timed([&] { BareEvaluate(bare, "benchEcho({i: 1})", true); }, gBare, pageBare); });
  PrintPercentiles("page function from the client (vs script evaluation)", pageOurs, pageBare);
  pageCalls.PrintRatio("  round medians", "goal at most 1.5");

  // Memory with one browser (the bare view's process counted too), then with four.
  auto printMemory = [](const char* label) {
    std::printf("memory with %s: this process %.0f MiB", label, RssMiB(getpid()));
    for (const auto& [n, mib] : EngineMemory()) std::printf(", %s %.0f MiB", n.c_str(), mib);
    std::printf("\n");
  };
  // Destroyed on the UI thread, where it was made, and before the first reading.
  zu::cef::test::RunOnUi([&] { gtk_widget_destroy(bare.window); });
  printMemory("one browser");
  std::vector<HWND> more;
  // The browser of the call rounds is still open, so three more make four.
  for (int i = 0; i < 3; ++i) {
    more.push_back(NewHost());
    OpenBrowser(more.back(), url);
  }
  printMemory("four browsers");

  // Browsers close before their host windows are destroyed, and the layer shuts down before the
  // display it draws on.
  Webpane::CloseAllBrowsers(true);
  for (HWND h : more) DestroyWindow(h);
  DestroyWindow(host);
  Webpane::UnInitialize();
  zu::x11::StopDisplay();
  std::filesystem::remove_all(folder);
  return 0;
}
