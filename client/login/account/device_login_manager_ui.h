// The devices the account is signed in on, with the removal of one of them
// after a confirmation box.
#pragma once

#include <string>

#include "Module/WndBase/WndBaseUI.h"

class CDeviceLoginManagerUI : public WndBaseUI {
 public:
  explicit CDeviceLoginManagerUI(HWND owner);

  // Shows the window and asks for the first page of 200 devices.
  void Start();
  static void ReqDeviceList(int pageNo, int pageSize, HWND target);
  void ShowDeviceList(OPERATION_DATA* reply);
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;
  void OnFinalMessage(HWND hwnd) override;

 private:
  void DeleteDevice(const std::string& machineUnique);
};

// Asks before a device is removed; true when the user confirmed.
class CDeviceLoginMsgboxUI : public WndBaseUI {
 public:
  explicit CDeviceLoginMsgboxUI(HWND owner);
  void Notify(DuiLib::TNotifyUI& msg) override;
  bool Confirmed() const { return confirmed_; }
  static bool Ask(HWND owner);

 private:
  bool confirmed_ = false;
};
