#include "AppStore/app_windows.h"

#include <algorithm>

#include "AppStore/notice_box.h"
#include "AppStore/store_texts.h"
#include "NetCore/request_adapter.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/sys_info.h"
#include "Util/text_convert.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Control/UILabel.h"
#include "duilib/Core/UIDlgBuilder.h"
#include "duilib/Core/UIRender.h"
#include "duilib/Layout/UILayouts.h"
#include "win/window.h"

using namespace DuiLib;

namespace appstore {
namespace {

constexpr int kRowHeight = 32;

int TextWidth(CPaintManagerUI& pm, CControlUI* control) {
  auto* label = dynamic_cast<CLabelUI*>(control);
  TFontInfo* font = label && label->GetFont() >= 0 ? pm.GetFontInfo(label->GetFont()) : pm.GetDefaultFontInfo();
  return font ? CRenderEngine::MeasureTextWidth(font, control->GetText().GetData()) : 0;
}

CContainerUI* List(CPaintManagerUI& pm) { return dynamic_cast<CContainerUI*>(pm.FindControl(L"vlay_list")); }

// The focus left the shown popup for somewhere else than the popup itself: a click elsewhere. Focus moving
// while the popup opens, under the pointer that opened it or on it, does not count.
bool FocusLeftFor(HWND popup) {
  if (!::IsWindowVisible(popup)) return false;
  POINT cursor{};
  RECT own{};
  ::GetCursorPos(&cursor);
  ::GetWindowRect(popup, &own);
  return cursor.x < own.left || cursor.x >= own.right || cursor.y < own.top || cursor.y >= own.bottom;
}

}  // namespace

void PlaceBesideAnchor(HWND popup, HWND owner, RECT anchor, int width, int height) {
  RECT owned{};
  ::GetWindowRect(owner, &owned);
  const int x = owned.left + anchor.right - width;
  int y = owned.top + anchor.bottom + 4;
  if (y + height > util::CSysInfo::Instance()->GetWorkAreaHeight()) y = owned.top + anchor.top - height - 4;
  ::SetWindowPos(popup, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

AppHandleWnd::AppHandleWnd(HWND owner, int isMarket)
    : WndBaseUI(owner, L"Module/AppStore/xml/AppHandleWnd.xml", L"AppHandleWnd", WaitingRect{}, WS_POPUP,
                WS_EX_TOOLWINDOW),
      isMarket_(isMarket) {
  CControlUI* remove = m_pm.FindControl(L"btn_delete_app");
  if (remove && m_pm.FindControl(L"btn_root") && m_pm.FindControl(L"btn_permission"))
    remove->SetVisible(isMarket == 0);  // only an upload of the user's can be deleted
}

void AppHandleWnd::DisableIfNoPackage(const std::string& appPackages) {
  if (!appPackages.empty()) return;
  for (const wchar_t* name : {L"btn_batch_uninstall", L"btn_batch_start", L"btn_batch_stop", L"btn_delete_app",
                              L"btn_permission", L"btn_root"})
    if (CControlUI* button = m_pm.FindControl(name)) button->SetEnabled(false);
}

void AppHandleWnd::SetRoot(bool on) {
  CControlUI* root = m_pm.FindControl(L"btn_root");
  if (!root) return;
  root->SetText(Text(on ? "id_text_close_root" : "id_text_open_root").c_str());
  root->SetTag(on ? 1 : 0);
}

void AppHandleWnd::Place(RECT anchor) {
  CContainerUI* list = List(m_pm);
  if (!list) return;
  int shown = 0, widest = 0;
  for (int i = 0; i < list->GetCount(); ++i) {
    CControlUI* child = list->GetItemAt(i);
    if (!child->IsVisible()) continue;
    ++shown;
    widest = std::max(widest, TextWidth(m_pm, child));
  }
  CDPI* dpi = m_pm.GetDPIObj();
  PlaceBesideAnchor(m_hWnd, GetParentWnd(), anchor, widest + dpi->Scale(20), dpi->Scale(shown * kRowHeight + 12));
}

void AppHandleWnd::Notify(TNotifyUI& msg) {
  if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender) return WndBaseUI::Notify(msg);
  static const struct {
    const wchar_t* name;
    int action;
  } kButtons[] = {{L"btn_batch_install", kActionInstall}, {L"btn_batch_uninstall", kActionUninstall},
                  {L"btn_batch_start", kActionStart},     {L"btn_batch_stop", kActionStop},
                  {L"btn_delete_app", kActionDelete},     {L"btn_permission", kActionPermissions}};
  const CDuiString name = msg.pSender->GetName();
  action_ = kActionNone;
  for (const auto& b : kButtons)
    if (name == b.name) action_ = b.action;
  if (name == L"btn_root") action_ = msg.pSender->GetTag() == 1 ? kActionRootOff : kActionRootOn;
  Close(0);
}

LRESULT AppHandleWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KILLFOCUS && FocusLeftFor(m_hWnd)) {
    action_ = kActionNone;
    Close(0);
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

AppVerWnd::AppVerWnd(HWND owner)
    : WndBaseUI(owner, L"Module/AppStore/xml/AppVerWnd.xml", L"AppHandleWnd", WaitingRect{}, WS_POPUP,
                WS_EX_TOOLWINDOW) {}

void AppVerWnd::SetVersions(const std::vector<AppVersionInfo>& versions) {
  CContainerUI* list = List(m_pm);
  if (!list) return;
  int widest = 0;
  for (const AppVersionInfo& v : versions) {
    auto* button = new CButtonUI;
    button->SetText(::Utf8ToWide(v.versionName).c_str());
    button->ApplyAttributeList(
        L"cursor=\"hand\" height=\"32\" font=\"14\" hotbkcolor=\"#FFF3F3F4\" borderround=\"4,4\"");
    button->SetName(L"btn_ver");
    button->SetUserData(std::to_wstring(v.appVersionId).c_str());
    list->Add(button);
    widest = std::max(widest, TextWidth(m_pm, button));
  }
  list->SetTag(static_cast<UINT_PTR>(widest));
}

void AppVerWnd::Place(RECT anchor) {
  CContainerUI* list = List(m_pm);
  if (!list) return;
  CDPI* dpi = m_pm.GetDPIObj();
  PlaceBesideAnchor(m_hWnd, GetParentWnd(), anchor, dpi->Scale(static_cast<int>(list->GetTag()) + 12),
                    dpi->Scale(list->GetCount() * kRowHeight + 12));
}

int64_t AppVerWnd::GetChosenVersionId() const {
  if (chosen_.empty()) return -1;
  return std::wcstoll(chosen_.c_str(), nullptr, 10);
}

void AppVerWnd::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender && msg.pSender->GetName() == L"btn_ver") {
    chosen_ = msg.pSender->GetUserData().GetData();
    return Close(0);
  }
  WndBaseUI::Notify(msg);
}

LRESULT AppVerWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KILLFOCUS && chosen_.empty() && FocusLeftFor(m_hWnd)) Close(0);
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

PreInstallMsgBoxWnd::PreInstallMsgBoxWnd(HWND owner)
    : WndBaseUI(owner, L"Module/AppStore/xml/PreInstallMsgBoxWnd.xml", L"PreInstallMsgBoxWnd", WaitingRect{}, WS_POPUP,
                WS_EX_TOOLWINDOW) {}

void PreInstallMsgBoxWnd::SetAppName(const std::string& name) {
  SetControlText(TextWithText("id_text_confirm_preinstall_app", ::Utf8ToWide(name)).c_str(), L"lab_content");
}

void PreInstallMsgBoxWnd::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    if (msg.pSender->GetName() == L"btn_ok") {
      confirmed_ = true;
      return Close(1);
    }
    if (msg.pSender->GetName() == L"btn_cancer") return Close(0);
  }
  WndBaseUI::Notify(msg);
}

PermissionManagerWnd::PermissionManagerWnd(HWND owner, int isMarket, std::string appId)
    : WndBaseUI(owner, L"Module/AppStore/xml/PermissionManagerWnd.xml", L"PermissionManagerWnd",
                WaitingRect{0, 52, 680, 428}, WS_POPUP, WS_EX_TOOLWINDOW),
      isMarket_(isMarket),
      appId_(std::move(appId)) {
  rows_ = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"vlay_main"));
  RequestList();
}

void PermissionManagerWnd::AddTypeParam(OPERATION_DATA* r) const {
  if (isMarket_ == 0) r->AddParam("type", "my-market");
}

void PermissionManagerWnd::RequestList() {
  OPERATION_DATA* r = RequestAdapter::NewRecord(kReqPermissionList, GetHWND());
  if (!r) return;
  ShowWaiting(true);
  r->AddParam("appId", appId_);
  AddTypeParam(r);
  r->result = std::vector<PermissionListRsp>{};
  RequestAdapter::Queue(r, true);
}

void PermissionManagerWnd::AddRows(const std::vector<PermissionListRsp>& permissions) {
  if (!rows_) return;
  for (const PermissionListRsp& p : permissions) {
    CDialogBuilder builder;
    CControlUI* row =
        builder.Create(L"Module/AppStore/xml/PermissionManagerItem.xml", nullptr, nullptr, &m_pm, nullptr);
    if (!row) continue;
    if (CControlUI* type = m_pm.FindSubControlByName(row, L"lab_type"))
      type->SetText(::Utf8ToWide(p.permissionType).c_str());
    if (CControlUI* name = m_pm.FindSubControlByName(row, L"lab_name"))
      name->SetText(::Utf8ToWide(p.permissionName).c_str());
    row->SetUserData(::Utf8ToWide(p.permissionCode).c_str());
    rows_->Add(row);
    if (auto* option = dynamic_cast<COptionUI*>(m_pm.FindSubControlByName(row, L"opt_sel")))
      option->Selected(p.checked);
  }
}

void PermissionManagerWnd::SelectAll(bool on) {
  if (!rows_) return;
  for (int i = 0; i < rows_->GetCount(); ++i)
    if (auto* option = dynamic_cast<COptionUI*>(m_pm.FindSubControlByName(rows_->GetItemAt(i), L"opt_sel")))
      option->Selected(on);
}

void PermissionManagerWnd::Save() {
  std::wstring codes;
  for (int i = 0; rows_ && i < rows_->GetCount(); ++i) {
    CControlUI* row = rows_->GetItemAt(i);
    auto* option = dynamic_cast<COptionUI*>(m_pm.FindSubControlByName(row, L"opt_sel"));
    if (option && option->IsSelected()) codes += std::wstring(row->GetUserData().GetData()) + L",";
  }
  std::string text = ::W2U(codes);
  if (!text.empty()) text.pop_back();
  OPERATION_DATA* r = RequestAdapter::NewRecord(kReqPermissionSave, GetHWND());
  if (!r) return;
  ShowWaiting(true);
  r->AddParam("appId", appId_);
  r->AddParam("permissionCodes", text);
  AddTypeParam(r);
  RequestAdapter::Queue(r, true);
}

void PermissionManagerWnd::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return WndBaseUI::Notify(msg);
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_SELECTCHANGED && name == L"opt_sel_all") {
    if (auto* all = dynamic_cast<COptionUI*>(msg.pSender)) SelectAll(all->IsSelected());
    return;
  }
  if (msg.sType == DUI_MSGTYPE_CLICK && name == L"btn_ok") return Save();
  if (msg.sType == DUI_MSGTYPE_CLICK && name == L"btn_cancer") return Close(0);
  WndBaseUI::Notify(msg);
}

void PermissionManagerWnd::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  if (!record) return;
  const int type = record->requestType;
  if (type != kReqPermissionList && type != kReqPermissionSave) return WndBaseUI::OperateServiceEvent(record, handled);
  handled = true;
  ShowWaiting(false);
  if (record->resultCode != 0) return ShowNoticeBox(GetHWND(), ::Utf8ToWide(record->message), L"");
  if (type == kReqPermissionSave)
    return ShowNoticeBox(GetHWND(), Text("id_text_modify_success"), Text("id_text_prompt"));
  if (record->result.IsType<std::vector<PermissionListRsp>>())
    AddRows(record->result.AnyCast<std::vector<PermissionListRsp>>());
}

}  // namespace appstore
