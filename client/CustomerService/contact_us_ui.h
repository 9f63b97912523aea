// The main window's contact pop-up: online customer service, the service's
// social pages, the WeChat and manager cards, and the upload of the client's
// logs to object storage (on a thread of its own; its result comes back to
// the window as a message, and the tip is shown on the UI thread).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "Module/WndBase/WndBaseUI.h"

class PopContacUsMsg : public WndBaseUI {
 public:
  enum Card { kManager, kWeixin };
  PopContacUsMsg(HWND parent, Card card);
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OnFinalMessage(HWND hwnd) override;
};

class ContactUsUI : public WndBaseUI {
 public:
  static constexpr UINT kMsgUploadDone = WM_USER + 0x2143;  // wParam 1 when the logs were stored
  static constexpr uint64_t kUploadIntervalMs = 30000;

  explicit ContactUsUI(HWND parent);
  ~ContactUsUI() override;

  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hwnd) override;

  bool Uploading() const { return uploading_.load(); }
  // Opens the pop-up beside the contact button, or brings the open one forward.
  static ContactUsUI* Open(HWND mainWindow);

 private:
  static bool LogUploadEnabled();
  void OnLogClick();
  void OpenCard(PopContacUsMsg::Card card);
  void Tip(const std::wstring& text);
  void JoinUpload();

  uint64_t lastUploadMs_ = 0;
  bool uploadedOnce_ = false;
  std::atomic<bool> uploading_{false};
  std::unique_ptr<std::thread> upload_;
  HWND card_ = nullptr;
};
