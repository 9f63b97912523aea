// Exchanging rented pads for new ones: the pads, the system and area of the new pads, the apps to keep
// and the kind of exchange (custom, or lossless after its check and confirmation). The result marks
// each pad; a partial failure offers to exchange the rest again.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Module/WndBase/WndBaseUI.h"
#include "duilib/Core/UIContainer.h"
#include "NetCore/api_models.h"
#include "PadStore/pad_info.h"

class ExchangeComUI;

class BatchExchangeDevUI : public WndBaseUI {
 public:
  static constexpr size_t kMaxPads = 200;

  struct Selected {
    std::string padCode;
    bool eligible = false;
  };

  // The reasons a user may give for an exchange, as the drop-down takes them.
  static constexpr const wchar_t* kReasons = L"设备卡顿,频繁掉线,画面异常,应用无法使用,其他原因";

  BatchExchangeDevUI(HWND parent, bool batch);
  ~BatchExchangeDevUI() override;
  void ShowPads(const std::vector<PadInfo>& pads);

  int Successes() const { return successes_; }
  const std::string& Reason() const { return reason_; }
  // The reason drop-down while it exists (tests), else null.
  ExchangeComUI* ReasonList() const { return reasonList_.get(); }
  // The selected pads by user pad id.
  std::map<int64_t, Selected> SelectedPads() const;
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;

 private:
  void Init();
  DuiLib::CContainerUI* CurrentList() const;
  bool IosTab() const;
  void BuildOptions();
  void FilterAreas();
  void FilterSystems();
  void ResetChoices();
  void ChooseApps();
  void OpenReasons(DuiLib::CControlUI* button);
  void ShowReasonArrow(bool open);
  void Confirm();
  void OnLosslessCheck(const OPERATION_DATA& record);
  void OnExchange(const OPERATION_DATA& record);
  void Toast(const std::wstring& text);
  void Box(const std::string& message);
  std::string From() const { return batch_ ? "batch" : "one"; }

  bool batch_;
  std::vector<std::string> romVersions_;
  RenewalCdlOptInfo options_;
  std::vector<bool> romChosen_, areaChosen_;
  bool losslessAvailable_ = false;
  int successes_ = 0;
  std::map<int64_t, Selected> losslessPads_;  // the lossless check's answer
  std::vector<GameInfo> apps_;
  std::string reason_;
  std::unique_ptr<ExchangeComUI> reasonList_;
};
