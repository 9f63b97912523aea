#include "duilib/Control/UIButton.h"

#include "duilib/Core/UIManager.h"

namespace DuiLib {

CButtonUI::CButtonUI() { m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER; }

LPVOID CButtonUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("Button"))) return this;
  return CLabelUI::GetInterface(name);
}

UINT CButtonUI::GetControlFlags() const {
  return (IsKeyboardEnabled() ? UIFLAG_TABSTOP : 0) | (IsEnabled() ? UIFLAG_SETCURSOR : 0);
}

bool CButtonUI::Activate() {
  if (!CControlUI::Activate()) return false;
  if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_CLICK);
  return true;
}

void CButtonUI::SetEnabled(bool enable) {
  CControlUI::SetEnabled(enable);
  if (!IsEnabled()) m_uButtonState = 0;
}

void CButtonUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pParent)
      m_pParent->DoEvent(event);
    else
      CLabelUI::DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS: CLabelUI::DoEvent(event); return;
    case UIEVENT_KEYDOWN:
      if (IsKeyboardEnabled() && IsEnabled() && (event.chKey == VK_SPACE || event.chKey == VK_RETURN)) {
        Activate();
        return;
      }
      break;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      if (PtInRectUI(m_rcItem, event.ptMouse) && IsEnabled()) {
        m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
        Invalidate();
        if (m_pManager)
          m_pManager->SendNotify(this,
                                 event.Type == UIEVENT_DBLCLICK ? DUI_MSGTYPE_DBCLICK : DUI_MSGTYPE_LEFTBUTTONDOWN);
      }
      return;
    case UIEVENT_MOUSEMOVE:
      if (m_uButtonState & UISTATE_CAPTURED) {
        if (PtInRectUI(m_rcItem, event.ptMouse))
          m_uButtonState |= UISTATE_PUSHED;
        else
          m_uButtonState &= ~UISTATE_PUSHED;
        Invalidate();
      }
      return;
    case UIEVENT_BUTTONUP:
      if (m_uButtonState & UISTATE_CAPTURED) {
        bool inside = PtInRectUI(m_rcItem, event.ptMouse);
        m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
        Invalidate();
        if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_LEFTBUTTONUP);
        if (inside) Activate();
      }
      return;
    case UIEVENT_MOUSEENTER:
      if (IsEnabled()) {
        m_uButtonState |= UISTATE_HOT;
        Invalidate();
      }
      break;
    case UIEVENT_MOUSELEAVE:
      if (IsEnabled()) {
        m_uButtonState &= ~UISTATE_HOT;
        Invalidate();
      }
      break;
    default: break;
  }
  CLabelUI::DoEvent(event);
}

void CButtonUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return IsNameEqual(name, n); };
  if (is(L"normalimage"))
    SetNormalImage(value);
  else if (is(L"hotimage"))
    SetHotImage(value);
  else if (is(L"pushedimage"))
    SetPushedImage(value);
  else if (is(L"focusedimage"))
    SetFocusedImage(value);
  else if (is(L"disabledimage"))
    SetDisabledImage(value);
  else if (is(L"hotforeimage"))
    SetHotForeImage(value);
  else if (is(L"pushedforeimage")) {
    m_sPushedForeImage = value;
    Invalidate();
  } else if (is(L"hotbkcolor"))
    SetHotBkColor(CRenderEngine::ParseColor(value));
  else if (is(L"pushedbkcolor"))
    SetPushedBkColor(CRenderEngine::ParseColor(value));
  else if (is(L"disabledbkcolor"))
    SetDisabledBkColor(CRenderEngine::ParseColor(value));
  else if (is(L"hottextcolor"))
    SetHotTextColor(CRenderEngine::ParseColor(value));
  else if (is(L"pushedtextcolor"))
    SetPushedTextColor(CRenderEngine::ParseColor(value));
  else if (is(L"focusedtextcolor"))
    SetFocusedTextColor(CRenderEngine::ParseColor(value));
  else
    CLabelUI::SetAttribute(name, value);
}

void CButtonUI::PaintText(HDC hdc) {
  if (IsFocused())
    m_uButtonState |= UISTATE_FOCUSED;
  else
    m_uButtonState &= ~UISTATE_FOCUSED;
  CDuiString text = GetDisplayText();
  if (text.IsEmpty()) {
    m_links.clear();
    return;
  }
  DWORD color = ResolveTextColor(m_dwTextColor);
  if (!IsEnabled())
    color =
        m_dwDisabledTextColor ? m_dwDisabledTextColor : (m_pManager ? m_pManager->GetDefaultDisabledColor() : color);
  else if ((m_uButtonState & UISTATE_PUSHED) && m_dwPushedTextColor)
    color = m_dwPushedTextColor;
  else if ((m_uButtonState & UISTATE_HOT) && m_dwHotTextColor)
    color = m_dwHotTextColor;
  else if ((m_uButtonState & UISTATE_FOCUSED) && m_dwFocusedTextColor)
    color = m_dwFocusedTextColor;
  PaintTextIn(hdc, text, color);
}

void CButtonUI::PaintStatusImage(HDC hdc) {
  if (!IsEnabled()) {
    if (m_dwDisabledBkColor) CRenderEngine::DrawColor(hdc, m_rcPaint, m_dwDisabledBkColor);
    if (!m_sDisabledImage.IsEmpty() && DrawImage(hdc, m_sDisabledImage)) return;
  } else if (m_uButtonState & UISTATE_PUSHED) {
    if (m_dwPushedBkColor) CRenderEngine::DrawColor(hdc, m_rcPaint, m_dwPushedBkColor);
    if (!m_sPushedImage.IsEmpty() && DrawImage(hdc, m_sPushedImage)) return;
  } else if (m_uButtonState & UISTATE_HOT) {
    if (m_dwHotBkColor) CRenderEngine::DrawColor(hdc, m_rcPaint, m_dwHotBkColor);
    if (!m_sHotImage.IsEmpty() && DrawImage(hdc, m_sHotImage)) return;
  } else if (IsFocused()) {
    if (!m_sFocusedImage.IsEmpty() && DrawImage(hdc, m_sFocusedImage)) return;
  }
  if (!m_sNormalImage.IsEmpty()) DrawImage(hdc, m_sNormalImage);
}

void CButtonUI::PaintForeImage(HDC hdc) {
  if ((m_uButtonState & UISTATE_PUSHED) && !m_sPushedForeImage.IsEmpty() && DrawImage(hdc, m_sPushedForeImage)) return;
  if ((m_uButtonState & UISTATE_HOT) && !m_sHotForeImage.IsEmpty() && DrawImage(hdc, m_sHotForeImage)) return;
  CLabelUI::PaintForeImage(hdc);
}

// ---- option ----

COptionUI::~COptionUI() {
  if (!m_sGroupName.IsEmpty() && m_pManager && CPaintManagerUI::IsAlive(m_pManager))
    m_pManager->RemoveOptionGroup(m_sGroupName, this);
}

LPVOID COptionUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("Option"))) return this;
  return CButtonUI::GetInterface(name);
}

void COptionUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  if (m_pManager && m_pManager != manager && !m_sGroupName.IsEmpty()) m_pManager->RemoveOptionGroup(m_sGroupName, this);
  CButtonUI::SetManager(manager, parent, init);
  if (manager && !m_sGroupName.IsEmpty()) manager->AddOptionGroup(m_sGroupName, this);
}

void COptionUI::SetGroup(LPCTSTR group) {
  CDuiString g = group;
  if (g == m_sGroupName) return;
  if (!m_sGroupName.IsEmpty() && m_pManager) m_pManager->RemoveOptionGroup(m_sGroupName, this);
  m_sGroupName = g;
  if (!m_sGroupName.IsEmpty() && m_pManager) m_pManager->AddOptionGroup(m_sGroupName, this);
  Selected(m_bSelected, false);
}

void COptionUI::Selected(bool selected, bool triggerEvent) {
  if (m_bSelected == selected) return;
  m_bSelected = selected;
  if (m_bSelected)
    m_uButtonState |= UISTATE_SELECTED;
  else
    m_uButtonState &= ~UISTATE_SELECTED;
  if (m_pManager) {
    if (!m_sGroupName.IsEmpty() && m_bSelected) {
      auto* group = m_pManager->GetOptionGroup(m_sGroupName);
      if (group) {
        auto members = *group;
        for (CControlUI* c : members) {
          auto* o = static_cast<COptionUI*>(c->GetInterface(_T("Option")));
          if (o && o != this) o->Selected(false, triggerEvent);
        }
      }
    }
    if (triggerEvent) m_pManager->SendNotify(this, DUI_MSGTYPE_SELECTCHANGED);
  }
  Invalidate();
}

bool COptionUI::Activate() {
  if (!CButtonUI::Activate()) return false;
  if (!m_sGroupName.IsEmpty())
    Selected(true);
  else
    Selected(!m_bSelected);
  return true;
}

void COptionUI::SetEnabled(bool enable) {
  CButtonUI::SetEnabled(enable);
  if (!IsEnabled() && m_bSelected) m_uButtonState = UISTATE_SELECTED;
}

void COptionUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return IsNameEqual(name, n); };
  if (is(L"group"))
    SetGroup(value);
  else if (is(L"selected"))
    Selected(ParseBool(value), false);
  else if (is(L"selectedimage"))
    SetSelectedImage(value);
  else if (is(L"selectedhotimage"))
    SetSelectedHotImage(value);
  else if (is(L"selectedpushedimage")) {
    m_sSelectedPushedImage = value;
    Invalidate();
  } else if (is(L"selectedforeimage"))
    SetSelectedForedImage(value);
  else if (is(L"selectedbkcolor"))
    SetSelectedBkColor(CRenderEngine::ParseColor(value));
  else if (is(L"selectedtextcolor"))
    SetSelectedTextColor(CRenderEngine::ParseColor(value));
  else
    CButtonUI::SetAttribute(name, value);
}

void COptionUI::PaintStatusImage(HDC hdc) {
  if (m_bSelected) {
    if (m_dwSelectedBkColor) CRenderEngine::DrawColor(hdc, m_rcPaint, m_dwSelectedBkColor);
    if ((m_uButtonState & UISTATE_PUSHED) && !m_sSelectedPushedImage.IsEmpty() &&
        DrawImage(hdc, m_sSelectedPushedImage))
      return;
    if ((m_uButtonState & UISTATE_HOT) && !m_sSelectedHotImage.IsEmpty() && DrawImage(hdc, m_sSelectedHotImage)) return;
    if (!m_sSelectedImage.IsEmpty() && DrawImage(hdc, m_sSelectedImage)) return;
  }
  CButtonUI::PaintStatusImage(hdc);
}

void COptionUI::PaintForeImage(HDC hdc) {
  if (m_bSelected && !m_sSelectedForeImage.IsEmpty() && DrawImage(hdc, m_sSelectedForeImage)) return;
  CButtonUI::PaintForeImage(hdc);
}

void COptionUI::PaintText(HDC hdc) {
  if (m_bSelected && m_dwSelectedTextColor && IsEnabled()) {
    CDuiString text = GetDisplayText();
    if (!text.IsEmpty()) PaintTextIn(hdc, text, m_dwSelectedTextColor);
    return;
  }
  CButtonUI::PaintText(hdc);
}

LPVOID CCheckBoxUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("CheckBox"))) return this;
  return COptionUI::GetInterface(name);
}

void CCheckBoxUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (IsNameEqual(name, L"checked"))
    SetCheck(ParseBool(value), false);
  else
    COptionUI::SetAttribute(name, value);
}

}  // namespace DuiLib
