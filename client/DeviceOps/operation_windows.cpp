#include "DeviceOps/operation_windows.h"

#include "DeviceOps/CBatchStartUI.h"
#include "DeviceOps/NewDevicesWnd.h"
#include "DeviceOps/PadRenameUI.h"
#include "DeviceOps/batch_routing.h"
#include "DeviceOps/pad_settings_windows.h"
#include "DeviceOps/red_bean_windows.h"
#include "DeviceOps/sharing_windows.h"
#include "devicelist/pad_center_messages.h"
#include "win/window.h"
#include "MsgBox/MsgBox.h"
#include "Util/text_convert.h"
#include "Util/time_stamps.h"

namespace deviceops {

namespace {

constexpr const char* kSharedWithUser = "2";

void SystemBox(HWND parent, const wchar_t* text) {
  MsgBoxParams box;
  box.parent = parent;
  box.title = L"系统提示";
  box.text = text;
  box.width = 300;
  box.height = 180;
  ShowMsgBox(box);
}

}  // namespace

void OpenRename(HWND mainWindow, const std::vector<PadInfo>& pads) {
  std::vector<PadInfo> kept;
  for (const PadInfo& p : pads)
    if (p.authStatus != kSharedWithUser) kept.push_back(p);
  if (kept.size() != pads.size()) SystemBox(mainWindow, L"已经筛去被授权设备");
  if (kept.empty()) {
    SystemBox(mainWindow, L"无有效设备，请重新选择");
    return;
  }
  PadRenameUI window(mainWindow);
  window.SetStartTime(::Utf8ToWide(CommonUtil::FormatLocalTimeMs()));
  window.SetPadList(kept);
  window.ShowModal();
}

void OpenShare(HWND mainWindow, const std::vector<PadInfo>& pads) {
  AuthorizationWnd window(mainWindow);
  window.SetPads(pads);
  if (window.ShowModal() == 1) ::PostMessageW(mainWindow, kMsgReloadAfterMove, 0, 0);
}

void OpenShareOne(HWND mainWindow, const PadInfo& pad) {
  AuthorizationSingleWnd window(mainWindow);
  window.SetPad(pad);
  if (window.ShowModal() == 1) ::PostMessageW(mainWindow, kMsgReloadAfterMove, 0, 0);
}

void OpenNewIdentity(HWND mainWindow, const std::vector<PadInfo>& pads) {
  if (pads.empty()) return;
  NewDevicesWnd window(mainWindow);
  std::vector<int64_t> ids;
  for (const PadInfo& p : pads) ids.push_back(p.padId);
  window.SetPadIds(JoinPadIds(ids), static_cast<int>(pads.size()));
  if (pads.size() == 1) window.SetPadCode(pads.front().padCode);
  window.ShowModal();
}

void OpenBatchApps(HWND mainWindow, int mode) {
  CBatchStartUI window(mainWindow, mode);
  window.ShowModal();
}

void OpenRedBeanExchange(HWND mainWindow, const std::string& padCode) {
  RbcExchangeTimeUI window(mainWindow, padCode);
  window.ShowModal();
}

void OpenLocation(HWND mainWindow, const std::vector<int64_t>& padIds) {
  ChangeLocationWnd window(mainWindow);
  window.SetPadIds(padIds);
  window.ShowModal();
}

void OpenRoot(HWND mainWindow, const std::vector<int64_t>& padIds) {
  ChangeRootWnd window(mainWindow);
  window.SetPadIds(JoinPadIds(padIds));
  window.ShowModal();
}

void OpenTimeZone(HWND mainWindow, const std::vector<int64_t>& padIds) {
  ChangeTimeZoneWnd window(mainWindow);
  window.SetPadIds(JoinPadIds(padIds));
  window.ShowModal();
}

}  // namespace deviceops
