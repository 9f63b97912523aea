// The PC keyboard and input method of the play window, sent to the pad: key
// events with Linux codes, characters and committed text for the pad's text
// field, keys for the key-mapping overlay.
#include "playkit/KeyInput/key_code_table.h"
#include "playkit/KeyInput/key_translation.h"
#include "playkit/Play/VideoImage/video_image_ui.h"
#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_ui_wnd.h"
#include "playkit/PlayerManager/yun_player.h"
#include "playkit/Util/play_services.h"
#include "playkit/Util/tool_string.h"
#include "win/imm.h"
#include "win/input.h"

using namespace DuiLib;

namespace {

bool ControlHeld() {
  return (GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_LCONTROL) & 0x8000) ||
         (GetKeyState(VK_RCONTROL) & 0x8000);
}

}  // namespace

bool PlayUIWnd::HandleKeyMessage(UINT msg, WPARAM wParam) {
  const int vk = static_cast<int>(wParam);
  if (msg == WM_KEYDOWN && vk == VK_ESCAPE && fullScreen_.On()) {
    SetFullScreen(false);
    return true;
  }
  if (msg == WM_KEYUP && vk == 'V' && ControlHeld()) {
    KeyInput(msg, vk);
    SendReport("padctr_cp_report", "");
    return PasteToPad();
  }
  auto session = Session();
  if (session && session->connected.load() && !textInput_.Composing()) KeyInput(msg, vk);
  // The kit still sees the key (Alt+F4 closes the window).
  return false;
}

void PlayUIWnd::KeyInput(UINT message, int virtualKey) {
  keyboard_.KeyInput(message, virtualKey,
                     {.padInputActive = textInput_.PadInputActive(), .keyMappingActive = KeyMappingActive()});
}

void PlayUIWnd::ReportFirstMappedKey() {
  SendReport("padkeyop_report",
             DataManager::Instance()->syncMode.load() ? "{\"ctrl\":\"sync\"}" : "{\"ctrl\":\"one\"}");
}

void PlayUIWnd::SendKey(int action, int linuxCode) {
  if (params_.macroMode) return;
  auto session = Session();
  if (!session || !session->connected.load()) return;
  session->view_sendKeyEvent(action, linuxCode);
  group_.ForwardKey(action, linuxCode);  // Group control
}

void PlayUIWnd::SendInputText(const char* text, int length) {
  auto session = Session();
  if (!text || length <= 0 || !session || !session->connected.load()) return;
  session->view_sendInputString(text, length);
  group_.ForwardText(text, length);  // Group control
}

bool PlayUIWnd::HandleImeMessage(UINT msg, LPARAM lParam) {
  return textInput_.OnImeMessage(msg, lParam, params_.macroMode);
}

std::string PlayUIWnd::GetInputText() { return textInput_.CommittedText(); }

void PlayUIWnd::OnRecvOutputCursor(int state) { textInput_.OnCursor(state); }

void PlayUIWnd::OnLostFocus() {
  if (closing_) return;
  // A key held while the focus went would stay down on the pad.
  keys_.LiftHeldKeys();
  keyboard_.LiftHeldKeys();
}

void PlayUIWnd::InitMessagesAndLayout() { textInput_.Attach(ReadInputLocal()); }
