#include "DeviceOps/operation_windows.h"

#include "DeviceOps/PadRenameUI.h"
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

}  // namespace deviceops
