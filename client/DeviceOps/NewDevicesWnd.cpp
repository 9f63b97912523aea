#include "DeviceOps/NewDevicesWnd.h"

#include <random>

#include "DeviceOps/ops_texts.h"
#include "MsgBox/MsgBox.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/text_convert.h"
#include "devicelist/pad_center_req_adapter.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Layout/UILayouts.h"
#include "win/window.h"

using namespace DuiLib;

PhoneInfoComboxWnd::PhoneInfoComboxWnd(HWND parent, std::wstring current)
    : WndBaseUI(parent, L"Module/NewDevices/xml/NewDevicesComboxWnd.xml", L"WndBaseUI", WaitingRect{}, WS_POPUP,
                WS_EX_TOOLWINDOW),
      selection_(std::move(current)) {}

void PhoneInfoComboxWnd::SetBrands(const std::wstring& randomLabel, const std::vector<std::wstring>& brands) {
  auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"vlay_list"));
  if (!list) return;
  RECT rc{};
  ::GetClientRect(GetHWND(), &rc);
  const int width = rc.right - rc.left;
  std::vector<std::wstring> texts{randomLabel};
  texts.insert(texts.end(), brands.begin(), brands.end());
  for (const std::wstring& text : texts) {
    auto* option = new COptionUI;
    option->SetName(L"opt_brand");
    option->SetText(text.c_str());
    option->SetFixedHeight(32);
    option->SetFont(12);
    option->SetTextColor(0xFF14141A);
    option->SetAttribute(L"hotbkcolor", L"#FFF3F3F4");
    option->SetAttribute(L"selectedbkcolor", L"#FFF3F3F4");
    option->SetAttribute(L"textpadding", L"20,0,0,0");
    option->SetAttribute(L"borderround", L"4,4");
    option->SetAttribute(L"padding", L"0,0,0,4");
    option->SetAttribute(L"align", L"left");
    option->SetAttribute(L"cursor", L"hand");
    option->SetGroup(L"grp_phone");
    const std::wstring image = L"file='Module/NewDevices/sel.png' dest='" + std::to_wstring(width - 36) + L",8," +
                               std::to_wstring(width - 20) + L",24'";
    option->SetAttribute(L"selectedimage", image.c_str());
    list->Add(option);
    if (text == selection_) option->Selected(true, false);
  }
}

void PhoneInfoComboxWnd::PlaceUnder(CControlUI* anchor) {
  if (!anchor) return;
  RECT owner{};
  ::GetWindowRect(GetParentWnd(), &owner);
  const RECT a = anchor->GetPos();
  ::MoveWindow(GetHWND(), owner.left + a.left, owner.top + a.bottom + 6, a.right - a.left, 446, FALSE);
}

void PhoneInfoComboxWnd::Notify(TNotifyUI& msg) {
  if (msg.sType == L"click" && msg.pSender && msg.pSender->GetName() == L"opt_brand") {
    selection_ = msg.pSender->GetText().GetData();
    Close(0);
    return;
  }
  WndBaseUI::Notify(msg);
}

LRESULT PhoneInfoComboxWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KILLFOCUS) Close(1);
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

NewDevicesWnd::NewDevicesWnd(HWND parent)
    : WndBaseUI(parent, L"Module/NewDevices/xml/NewDevicesWnd.xml", L"NewDevicesWnd", WaitingRect{0, 52, 680, 548},
                WS_POPUP, WS_EX_TOOLWINDOW) {
  if (CControlUI* brand = m_pm.FindControl(L"btn_show_brand"))
    brand->SetText(deviceops::Text("id_text_newdev_radom_brand").c_str());
  OPERATION_DATA* r = PadCenterReqAdpater::NewRecord(kReqMobileBrandList, GetHWND());
  if (!r) return;
  r->result = std::vector<MobileModeInfo>{};
  ShowWaiting(true);
  PadCenterReqAdpater::Queue(r, true);
}

void NewDevicesWnd::SetPadIds(const std::string& padIds, int count) {
  padIds_ = padIds;
  SetControlText(deviceops::TextWithNumber("id_text_newdev_sel_dev_cnt", count).c_str(), L"lab_dev_info");
}

void NewDevicesWnd::SetPadCode(const std::string& padCode) {
  SetControlText(deviceops::TextWithText("id_text_newdev_sel_padcode", ::Utf8ToWide(padCode)).c_str(), L"lab_dev_info");
}

void NewDevicesWnd::Box(const std::wstring& text) {
  MsgBoxParams box;
  box.parent = GetHWND();
  box.text = text;
  box.width = 300;
  box.height = 180;
  ShowMsgBox(box);
}

void NewDevicesWnd::Notify(TNotifyUI& msg) {
  if (msg.sType == L"click" && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (name == L"btn_show_brand") return ChooseBrand();
    if (name == L"btn_ok") return Confirm();
    if (name == L"btn_cancel") return Close(0);
  }
  WndBaseUI::Notify(msg);
}

void NewDevicesWnd::ChooseBrand() {
  CControlUI* button = m_pm.FindControl(L"btn_show_brand");
  if (!button) return;
  std::vector<std::wstring> names;
  for (const MobileModeInfo& maker : brands_)
    for (const MobileBrand& b : maker.brandList) names.push_back(::Utf8ToWide(b.brand));
  PhoneInfoComboxWnd chooser(GetHWND(), button->GetText().GetData());
  chooser.PlaceUnder(button);
  chooser.SetBrands(deviceops::Text("id_text_newdev_radom_brand"), names);
  chooser.ShowModal();
  button->SetText(chooser.Selection().c_str());
}

void NewDevicesWnd::Confirm() {
  MsgBoxParams confirm;
  confirm.parent = GetHWND();
  confirm.title = deviceops::Text("id_text_newdev_title_confirm");
  confirm.text = deviceops::Text("id_text_newdev_msg_confirm");
  confirm.kind = 4;
  confirm.width = 300;
  confirm.height = 180;
  if (!ShowMsgBox(confirm) || padIds_.empty()) return;
  CControlUI* button = m_pm.FindControl(L"btn_show_brand");
  const std::wstring shown = button ? button->GetText().GetData() : std::wstring();
  std::string brand;
  if (shown == deviceops::Text("id_text_newdev_radom_brand")) {
    // A random brand of the list; with no list the service keeps each pad's brand (the label is no brand).
    std::vector<std::string> all;
    for (const MobileModeInfo& maker : brands_)
      for (const MobileBrand& b : maker.brandList) all.push_back(b.brand);
    if (!all.empty()) {
      std::mt19937 generator{std::random_device{}()};
      brand = all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(generator)];
    }
  } else {
    brand = ::W2U(shown);
  }
  auto* clear = dynamic_cast<COptionUI*>(m_pm.FindControl(L"opt_clear_data"));
  auto* uninstall = dynamic_cast<COptionUI*>(m_pm.FindControl(L"opt_uninstall_app"));
  const char* appOp =
      clear && clear->IsSelected() ? "clear" : (uninstall && uninstall->IsSelected() ? "uninstall" : "");
  OPERATION_DATA* r = PadCenterReqAdpater::NewRecord(kReqNewPadReboot, GetHWND());
  if (!r) return;
  r->AddParam("padIds", padIds_);
  if (!brand.empty()) r->AddParam("brand", brand);
  if (*appOp) r->AddParam("appOp", appOp);
  r->result = NewPadRootInfo{};
  ShowWaiting(true);
  PadCenterReqAdpater::Queue(r, true);
}

void NewDevicesWnd::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  if (!record) return;
  if (record->requestType == kReqMobileBrandList) {
    handled = true;
    ShowWaiting(false);
    if (record->resultCode != 0) return Box(::Utf8ToWide(record->message));
    if (record->result.IsType<std::vector<MobileModeInfo>>()) {
      const auto& list = record->result.AnyCast<std::vector<MobileModeInfo>>();
      brands_.insert(brands_.end(), list.begin(), list.end());
    }
    return;
  }
  if (record->requestType == kReqNewPadReboot) {
    handled = true;
    ShowWaiting(false);
    if (record->resultCode != 0) return Box(::Utf8ToWide(record->message));
    // A reply without the lists says nothing of the pads: it is shown as a failure, not thrown.
    if (!record->result.IsType<NewPadRootInfo>()) return Box(deviceops::Text("id_text_newdev_fail"));
    const auto& info = record->result.AnyCast<NewPadRootInfo>();
    if (info.fail.empty())
      Box(deviceops::Text("id_text_newdev_succ"));
    else if (info.success.empty())
      Box(deviceops::Text("id_text_newdev_fail"));
    else
      Box(deviceops::Text("id_text_newdev_part_fail"));
    return;
  }
  WndBaseUI::OperateServiceEvent(record, handled);
}
