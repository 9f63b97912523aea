// The pop-up menu of operations on the pads checked in the device list: each
// item opens an operation's dialog, sends a request, or hands the pads to a
// window of another subsystem (through the menu's hooks).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "DeviceOps/batch_routing.h"
#include "Module/WndBase/WndBaseUI.h"
#include "PadStore/pad_info.h"

class PopGroupListUI;

namespace deviceops {

// Windows of other subsystems that the menu hands the pads to; an empty hook does nothing.
struct BatchMenuHooks {
  std::function<void(const std::vector<PadInfo>&)> renew;
  std::function<void(const std::vector<int64_t>&)> installApps;
  std::function<void(int mode)> batchApps;  // 0 start, 1 stop, 2 uninstall
  std::function<void(const std::vector<PadInfo>&)> upload;
  std::function<void(const std::vector<PadInfo>&)> exchange;
  std::function<void(const std::vector<PadInfo>&)> adb;
  // The operation windows of the device operations (registered by InstallDeviceOps).
  std::function<void(const std::vector<PadInfo>&)> newIdentity;
  std::function<void(const std::vector<PadInfo>&)> rename;
  std::function<void(const std::vector<PadInfo>&)> share;
  std::function<void(const std::vector<int64_t>&)> timeZone;
  std::function<void(const std::vector<int64_t>&)> root;
  std::function<void(const std::vector<int64_t>&)> location;
};

// Registrars take the table as it is, fill their own entries and set it back, so the entries of
// every subsystem stay together.
void SetBatchMenuHooks(BatchMenuHooks hooks);
const BatchMenuHooks& GetBatchMenuHooks();

class PopBatchUI : public WndBaseUI {
 public:
  static constexpr int kWidth = 200;
  static constexpr int kNewIdentityLimit = 500;

  explicit PopBatchUI(HWND mainWindow);
  ~PopBatchUI() override;

  void SetPadList(std::vector<PadInfo> pads) { pads_ = std::move(pads); }
  const std::vector<PadInfo>& PadList() const { return pads_; }
  // Places the menu under the anchor control of the owner window (the caller shows it).
  void ShowAt(HWND owner, DuiLib::CControlUI* anchor);
  void HideMenu();
  // What a click on an item does (the routing of the menu).
  void Choose(const std::wstring& caption, const std::wstring& name);

  void Notify(DuiLib::TNotifyUI& msg) override;
  void OnFinalMessage(HWND hwnd) override;

 private:
  void Box(const std::wstring& text);
  void CopyCodes();
  void RebootPads();
  void ResetPads();
  void OpenGroupMenu();
  std::vector<int64_t> Ids() const;

  HWND main_;
  std::vector<PadInfo> pads_;
  POINT origin_{};
  DuiLib::CControlUI* anchor_ = nullptr;
  std::unique_ptr<PopGroupListUI> groupMenu_;
};

}  // namespace deviceops
