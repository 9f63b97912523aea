// The play window's messages before the kit sees them: one switch that hands each message to the part
// or the step that takes it (its private messages, the timers, the mouse, the window's size and place);
// and the paste of the local clipboard.
#include "MsgBox/MsgBoxWnds.h"
#include "playkit/Play/Setquality/setquality_ui.h"
#include "playkit/Play/VideoImage/video_image_ui.h"
#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_ui_wnd.h"
#include "playkit/PlayerManager/yun_player.h"
#include "playkit/Util/play_services.h"
#include "playkit/Util/tool_string.h"
#include "win/clipboard.h"
#include "win/input.h"

using namespace DuiLib;

namespace {

constexpr UINT kStopPlayMessage = 3012;
constexpr UINT kRelayoutExtendMessage = 3015;
constexpr UINT kSwitchPadMessage = 3016;     // wParam non-zero: the next pad, else the previous
constexpr UINT kShotWaitingMessage = 11046;  // wParam non-zero: the screenshot wait begins, else it ends
constexpr UINT kCloseIfIdleMessage = 22025;

bool ControlDown() {
  return (GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_LCONTROL) & 0x8000) ||
         (GetKeyState(VK_RCONTROL) & 0x8000);
}

bool IsKeyMessage(UINT msg) {
  return msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP;
}

}  // namespace

LRESULT PlayUIWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (HandleWindowMessage(msg, wParam, lParam, result)) return result;
  return WindowImplBase::HandleMessage(msg, wParam, lParam);
}

LRESULT PlayUIWnd::OnNcHitTest(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  // A full-screen window can be neither moved nor sized.
  if (fullScreen_.On()) {
    handled = TRUE;
    return HTNOWHERE;
  }
  lastHitTest_ = WindowImplBase::OnNcHitTest(msg, wParam, lParam, handled);
  return lastHitTest_;
}

bool PlayUIWnd::HandleWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  if (IsKeyMessage(msg)) return HandleKeyMessage(msg, wParam);
  switch (msg) {
    case kStopPlayMessage:
      PLOG_I("StopPlay");
      StopPlay();
      return true;
    case kRelayoutExtendMessage: RefoldRightBar(); return true;
    case kClearMinSizeMessage: shape_.ClearMinSize(); return true;
    case CToolTipsUI::kGoneMessage: tips_.Forget(reinterpret_cast<HWND>(wParam)); return true;
    case kNoNeighbourMessage: ShowNoNeighbourToast(); return true;
    case kSwitchPadMessage: wParam ? OnToolNextPad() : OnToolPreviousPad(); return true;
    case kShotWaitingMessage: ShowShotWait(wParam != 0); return true;
    case kCloseIfIdleMessage: CloseUnlessMacro(GetHWND()); return true;
    case WM_CLOSE: return OnCloseAsked();
    case WM_TIMER: return OnWindowTimer(wParam);
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION: return HandleImeMessage(msg, lParam);
    case WM_MOUSEWHEEL: return OnMouseWheel(wParam);
    case WM_MOUSEMOVE: OnFullScreenMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return false;
    case WM_LBUTTONDBLCLK: return fullScreen_.OnDoubleClick(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCLBUTTONDBLCLK: {
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ::ScreenToClient(GetHWND(), &at);
      return fullScreen_.OnDoubleClick(at);
    }
    case WM_SIZE: OnWindowSized(); return false;
    case WM_ENTERSIZEMOVE: OnUserSizing(false); return false;
    case WM_EXITSIZEMOVE: OnUserSizing(true); return false;
    case WM_ACTIVATE: RecentreNotices(); return false;
    case WM_MOVE: OnWindowMoved(); return false;
    case WM_KILLFOCUS: OnLostFocus(); return false;
    case WM_SHOWWINDOW: toolBars_.OnWindowShown(wParam != 0); return false;
    case WM_DESTROY: StopPartTimers(); return false;
    default: return false;
  }
}

void PlayUIWnd::RefoldRightBar() {
  // Folding and unfolding again lays the bars out anew.
  if (CControlUI* extend = m_pm.FindControl(_T("btn_extend")); extend && layout_.RightBarShown()) {
    m_pm.SendNotify(extend, DUI_MSGTYPE_CLICK);
    m_pm.SendNotify(extend, DUI_MSGTYPE_CLICK);
  }
}

void PlayUIWnd::ShowShotWait(bool begins) {
  if (begins)
    recording_.StartShotWait(toolBars_.ToolBar());
  else
    recording_.EndShotWait(toolBars_.ToolBar());
}

bool PlayUIWnd::OnCloseAsked() {
  if (!params_.macroMode) {
    toolBars_.OnWindowClosing();
    return false;  // the kit closes the window
  }
  RefuseCloseWhileMacroRuns();
  return true;
}

bool PlayUIWnd::OnMouseWheel(WPARAM wParam) {
  if (!(LOWORD(wParam) & MK_CONTROL) && !ControlDown()) {
    ::KillTimer(GetHWND(), kScrollEndTimer);
    ::SetTimer(GetHWND(), kScrollEndTimer, 200, nullptr);
    return false;
  }
  if (!IsPinchRunning()) pinch_.Start(GET_WHEEL_DELTA_WPARAM(wParam));
  return true;  // control + wheel never swipes
}

void PlayUIWnd::OnWindowSized() {
  RecentreNotices();
  RelayoutBars();
  KeepLoadingPopupOver();
}

void PlayUIWnd::StopPartTimers() {
  pinch_.Stop();
  for (UINT_PTR id : {kRightBarHideTimer, kTopBarHideTimer, kCopySuccessTimer, kShotWaitTimer})
    ::KillTimer(GetHWND(), id);
}

void PlayUIWnd::RefuseCloseWhileMacroRuns() {
  CJustShowMsgBox box(GetHWND());
  LPCTSTR text = CResourceManager::GetInstance()->GetText(_T("id_text_device_running_macro_operation"));
  box.SetContent(text ? text : _T("id_text_device_running_macro_operation"));
  box.ResizeClient(300, 180);
  box.CenterWindow();
  box.ShowModal();
}

void PlayUIWnd::OnWindowMoved() {
  if (!fullScreen_.On()) {
    tips_.KeepBeside(GetHWND(), DpiScale());
    KeepLoadingPopupOver();
    quality_.HidePopup();
  }
  RelayoutBars();
  RelayoutKeyCover();  // Key mapping: the key windows follow the video; their hint goes
  keys_.HideHint();
}

WheelPinch::Sink PlayUIWnd::WheelPinchSink() {
  return WheelPinch::Sink{
      .hwnd = [this] { return GetHWND(); },
      .endSwipe =
          [this] {
            ::KillTimer(GetHWND(), kScrollEndTimer);
            if (CVideoImageUI* video = video_.Video()) video->EndScrollTouch();
          },
      .wheelSwipes =
          [this](bool on) {
            if (CVideoImageUI* video = video_.Video()) video->scrollTouchOn = on;
          },
      .touch = [this](int action, int count, const int* x, const int* y) { SendPinchTouch(action, count, x, y); },
  };
}

void PlayUIWnd::SendPinchTouch(int action, int count, const int* x, const int* y) {
  if (params_.macroMode) return;
  auto session = Session();
  if (!session || !session->connected.load()) return;
  const float pressure[2] = {1.0f, 1.0f};
  session->view_sendTouchEvent(action, count, x, y, pressure);
  group_.ForwardPinch(action, count, x, y);  // Group control
}

bool PlayUIWnd::PasteToPad() {
  std::string text;
  if (!::OpenClipboard(GetHWND())) return true;
  if (HANDLE wide = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(wide))) {
      text = Tool::StringU::WideToUtf8(chars);
      ::GlobalUnlock(wide);
    }
  } else if (HANDLE narrow = ::GetClipboardData(CF_TEXT)) {
    if (const auto* chars = static_cast<const char*>(::GlobalLock(narrow))) {
      text = chars;
      ::GlobalUnlock(narrow);
    }
  }
  ::CloseClipboard();
  if (text.empty()) return true;
  if (text.size() >= kMaxPasteBytes) {
    text = Tool::StringU::CutUtf8(text, kMaxPasteBytes);
    ShowPlayToast(L"id_text_max_paste_characters", 4);
  }
  if (auto session = Session()) session->view_copyToRemote(text.c_str(), static_cast<int>(text.size()));
  group_.ForwardClipboard(text);  // Group control
  return true;
}
