// Modal boxes of the client: the confirmation box, the maintenance notice,
// the device notice and the replace-phone confirmation.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "duilib/Window/UIWindow.h"

struct MsgBoxParams {
  HWND parent = nullptr;
  std::wstring text;
  std::wstring title;
  int kind = 0;  // 4 shows the cancel button
  int width = 0;
  int height = 0;
  bool textAlignLeft = false;
  std::wstring yesText;
  bool richText = false;
  bool titleAlignLeft = false;
};

// True only when the user clicked the confirm button.
bool ShowMsgBox(MsgBoxParams params);
bool ConfirmReplacePhone(HWND parent, bool& keepIcons);
bool ShowDeviceNotice(MsgBoxParams params);

struct MaintenanceNotice {
  HWND parent = nullptr;
  std::string hasLink;  // "1": with picture and link
  std::string imageUrl;
  std::string linkUrl;
  std::string message;
  std::string linkText;
};
void ShowMaintenanceNotice(MaintenanceNotice notice);

class CMsgBox : public DuiLib::WindowImplBase {
 public:
  LPCTSTR GetWindowClassName() const override { return _T("MsgBox"); }
  void OnFinalMessage(HWND hwnd) override;
  void InitWindow() override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  bool IsConfirmed() const { return confirmed_; }
  bool KeepOption() const { return keepOption_; }

 protected:
  DuiLib::CDuiString GetSkinFile() override { return _T("LoginUI\\MsgBox.xml"); }

 private:
  bool confirmed_ = false;
  bool keepOption_ = false;
};

class CUpMsgBox : public DuiLib::WindowImplBase {
 public:
  explicit CUpMsgBox(const MaintenanceNotice& notice);
  LPCTSTR GetWindowClassName() const override { return _T("updateMsgBox"); }
  void InitWindow() override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  bool PictureShown() const { return pictureShown_; }

 protected:
  DuiLib::CDuiString GetSkinFile() override { return _T("LoginUI\\updateMsgBox.xml"); }

 private:
  struct Picture {
    std::mutex lock;
    std::string bytes;
    std::atomic<bool> ready{false};
  };
  MaintenanceNotice notice_;
  std::shared_ptr<Picture> picture_;
  bool pictureShown_ = false;
};

class CMsgBoxUpdateDevice : public DuiLib::WindowImplBase {
 public:
  CMsgBoxUpdateDevice() = default;
  LPCTSTR GetWindowClassName() const override { return _T("MsgBox"); }
  void Notify(DuiLib::TNotifyUI& msg) override;
  bool IsConfirmed() const { return confirmed_; }

 protected:
  DuiLib::CDuiString GetSkinFile() override { return _T("DeviceUI\\MsgBoxNotice.xml"); }

 private:
  bool confirmed_ = false;
};
