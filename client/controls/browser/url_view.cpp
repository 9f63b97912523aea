/*
 * Shows web pages in child browser windows through Webpane and brings the engine's events back to
 * the right control. OpenUrl queues the control, installs the callbacks and starts the load; the
 * browser id arrives later, and only then are script functions registered and startup scripts run.
 * UrlViewBridge holds the shared lists under one mutex. Its id, script, load and text callbacks
 * post tasks to the owner window, and these look the control up again, since it may be gone by
 * then. util_cef::Init starts the engine and notes the outcome in the ini file.
 */
#include "controls/browser/url_view.h"

#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <list>
#include <memory>
#include <mutex>
#include <new>

#include "Log/yx_log.h"
#include "Module/WndBase/shell_open.h"
#include "NetCore/interface.h"
#include "Util/http_transfer.h"
#include "Util/main_report.h"
#include "Util/message_window.h"
#include "Util/path.h"
#include "Util/report.h"
#include "Util/sys_info.h"
#include "Util/text_convert.h"
#include "controls/foreign_controls.h"
#include "webpane/webpane.h"
#include "win/error.h"
#include "win/files.h"
#include "win/ini.h"
#include "win/window.h"

namespace control_ex {

namespace {

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// An empty indentation makes the writer put everything on one line without spaces, as in
// "h5_type":"H5".
std::string Compact(const Json::Value& v) {
  Json::StreamWriterBuilder b;
  b["indentation"] = "";
  return Json::writeString(b, v);
}

}  // namespace

// The process-wide list of live controls and the bridge receivers.
struct UrlViewBridge {
  // Guards Live, Pending and LastOpener. The mutex is not recursive, so code that holds it must
  // not create, open or destroy a control.
  static std::mutex& Lock() {
    static std::mutex m;
    return m;
  }
  static std::list<CUrlViewUI*>& Live() {
    static std::list<CUrlViewUI*> l;
    return l;
  }
  // Controls waiting for a browser id, in the order they opened their pages.
  static std::list<CUrlViewUI*>& Pending() {
    static std::list<CUrlViewUI*> l;
    return l;
  }
  // Compares pointers without following them, so it can be asked about a control that may already
  // be deleted. The caller holds Lock.
  static bool IsLive(CUrlViewUI* c) {
    auto& l = Live();
    return std::find(l.begin(), l.end(), c) != l.end();
  }

  static void OnBrowserId(HWND parent, int id) {
    CMessageWindow::Instance()->PostTask(parent, [parent, id] {
      CUrlViewUI* target = nullptr;
      {
        std::lock_guard<std::mutex> lock(Lock());
        // Each id goes to the oldest waiting request of the window that asked for it.
        auto& pending = Pending();
        for (auto it = pending.begin(); it != pending.end(); ++it) {
          if ((*it)->owner_ == parent && (*it)->browserId_ <= 0) {
            target = *it;
            pending.erase(it);
            break;
          }
        }
      }
      // Called after the lock is released, because it enters the engine, whose callbacks take the
      // same lock.
      if (target) target->OnBrowserId(id);
    });
  }

  // A call goes to the control showing the calling browser, and only when that control offers the name:
  // pages of one window may register the same names with different answers.
  static void OnScriptCall(HWND parent, int browserId, const std::wstring& name, const std::wstring& params,
                           std::wstring&) {
    if (name.empty() || browserId <= 0) return;
    CMessageWindow::Instance()->PostTask(parent, [browserId, name, params] {
      CUrlViewUI* target = nullptr;
      CUrlViewUI::ScriptCallHandler handler;
      {
        std::lock_guard<std::mutex> lock(Lock());
        for (CUrlViewUI* c : Live()) {
          if (c->destroyed_ || c->browserId_ != browserId) continue;
          if (std::find(c->functions_.begin(), c->functions_.end(), name) != c->functions_.end()) {
            target = c;
            // Copied here and called once the lock is released, so the handler may itself open or
            // destroy controls.
            handler = c->scriptCall_;
          }
          break;
        }
      }
      if (!target) return;
      if (name == L"webAppOnMounted") target->Report("webview_page_mounted", W2U(target->address_), true, 0, "", true);
      if (handler) handler(name, params);
    });
  }

  // Load events carry no browser id: they go to the live control showing that address,
  // else to the control that opened a page last.
  static CUrlViewUI* ForAddress(const std::string& url, CUrlViewUI* fallback) {
    // The caller holds Lock. The match is exact, so an address the engine reports in another form
    // goes to the fallback. If two controls show the same address, the one created first gets the
    // event.
    std::wstring wide = ::Utf8ToWide(url);
    for (CUrlViewUI* c : Live())
      if (!c->destroyed_ && c->address_ == wide) return c;
    return IsLive(fallback) ? fallback : nullptr;
  }

  static CUrlViewUI*& LastOpener() {
    static CUrlViewUI* c = nullptr;
    return c;
  }

  // The text comes back through two hops, so the control is found again by browser id instead of a
  // kept pointer; if it has gone, the text is dropped.
  static void RequestPageText(HWND owner, int id) {
    Webpane::GetText(id, [owner](const std::wstring& address, const std::wstring& pageText, int browserId) {
      std::string a = W2U(address), t = W2U(pageText);
      CMessageWindow::Instance()->PostTask(owner, [a, t, browserId] {
        CUrlViewUI::PageTextHandler handler;
        {
          std::lock_guard<std::mutex> lock(Lock());
          for (CUrlViewUI* c : Live())
            if (c->browserId_ == browserId) {
              handler = c->pageText_;
              break;
            }
        }
        if (handler) handler(a, t);
      });
    });
  }

  static void InstallLoadCallbacks() {
    Webpane::SetOnBeforeBrowserCallBK([](const std::wstring& target) {
      // Pages may only hand web addresses to the system browser.
      wndbase::OpenWebAddress(target);
    });
    Webpane::SetOnLoadStartCallBK([](const std::string& url) {
      HWND owner = nullptr;
      {
        std::lock_guard<std::mutex> lock(Lock());
        CUrlViewUI* c = ForAddress(url, LastOpener());
        if (!c || c->destroyed_) return;
        owner = c->owner_;
      }
      CMessageWindow::Instance()->PostTask(owner, [url] {
        // The first lookup only found the window to post to. The control may have been destroyed
        // since, so it is looked up afresh before it is touched.
        std::lock_guard<std::mutex> lock(Lock());
        CUrlViewUI* c = ForAddress(url, LastOpener());
        if (!c) return;
        c->loadStartMs_ = NowMs();
        c->Report("webview_load_start", url, true, 0, "", false);
      });
    });
    Webpane::SetOnLoadEndCallBK([](int code, const std::string& url, const std::string& text) {
      HWND owner = nullptr;
      {
        std::lock_guard<std::mutex> lock(Lock());
        CUrlViewUI* c = ForAddress(url, LastOpener());
        if (!c || c->destroyed_) return;
        owner = c->owner_;
      }
      // The browser id reaches the control through a task posted before this one, so it is
      // read here on the UI thread and not on the engine's thread, where it may not be set yet.
      CMessageWindow::Instance()->PostTask(owner, [owner, code, url, text] {
        int id = 0;
        {
          std::lock_guard<std::mutex> lock(Lock());
          CUrlViewUI* c = ForAddress(url, LastOpener());
          if (!c) return;
          // Codes 0 and 200 count as success; a 404 is reported as failed with err_code 404.
          c->Report("webview_page_finish", url, code == 0 || code == 200, code, text, true);
          id = c->browserId_;
        }
        RequestPageText(owner, id);
      });
    });
    // This event names neither address nor browser, so it goes to the control that opened a page
    // last. The handler runs directly on the calling thread, not as a posted task.
    Webpane::SetOnGetFocusCallBK([] {
      CUrlViewUI::FocusHandler handler;
      {
        std::lock_guard<std::mutex> lock(Lock());
        CUrlViewUI* c = LastOpener();
        if (!IsLive(c) || c->destroyed_) return;
        handler = c->focus_;
      }
      if (handler) handler();
    });
  }
};

CUrlViewUI::CUrlViewUI() {
  {
    std::lock_guard<std::mutex> lock(UrlViewBridge::Lock());
    UrlViewBridge::Live().push_back(this);
  }
  OnInit += DuiLib::MakeDelegate(std::function<bool(void*)>([](void*) {
    Webpane::RegCallBkFunForBrowserId(&UrlViewBridge::OnBrowserId);
    return true;
  }));
}

// The order matters: destroyed_ is set first so that callbacks raised while the browser closes
// skip this control, and the browser is closed before the lock is taken because those callbacks
// need it. Leaving the lists makes tasks still queued find nothing.
CUrlViewUI::~CUrlViewUI() {
  destroyed_ = true;
  scriptCall_ = nullptr;
  if (browserId_ > 0) Webpane::CloseBrowserByID(browserId_, true);
  std::lock_guard<std::mutex> lock(UrlViewBridge::Lock());
  UrlViewBridge::Live().remove(this);
  UrlViewBridge::Pending().remove(this);
  if (UrlViewBridge::LastOpener() == this) UrlViewBridge::LastOpener() = nullptr;
}

// Call before OpenUrl: the owner is the parent window given to the engine, and OnBrowserId matches
// waiting controls by it.
void CUrlViewUI::SetOwner(HWND owner, const std::string& reportTag) {
  owner_ = owner;
  reportTag_ = reportTag;
}

// Functions are registered before the startup scripts run, so those scripts can call them. Names
// and scripts added after this point are only stored, so add them before OpenUrl.
void CUrlViewUI::OnBrowserId(int id) {
  browserId_ = id;
  if (!functions_.empty()) {
    for (const auto& name : functions_) Webpane::RegisterCppFunc(browserId_, name);
    Webpane::RegCallBkFunForJsCallCppBk(&UrlViewBridge::OnScriptCall);
  }
  for (const auto& script : scripts_) RunScript(script);
}

std::string CUrlViewUI::BuildReport(const std::string& url, bool ok, int errCode, const std::string& errMsg,
                                    bool withCost) const {
  Json::Value v;
  std::int64_t now = NowMs();
  v["timestamp"] = static_cast<Json::Int64>(now);
  v["platform"] = "PC_pro";
  v["app_ver"] = "1.00.004";
  v["brand"] = "";
  v["model"] = "";
  v["plat_ver"] = util::CSysInfo::Instance()->GetSystemName();
  std::string version = W2U(Webpane::GetCefVersion());
  v["webpane_ver"] = version;
  v["cef_ver"] = version;
  bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  v["h5_type"] = web ? "H5" : "offline";
  v["page_link"] = url;
  v["cpuid"] = util::CSysInfo::Instance()->GetMachineId();
  v["content"] = reportTag_;
  v["ret"] = ok ? "成功" : "失败";
  v["err_code"] = errCode;
  v["err_msg"] = errMsg;
  // Uses the same clock reading as the timestamp: a load started at 1000 and reported at 1350
  // costs 350.
  if (withCost) v["cost_time"] = static_cast<Json::Int64>(now - loadStartMs_);
  return Compact(v);
}

void CUrlViewUI::Report(const char* name, const std::string& url, bool ok, int errCode, const std::string& errMsg,
                        bool withCost) {
  util::Report::Instance()->ReportStatInfo(name, BuildReport(url, ok, errCode, errMsg, withCost));
}

bool CUrlViewUI::OpenUrl(const std::wstring& address, bool, const RECT&) {
  address_ = address;
  bool devTools = util::Interface::Instance()->GetEnvironment() == 0;
  {
    std::lock_guard<std::mutex> lock(UrlViewBridge::Lock());
    // A control waits at most once and only while it has no id; queued twice, it could take the id
    // meant for the next control of its window.
    if (browserId_ <= 0 && std::find(UrlViewBridge::Pending().begin(), UrlViewBridge::Pending().end(), this) ==
                               UrlViewBridge::Pending().end())
      UrlViewBridge::Pending().push_back(this);
  }
  Webpane::RegCallBkFunForBrowserId(&UrlViewBridge::OnBrowserId);
  // The page may load before LoadCef returns: its events must find their callbacks and this control.
  UrlViewBridge::InstallLoadCallbacks();
  CUrlViewUI* previousOpener = nullptr;
  {
    std::lock_guard<std::mutex> lock(UrlViewBridge::Lock());
    previousOpener = UrlViewBridge::LastOpener();
    UrlViewBridge::LastOpener() = this;
  }
  bool accepted = Webpane::LoadCef(owner_, address, GetPos(), devTools);
  std::string url = W2U(address);
  if (!accepted) {
    {
      std::lock_guard<std::mutex> lock(UrlViewBridge::Lock());
      // A refused load brings no id. Left in the queue, this control would take the next id given
      // to its window.
      UrlViewBridge::Pending().remove(this);
      // Undone only if no other control has opened a page meanwhile, and the earlier opener is put
      // back only if it still lives.
      if (UrlViewBridge::LastOpener() == this && UrlViewBridge::IsLive(previousOpener))
        UrlViewBridge::LastOpener() = previousOpener;
      else if (UrlViewBridge::LastOpener() == this)
        UrlViewBridge::LastOpener() = nullptr;
    }
    YXLOG(3, "browser: no view for the page, the engine refused it (no display?)");
    Report("webview_load_dll_finish", url, false, -1, "call cef fail", true);
    return false;
  }
  Report("webview_load_dll_finish", url, true, 0, "", true);
  return true;
}

bool CUrlViewUI::Reload(const std::wstring& address) {
  if (address.empty()) return false;
  return Webpane::ReloadCef(browserId_, address);
}

void CUrlViewUI::MoveBrowser(int left, int top, int right, int bottom) {
  // Empty or inverted rectangles are ignored: 10,10,5,5 fails at 10 < 5.
  if (left < right && top < bottom) Webpane::MoveBrowserWindow(browserId_, RECT{left, top, right, bottom});
}

void CUrlViewUI::ShowWeb(bool show) {
  // Before the id arrives the call is dropped, and it is not repeated later.
  if (browserId_ == 0) return;
  if (!Webpane::ShowBrowserWindow(browserId_, show)) YXLOG(3, "error");
}

bool CUrlViewUI::RunScript(const std::wstring& script) { return Webpane::RunJs(browserId_, script); }

void RegisterUrlViewControl() {
  SetForeignControlCreator(ForeignControl::kUrlView,
                           []() -> DuiLib::CControlUI* { return new (std::nothrow) CUrlViewUI(); });
}

}  // namespace control_ex

namespace util {

namespace {
bool KeyPresent(const std::wstring& ini, const wchar_t* section, const wchar_t* key) {
  if (ini.empty()) return false;
  // The default -1 marks a missing key, so a stored -1 would count as missing too.
  return static_cast<int>(GetPrivateProfileIntW(section, key, -1, ini.c_str())) != -1;
}
void WriteKey(const std::wstring& ini, const wchar_t* section, const wchar_t* key) {
  if (!ini.empty()) WritePrivateProfileStringW(section, key, L"1", ini.c_str());
}
void RemoveIfEmptyFolder(const std::wstring& folder) {
  if (PathIsDirectoryW(folder.c_str())) RemoveDirectoryW(folder.c_str());  // fails unless empty
}
}  // namespace

bool util_cef::Init(HINSTANCE instance) {
  if (!instance) return false;
  wchar_t buffer[1024] = {0};
  DWORD n = GetModuleFileNameW(reinterpret_cast<HMODULE>(instance), buffer, 1024);
  if (n == 0) return false;
  std::wstring module(buffer, n);
  size_t slash = module.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return false;
  std::wstring folder = module.substr(0, slash);
  // The inner folder goes first, since the outer one can be removed only once it is empty.
  RemoveIfEmptyFolder(folder + L"\\cef\\cef_temp");
  RemoveIfEmptyFolder(folder + L"\\cef");
  std::wstring dataFolder = folder + L"\\tempCef";
  // A folder that another process created in between counts as success; on other errors the
  // program's own folder is used.
  if (!PathIsDirectoryW(dataFolder.c_str()) && !CreateDirectoryW(dataFolder.c_str(), nullptr) &&
      GetLastError() != ERROR_ALREADY_EXISTS)
    dataFolder = folder;
  std::wstring log = dataFolder + L"\\cef.log";
  if (log.size() <= 512 && PathFileExistsW(log.c_str())) DeleteFileW(log.c_str());
  // Pages of the deployment's own service are trusted as its transfers are: its extra authority, if any.
  const std::string ca = transfer::CaFile();
  const std::wstring caWide = ::Utf8ToWide(ca);
  // A null value deletes the key, so an authority from an earlier start does not stay behind when
  // none is set now.
  WritePrivateProfileStringW(L"Bridge", L"TrustedCaFile", ca.empty() ? nullptr : caWide.c_str(),
                             (dataFolder + L"\\webpane.ini").c_str());
  int result = Webpane::Initialize(dataFolder, false);
  std::string iniPath = Path::Instance()->GetAppSystemIniPath();
  std::wstring ini = ::Utf8ToWide(iniPath);
  if (result == 0) {
    if (!KeyPresent(ini, L"CefStartState", L"start")) WriteKey(ini, L"CefStartState", L"start");
    return true;
  }
  ReportMetricEvent("Toc_Cef", "init", result, "error", "");
  // The metric goes out on every failure, but startup_failed only if the ini file shows no earlier
  // successful start, and then once: the report key written below stops a repeat.
  if (KeyPresent(ini, L"CefStartState", L"start")) return false;
  if (!KeyPresent(ini, L"CefErrReport", L"report")) {
    Report::Instance()->ReportStatInfo("startup_failed", "");
    WriteKey(ini, L"CefErrReport", L"report");
  }
  return false;
}

}  // namespace util
