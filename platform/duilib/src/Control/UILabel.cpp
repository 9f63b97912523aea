/*
 * Draws, measures and hit-tests text inside a control, either plain or as HTML with clickable
 * links. Painting in HTML mode stores the link rectangles and their texts, and the mouse handling
 * looks points up in those lists, so a link reacts only after it has been painted. Attribute
 * strings become DT_ flags in m_uTextStyle, which the height measurement and the drawing both
 * read.
 */
#include "duilib/Control/UILabel.h"

#include <cwchar>

#include "duilib/Core/UIManager.h"

namespace DuiLib {

CLabelUI::CLabelUI() = default;

LPVOID CLabelUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("Label"))) return this;
  return CControlUI::GetInterface(name);
}

// The cursor flag depends on m_links, so it stays 0 until an HTML paint has found at least one
// link.
UINT CLabelUI::GetControlFlags() const { return IsEnabled() && !m_links.empty() ? UIFLAG_SETCURSOR : 0; }

RECT CLabelUI::GetTextPadding() const { return GetDPIObj()->Scale(m_rcTextPadding); }

// With automatic sizing a new text can change the label's size, so the parent has to lay out
// again.
void CLabelUI::SetText(LPCTSTR text) {
  CControlUI::SetText(text);
  if (m_bAutoCalcWidth || m_bAutoCalcHeight) NeedParentUpdate();
}

// Returns the first rectangle that holds the point, or -1. The index is valid for m_linkTexts too,
// because PaintTextIn fills both lists with the same count.
int CLabelUI::HitLink(POINT pt) const {
  for (int i = 0; i < GetLinkCount(); ++i)
    if (PtInRectUI(m_links[i], pt)) return i;
  return -1;
}

SIZE CLabelUI::EstimateSize(SIZE available) {
  SIZE sz = CControlUI::EstimateSize(available);
  // Only a label sized by its text needs the text.
  if (!m_pManager || !(m_bAutoCalcWidth || m_bAutoCalcHeight)) return sz;
  RECT pad = GetTextPadding();
  CDuiString text = GetDisplayText();
  if (m_bShowHtml) text = CRenderEngine::StripHtml(text);
  if (m_bAutoCalcWidth) {
    SIZE t = CRenderEngine::GetTextSize(nullptr, m_pManager, text, m_iFont, DT_SINGLELINE);
    sz.cx = t.cx + pad.left + pad.right;
  }
  if (m_bAutoCalcHeight) {
    // Text wraps inside the padding. With sz.cx 0, 200 available and 5 of padding on both sides,
    // the wrap width is 190.
    int width = (sz.cx > 0 ? sz.cx : available.cx) - pad.left - pad.right;
    // DT_CALCRECT draws nothing and moves rc.bottom to the measured end of the text, so 9999 is
    // just a starting height. DT_SINGLELINE is taken out because it would prevent the wrapping
    // being measured.
    RECT rc{0, 0, width, 9999};
    CRenderEngine::DrawText(nullptr, m_pManager, rc, text, 0, m_iFont,
                            (m_uTextStyle & ~DT_SINGLELINE) | DT_WORDBREAK | DT_CALCRECT);
    sz.cy = rc.bottom - rc.top + pad.top + pad.bottom;
  }
  return sz;
}

void CLabelUI::DoEvent(TEventUI& event) {
  if (m_bShowHtml && !m_links.empty()) {
    if (event.Type == UIEVENT_BUTTONUP && IsEnabled()) {
      int i = HitLink(event.ptMouse);
      if (i >= 0 && m_pManager) {
        // The notification carries the address of this local copy, so a receiver may use it only
        // while SendNotify runs. The copy also stays intact if a repaint refills m_linkTexts
        // during the call.
        CDuiString text = m_linkTexts[i];
        m_pManager->SendNotify(this, DUI_MSGTYPE_LINK, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&text));
        return;
      }
    } else if (event.Type == UIEVENT_MOUSEMOVE) {
      int i = HitLink(event.ptMouse);
      // Repaints when the pointer enters, leaves or changes links, not on every move. Leaving a
      // link gives i = -1, which also counts as a change.
      if (i != m_iHoverLink) {
        m_iHoverLink = i;
        Invalidate();
      }
      if (i >= 0) return;
    }
  }
  CControlUI::DoEvent(event);
}

void CLabelUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return IsNameEqual(name, n); };
  if (is(L"align")) {
    // DT_LEFT is 0, so left alignment is simply what remains when neither the center nor the right
    // bit is set. The same holds for DT_TOP below.
    m_uTextStyle &= ~(DT_LEFT | DT_CENTER | DT_RIGHT);
    if (std::wcsstr(value, L"center"))
      m_uTextStyle |= DT_CENTER;
    else if (std::wcsstr(value, L"right"))
      m_uTextStyle |= DT_RIGHT;
  } else if (is(L"valign")) {
    m_uTextStyle &= ~(DT_TOP | DT_VCENTER | DT_BOTTOM);
    if (std::wcsstr(value, L"vcenter") || std::wcsstr(value, L"center"))
      m_uTextStyle |= DT_VCENTER;
    else if (std::wcsstr(value, L"bottom"))
      m_uTextStyle |= DT_BOTTOM;
  } else if (is(L"endellipsis")) {
    if (ParseBool(value))
      m_uTextStyle |= DT_END_ELLIPSIS;
    else
      m_uTextStyle &= ~DT_END_ELLIPSIS;
  } else if (is(L"startellipsis")) {
    if (ParseBool(value))
      m_uTextStyle |= DT_START_ELLIPSIS_UI;
    else
      m_uTextStyle &= ~DT_START_ELLIPSIS_UI;
  } else if (is(L"wordbreak") || is(L"multiline")) {
    // Single line and word break exclude each other, so both branches clear one side before
    // setting the other.
    if (ParseBool(value)) {
      m_uTextStyle &= ~DT_SINGLELINE;
      m_uTextStyle |= DT_WORDBREAK | DT_EDITCONTROL;
    } else {
      m_uTextStyle &= ~(DT_WORDBREAK | DT_EDITCONTROL);
      m_uTextStyle |= DT_SINGLELINE;
    }
  } else if (is(L"font"))
    SetFont(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else if (is(L"textcolor"))
    SetTextColor(CRenderEngine::ParseColor(value));
  else if (is(L"disabledtextcolor"))
    SetDisabledTextColor(CRenderEngine::ParseColor(value));
  else if (is(L"textpadding"))
    SetTextPadding(ParseRectValue(value));
  else if (is(L"showhtml"))
    SetShowHtml(ParseBool(value));
  else if (is(L"autocalcwidth"))
    SetAutoCalcWidth(ParseBool(value));
  else if (is(L"autocalcheight"))
    SetAutoCalcHeight(ParseBool(value));
  else
    CControlUI::SetAttribute(name, value);
}

// A color of 0 means "not set" and falls back to the manager's default font color, or to a fixed
// color when there is no manager.
DWORD CLabelUI::ResolveTextColor(DWORD color) const {
  if (color) return color;
  return m_pManager ? m_pManager->GetDefaultFontColor() : 0xFF000000;
}

void CLabelUI::PaintTextIn(HDC hdc, const CDuiString& text, DWORD color) {
  RECT pad = GetTextPadding();
  RECT rc{m_rcItem.left + pad.left, m_rcItem.top + pad.top, m_rcItem.right - pad.right, m_rcItem.bottom - pad.bottom};
  if (m_bShowHtml) {
    RECT links[64];
    CDuiString texts[64];
    // n goes in as the array capacity, and the first n entries are kept afterwards, so it must
    // match the size of both arrays.
    int n = 64;
    CRenderEngine::DrawHtmlText(hdc, m_pManager, rc, text, color, links, texts, n, m_iFont, m_uTextStyle);
    m_links.assign(links, links + n);
    m_linkTexts.assign(texts, texts + n);
  } else {
    // Switching from HTML to plain text must drop the old links, or HitLink would still find them.
    m_links.clear();
    m_linkTexts.clear();
    CRenderEngine::DrawText(hdc, m_pManager, rc, text, color, m_iFont, m_uTextStyle);
  }
}

void CLabelUI::PaintText(HDC hdc) {
  CDuiString text = GetDisplayText();
  if (text.IsEmpty()) {
    // An empty text skips PaintTextIn, so the links are cleared here. DoEvent tests m_links first,
    // which ends link handling for the old text.
    m_links.clear();
    return;
  }
  // A disabled label uses its own disabled color if one is set, then the manager's, then a fixed
  // one. m_dwTextColor plays no part in that case.
  DWORD color = IsEnabled()
                    ? ResolveTextColor(m_dwTextColor)
                    : (m_dwDisabledTextColor ? m_dwDisabledTextColor
                                             : (m_pManager ? m_pManager->GetDefaultDisabledColor() : 0xFFA7A6AA));
  PaintTextIn(hdc, text, color);
}

// Assigning the whole style, without DT_SINGLELINE, makes this label wrap by default.
CTextUI::CTextUI() { m_uTextStyle = DT_WORDBREAK | DT_EDITCONTROL; }

LPVOID CTextUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("Text"))) return this;
  return CLabelUI::GetInterface(name);
}

}  // namespace DuiLib
