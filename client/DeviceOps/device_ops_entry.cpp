#include "DeviceOps/device_ops_entry.h"

#include "DeviceOps/PopBatchUI.h"
#include "Log/yx_log.h"
#include "PadStore/pad_data_manager.h"
#include "devicelist/device_area_hooks.h"
#include "win/window.h"

namespace deviceops {

namespace {

PopBatchUI*& Menu() {
  static PopBatchUI* menu = nullptr;
  return menu;
}

}  // namespace

PopBatchUI* BatchMenu() { return Menu() && ::IsWindow(Menu()->GetHWND()) ? Menu() : nullptr; }

void InstallDeviceOps(HWND mainWindow) {
  devlist::DeviceAreaHooks hooks = devlist::AreaHooks();
  hooks.openBatch = [mainWindow](DuiLib::CControlUI* anchor, const std::vector<int64_t>& padIds) {
    OpenBatchMenu(mainWindow, anchor, padIds);
  };
  devlist::SetDeviceAreaHooks(std::move(hooks));
}

void OpenBatchMenu(HWND mainWindow, DuiLib::CControlUI* anchor, const std::vector<int64_t>& padIds) {
  std::vector<PadInfo> pads;
  for (int64_t id : padIds) {
    PadInfo pad;
    if (PadDataManager::Instance()->GetPadById(pad, id) == 0) pads.push_back(pad);
  }
  if (!BatchMenu()) Menu() = new PopBatchUI(mainWindow);
  PopBatchUI* menu = Menu();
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
  Menu() = nullptr;
}

}  // namespace deviceops
