#include "DeviceOps/device_ops_entry.h"

#include <memory>

#include "AdbUI/ADBUI.h"
#include "DeviceOps/PopBatchUI.h"
#include "DeviceOps/disabled_device_notice.h"
#include "DeviceOps/operation_windows.h"
#include "DeviceOps/pad_reboot.h"
#include "Log/yx_log.h"
#include "PadStore/pad_data_manager.h"
#include "PlayerManager/play_request_adapter.h"
#include "devicelist/device_area_hooks.h"
#include "win/utf.h"
#include "win/window.h"

namespace deviceops {

namespace {

// The menu object outlives its window (the main window that owns it may take the window along).
std::unique_ptr<PopBatchUI>& Menu() {
  static std::unique_ptr<PopBatchUI> menu;
  return menu;
}

// The one notice over pads under maintenance or forbidden, created on first hover and only hidden after.
std::unique_ptr<CDisabledDeviceWindowsUI>& Notice() {
  static std::unique_ptr<CDisabledDeviceWindowsUI> notice;
  return notice;
}

void ShowDisabledNotice(HWND mainWindow, const PadInfo& pad, bool maintenance, POINT at) {
  if (!Notice() || !::IsWindow(Notice()->GetHWND())) Notice() = std::make_unique<CDisabledDeviceWindowsUI>(mainWindow);
  Notice()->SetStateImage(maintenance);
  Notice()->SetNotice(pad.padCode,
                      maintenance ? "云手机正在维护中，请关注维护通知。" : "该云手机已被禁用，暂时无法使用。",
                      maintenance);
  Notice()->ShowAt(at);
}

}  // namespace

CDisabledDeviceWindowsUI* DisabledNotice() {
  return Notice() && ::IsWindow(Notice()->GetHWND()) ? Notice().get() : nullptr;
}

PopBatchUI* BatchMenu() { return Menu() && ::IsWindow(Menu()->GetHWND()) ? Menu().get() : nullptr; }

void InstallDeviceOps(HWND mainWindow) {
  devlist::DeviceAreaHooks hooks = devlist::AreaHooks();
  hooks.openBatch = [mainWindow](DuiLib::CControlUI* anchor, const std::vector<int64_t>& padIds) {
    OpenBatchMenu(mainWindow, anchor, padIds);
  };
  hooks.rebootPad = [mainWindow](const PadInfo& pad) { RebootOnePad(mainWindow, pad); };
  hooks.openChangeLocation = [mainWindow](const std::vector<int64_t>& ids) { OpenLocation(mainWindow, ids); };
  hooks.showDisabledNotice = [mainWindow](const PadInfo& pad, bool maintenance, POINT at) {
    ShowDisabledNotice(mainWindow, pad, maintenance, at);
  };
  hooks.sharePad = [mainWindow](const PadInfo& pad) { OpenShareOne(mainWindow, pad); };
  hooks.redBeanExchange = [mainWindow](const std::string& padCode) { OpenRedBeanExchange(mainWindow, padCode); };
  hooks.adbPad = [mainWindow](const PadInfo& pad) { OpenAdbWindow(mainWindow, {pad}); };
  // A play window's SSH and ADB window names the pad's tunnel, which lives in this process.
  PlayRequestAdapter::Instance()->SetAdbAddressSource([](const std::string& padCode) {
    auto* tunnels = adbtunnel::ADBConnectManager::Instance();
    return tunnels->IsConnected(padCode) ? zu::win::utf::WideToUtf8(tunnels->GetAddress(padCode)) : std::string();
  });
  hooks.hideDisabledNotice = [] {
    if (CDisabledDeviceWindowsUI* notice = DisabledNotice()) ::ShowWindow(notice->GetHWND(), SW_HIDE);
  };
  devlist::SetDeviceAreaHooks(std::move(hooks));
  BatchMenuHooks menu = GetBatchMenuHooks();
  if (!menu.adb) menu.adb = [mainWindow](const std::vector<PadInfo>& pads) { OpenAdbWindow(mainWindow, pads); };
  menu.rename = [mainWindow](const std::vector<PadInfo>& pads) { OpenRename(mainWindow, pads); };
  menu.newIdentity = [mainWindow](const std::vector<PadInfo>& pads) { OpenNewIdentity(mainWindow, pads); };
  menu.share = [mainWindow](const std::vector<PadInfo>& pads) { OpenShare(mainWindow, pads); };
  menu.batchApps = [mainWindow](int mode) { OpenBatchApps(mainWindow, mode); };
  menu.location = [mainWindow](const std::vector<int64_t>& ids) { OpenLocation(mainWindow, ids); };
  menu.root = [mainWindow](const std::vector<int64_t>& ids) { OpenRoot(mainWindow, ids); };
  menu.timeZone = [mainWindow](const std::vector<int64_t>& ids) { OpenTimeZone(mainWindow, ids); };
  SetBatchMenuHooks(std::move(menu));
}

void OpenAdbWindow(HWND mainWindow, const std::vector<PadInfo>& pads) {
  std::map<std::string, adbtunnel::AdbPadData> byCode;
  for (const PadInfo& pad : pads) {
    if (!pad.padCode.empty()) byCode[pad.padCode] = {pad.padId, pad.padName};
  }
  adbui::ShowAdbWindow(mainWindow, byCode);
}

void OpenBatchMenu(HWND mainWindow, DuiLib::CControlUI* anchor, const std::vector<int64_t>& padIds) {
  std::vector<PadInfo> pads;
  for (int64_t id : padIds) {
    PadInfo pad;
    if (PadDataManager::Instance()->GetPadById(pad, id) == 0) pads.push_back(pad);
  }
  if (!BatchMenu()) Menu() = std::make_unique<PopBatchUI>(mainWindow);
  PopBatchUI* menu = Menu().get();
  menu->SetPadList(std::move(pads));
  menu->ShowAt(mainWindow, anchor);
  ::ShowWindow(menu->GetHWND(), SW_SHOWNOACTIVATE);
}

void ShowExchangeState(HWND mainWindow, const std::vector<WaitingPad>& pads, bool migrateIcons) {
  if (pads.empty()) {
    YXLOG_I("Renewal Device Size = 0");
    return;
  }
  CDeviceState2UI window(mainWindow);
  window.SetDevices(pads, migrateIcons);
  window.ShowModal();
}

void CloseDeviceOps() {
  if (PopBatchUI* menu = BatchMenu()) ::DestroyWindow(menu->GetHWND());
  if (CDisabledDeviceWindowsUI* notice = DisabledNotice()) ::DestroyWindow(notice->GetHWND());
  Notice().reset();
  Menu().reset();
  // Every tunnel ends with the main window; each thread is joined before its tunnel goes.
  adbtunnel::ADBConnectManager::Instance()->EndSSH();
}

}  // namespace deviceops
