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

constexpr int kCursorInputActive = 32767;
constexpr int kCursorInputFinished = 32764;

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
  if (session && session->connected.load() && !composing_) KeyInput(msg, vk);
  // The kit still sees the key (Alt+F4 closes the window).
  return false;
}

void PlayUIWnd::KeyInput(UINT message, int virtualKey) {
  keyboard_.KeyInput(message, virtualKey, {.padInputActive = padInputActive_, .keyMappingActive = KeyMappingActive()});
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
  if (msg == WM_IME_STARTCOMPOSITION) {
    composing_ = true;
    return false;
  }
  if (msg == WM_IME_ENDCOMPOSITION) {
    composing_ = false;
    return false;
  }
  PLOG_D("WM_IME_COMPOSITION");
  if (!padInputActive_ || !(lParam & GCS_RESULTSTR)) return false;
  PLOG_D("WM_IME_COMPOSITION chinse input end");
  const std::string text = GetInputText();
  if (!text.empty() && !params_.macroMode) SendInputText(text.c_str(), static_cast<int>(text.size()));
  // Sent as one string: the kit does not type it a second time.
  return true;
}

std::string PlayUIWnd::GetInputText() {
  HIMC context = ::ImmGetContext(GetHWND());
  if (!context) {
    PLOG_E("Failed to get IME context");
    return {};
  }
  const LONG bytes = ::ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
  std::wstring text(bytes > 0 ? static_cast<std::size_t>(bytes) / sizeof(wchar_t) : 0, L'\0');
  if (!text.empty()) ::ImmGetCompositionStringW(context, GCS_RESULTSTR, text.data(), static_cast<DWORD>(bytes));
  ::ImmReleaseContext(GetHWND(), context);
  return Tool::StringU::WideToUtf8(text);
}

void PlayUIWnd::OnRecvOutputCursor(int state) {
  if (inputLocal_ != 1) return;
  if (state == kCursorInputActive) {
    PLOG_I("acvtive input");
    if (!::ImmGetContext(GetHWND())) ::ImmAssociateContext(GetHWND(), imeContext_);
    padInputActive_ = true;
  } else if (state == kCursorInputFinished) {
    PLOG_I("finish input");
    // The PC's input method is off while the pad has no text field.
    if (HIMC context = ::ImmAssociateContext(GetHWND(), nullptr)) imeContext_ = context;
    padInputActive_ = false;
  }
}

void PlayUIWnd::OnLostFocus() {
  if (closing_) return;
  // A key held while the focus went would stay down on the pad.
  keys_.LiftHeldKeys();
  keyboard_.LiftHeldKeys();
}

void PlayUIWnd::InitMessagesAndLayout() {
  inputLocal_ = ReadInputLocal();
  imeContext_ = ::ImmAssociateContext(GetHWND(), nullptr);
}
