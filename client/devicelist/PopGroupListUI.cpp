#include "devicelist/PopGroupListUI.h"

#include <map>

#include "MsgBox/MsgBox.h"
#include "PlayerManager/Macro/macro_run_manager.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "devicelist/pad_center_req_adapter.h"
#include "PadStore/pad_data_manager.h"
#include "duilib/Control/UIButton.h"

using namespace DuiLib;

namespace {

void Box(HWND parent, const wchar_t* text) {
  MsgBoxParams params;
  params.parent = parent;
  params.title = L"提示";
  params.text = text;
  params.width = 300;
  params.height = 180;
  ShowMsgBox(params);
}

}  // namespace

RECT PlaceGroupList(const RECT& anchorWindow, int controlTop, int controlHeight, int width, int height) {
  const int bottom = controlTop + anchorWindow.top + controlHeight;
  RECT rc{};
  rc.left = anchorWindow.right + 1;
  rc.right = rc.left + width;
  if (height < bottom) {
    rc.top = bottom - height;
    rc.bottom = bottom;
  } else {
    rc.top = 0;
    rc.bottom = bottom;
  }
  return rc;
}

PopGroupListUI::PopGroupListUI(HWND mainWindow)
    : WndBaseUI(mainWindow, L"DeviceUI/PopGrpUI.xml", L"PopListUI", WaitingRect{}, WS_POPUP | WS_CLIPCHILDREN,
                WS_EX_TOOLWINDOW),
      main_(mainWindow) {
  list_ = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"vlay_list"));
}

void PopGroupListUI::OnFinalMessage(HWND hwnd) {
  WndBaseUI::OnFinalMessage(hwnd);
  list_ = nullptr;
  shown_ = false;
}

int PopGroupListUI::RowCount() const { return list_ ? list_->GetCount() : 0; }

void PopGroupListUI::Fill() {
  if (!list_) return;
  list_->RemoveAll();
  std::vector<PadGroupInfo> groups;
  PadDataManager::Instance()->GetFullGroups(groups);
  for (const auto& group : groups) {
    auto* button = new CButtonUI();
    button->SetName(L"group_move_btn");
    button->SetText(::Utf8ToWide(group.groupName).c_str());
    button->AddCustomAttribute(L"groupId", std::to_wstring(group.groupId).c_str());
    button->SetAttribute(L"height", L"36");
    button->SetAttribute(L"hotimage", L"file='Style/img/ico-bk.png' corner='8,8,8,8'");
    button->SetAttribute(L"selectedtextcolor", L"#FF4A4A4A");
    button->SetAttribute(L"textcolor", L"#FF4A4A4A");
    button->SetAttribute(L"font", L"12");
    button->SetAttribute(L"align", L"left");
    button->SetAttribute(L"cursor", L"hand");
    button->SetAttribute(L"textpadding", L"10");
    list_->Add(button);
  }
}

void PopGroupListUI::ShowBeside(HWND anchor, CControlUI* anchorControl) {
  if (!m_hWnd || !anchorControl) return;
  anchor_ = anchor;
  Fill();
  CDPI* dpi = m_pm.GetDPIObj();
  auto scale = [&](int v) { return dpi ? dpi->Scale(v) : v; };
  const RECT inset = list_ ? list_->GetInset() : RECT{};
  const int height = scale(RowCount() * kRowHeight + inset.top + inset.bottom);
  const RECT control = anchorControl->GetPos();
  RECT beside{};
  if (anchor) {
    GetWindowRect(anchor, &beside);
  } else {
    // No menu to open beside: the control's right edge stands for it.
    HWND own = anchorControl->GetManager() ? anchorControl->GetManager()->GetPaintWindow() : nullptr;
    RECT window{};
    if (own) GetWindowRect(own, &window);
    beside = RECT{window.left, window.top, window.left + control.right, window.bottom};
  }
  const RECT rc = PlaceGroupList(beside, control.top, control.bottom - control.top, scale(kWidth), height);
  SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  shown_ = true;
}

void PopGroupListUI::HideAnchor() {
  if (anchor_ && anchor_ != main_ && ::IsWindow(anchor_)) ::ShowWindow(anchor_, SW_HIDE);
}

void PopGroupListUI::Move(int64_t groupId) {
  if (pads_.empty()) {
    Box(main_, L"请勾选需要迁移分组的云手机");
    HideAnchor();
    return;
  }
  if (!MacroRunManager::Instance()->IsEmpty()) {
    Box(main_, L"宏命令正在进行时，请关闭宏命令再进行操作");
    return;
  }
  std::map<std::string, std::string> moving;
  for (const auto& pad : pads_)
    if (pad.groupId != groupId) moving[pad.padId] = std::to_string(pad.groupId);
  char params[64];
  snprintf(params, sizeof params, "{\"num\": %d}", static_cast<int>(moving.size()));
  util::Report::Instance()->ReportStatInfo("btcdialog_transgroup_click", params);
  PadCenterReqAdpater::ReqMoveToGroup(main_, groupId, moving);
}

void PopGroupListUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender && msg.pSender->GetName() == L"group_move_btn") {
    const wchar_t* id = msg.pSender->GetCustomAttribute(L"groupId");
    const int64_t groupId = id ? std::wcstoll(id, nullptr, 10) : -1;
    ShowWindow(false, false);
    shown_ = false;
    Move(groupId);
    HideAnchor();
    return;
  }
  WndBaseUI::Notify(msg);
}

LRESULT PopGroupListUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KILLFOCUS && shown_) {
    shown_ = false;
    ShowWindow(false, false);
    if (anchor_ && ::IsWindow(anchor_)) ::SetActiveWindow(anchor_);
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}
