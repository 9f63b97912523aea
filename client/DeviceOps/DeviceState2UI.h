// The list of pads waiting to be exchanged for fresh ones: it shows each pad
// and asks the service to renew them one after the other.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "Module/WndBase/WndBaseUI.h"

namespace deviceops {

struct WaitingPad {
  std::string padCode;
  std::string padName;
};

class CDeviceState2UI : public WndBaseUI {
 public:
  explicit CDeviceState2UI(HWND mainWindow);

  // Shows the pads (one row per pad code) and starts renewing the first.
  void SetDevices(const std::vector<WaitingPad>& pads, bool migrateIcons);
  // 15 for one pad (nothing for an empty code).
  void RenewalDevice(const std::string& padCode);
  size_t WaitingCount() const { return waiting_.size(); }
  int RowCount() const;

  void Notify(DuiLib::TNotifyUI& msg) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;

 private:
  void RenewNext();

  std::deque<WaitingPad> waiting_;
  bool migrateIcons_ = false;
};

}  // namespace deviceops
