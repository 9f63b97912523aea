/*
 * Builds the settings window and steers its four pages. The constructor starts a one-shot timer
 * and adds the pages to the tab layout; Notify first switches the tab and then passes the
 * notification to the page now in front, while HandleMessage passes on the timer and window moves.
 * The page pointers stay null when the skin lacks the tab layout, so each use checks them. Run
 * owns the window object and deletes it after the modal loop.
 */
#include "Settings/settings_ui.h"

#include <functional>

#include "Settings/settings_about_ui.h"
#include "Settings/settings_common_ui.h"
#include "Settings/settings_interface_ui.h"
#include "Settings/settings_sync_ui.h"
#include "Util/report.h"
#include "Util/settings.h"
#include "duilib/Layout/UILayouts.h"

using namespace DuiLib;

// Without a native window there is no timer and no page; Run notices this by the missing handle.
CSettingsUI::CSettingsUI(HWND parent)
    : WndBaseUI(parent, L"Settings\\SettingsUI.xml", L"SettingsUI", WaitingRect{}, WS_POPUP, 0) {
  if (!m_hWnd) return;
  SetTimer(m_hWnd, kHotKeyTimer, 500, nullptr);
  InitPages();
}

CSettingsUI::~CSettingsUI() = default;

void CSettingsUI::InitPages() {
  if (CControlUI* close = m_pm.FindControl(L"btn_close")) {
    // The base closes with 0; this window answers 8 for its close button.
    close->OnNotify.Clear();
    close->OnNotify += MakeDelegate(std::function<bool(void*)>([this](void* param) {
      if (static_cast<TNotifyUI*>(param)->sType != DUI_MSGTYPE_CLICK) return true;
      // The main window hears that the play-window page was seen.
      if (interfaceVisited_) {
        // Marks and posts before closing. The message is posted, not sent, so the main window
        // handles it later and cannot hold up the close.
        CommonUtil::SetPalyerUIRedPoint();
        if (GetParentWnd()) ::PostMessageW(GetParentWnd(), kMsgInterfaceSeen, 0, 0);
      }
      Close(8);
      return true;
    }));
  }
  tabs_ = static_cast<CTabLayoutUI*>(m_pm.FindControl(L"switch"));
  if (!tabs_) return;
  commonPage_ = new CSettingsCommonUI(&m_pm, this);
  commonPage_->ReportShow();
  tabs_->Add(commonPage_);
  interfacePage_ = new CSettingsInterfaceUI(&m_pm, m_hWnd);
  tabs_->Add(interfacePage_);
  syncPage_ = new CSettingsSyncUI(&m_pm, m_hWnd);
  tabs_->Add(syncPage_);
  syncPage_->InitControl();
  aboutPage_ = new CSettingsAboutUsUI(&m_pm, m_hWnd);
  tabs_->Add(aboutPage_);
}

LRESULT CSettingsUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == kHotKeyTimer) {
    // A Windows timer repeats until it is killed, and the hot keys are to be loaded only once.
    KillTimer(m_hWnd, kHotKeyTimer);
    if (commonPage_) commonPage_->OnWindowMessage(msg, wParam, lParam);
  } else if (msg == WM_MOVE && commonPage_) {
    commonPage_->OnWindowMessage(msg, wParam, lParam);
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

void CSettingsUI::Notify(TNotifyUI& msg) {
  // Comes first so that the tab has already changed when the current page is looked up below: the
  // notification that opens a page also reaches that page.
  if (msg.sType == DUI_MSGTYPE_SELECTCHANGED && msg.pSender) OnOptionSelected(msg.pSender->GetName().GetData());
  // Drag notices go to the play-window page whichever tab is in front; the page handlers after
  // this hear only what happens while their own page is selected.
  if ((msg.sType == DUI_MSGTYPE_LEFTBUTTONDOWN || msg.sType == DUI_MSGTYPE_LEFTBUTTONUP) && interfacePage_)
    interfacePage_->OnToolDrag(msg);
  if (tabs_ && interfacePage_ && tabs_->GetCurSel() == tabs_->GetItemIndex(interfacePage_))
    interfacePage_->OnLockNotify(msg);
  if (tabs_ && commonPage_ && tabs_->GetCurSel() == tabs_->GetItemIndex(commonPage_)) commonPage_->OnNotify(msg);
  if (tabs_ && syncPage_ && tabs_->GetCurSel() == tabs_->GetItemIndex(syncPage_)) syncPage_->OnNotify(msg);
  WndBaseUI::Notify(msg);
}

void CSettingsUI::OnOptionSelected(const std::wstring& name) {
  if (!tabs_) return;
  if (name == L"option_common" && commonPage_) {
    tabs_->SelectItem(commonPage_);
    commonPage_->ReportShow();
  } else if (name == L"option_interface" && interfacePage_) {
    interfaceVisited_ = true;
    if (commonPage_) commonPage_->HideWaiting();
    tabs_->SelectItem(interfacePage_);
    interfacePage_->ReportShow();
  } else if (name == L"option_sync" && syncPage_) {
    util::Report::Instance()->ReportStatInfo("opsetpage_show", "");
    if (commonPage_) commonPage_->HideWaiting();
    tabs_->SelectItem(syncPage_);
    // The new-feature marks of the sync page: seen now; the rank note shows the first time only.
    CommonUtil::SetPalyerSyncDelayRedPoint();
    // The play-window page shares this mark, so a visit there first means that no note appears
    // here.
    if (CommonUtil::GetRankWndRedPoint()) {
      CommonUtil::SetRankWndRedPoint();
      syncPage_->ShowRankRemind();
    }
  } else if (name == L"option_about_us" && aboutPage_) {
    if (commonPage_) commonPage_->HideWaiting();
    tabs_->SelectItem(aboutPage_);
  }
}

// ShowModal returns only when the window has closed, so the object can be deleted right after it.
bool CSettingsUI::Run(HWND parent) {
  auto* window = new CSettingsUI(parent);
  if (!window->GetHWND()) {
    delete window;
    return false;
  }
  window->ShowModal();
  // The pages went with the window; what they wrote is read back by the caller.
  delete window;
  return true;
}
