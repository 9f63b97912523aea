#include "playkit/Play/pad_text_input.h"

#include "playkit/Util/play_services.h"
#include "playkit/Util/tool_string.h"
#include "win/window.h"

void PadTextInput::Attach(int inputLocal) {
  inputLocal_ = inputLocal;
  imeContext_ = ::ImmAssociateContext(hwnd_(), nullptr);
}

void PadTextInput::OnCursor(int state) {
  if (inputLocal_ != 1) return;
  const HWND hwnd = hwnd_();
  if (state == kCursorInputActive) {
    PLOG_I("acvtive input");
    if (!::ImmGetContext(hwnd)) ::ImmAssociateContext(hwnd, imeContext_);
    padInputActive_ = true;
  } else if (state == kCursorInputFinished) {
    PLOG_I("finish input");
    // The PC's input method is off while the pad has no text field.
    if (HIMC context = ::ImmAssociateContext(hwnd, nullptr)) imeContext_ = context;
    padInputActive_ = false;
  }
}

bool PadTextInput::OnImeMessage(UINT msg, LPARAM lParam, bool macroMode) {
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
  const std::string text = CommittedText();
  if (!text.empty() && !macroMode) send_(text);
  return true;
}

std::string PadTextInput::CommittedText() {
  const HWND hwnd = hwnd_();
  HIMC context = ::ImmGetContext(hwnd);
  if (!context) {
    PLOG_E("Failed to get IME context");
    return {};
  }
  const LONG bytes = ::ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
  std::wstring text(bytes > 0 ? static_cast<std::size_t>(bytes) / sizeof(wchar_t) : 0, L'\0');
  if (!text.empty()) ::ImmGetCompositionStringW(context, GCS_RESULTSTR, text.data(), static_cast<DWORD>(bytes));
  ::ImmReleaseContext(hwnd, context);
  return Tool::StringU::WideToUtf8(text);
}
