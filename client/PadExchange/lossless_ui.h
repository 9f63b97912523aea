// The confirmation of a lossless exchange and the small tip that sums it up; each exchanged pad is
// handed to the renewal status queue and announced to the main window.
#pragma once

#include <map>
#include <string>

#include "Module/WndBase/WndBaseUI.h"
#include "PadExchange/exchange_ui.h"

class LosslessConfirmUI : public WndBaseUI {
 public:
  LosslessConfirmUI(HWND parent, bool waitMode, const std::string& message,
                    std::map<int64_t, BatchExchangeDevUI::Selected> pads);
  bool Confirmed() const { return confirmed_; }
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;

 private:
  void Finish(int successes);

  HWND parent_;
  bool waitMode_;
  std::map<int64_t, BatchExchangeDevUI::Selected> pads_;
  bool confirmed_ = false;
};

class LosslessResultTipUI : public WndBaseUI {
 public:
  LosslessResultTipUI(HWND parent, int successes, int failures);
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OnFinalMessage(HWND hwnd) override;
};

// The box after an exchange: the failed pads with a retry, or the success page.
class ExChangeMsgBoxUI : public WndBaseUI {
 public:
  ExChangeMsgBoxUI(HWND parent, bool success, std::wstring failedCodes);
  bool RetryChosen() const { return retry_; }
  void Notify(DuiLib::TNotifyUI& msg) override;

 private:
  std::wstring failedCodes_;
  bool retry_ = false;
};
