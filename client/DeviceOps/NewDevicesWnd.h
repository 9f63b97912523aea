// Gives one or many pads a new phone identity of a chosen (or random) brand,
// optionally clearing their data or uninstalling their apps.
#pragma once

#include <string>
#include <vector>

#include "Module/WndBase/WndBaseUI.h"
#include "NetCore/result_records.h"

// The brand chooser under the brand button: one option per brand, the random choice first.
class PhoneInfoComboxWnd : public WndBaseUI {
 public:
  PhoneInfoComboxWnd(HWND parent, std::wstring current);
  void SetBrands(const std::wstring& randomLabel, const std::vector<std::wstring>& brands);
  // Places the list under the anchor (its left edge, 6 pixels below, its width, 446 high).
  void PlaceUnder(DuiLib::CControlUI* anchor);
  const std::wstring& Selection() const { return selection_; }
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  std::wstring selection_;
};

class NewDevicesWnd : public WndBaseUI {
 public:
  explicit NewDevicesWnd(HWND parent);
  void SetPadIds(const std::string& padIds, int count);
  void SetPadCode(const std::string& padCode);
  const std::vector<MobileModeInfo>& Brands() const { return brands_; }
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;

 private:
  void ChooseBrand();
  void Confirm();
  void Box(const std::wstring& text);

  std::string padIds_;
  std::vector<MobileModeInfo> brands_;
};
