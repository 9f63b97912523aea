/*
 * Shows a value within a range as a filled bar, and extends that bar into a slider that can be
 * dragged. GetFillRect turns the value into pixels for the fill, the foreground image and the
 * slider's thumb. ValueAt does the reverse for the mouse, and its result goes through SetValue,
 * which limits it and repaints. Setting a value sends no notification; the slider's event handling
 * does that itself.
 */
#include "duilib/Control/UIProgress.h"

#include <algorithm>
#include <cwchar>

#include "duilib/Core/UIManager.h"

namespace DuiLib {

CProgressUI::CProgressUI() { m_uTextStyle = DT_SINGLELINE | DT_CENTER | DT_VCENTER; }

LPVOID CProgressUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("Progress"))) return this;
  return CLabelUI::GetInterface(name);
}

void CProgressUI::SetValue(int v) {
  // std::clamp needs a low bound no greater than the high one, hence the inner max: a range of 10
  // to 5 gives 10. The range in force now applies, so 150 set while the maximum is 100 stays 100
  // even if the maximum grows later.
  v = std::clamp(v, m_nMin, std::max(m_nMin, m_nMax));
  if (v == m_nValue) return;
  m_nValue = v;
  Invalidate();
}

RECT CProgressUI::GetFillRect() const {
  RECT rc = m_rcItem;
  int span = m_nMax - m_nMin;
  // An empty or reversed range gives a rectangle of zero width and also avoids dividing by zero.
  if (span <= 0) return RECT{rc.left, rc.top, rc.left, rc.bottom};
  // The fill grows from the left, or from the bottom when vertical. A value of 50 in 0 to 200 on a
  // bar 300 wide gives f = 0.25 and a fill of 75; adding 0.5 rounds to the nearest pixel.
  double f = static_cast<double>(m_nValue - m_nMin) / span;
  if (m_bHorizontal)
    rc.right = rc.left + static_cast<LONG>((rc.right - rc.left) * f + 0.5);
  else
    rc.top = rc.bottom - static_cast<LONG>((rc.bottom - rc.top) * f + 0.5);
  return rc;
}

void CProgressUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return IsNameEqual(name, n); };
  if (is(L"hor"))
    SetHorizontal(ParseBool(value));
  else if (is(L"min"))
    SetMinValue(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else if (is(L"max"))
    SetMaxValue(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else if (is(L"value"))
    SetValue(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else if (is(L"forecolor") || is(L"fgcolor"))
    SetForeColor(CRenderEngine::ParseColor(value));
  else
    CLabelUI::SetAttribute(name, value);
}

void CProgressUI::PaintForeColor(HDC hdc) {
  if (m_dwForeColor) CRenderEngine::DrawColor(hdc, GetFillRect(), m_dwForeColor);
}

void CProgressUI::PaintForeImage(HDC hdc) {
  if (m_sForeImage.IsEmpty()) return;
  RECT fill = GetFillRect();
  if (IsRectEmptyUI(fill)) return;
  RECT clip;
  if (!IntersectRectUI(&clip, fill, m_rcPaint)) return;
  // The image is laid out over the whole control and clipped to the fill, so a rising value
  // uncovers more of it instead of stretching it.
  CRenderClip c(hdc, clip);
  TDrawInfo info;
  info.Parse(m_sForeImage);
  CRenderEngine::DrawImageInfo(hdc, m_pManager, m_rcItem, clip, info);
}

CSliderUI::CSliderUI() { m_uTextStyle = DT_SINGLELINE | DT_CENTER; }

LPVOID CSliderUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("Slider"))) return this;
  return CProgressUI::GetInterface(name);
}

// Centers the thumb on the moving end of the fill. With the fill ending at 100 and a thumb 10
// wide, it covers 95 to 105, so at both ends of the range half of it lies outside the bar.
RECT CSliderUI::GetThumbRect() const {
  SIZE t = GetDPIObj()->Scale(m_szThumb);
  RECT fill = GetFillRect();
  if (m_bHorizontal) {
    int x = fill.right - t.cx / 2;
    int y = (m_rcItem.top + m_rcItem.bottom - t.cy) / 2;
    return RECT{x, y, x + t.cx, y + t.cy};
  }
  int y = fill.top - t.cy / 2;
  int x = (m_rcItem.left + m_rcItem.right - t.cx) / 2;
  return RECT{x, y, x + t.cx, y + t.cy};
}

int CSliderUI::ValueAt(POINT pt) const {
  int span = m_nMax - m_nMin;
  // The length is at least 1, so a control that has no size yet does not divide by zero.
  double f = m_bHorizontal
                 ? static_cast<double>(pt.x - m_rcItem.left) / std::max<LONG>(1, m_rcItem.right - m_rcItem.left)
                 : static_cast<double>(m_rcItem.bottom - pt.y) / std::max<LONG>(1, m_rcItem.bottom - m_rcItem.top);
  int v = m_nMin + static_cast<int>(std::clamp(f, 0.0, 1.0) * span + 0.5);
  // Snaps to the nearest step counted from the minimum. With minimum 0 and step 10, 47 becomes (47
  // + 5) / 10 * 10 = 50. Rounding up can pass the maximum, which the last line limits again.
  if (m_nStep > 1) v = m_nMin + (v - m_nMin + m_nStep / 2) / m_nStep * m_nStep;
  return std::clamp(v, m_nMin, m_nMax);
}

void CSliderUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pParent) m_pParent->DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      if (IsEnabled()) {
        // The value follows the pointer from the first press. While dragging, just the display
        // changes; the valuechanged notification waits for the button-up.
        m_bDragging = true;
        SetValue(ValueAt(event.ptMouse));
      }
      return;
    case UIEVENT_MOUSEMOVE:
      if (m_bDragging) SetValue(ValueAt(event.ptMouse));
      return;
    case UIEVENT_BUTTONUP:
      if (m_bDragging) {
        m_bDragging = false;
        SetValue(ValueAt(event.ptMouse));
        if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_VALUECHANGED);
      }
      return;
    case UIEVENT_SCROLLWHEEL:
      if (IsEnabled()) {
        // A nonzero low word lowers the value by one step, and zero raises it. SetValue stops at
        // the limits, but the notification is sent even if nothing moved.
        SetValue(m_nValue + (LOWORD(event.wParam) ? -m_nStep : m_nStep));
        if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_VALUECHANGED);
      }
      return;
    default: break;
  }
  CProgressUI::DoEvent(event);
}

void CSliderUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return IsNameEqual(name, n); };
  if (is(L"step"))
    SetChangeStep(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else if (is(L"thumbsize"))
    SetThumbSize(ParseSizeValue(value));
  else if (is(L"thumbimage"))
    m_sThumbImage = value;
  else
    CProgressUI::SetAttribute(name, value);
}

void CSliderUI::PaintStatusImage(HDC hdc) {
  RECT thumb = GetThumbRect();
  if (!m_sThumbImage.IsEmpty()) {
    TDrawInfo info;
    info.Parse(m_sThumbImage);
    CRenderEngine::DrawImageInfo(hdc, m_pManager, thumb, m_rcPaint, info);
  } else {
    CRenderEngine::FillEllipse(hdc, thumb, 0xFF808080);
  }
}

}  // namespace DuiLib
