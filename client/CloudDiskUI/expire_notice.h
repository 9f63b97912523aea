// The notice that the cloud disk will be closed because the account holds too few pads. The main
// window's pop-up sequence shows it; once the user chose to buy, not again that day.
#pragma once

#include <string>

#include "Module/WndBase/WndBaseUI.h"

namespace clouddisk {

class CloudDiskExpireUI : public WndBaseUI {
 public:
  CloudDiskExpireUI(HWND parent, int padNum, const std::string& remainDays);
  void Notify(DuiLib::TNotifyUI& msg) override;
  bool BuyChosen() const { return buy_; }

  // False on a day the user already chose to buy (the user's System.ini keeps that day).
  static bool ShouldShow();
  static void MarkShownToday();

 private:
  std::string ReportParams() const;

  int padNum_;
  std::string remainDays_;
  bool buy_ = false;
};

// The pop-up sequence's cloud-disk step: shows the notice modally over owner when padNum is above 0,
// remainDays is not empty and the notice is due. True when the user chose to buy: the caller then opens
// the purchase page with "&action=new".
bool ShowCloudDiskExpireNotice(HWND owner, int padNum, const std::string& remainDays);

}  // namespace clouddisk
