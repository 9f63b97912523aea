#include "playkit/Play/window_buttons.h"

#include <json/json.h>

#include "MsgBox/MsgTip.h"
#include "Util/clipboard.h"
#include "Util/json_text.h"
#include "Util/message_window.h"
#include "Util/text_convert.h"
#include "playkit/Play/bar_layout.h"
#include "playkit/Play/full_screen.h"
#include "playkit/Play/key_mapping_controller.h"
#include "playkit/Play/picture_quality.h"
#include "playkit/Play/play_params.h"
#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_texts.h"
#include "playkit/Play/window_shape.h"
#include "playkit/Util/play_services.h"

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

bool WindowButtons::OnClick(const CDuiString& name) {
  if (name == _T("close_btn")) {
    sink_.report("padxfcdialog_close_click", "");
    // Keys being saved close the window once the save is reported; the window may be gone.
    if (!parts_.keys.MayLeaveEditor(true)) return true;
    sink_.closeByUser();
    return true;
  }
  if (IsOneOf(name, {L"max_btn", L"max_btn2"})) {
    ToggleFullScreen();
    return true;
  }
  if (name == _T("btn_key_setting")) {
    parts_.keys.OpenSetting();
    return true;
  }
  if (name == _T("btn_mode")) {
    parts_.keys.ToggleMode();
    return true;
  }
  if (name == _T("min_btn")) {
    ::ShowWindow(sink_.hwnd(), SW_MINIMIZE);
    sink_.report("padxfcdialog_min_click", "");
    return true;
  }
  if (name == _T("home")) {
    PressPadKey("padxfcdialog_home_click", {kKeyHome});
    return true;
  }
  if (name == _T("task_btn")) {
    // An iOS pad has no app-switch key: two presses of home bring its switcher.
    const std::string padType = sink_.padType();
    if (padType == "IOS" || padType.empty())
      PressPadKey("padxfcdialog_task_click", {kKeyHome, kKeyHome});
    else
      PressPadKey("padxfcdialog_task_click", {kKeyAppSwitch});
    return true;
  }
  if (name == _T("back_btn")) {
    PressPadKey("padxfcdialog_back_click", {kKeyBack});
    return true;
  }
  if (name == _T("reconnect")) {
    if (CControlUI* layout = pm_.FindControl(_T("reconnect_layout"))) layout->SetVisible(false);
    sink_.reconnect();
    return true;
  }
  if (IsOneOf(name, {L"lab_padName", L"lab_padCode", L"lab_full_padName", L"lab_full_padCode"})) {
    CopyPadCode();
    sink_.report("padxfcdialog_num_click", "");
    return true;
  }
  if (IsOneOf(name, {L"quality_btn", L"quality_btn_fullplay"})) {
    parts_.quality.TogglePopup(parts_.fullScreen.On(), WindowShape::kTitleHeight);
    return true;
  }
  if (name == _T("copy_commit")) {
    if (CControlUI* failed = pm_.FindControl(_T("copy_failed_layout"))) failed->SetVisible(false);
    return true;
  }
  if (IsOneOf(name, {L"top_btn", L"top_btn2"})) {
    TogglePinned();
    return true;
  }
  if (name == _T("btn_start_record")) {
    sink_.startRecording();
    return true;
  }
  if (name == _T("btn_pause_record")) {
    sink_.togglePauseRecording();
    return true;
  }
  if (name == _T("btn_stop_record")) {
    sink_.stopRecording();
    return true;
  }
  if (name == _T("btn_extend")) {
    if (sink_.recording() || !parts_.layout.RightBar()) return true;
    const bool extended = parts_.layout.RightBarShown();
    parts_.layout.ShowRightBar(!extended);
    parts_.layout.SetFoldImage(!extended);
    sink_.report("padxfcdialog_fold_click", extended ? "{\"result\":\"off\"}" : "{\"result\":\"on\"}");
    return true;
  }
  return false;
}

void WindowButtons::ToggleFullScreen() {
  FullScreen& fullScreen = parts_.fullScreen;
  const bool entering = !fullScreen.On();
  fullScreen.Set(entering);
  if (CControlUI* max2 = pm_.FindControl(_T("max_btn2")))
    max2->SetBkImage(fullScreen.On() ? _T("PlayUI/img/max.png") : _T("PlayUI/img/max-mid.png"));
  parts_.layout.Relayout();
  if (entering && fullScreen.On()) sink_.report("padxfcdialog_enlarge_click", "");
}

void WindowButtons::PressPadKey(const char* report, std::initializer_list<int> keys) {
  if (sink_.padConnected())
    for (int key : keys) sink_.sendKey(kKeyPress, key);
  sink_.report(report, StateParams());
}

std::string WindowButtons::StateParams() const {
  Json::Value state;
  state["padCode"] = parts_.params.padCode;
  state["padType"] = sink_.padType();
  state["fullScreen"] = parts_.fullScreen.On() ? 1 : 0;
  std::string text = util::CompactJson(state);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

void WindowButtons::CopyPadCode() {
  // Plain 8-bit text: pad codes are ASCII, and the low byte of each character is what goes.
  std::string text;
  for (wchar_t c : ::Utf8ToWide(parts_.params.padCode)) text.push_back(static_cast<char>(c & 0xFF));
  const HWND self = sink_.hwnd();
  const HWND owner = reinterpret_cast<HWND>(DataManager::Instance()->mainWnd.load());
  if (!Tool::ClipBoard::Instance()->SetClipboardText(::IsWindow(owner) ? owner : self, text))
    PLOG_E("the pad code could not be put on the clipboard");
  CMessageWindow::Instance()->PostTask(self, [self] {
    ShowToast(self, true, kToastFont, playkit::PlayText(L"id_text_cloud_number_copied"), 0, 0, kCopiedToastMs, -1, -1);
  });
}

void WindowButtons::TogglePinned() {
  pinned_ = !pinned_;
  for (const wchar_t* button : {L"top_btn", L"top_btn2"}) {
    CControlUI* c = pm_.FindControl(button);
    if (!c) continue;
    c->SetBkImage(pinned_ ? _T("PlayUI/img/zd-sel.png") : _T("PlayUI/img/zd.png"));
    c->SetToolTip(playkit::PlayText(pinned_ ? L"id_text_unpin" : L"id_text_pin_to_top").c_str());
  }
  SetZOrder(pinned_ ? HWND_TOPMOST : HWND_NOTOPMOST);
  sink_.report("padxfcdialog_fix_click", pinned_ ? "{\"result\":\"on\"}" : "{\"result\":\"off\"}");
}

void WindowButtons::SetZOrder(HWND insertAfter) {
  ::SetWindowPos(sink_.hwnd(), insertAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
