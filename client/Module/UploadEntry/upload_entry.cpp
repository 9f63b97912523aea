#include "Module/UploadEntry/upload_entry.h"

#include <memory>

#include "CloudDiskUI/cloud_disk_panel.h"
#include "DeviceOps/PopBatchUI.h"
#include "Module/UploadUI/upload_wnd.h"
#include "PadPicker/select_pad_wnd.h"
#include "devicelist/device_area_hooks.h"
#include "win/window.h"

namespace padupload {
namespace {

std::unique_ptr<UploadWnd>& Window() {
  static std::unique_ptr<UploadWnd> window;
  return window;
}

}  // namespace

std::vector<SelectPadInfo> TargetPads(const std::vector<PadInfo>& pads) {
  std::vector<SelectPadInfo> out;
  for (const PadInfo& pad : pads) {
    SelectPadInfo p;
    p.padName = pad.padName;
    p.padCode = pad.padCode;
    p.padId = pad.padId;
    p.idcCode = pad.idcCode;
    p.uploadServer = pad.uploadServer;
    out.push_back(p);
  }
  return out;
}

UploadWnd* GetUploadWnd(HWND mainWindow) {
  auto& window = Window();
  if (window && !::IsWindow(window->GetHWND())) window.reset();
  if (!window) window = std::make_unique<UploadWnd>(mainWindow);
  return window.get();
}

void OpenUploadWindow(HWND mainWindow, const std::vector<PadInfo>& pads) {
  if (pads.empty()) return;
  GetUploadWnd(mainWindow)->Open(TargetPads(pads));
}

bool UploadsPending() {
  auto& window = Window();
  return window && ::IsWindow(window->GetHWND()) && !window->IsIdle();
}

void StopUploads() {
  if (auto& window = Window()) window->Stop();
}

void InstallUploadEntries(HWND mainWindow) {
  deviceops::BatchMenuHooks batch = deviceops::GetBatchMenuHooks();
  batch.upload = [mainWindow](const std::vector<PadInfo>& pads) { OpenUploadWindow(mainWindow, pads); };
  deviceops::SetBatchMenuHooks(std::move(batch));
  devlist::DeviceAreaHooks area = devlist::AreaHooks();
  area.uploadFiles = [mainWindow](const std::vector<PadInfo>& pads) { OpenUploadWindow(mainWindow, pads); };
  devlist::SetDeviceAreaHooks(std::move(area));
  // The cloud-disk panel's pads for its selected files: those picked in the pad picker.
  clouddisk::SetPadChooser([](HWND owner, std::vector<SelectPadInfo>& pads, bool& autoInstall) {
    SelectPadWnd picker(owner, 1);
    picker.ShowModal();
    pads = picker.GetSelectedPads();
    autoInstall = picker.IsAutoInstall();
    return !pads.empty();
  });
}

void CloseUploadEntries() {
  clouddisk::SetPadChooser(nullptr);
  auto& window = Window();
  if (!window) return;
  if (::IsWindow(window->GetHWND())) ::DestroyWindow(window->GetHWND());
  window.reset();
}

}  // namespace padupload
