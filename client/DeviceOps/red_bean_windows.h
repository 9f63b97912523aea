// Exchanging red beans (the service's in-app currency) for days of one pad:
// the exchange window with the rate, the balance and what is about to
// expire, the rules, and the box that shows the pad's time after it.
#pragma once

#include <cstdint>
#include <string>

#include "Module/WndBase/WndBaseUI.h"

class RbcExchangeTimeUI : public WndBaseUI {
 public:
  RbcExchangeTimeUI(HWND parent, std::string padCode);
  int64_t Ratio() const { return ratio_; }
  bool PadFound() const { return padId_ != 0; }
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;
  // "剩余：n", with "100w+" above a million.
  static std::wstring CountText(int64_t beans);

 private:
  void OnDaysChanged();
  void Confirm();

  std::string padCode_;
  int64_t padId_ = 0;
  int64_t ratio_ = 0;
  std::string rule_;
};

class RbcRuleUI : public WndBaseUI {
 public:
  RbcRuleUI(HWND parent, const std::string& rule);
  void Notify(DuiLib::TNotifyUI& msg) override;
};

class RbcMsgBox : public WndBaseUI {
 public:
  RbcMsgBox(HWND parent, const std::string& padCode);
  void Notify(DuiLib::TNotifyUI& msg) override;
};
