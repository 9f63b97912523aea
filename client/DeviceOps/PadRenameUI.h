// Renames many pads at once by a numbering rule: each pad is named front text
// + sequence number + back text, previewed row by row, and sent to the service
// in batches of 500. The rename is done when every batch has answered.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DeviceOps/rename_rules.h"
#include "Module/WndBase/WndBaseUI.h"
#include "PadStore/pad_info.h"

namespace DuiLib {
class CEditUI;
class CListUI;
}  // namespace DuiLib

class PadRenameUI : public WndBaseUI {
 public:
  static constexpr UINT kBlinkTimer = 11023;
  static constexpr UINT kBlinkEndTimer = 101015;

  explicit PadRenameUI(HWND parent);
  ~PadRenameUI() override;

  void SetStartTime(std::wstring text) { startTime_ = std::move(text); }
  void SetPadList(const std::vector<PadInfo>& pads);
  // The names the rows preview, in row order.
  std::vector<std::wstring> PreviewNames();

  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;

 private:
  void OnNameEdited(DuiLib::CEditUI* edit);
  void CheckLength(DuiLib::CEditUI* edit);
  void CommitStart();
  void CheckAddButton();
  void RefreshNumbers();
  void RefreshPart(const wchar_t* label, const std::wstring& text);
  void Blink(DuiLib::CControlUI* control);
  void OnBlinkTimer(DuiLib::CControlUI* control, UINT id);
  void Step(int delta);
  void SendRename();
  void Finish();
  void Toast(const std::wstring& text);
  std::string StartText() const;
  std::string FrontText() const;
  std::string BackText() const;
  size_t Pads() const;

  DuiLib::CListUI* list_ = nullptr;
  DuiLib::CEditUI* start_ = nullptr;
  DuiLib::CEditUI* front_ = nullptr;
  DuiLib::CEditUI* back_ = nullptr;
  std::wstring startTime_;
  std::wstring lastFront_;
  std::wstring lastBack_;
  bool startEdited_ = false;
  std::map<int64_t, PadInfo> rows_;
  // The answers of the batches last sent; a press of the confirm button sends a new round.
  int64_t round_ = 0;
  std::unique_ptr<deviceops::naming::BatchOutcome> outcome_;
  size_t batchesSent_ = 0;
  std::vector<int64_t> refusedPads_;
};
