// A control that shows one web page in a child browser window of its
// window, connects the page's script calls to its owner and reports loads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Util/singleton.h"
#include "duilib/Core/UIControl.h"

namespace control_ex {

class CUrlViewUI : public DuiLib::CControlUI {
 public:
  using PageTextHandler = std::function<void(const std::string& url, const std::string& text)>;
  using ScriptCallHandler = std::function<void(const std::wstring& name, const std::wstring& params)>;
  using FocusHandler = std::function<void()>;

  CUrlViewUI();
  ~CUrlViewUI() override;
  LPCTSTR GetClass() const override { return _T("UrlViewUI"); }
  // A hidden parent does not hide the browser window; only ShowWeb does.
  void SetInternVisible(bool) override {}

  void SetOwner(HWND owner, const std::string& reportTag);
  void SetPageTextHandler(PageTextHandler handler) { pageText_ = std::move(handler); }
  void SetScriptCallHandler(ScriptCallHandler handler) { scriptCall_ = std::move(handler); }
  void SetFocusHandler(FocusHandler handler) { focus_ = std::move(handler); }
  void AddScriptFunction(const std::wstring& name) { functions_.push_back(name); }
  void AddStartupScript(const std::wstring& script) { scripts_.push_back(script); }
  bool OpenUrl(const std::wstring& address, bool flag, const RECT& rect);
  bool Reload(const std::wstring& address);
  void MoveBrowser(int left, int top, int right, int bottom);
  void ShowWeb(bool show);
  bool RunScript(const std::wstring& script);

  int GetBrowserId() const { return browserId_; }
  const std::wstring& GetPageAddress() const { return address_; }
  HWND GetOwnerWindow() const { return owner_; }

  // The load report's JSON text (exposed for tests).
  std::string BuildReport(const std::string& url, bool ok, int errCode, const std::string& errMsg, bool withCost) const;

 private:
  friend struct UrlViewBridge;
  void Report(const char* name, const std::string& url, bool ok, int errCode, const std::string& errMsg, bool withCost);
  void OnBrowserId(int id);

  std::wstring address_;
  int browserId_ = 0;
  bool waitingForId_ = false;
  PageTextHandler pageText_;
  ScriptCallHandler scriptCall_;
  FocusHandler focus_;
  std::vector<std::wstring> functions_;
  std::vector<std::wstring> scripts_;
  HWND owner_ = nullptr;
  std::string reportTag_;
  std::int64_t loadStartMs_ = 0;
  bool destroyed_ = false;
};

// Hands CUrlViewUI to the control factory; call before the first skin is built.
void RegisterUrlViewControl();

}  // namespace control_ex

namespace util {

// Starts the browser engine first thing in the program.
class util_cef : public tovk::singleton<util_cef> {
 public:
  // True when the engine started in this process; false in an engine sub-process or on failure.
  bool Init(HINSTANCE instance);
};

}  // namespace util
