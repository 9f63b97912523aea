// Sign-in with a QQ or Pavo account in a small window that shows the
// service's sign-in page; the answer travels to the owner (the login window)
// when the window closes.
#pragma once

#include <string>

#include "Module/WndBase/WndBaseUI.h"

// wParam is the kind (2 QQ, 4 Pavo); lParam, where present, a new DuiLib::CDuiString the receiver deletes.
inline constexpr UINT WM_THIRD_CODE = 21044;
inline constexpr UINT WM_THIRD_RESULT = 21045;
inline constexpr UINT WM_THIRD_FAILED = 21046;
inline constexpr UINT WM_THIRD_RETRY = 21047;
inline constexpr int kThirdKindQQ = 2;
inline constexpr int kThirdKindPavo = 4;

namespace login {
// Request 5: the sign-in address of another service for the kind, answered to target.
void SendThirdUrlRequest(HWND target, int kind);
// A page of the service's own sign-in hosts (the browser bridge's allowed origins).
bool IsServiceSignInPage(const std::string& url);
// The text after the first "code=" up to the next "&".
std::string CodeOf(const std::string& url, size_t from = 0);
}  // namespace login

class CThirdLoginUI : public WndBaseUI {
 public:
  // Builds the window over the owner; call Start to ask for the address.
  CThirdLoginUI(HWND owner, int kind, const wchar_t* skin, const wchar_t* className, const wchar_t* browserName,
                const char* ownerName);

  void Start();
  int Kind() const { return kind_; }
  // The window's handle as created (the kit clears its own before the object goes).
  HWND Handle() const { return handle_; }
  const std::string& Address() const { return address_; }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;
  void OnFinalMessage(HWND hwnd) override;

  // The page callback: what the page handed over, posted to this window (21044 or 21047).
  virtual void OnPageText(const std::string& url, const std::string& text) = 0;

 protected:
  void PostText(const std::string& text);

 private:
  int kind_;
  const wchar_t* browserName_;
  const char* ownerName_;
  HWND owner_;
  HWND handle_ = nullptr;
  std::string received_;
  std::string address_;
};

class CPavoLoginUI : public CThirdLoginUI {
 public:
  explicit CPavoLoginUI(HWND owner);
  ~CPavoLoginUI() override;
  static HWND OpenWindow() { return s_open; }
  // The code of an address of the service's redirect page.
  void OnPageText(const std::string& url, const std::string& text) override { OnRedirectUrl(url, text); }
  void OnRedirectUrl(const std::string& url, const std::string& text);

 private:
  static inline HWND s_open = nullptr;
};

class CQQLoginUI : public CThirdLoginUI {
 public:
  explicit CQQLoginUI(HWND owner);
  ~CQQLoginUI() override;
  static HWND OpenWindow() { return s_open; }
  void OnPageText(const std::string& url, const std::string& text) override;

 private:
  static inline HWND s_open = nullptr;
};
