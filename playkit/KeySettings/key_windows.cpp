/*
 * Turns the mouse and key messages of the small key windows into moves, sizes and labels, and
 * leaves clashes and removal to the cover. The base class runs press, drag and release, and asks
 * the derived window through virtual calls where a press sizes and what a key does. A key press
 * only stores the new label; the cover checks it once the edit or field loses the focus. A window
 * without a cover leaves its messages to the kit, and each window deletes itself on its final
 * message.
 */
#include "playkit/KeySettings/key_windows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwctype>

#include "playkit/KeySettings/key_cover_wnd.h"
#include "playkit/KeySettings/key_geometry.h"
#include "playkit/Util/play_services.h"
#include "Util/text_convert.h"
#include "win/input.h"

using namespace DuiLib;

namespace {

constexpr int kEdgeZone = 30;    // pixels from an edge where the cross is sized
constexpr int kEdgeMiddle = 20;  // the middle part of the edge that sizes

std::string Narrow(const CDuiString& s) { return ::W2U(s.GetData()); }

POINT CursorScreen() {
  POINT p{};
  ::GetCursorPos(&p);
  return p;
}

}  // namespace

std::string CaptureKeyLabel(int vk) {
  switch (vk) {
    case 37: return "←";
    case 38: return "↑";
    case 39: return "→";
    case 40: return "↓";
    default: break;
  }
  // Function keys type no character, so their label is made from the code: 112 gives F1 and 123
  // gives F12.
  if (vk >= 112 && vk <= 123) {
    char text[8];
    std::snprintf(text, sizeof(text), "F%d", vk - 111);
    return text;
  }
  // What the key types now, on the keyboard layout the display reports: at most four characters.
  BYTE state[256] = {};
  ::GetKeyboardState(state);
  wchar_t typed[4] = {};
  const int n = ::ToUnicode(static_cast<UINT>(vk), 0, state, typed, 4, 0);
  // Zero means that the key types nothing, a negative value that it is a dead key such as an
  // accent; callers ignore the empty label for both.
  if (n <= 0) return std::string();
  std::wstring label(typed, typed + n);
  for (wchar_t& c : label) c = static_cast<wchar_t>(std::towupper(static_cast<std::wint_t>(c)));
  return ::W2U(label);
}

// The window must have been made with new, and its pointer is invalid after this. The cover is
// told first, while the object still exists.
void KeyWndBase::OnFinalMessage(HWND hwnd) {
  if (cover_) cover_->ForgetKeyWnd(this);
  WindowImplBase::OnFinalMessage(hwnd);
  delete this;
}

RECT KeyWndBase::ScreenRect() const {
  RECT r{};
  ::GetWindowRect(m_hWnd, &r);
  return r;
}

POINT KeyWndBase::Centre() const {
  const RECT r = ScreenRect();
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void KeyWndBase::MoveTo(POINT topLeft) {
  RECT r = ScreenRect();
  const int w = r.right - r.left, h = r.bottom - r.top;
  r = RECT{topLeft.x, topLeft.y, topLeft.x + w, topLeft.y + h};
  if (cover_) r = KeepInside(r, cover_->MoveArea());
  ::MoveWindow(m_hWnd, r.left, r.top, w, h, TRUE);
}

// Unlike MoveTo, this does not keep the window inside the video, so the caller must pass a centre
// that fits.
void KeyWndBase::MoveCentreTo(POINT centre) {
  const RECT r = ScreenRect();
  const int w = r.right - r.left, h = r.bottom - r.top;
  ::MoveWindow(m_hWnd, centre.x - w / 2, centre.y - h / 2, w, h, TRUE);
}

LRESULT KeyWndBase::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!cover_) return WindowImplBase::HandleMessage(msg, wParam, lParam);
  switch (msg) {
    case WM_LBUTTONDOWN: {
      const POINT client{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      CControlUI* hit = m_pm.FindControl(client);
      // Close buttons and the edit take their own clicks.
      const bool own = hit && (hit->GetName() == _T("btn_close") || hit->GetName() == _T("btn_close_cross"));
      if (!own) {
        dragging_ = true;
        sizingDrag_ = StartsSizing(client);
        // The drag is measured in screen coordinates, since client ones would shift with the
        // moving window. Each move starts from the grabbed rectangle, not from the last position:
        // with left at 100 and the cursor going from 300 to 340, left becomes 140, and a window
        // stopped at the border meets the cursor again when it returns.
        grabCursor_ = CursorScreen();
        grabRect_ = ScreenRect();
        ::SetCapture(m_hWnd);
      }
      break;
    }
    case WM_MOUSEMOVE:
      if (dragging_) {
        const POINT now = CursorScreen();
        if (sizingDrag_)
          SizeTo(now);
        else
          MoveTo(POINT{grabRect_.left + now.x - grabCursor_.x, grabRect_.top + now.y - grabCursor_.y});
      }
      break;
    case WM_LBUTTONUP:
      if (dragging_) {
        dragging_ = sizingDrag_ = false;
        ::ReleaseCapture();
      }
      break;
    // The parameters are an offset, not a position. The 1 tells the sender not to drag the window
    // itself.
    case kKeyDragByMessage: {
      const RECT r = ScreenRect();
      MoveTo(POINT{r.left + static_cast<int>(wParam), r.top + static_cast<int>(lParam)});
      return 1;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: OnKey(static_cast<int>(wParam)); return 0;
    case WM_CHAR: return 0;  // the label comes from the key, not from the typed text
    default: break;
  }
  return WindowImplBase::HandleMessage(msg, wParam, lParam);
}

void SingleKeyWnd::InitWindow() {
  // A missing control or one of another class gives null, which is why the other methods test
  // these pointers.
  widget_ = dynamic_cast<CVlaySingleExUI*>(m_pm.FindControl(_T("vlay_main")));
  edit_ = dynamic_cast<CEditExUI*>(m_pm.FindControl(_T("edit_key")));
  if (widget_) widget_->SetOwner(this);
}

void SingleKeyWnd::Notify(TNotifyUI& msg) {
  if (!cover_) return WindowImplBase::Notify(msg);
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender && msg.pSender->GetName() == _T("btn_close")) {
    // Nothing may touch this window after the cover has removed it, hence the return without the
    // base call.
    cover_->RemoveSingleKey(this);
    return;
  }
  if (msg.sType == DUI_MSGTYPE_KILLFOCUS && msg.pSender == edit_) FinishEdit();
  if (msg.sType == DUI_MSGTYPE_SETFOCUS && msg.pSender == edit_) cover_->ShowKeyHint(ScreenRect());
  WindowImplBase::Notify(msg);
}

// Leaves labelChanged_ alone, so a label set by the program does not by itself cause a clash
// check.
void SingleKeyWnd::SetKey(int vk, const std::string& label) {
  vk_ = vk;
  previousLabel_ = label;
  if (!edit_) return;
  edit_->SetText(::Utf8ToWide(label).c_str());
  edit_->SetTag(static_cast<UINT_PTR>(vk));
}

std::string SingleKeyWnd::Label() const { return edit_ ? Narrow(edit_->GetText()) : std::string(); }

void SingleKeyWnd::OnKey(int vk) {
  const std::string label = CaptureKeyLabel(vk);
  if (label.empty() || !edit_) return;
  // An empty label is not kept, so RestoreLabel still has the last real one to put back.
  if (!Label().empty()) previousLabel_ = Label();
  vk_ = vk;
  edit_->SetText(::Utf8ToWide(label).c_str());
  edit_->SetTag(static_cast<UINT_PTR>(vk));
  labelChanged_ = true;
  if (cover_) cover_->HideKeyHint();  // the key is set
}

// An empty label counts as changed even when no key was pressed, so the cover gets to see it.
// Needs cover_, which Notify has tested before calling.
void SingleKeyWnd::FinishEdit() {
  const bool changed = labelChanged_ || Label().empty();
  labelChanged_ = false;
  if (!changed) return;
  const RECT r = ScreenRect();
  const POINT cursor = CursorScreen();
  // The right and bottom edges of a rectangle lie outside it, hence >= there and < on the other
  // sides.
  const bool outside = cursor.x < r.left || cursor.x >= r.right || cursor.y < r.top || cursor.y >= r.bottom;
  cover_->CheckSingleKey(this, outside);
}

void SingleKeyWnd::RestoreLabel() {
  if (!edit_ || previousLabel_.empty()) return;
  edit_->SetText(::Utf8ToWide(previousLabel_).c_str());
  edit_->SetTag(static_cast<UINT_PTR>(vk_));
}

void SingleKeyWnd::SetClashMark(bool clash) {
  if (widget_) widget_->SetClash(clash);
  if (!edit_) return;
  edit_->SetBkColor(clash ? kClashColour : 0);
  // A marked key cannot be edited until the mark is cleared with false.
  edit_->SetEnabled(!clash);
}

void CrossKeyWnd::InitWindow() { widget_ = dynamic_cast<CVlayCrossExUI*>(m_pm.FindControl(_T("vlay_main"))); }

void CrossKeyWnd::Notify(TNotifyUI& msg) {
  if (!cover_) return WindowImplBase::Notify(msg);
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    if (msg.pSender->GetName() == _T("btn_close_cross")) {
      cover_->RemoveCrossKey();
      return;
    }
    if (widget_ && widget_->FieldOf(msg.pSender) >= 0) {
      FocusField(widget_->FieldOf(msg.pSender));
      return;
    }
  }
  WindowImplBase::Notify(msg);
}

LRESULT CrossKeyWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!cover_) return KeyWndBase::HandleMessage(msg, wParam, lParam);
  // Losing the window focus ends the field's edit too, which makes the cover check its label.
  if (msg == WM_KILLFOCUS) FocusField(-1);
  if (msg == WM_NCHITTEST) {
    // The message carries screen coordinates, which can be negative on a monitor left of or above
    // the main one; the macros keep the sign.
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ScreenToClient(m_hWnd, &p);
    if (StartsSizing(p)) {
      RECT c{};
      ::GetClientRect(m_hWnd, &c);
      if (p.x < kEdgeZone) return HTLEFT;
      if (p.x > c.right - kEdgeZone) return HTRIGHT;
      if (p.y < kEdgeZone) return HTTOP;
      return HTBOTTOM;
    }
  }
  return KeyWndBase::HandleMessage(msg, wParam, lParam);
}

// Only the middle of each edge sizes; the corners and the rest move the window. At 100 percent in
// a 160 pixel window, a press at (10, 85) is 5 from the middle and sizes, while (10, 100) is 20
// away and moves.
bool CrossKeyWnd::StartsSizing(POINT p) {
  RECT c{};
  ::GetClientRect(m_hWnd, &c);
  const int zone = m_pm.GetDPIObj()->Scale(kEdgeZone), middle = m_pm.GetDPIObj()->Scale(kEdgeMiddle);
  const bool midX = std::abs(p.x - c.right / 2) <= middle / 2, midY = std::abs(p.y - c.bottom / 2) <= middle / 2;
  return (midY && (p.x < zone || p.x > c.right - zone)) || (midX && (p.y < zone || p.y > c.bottom - zone));
}

void CrossKeyWnd::SizeTo(POINT screen) {
  const POINT c = Centre();
  // The larger distance sets half the side, so the window stays square. With the centre at (400,
  // 300) and the cursor at (490, 320), half is 90 and the size 180.
  const int half = std::max(std::abs(screen.x - c.x), std::abs(screen.y - c.y));
  Resize(2 * half);
}

int CrossKeyWnd::Size() const {
  const RECT r = ScreenRect();
  return r.right - r.left;
}

void CrossKeyWnd::Resize(int size) {
  const RECT area = cover_->MoveArea();
  const int fit = std::min(area.right - area.left, area.bottom - area.top);
  // The inner max keeps the upper limit from falling below kMinSize, which clamp does not allow.
  // An area 90 high still gives 100, and one of 1280 by 720 turns a request for 400 into 320.
  size = std::clamp(size, kMinSize, std::max(kMinSize, std::min(kMaxSize, fit)));
  const POINT c = Centre();
  RECT r{c.x - size / 2, c.y - size / 2, c.x - size / 2 + size, c.y - size / 2 + size};
  r = KeepInside(r, area);
  ::MoveWindow(m_hWnd, r.left, r.top, size, size, TRUE);
}

void CrossKeyWnd::FocusField(int field) {
  if (field == focusedField_) return;
  // The field being left is checked before previousLabel_ is overwritten, since the cover needs
  // that field's own earlier label. Choosing the same field again does nothing. Needs cover_,
  // which Notify and HandleMessage test first.
  if (focusedField_ >= 0) cover_->CheckCrossField(focusedField_, previousLabel_);
  focusedField_ = field;
  if (field >= 0 && widget_) previousLabel_ = widget_->Label(static_cast<CVlayCrossExUI::Field>(field));
  if (field >= 0) cover_->ShowKeyHint(ScreenRect());
}

void CrossKeyWnd::OnKey(int vk) {
  if (focusedField_ < 0 || !widget_) return;
  const std::string label = CaptureKeyLabel(vk);
  if (label.empty()) return;
  // No clash check here; it waits until FocusField leaves this field, so several presses in a row
  // are checked once.
  widget_->SetLabel(static_cast<CVlayCrossExUI::Field>(focusedField_), label, vk);
  if (cover_) cover_->HideKeyHint();  // the key is set
}
