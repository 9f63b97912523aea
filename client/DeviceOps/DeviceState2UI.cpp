#include "DeviceOps/DeviceState2UI.h"

#include <cwctype>

#include "Log/yx_log.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/text_convert.h"
#include "devicelist/pad_center_req_adapter.h"
#include "duilib/Control/UIList.h"
#include "duilib/Layout/UILayouts.h"

using namespace DuiLib;

namespace deviceops {

namespace {

constexpr const wchar_t* kWaitingText = L"等待更换中 ......";

bool SameCode(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return true;
}

}  // namespace

CDeviceState2UI::CDeviceState2UI(HWND mainWindow)
    : WndBaseUI(mainWindow, L"Main/device_state2_ui.xml", L"DeviceState2UI", WaitingRect{}, WS_POPUP,
                WS_EX_TOOLWINDOW) {}

int CDeviceState2UI::RowCount() const {
  auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"list_device_state"));
  return list ? list->GetCount() : 0;
}

void CDeviceState2UI::SetDevices(const std::vector<WaitingPad>& pads, bool migrateIcons) {
  migrateIcons_ = migrateIcons;
  auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"list_device_state"));
  if (pads.empty() || !list) return;
  for (const WaitingPad& pad : pads) {
    const std::wstring code = ::Utf8ToWide(pad.padCode);
    CControlUI* row = nullptr;
    for (int i = 0; i < list->GetCount() && !row; ++i)
      if (SameCode(list->GetItemAt(i)->GetUserData().GetData(), code)) row = list->GetItemAt(i);
    if (!row) {
      row = CreateControlFromXml(L"Main/device_state2_item.xml");
      if (!row) continue;
      row->SetUserData(code.c_str());
      if (CControlUI* name = m_pm.FindSubControlByName(row, L"label_device_name"))
        name->SetText(::Utf8ToWide(pad.padName).c_str());
      list->Add(row);
    }
    if (CControlUI* state = m_pm.FindSubControlByName(row, L"label_device_state")) state->SetText(kWaitingText);
  }
  waiting_.assign(pads.begin(), pads.end());
  RenewNext();
}

void CDeviceState2UI::RenewNext() {
  if (waiting_.empty()) return;
  const std::string code = waiting_.front().padCode;
  waiting_.pop_front();
  RenewalDevice(code);
}

void CDeviceState2UI::RenewalDevice(const std::string& padCode) {
  if (padCode.empty()) {
    YXLOG_W("Device code is null");
    return RenewNext();
  }
  OPERATION_DATA* r = PadCenterReqAdpater::NewRecord(kReqRenewalPadPage, GetHWND());
  if (!r) return;
  r->AddParam("padCode", padCode);
  r->AddParam("migratingDesktopIcon", migrateIcons_ ? "true" : "false");
  r->ctxText[0] = padCode;
  PadCenterReqAdpater::Queue(r, true);
}

void CDeviceState2UI::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  if (!record || record->requestType != kReqRenewalPadPage) return;
  handled = true;
  // Each answer lets the next waiting pad go: the list is renewed whole, one pad at a time.
  RenewNext();
}

void CDeviceState2UI::Notify(TNotifyUI& msg) {
  if (msg.sType == L"click" && msg.pSender && msg.pSender->GetName() == L"btn_close") {
    Close(6);
    return;
  }
  WndBaseUI::Notify(msg);
}

}  // namespace deviceops
