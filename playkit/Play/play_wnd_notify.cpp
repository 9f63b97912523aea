// The play window's notifications: every button of its skin and the report
// keyword each sends.
#include <json/json.h>

#include <string>

#include "MsgBox/MsgTip.h"
#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_ui_wnd.h"
#include "playkit/Play/Setquality/setquality_ui.h"
#include "PlaySingleApi.h"
#include "PlaySyncApi.h"  // Group control
#include "playkit/PlayerManager/yun_player.h"
#include "playkit/Util/play_services.h"
#include "Util/json_text.h"
#include "Util/text_convert.h"
#include "playkit/Play/play_texts.h"

using namespace DuiLib;

namespace {

// Linux key codes of the pad's navigation keys.
constexpr int kKeyHome = 172;
constexpr int kKeyBack = 158;
constexpr int kKeyAppSwitch = 122;
constexpr int kKeyPress = 3;  // a complete press
constexpr int kCopiedToastMs = 2000;
constexpr int kToastFont = 2;

bool IsOneOf(const CDuiString& name, std::initializer_list<const wchar_t*> names) {
  for (const wchar_t* n : names)
    if (name == n) return true;
  return false;
}

}  // namespace

void PlayUIWnd::Notify(TNotifyUI& msg) {
  if (msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (msg.sType == DUI_MSGTYPE_CLICK && OnButtonClick(name, msg.pSender)) return;
    if (msg.sType == DUI_MSGTYPE_DBCLICK) {
      if (fullScreen_.OnDoubleClickNotice(name)) return;
    }
    if (msg.sType == DUI_MSGTYPE_TIMER && name == _T("lab_time")) return recording_.ShowClock();
    if (msg.sType == DUI_MSGTYPE_MOUSEENTER && toolBars_.ToolBar() && msg.pSender->GetParent() &&
        msg.pSender->GetParent()->GetName() == _T("vlay_toolbar"))
      return tips_.ShowFor(GetHWND(), msg.pSender);
  }
  WindowImplBase::Notify(msg);
}

bool PlayUIWnd::PadConnected() {
  auto session = Session();
  return session && session->connected.load();
}

std::string PlayUIWnd::StateParams() const {
  Json::Value state;
  state["padCode"] = params_.padCode;
  state["padType"] = padType_;
  state["fullScreen"] = fullScreen_.On() ? 1 : 0;
  std::string text = util::CompactJson(state);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

bool PlayUIWnd::OnButtonClick(const CDuiString& name, CControlUI* sender) {
  if (name == _T("close_btn")) {
    SendReport("padxfcdialog_close_click", "");
    // Keys being saved close the window once the save is reported; the window may be gone.
    if (!keys_.MayLeaveEditor(true)) return true;
    CloseByUser();
    return true;
  }
  if (IsOneOf(name, {L"max_btn", L"max_btn2"})) {
    const bool entering = !fullScreen_.On();
    SetFullScreen(entering);
    if (CControlUI* max2 = m_pm.FindControl(_T("max_btn2")))
      max2->SetBkImage(fullScreen_.On() ? _T("PlayUI/img/max.png") : _T("PlayUI/img/max-mid.png"));
    RelayoutBars();
    if (entering && fullScreen_.On()) SendReport("padxfcdialog_enlarge_click", "");
    return true;
  }
  if (name == _T("btn_key_setting")) {  // Key mapping
    OpenKeySetting();
    return true;
  }
  if (name == _T("btn_mode")) {  // Key mapping
    ToggleOperationMode();
    return true;
  }
  if (name == _T("min_btn")) {
    ::ShowWindow(GetHWND(), SW_MINIMIZE);
    SendReport("padxfcdialog_min_click", "");
    return true;
  }
  if (name == _T("home")) {
    if (PadConnected()) SendKey(kKeyPress, kKeyHome);
    SendReport("padxfcdialog_home_click", StateParams());
    return true;
  }
  if (name == _T("task_btn")) {
    if (PadConnected()) {
      if (padType_ == "IOS" || padType_.empty()) {
        SendKey(kKeyPress, kKeyHome);
        SendKey(kKeyPress, kKeyHome);
      } else {
        SendKey(kKeyPress, kKeyAppSwitch);
      }
    }
    SendReport("padxfcdialog_task_click", StateParams());
    return true;
  }
  if (name == _T("back_btn")) {
    if (PadConnected()) SendKey(kKeyPress, kKeyBack);
    SendReport("padxfcdialog_back_click", StateParams());
    return true;
  }
  if (name == _T("reconnect")) {
    if (reconnectLayout_) reconnectLayout_->SetVisible(false);
    StopPlay();
    BeginPlay();
    if (IsSyncMain()) calls_.SyncAnyMode()->OnRestartSync(params_.padCode.c_str());  // Group control
    return true;
  }
  if (IsOneOf(name, {L"lab_padName", L"lab_padCode", L"lab_full_padName", L"lab_full_padCode"})) {
    CopyPadCode();
    SendReport("padxfcdialog_num_click", "");
    return true;
  }
  if (IsOneOf(name, {L"quality_btn", L"quality_btn_fullplay"})) {
    quality_.TogglePopup(fullScreen_.On(), kTitleHeight);
    return true;
  }
  if (name == _T("copy_commit")) {
    if (CControlUI* failed = m_pm.FindControl(_T("copy_failed_layout"))) failed->SetVisible(false);
    return true;
  }
  if (IsOneOf(name, {L"top_btn", L"top_btn2"})) {
    TogglePinned();
    return true;
  }
  if (name == _T("btn_start_record")) {
    // A window opened to record a macro records the input with the screen.
    recording_.Start(m_pVideo, params_.showRecord ? Session() : nullptr);
    return true;
  }
  if (name == _T("btn_pause_record")) {
    recording_.TogglePause();
    return true;
  }
  if (name == _T("btn_stop_record")) {
    StopRecording();
    return true;
  }
  if (name == _T("btn_extend")) {
    if (IsRecording() || !layout_.RightBar()) return true;
    const bool extended = layout_.RightBarShown();
    ShowRightBar(!extended);
    SetBtnExtendImge(!extended);
    SendReport("padxfcdialog_fold_click", extended ? "{\"result\":\"off\"}" : "{\"result\":\"on\"}");
    return true;
  }
  (void)sender;
  return false;
}

void PlayUIWnd::CloseByUser() {
  if (!ConfirmGroupClose()) return;  // Group control: the window may be gone
  SendQualityReport();
  if (!params_.macroMode) Close(0);
}

void PlayUIWnd::CopyPadCode() {
  // Plain 8-bit text: pad codes are ASCII, and the low byte of each character is what goes.
  std::string text;
  for (wchar_t c : ::Utf8ToWide(params_.padCode)) text.push_back(static_cast<char>(c & 0xFF));
  const HWND owner = reinterpret_cast<HWND>(DataManager::Instance()->mainWnd.load());
  if (!Tool::ClipBoard::Instance()->SetClipboardText(::IsWindow(owner) ? owner : GetHWND(), text))
    PLOG_E("the pad code could not be put on the clipboard");
  const HWND self = GetHWND();
  CMessageWindow::Instance()->PostTask(self, [self] {
    ShowToast(self, true, kToastFont, playkit::PlayText(L"id_text_cloud_number_copied"), 0, 0, kCopiedToastMs, -1, -1);
  });
}

void PlayUIWnd::TogglePinned() {
  pinned_ = !pinned_;
  for (const wchar_t* button : {L"top_btn", L"top_btn2"}) {
    CControlUI* c = m_pm.FindControl(button);
    if (!c) continue;
    c->SetBkImage(pinned_ ? _T("PlayUI/img/zd-sel.png") : _T("PlayUI/img/zd.png"));
    c->SetToolTip(playkit::PlayText(pinned_ ? L"id_text_unpin" : L"id_text_pin_to_top").c_str());
  }
  SetZOrder(pinned_ ? HWND_TOPMOST : HWND_NOTOPMOST);
  SendReport("padxfcdialog_fix_click", pinned_ ? "{\"result\":\"on\"}" : "{\"result\":\"off\"}");
}

void PlayUIWnd::SetZOrder(HWND insertAfter) {
  ::SetWindowPos(GetHWND(), insertAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void PlayUIWnd::SendReport(const std::string& keyword, const std::string& params) {
  RaiseReport(keyword.c_str(), params);
}
