/*
 * Draws a scroll bar and turns presses, drags and wheel turns into scroll positions. The range is
 * the hidden length, not the full content length, and positions run from 0 to that range. With an
 * owner, mouse input is sent to the owner's SetScrollPos instead of being stored here; without
 * one, the bar keeps its own position. GetThumbRect converts a position to pixels, and the drag
 * code applies the reverse ratio, so the two formulas must change together.
 */
#include "duilib/Control/UIScrollBar.h"

#include <algorithm>
#include <cwchar>

#include "duilib/Core/UIContainer.h"
#include "duilib/Core/UIManager.h"

namespace DuiLib {

CScrollBarUI::CScrollBarUI() { m_cxyFixed = SIZE{8, 0}; }

LPVOID CScrollBarUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("ScrollBar"))) return this;
  return CControlUI::GetInterface(name);
}

void CScrollBarUI::SetHorizontal(bool horizontal) {
  if (m_bHorizontal == horizontal) return;
  m_bHorizontal = horizontal;
  // The thickness of 8 sits on cx for a vertical bar and on cy for a horizontal one, so turning
  // the bar swaps them and needs a new layout. This replaces a thickness set earlier.
  m_cxyFixed = horizontal ? SIZE{0, 8} : SIZE{8, 0};
  NeedParentUpdate();
}

void CScrollBarUI::SetScrollRange(int range) {
  m_nRange = std::max(0, range);
  // A shrinking range pulls the position along: position 80 with a new range of 50 becomes 50. The
  // owner is not told.
  m_nScrollPos = std::clamp(m_nScrollPos, 0, m_nRange);
  Invalidate();
}

// The position is limited by the range known now, so a range must be set before a position that
// depends on it, also when both come as attributes.
void CScrollBarUI::SetScrollPos(int pos) {
  m_nScrollPos = std::clamp(pos, 0, m_nRange);
  Invalidate();
}

// m_nLineSize is stored unscaled, and DPI is applied on reading.
int CScrollBarUI::GetLineSize() const { return GetDPIObj()->Scale(m_nLineSize); }

RECT CScrollBarUI::GetThumbRect() const {
  RECT rc = m_rcItem;
  int track = m_bHorizontal ? rc.right - rc.left : rc.bottom - rc.top;
  if (track <= 0) return RECT{};
  int view = track;  // the owner's visible extent equals the track length
  int total = view + m_nRange;
  // The thumb takes the visible share of the content. A track of 200 with a range of 600 gives 200
  // * 200 / 800 = 50. It never gets shorter than 16 scaled pixels, or than the track if that is
  // smaller.
  int thumb = std::max(track * view / std::max(total, 1), std::min(track, GetDPIObj()->Scale(16)));
  // The thumb travels over the track minus its own length. In the same example, position 300 gives
  // 150 * 300 / 600 = 75.
  int off = m_nRange > 0 ? (track - thumb) * m_nScrollPos / m_nRange : 0;
  if (m_bHorizontal) return RECT{rc.left + off, rc.top, rc.left + off + thumb, rc.bottom};
  return RECT{rc.left, rc.top + off, rc.right, rc.top + off + thumb};
}

void CScrollBarUI::DoEvent(TEventUI& event) {
  auto moveOwner = [&](int pos) {
    if (!m_pOwner) {
      SetScrollPos(pos);
      return;
    }
    // Reads both axes first, so that changing one leaves the other as it was.
    SIZE sz = m_pOwner->GetScrollPos();
    if (m_bHorizontal)
      sz.cx = pos;
    else
      sz.cy = pos;
    m_pOwner->SetScrollPos(sz);
  };
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK: {
      RECT thumb = GetThumbRect();
      if (PtInRectUI(thumb, event.ptMouse)) {
        m_bDragging = true;
        // The starting point and position are kept so that moves are measured from the press. The
        // thumb therefore does not jump to the pointer.
        m_ptDragStart = event.ptMouse;
        m_nDragStartPos = m_nScrollPos;
      } else {
        // A press beside the thumb moves by one bar length, toward the side that was pressed.
        int page = m_bHorizontal ? GetWidth() : GetHeight();
        bool before = m_bHorizontal ? event.ptMouse.x < thumb.left : event.ptMouse.y < thumb.top;
        moveOwner(m_nScrollPos + (before ? -page : page));
      }
      return;
    }
    case UIEVENT_MOUSEMOVE:
      if (m_bDragging) {
        RECT thumb = GetThumbRect();
        int track = m_bHorizontal ? GetWidth() : GetHeight();
        int thumbLen = m_bHorizontal ? thumb.right - thumb.left : thumb.bottom - thumb.top;
        int delta = m_bHorizontal ? event.ptMouse.x - m_ptDragStart.x : event.ptMouse.y - m_ptDragStart.y;
        // With a track of 200, a thumb of 50 and a range of 600, dragging 15 pixels scrolls 15 *
        // 600 / 150 = 60. The test avoids dividing by zero when the thumb fills the track.
        if (track > thumbLen) moveOwner(m_nDragStartPos + delta * m_nRange / (track - thumbLen));
      }
      return;
    case UIEVENT_BUTTONUP: m_bDragging = false; return;
    case UIEVENT_MOUSEENTER:
      m_bHot = true;
      Invalidate();
      return;
    case UIEVENT_MOUSELEAVE:
      m_bHot = false;
      Invalidate();
      return;
    case UIEVENT_SCROLLWHEEL:
      // The bar does not scroll by itself on the wheel; the owner decides how far to move.
      if (m_pOwner) m_pOwner->DoEvent(event);
      return;
    default: break;
  }
  CControlUI::DoEvent(event);
}

bool CScrollBarUI::DoPaint(HDC hdc, const RECT& rcPaint, CControlUI* stop) {
  CControlUI::DoPaint(hdc, rcPaint, stop);
  if (!m_sBkNormalImage.IsEmpty()) DrawImage(hdc, m_sBkNormalImage);
  RECT thumb = GetThumbRect();
  // Falls through when an image is not set: a dragged bar without a pushed image uses the hot one
  // if the pointer is over it, then the normal one. If the chosen image is empty, a rounded
  // rectangle is filled instead.
  const CDuiString& img = m_bDragging && !m_sThumbPushedImage.IsEmpty() ? m_sThumbPushedImage
                          : m_bHot && !m_sThumbHotImage.IsEmpty()       ? m_sThumbHotImage
                                                                        : m_sThumbNormalImage;
  if (!img.IsEmpty()) {
    TDrawInfo info;
    info.Parse(img);
    CRenderEngine::DrawImageInfo(hdc, m_pManager, thumb, m_rcPaint, info);
  } else {
    CRenderEngine::FillRoundRect(hdc, thumb, 4, 4, m_bHot || m_bDragging ? m_dwThumbHotColor : m_dwThumbColor);
  }
  return true;
}

void CScrollBarUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return IsNameEqual(name, n); };
  if (is(L"hor"))
    SetHorizontal(ParseBool(value));
  else if (is(L"linesize"))
    SetLineSize(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else if (is(L"range"))
    SetScrollRange(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else if (is(L"value"))
    SetScrollPos(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else if (is(L"thumbcolor"))
    m_dwThumbColor = CRenderEngine::ParseColor(value);
  else if (is(L"thumbhotcolor"))
    m_dwThumbHotColor = CRenderEngine::ParseColor(value);
  else if (is(L"thumbnormalimage"))
    m_sThumbNormalImage = value;
  else if (is(L"thumbhotimage"))
    m_sThumbHotImage = value;
  else if (is(L"thumbpushedimage"))
    m_sThumbPushedImage = value;
  else if (is(L"bknormalimage"))
    m_sBkNormalImage = value;
  else
    CControlUI::SetAttribute(name, value);
}

}  // namespace DuiLib
