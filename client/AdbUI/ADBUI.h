// The ADB window over one or many pads: it asks the service to switch ADB on for the pads not yet
// connected, waits for the switch-on, reads each pad's SSH details and starts the pad's tunnel; a row per
// pad shows its state and local address, with connect, disconnect and copy.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "AdbTunnel/adb_connect_manager.h"
#include "Module/WndBase/WndBaseUI.h"
#include "NetCore/result_records.h"

namespace adbui {

// The rows' operations towards the window.
class ADBPadItemNotify {
 public:
  virtual ~ADBPadItemNotify() = default;
  virtual void OnDisconnect(const std::string& padCode) = 0;
  virtual void OnConnect(const std::string& padCode) = 0;
  virtual void OnCopy(const std::wstring& address) = 0;
};

class ADBUI : public WndBaseUI, public adbtunnel::AdbWindowHost, public ADBPadItemNotify {
 public:
  static constexpr UINT_PTR kPollTimer = 101025;
  static constexpr UINT kPollPeriodMs = 1000;
  // The service's settings of the window: the rule text, how long the switch-on is polled (seconds) and
  // how many pads one opening may take (none or 0: no limit).
  static constexpr const char* kRuleSetting = "config_dev_adb_rule";
  static constexpr const char* kPollSecondsSetting = "config_dev_adb_switch_max_poll_sec";
  static constexpr const char* kMaxPadsSetting = "config_dev_adb_pad_max_count";
  static constexpr int kDefaultPollSeconds = 10;
  static constexpr int kMostPollSeconds = 600;

  explicit ADBUI(HWND mainWindow);
  ~ADBUI() override;

  // AdbWindowHost
  void ShowPads(const std::map<std::string, adbtunnel::AdbPadData>& pads) override;
  HWND Handle() const override { return m_hWnd; }
  void HideAndDestroy() override;

  // ADBPadItemNotify
  void OnDisconnect(const std::string& padCode) override;
  void OnConnect(const std::string& padCode) override;
  void OnCopy(const std::wstring& address) override;

  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;

  int RowCount() const;
  // The pads' ids not yet connected, joined with ","; empty when none.
  std::string PadsNotConnected() const;

 private:
  struct AdbPadEntry {
    adbtunnel::AdbConnectionInfo info;
    adbtunnel::AdbPadData data;
  };

  void ApplySettings();
  void RefreshList();
  void SendSwitchOn();
  void SendPoll();
  void SendSshInfos();
  void OnSshInfos(const std::vector<ADBSocketInfo>& pads);
  void ShowRowState(const std::string& padCode, int status);
  DuiLib::CControlUI* FindRow(const std::string& padCode) const;
  DuiLib::CControlUI* AddRow(const std::string& padCode);
  void ShowWaitingOnMain(bool show);

  mutable std::mutex lock_;  // the two pad maps
  std::map<int64_t, std::string> padIds_;
  std::map<std::string, AdbPadEntry> entries_;
  int polls_ = 0;
  int pollLimit_ = kDefaultPollSeconds;
  std::wstring skinRule_;
  std::string receipt_;
  int switchState_ = 0;
  bool loading_ = false;
  uint64_t lastConnectAllMs_ = 0;
  uint64_t lastDisconnectAllMs_ = 0;
};

// The pad menu's and the batch menu's entry: the window for the pads (one made and kept per process,
// registered with the tunnel manager); pads without a code are left out, none opens nothing, and more than
// the service's limit are refused with a box saying so.
void ShowAdbWindow(HWND mainWindow, const std::map<std::string, adbtunnel::AdbPadData>& pads);
// The window while it exists (tests), else null.
ADBUI* AdbWindow();

}  // namespace adbui
