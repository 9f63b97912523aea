#include "AppStore/store_entries.h"

#include <string>

#include "AppStore/app_store_ui.h"
#include "AppStore/app_upload_wnd.h"
#include "AppStore/batch_install_wnd.h"
#include "DeviceOps/PopBatchUI.h"
#include "PadPicker/select_pad_wnd.h"
#include "devicelist/device_area_hooks.h"
#include "win/window.h"

namespace appstore {

void OpenBatchInstall(HWND mainWindow, const std::vector<int64_t>& padIds) {
  if (padIds.empty() || !::IsWindow(mainWindow)) return;
  std::string ids;
  for (int64_t id : padIds) ids += (ids.empty() ? "" : ",") + std::to_string(id);
  BatchInstallWnd window(mainWindow);
  window.SetPadIds(ids);
  window.ShowModal();
}

void InstallAppStoreEntries(HWND mainWindow) {
  auto open = [mainWindow](const std::vector<int64_t>& padIds) { OpenBatchInstall(mainWindow, padIds); };
  devlist::DeviceAreaHooks area = devlist::AreaHooks();
  area.installApps = open;
  devlist::SetDeviceAreaHooks(std::move(area));
  deviceops::BatchMenuHooks menu = deviceops::GetBatchMenuHooks();
  menu.installApps = open;
  deviceops::SetBatchMenuHooks(std::move(menu));
  // The store's actions go to the pads chosen in the pad picker.
  SetPadChooser([](HWND owner) {
    SelectPadWnd picker(owner, 0);
    picker.ShowModal();
    return picker.GetSelectedPadIds();
  });
  SetUploadOpener([](HWND owner) {
    AppUploadWnd window(owner);
    window.ShowModal();
  });
}

}  // namespace appstore
