#include "DeviceOps/reboot_dialogs.h"

#include <cwctype>

#include "MsgBox/MsgTip.h"
#include "RequestRecord/window_hooks.h"
#include "Util/settings.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Control/UIEdit.h"
#include "duilib/Layout/UILayouts.h"
#include "win/window.h"

using namespace DuiLib;

ResetDevWnd::ResetDevWnd(HWND parent)
    : WndBaseUI(parent, L"MainUI/xml/ResetDevWnd.xml", L"ResetDevWnd", WaitingRect{}, WS_POPUP, WS_EX_TOOLWINDOW) {}

void ResetDevWnd::Notify(TNotifyUI& msg) {
  if (msg.sType == L"click" && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (name == L"btn_ok" || name == L"btn_cancer" || name == L"btn_close") {
      result_ = name == L"btn_ok" ? 1 : 2;
      Close(result_);
      return;
    }
  }
  WndBaseUI::Notify(msg);
}

namespace {

struct Layout {
  int page;
  int layoutHeight;
  int extraHeight;
};

Layout LayoutOf(int padCount, bool padFlag, bool deepAllowed) {
  if (padFlag) return {padCount > 1 ? 0 : 2, 72, 90};
  if (padCount <= 1 && deepAllowed) return {3, 72, 72};
  return {1, 36, 48};
}

// The delay's text as typed: digits only, no leading zero.
bool AcceptableDelay(const std::wstring& text) {
  if (text.size() > 1 && text[0] < L'1') return false;
  for (wchar_t c : text)
    if (!std::iswdigit(c)) return false;
  return true;
}

}  // namespace

RebotAlertUI::RebotAlertUI(HWND parent, bool padFlag, bool keepDelay, bool deepAllowed, int padCount)
    : WndBaseUI(parent, L"PopUI/RebootAlertUI.xml", L"RebotAlertUI", WaitingRect{}, WS_POPUP, WS_EX_TOOLWINDOW) {
  const Layout layout = LayoutOf(padCount, padFlag, deepAllowed);
  height_ = 112 + layout.extraHeight;
  if (auto* main = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"main_layout"))) {
    main->SelectItem(layout.page, false);
    main->SetFixedHeight(layout.layoutHeight);
  }
  if (auto* type = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"type_layout")))
    type->SelectItem(padCount <= 1 ? 1 : 0, false);
  delayOpt_ = dynamic_cast<COptionUI*>(m_pm.FindControl(L"delay_opt"));
  if (delayOpt_) delayOpt_->Selected(false, false);
  for (const wchar_t* row : {L"time_layout", L"delay_layout"})
    if (CControlUI* c = m_pm.FindControl(row)) c->SetVisible(false);
  edit_ = dynamic_cast<CEditUI*>(m_pm.FindControl(L"edit_time"));
  if (edit_ && padCount > 1 && !keepDelay) {
    std::wstring stored = CommonUtil::ReadSettingString(L"RestartCycleTime");
    if (stored.size() > 32) stored.resize(32);
    if (stored.empty() || !AcceptableDelay(stored)) stored = L"0";
    delayText_ = stored;
    edit_->SetText(stored.c_str());
  }
  if (CControlUI* deep = m_pm.FindControl(L"deep_reboot_btn")) deep->SetVisible(deepAllowed);
  RECT rc{};
  ::GetWindowRect(GetHWND(), &rc);
  const int height = m_pm.GetDPIObj()->Scale(height_);
  const int centre = (rc.top + rc.bottom) / 2;
  ::MoveWindow(GetHWND(), rc.left, centre - height / 2, rc.right - rc.left, height, FALSE);
}

int RebotAlertUI::GetDelayTime() {
  if (!delayOpt_ || !delayOpt_->IsVisible() || !delayOpt_->IsSelected()) return 0;
  return static_cast<int>(std::wcstol(delayText_.c_str(), nullptr, 10));
}

void RebotAlertUI::OnDelayEdited() {
  if (!edit_) return;
  const std::wstring text = edit_->GetText().GetData();
  if (text.empty()) {
    delayText_ = L"0";
    edit_->SetText(L"0");
    edit_->SetSel(1, 1);
  } else if (!AcceptableDelay(text)) {
    edit_->SetText(delayText_.c_str());
  } else {
    delayText_ = text;
  }
}

void RebotAlertUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return WndBaseUI::Notify(msg);
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == L"textchanged" && msg.pSender == edit_) return OnDelayEdited();
  if (msg.sType == L"return" && msg.pSender == edit_) return;
  if (msg.sType != L"click") return WndBaseUI::Notify(msg);
  if (name == L"btn_close" || name == L"cancel_btn") {
    result_ = kClosed;
    Close(IDCANCEL);
  } else if (name == L"reboot_btn") {
    result_ = kReboot;
    const bool delayed = delayOpt_ && delayOpt_->IsVisible() && delayOpt_->IsSelected();
    CommonUtil::WriteSettingString(delayText_, L"RestartCycleTime");
    CommonUtil::WriteSettingString(delayed ? L"1" : L"0", L"RestartEnable");
    if (GetDelayTime() > 0) ShowMsgTip(net::MainWindow(), m_pm.GetFont(12), L"分批重启中，请耐心等待", 2);
    Close(IDOK);
  } else if (name == L"deep_reboot_btn") {
    result_ = kDeepReboot;
    ShowMsgTip(net::MainWindow(), m_pm.GetFont(12), L"深度重启中", 2);
    Close(IDOK);
  } else if (name == L"delay_opt") {
    // The option toggles by itself; the rows stay as they are.
  } else {
    WndBaseUI::Notify(msg);
  }
}
