#include "controls/button_controls.h"

#include "controls/control_util.h"
#include "duilib/Core/UIManager.h"
#include "duilib/Core/UIRender.h"

namespace DuiLib {
using control_ex::ParseArgb;
using control_ex::SendOwnNotify;

namespace {
bool IsMouseEvent(int type) { return type > UIEVENT__MOUSEBEGIN && type < UIEVENT__MOUSEEND; }
bool Contains(const RECT& rc, POINT pt) {
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}
}  // namespace

void CButtonExUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_MOUSEENTER) SendOwnNotify(this, DUI_MSGTYPE_MOUSEENTER);
  if (event.Type == UIEVENT_MOUSELEAVE) SendOwnNotify(this, DUI_MSGTYPE_MOUSELEAVE);
  CButtonUI::DoEvent(event);
}

void COptionExUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_MOUSEENTER) SendOwnNotify(this, DUI_MSGTYPE_MOUSEENTER);
  if (event.Type == UIEVENT_MOUSELEAVE) SendOwnNotify(this, DUI_MSGTYPE_MOUSELEAVE);
  COptionUI::DoEvent(event);
}

void CVerticalLayoutButtonUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_MOUSEENTER) SendOwnNotify(this, DUI_MSGTYPE_MOUSEENTER);
  if (event.Type == UIEVENT_MOUSELEAVE) SendOwnNotify(this, DUI_MSGTYPE_MOUSELEAVE);
  CVerticalLayoutUI::DoEvent(event);
}

void CClickableVLayoutUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_BUTTONUP) {
    SendOwnNotify(this, DUI_MSGTYPE_LEFTBUTTONUP);
    return;
  }
  CHorizontalLayoutUI::DoEvent(event);
}

void CButtonPadExUI::SetPadState(bool firstFlag, bool secondFlag, int padState) {
  m_bFirst = firstFlag;
  m_bSecond = secondFlag;
  m_nPadState = padState;
}

bool CButtonPadExUI::GetFirstFlag() const { return FlagsHidden() ? false : m_bFirst; }
bool CButtonPadExUI::GetSecondFlag() const { return FlagsHidden() ? false : m_bSecond; }

void CButtonPadExUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UIEVENT_BUTTONUP: SendOwnNotify(this, DUI_MSGTYPE_CLICK); break;
    case UIEVENT_RBUTTONUP: SendOwnNotify(this, DUI_MSGTYPE_MENU); break;
    case UIEVENT_MOUSEENTER:
      SendOwnNotify(this, DUI_MSGTYPE_MOUSEENTER);
      SetMouseEnabled(true);
      SetCursor(_T("hand"));
      break;
    case UIEVENT_MOUSELEAVE:
      // Moving onto the partner drawn over the tile is not leaving the tile.
      if (m_pPartner && Contains(m_pPartner->GetPos(), event.ptMouse)) return;
      SendOwnNotify(this, DUI_MSGTYPE_MOUSELEAVE);
      break;
    default: break;
  }
  CControlUI::DoEvent(event);
}

CSystemButtonExUI::~CSystemButtonExUI() {
  if (m_pListener) m_pListener->OnLeave(this);
}

void CSystemButtonExUI::DoEvent(TEventUI& event) {
  if (!m_pListener) return;
  if (event.Type == UIEVENT_MOUSELEAVE) m_pListener->OnLeave(this);
  if (event.Type == UIEVENT_MOUSEENTER) m_pListener->OnHover(this, GetPos());
  CButtonUI::DoEvent(event);
}

COptionExpandExUI::COptionExpandExUI() { m_sDest.Format(_T("dest='%d,%d,%d,%d'"), 1, 0, 15, 80); }

LPCTSTR COptionExpandExUI::CurrentImage() const {
  if (m_bLeft) return m_bHot ? _T("MainUI/img/expand-left-hor.png") : _T("MainUI/img/expand-left.png");
  return m_bHot ? _T("MainUI/img/expand-right-hor.png") : _T("MainUI/img/expand-right.png");
}

void COptionExpandExUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_BUTTONUP) {
    SendOwnNotify(this, DUI_MSGTYPE_CLICK);
  } else if (event.Type == UIEVENT_MOUSEENTER) {
    m_bHot = true;
    SetCursor(_T("hand"));
    if (CControlUI* parent = GetParent()) {
      parent->SetBkImage(_T("MainUI/img/expand-bk.png"));
      parent->Invalidate();
    }
    Invalidate();
  } else if (event.Type == UIEVENT_MOUSELEAVE) {
    m_bHot = false;
    SetCursor(_T("arrow"));
    if (CControlUI* parent = GetParent()) {
      parent->SetBkImage(_T(""));
      parent->Invalidate();
    }
    Invalidate();
  }
  CControlUI::DoEvent(event);
}

bool COptionExpandExUI::DoPaint(HDC hdc, const RECT& rcPaint, CControlUI* stopControl) {
  bool ok = CControlUI::DoPaint(hdc, rcPaint, stopControl);
  DrawImage(hdc, CurrentImage(), m_sDest);
  return ok;
}

LPCTSTR COptionSelExUI::CurrentImage() const {
  if (m_nCheck == 0) return _T("Style/img/opt-sel.png");
  if (m_nCheck == 1) return _T("Style/img/opt-half.png");
  return m_bHot ? _T("Style/img/opt-hor.png") : _T("Style/img/opt.png");
}

void COptionSelExUI::DoEvent(TEventUI& event) {
  CControlUI::DoEvent(event);
  if (event.Type == UIEVENT_BUTTONUP) {
    SendOwnNotify(this, DUI_MSGTYPE_CLICK);
  } else if (event.Type == UIEVENT_MOUSEENTER) {
    m_bHot = true;
    SetCursor(_T("hand"));
    Invalidate();
  } else if (event.Type == UIEVENT_MOUSELEAVE) {
    m_bHot = false;
    SetCursor(_T("arrow"));
    Invalidate();
  }
}

bool COptionSelExUI::DoPaint(HDC hdc, const RECT& rcPaint, CControlUI* stopControl) {
  bool ok = CControlUI::DoPaint(hdc, rcPaint, stopControl);
  DrawImage(hdc, CurrentImage());
  return ok;
}

void CHorizontalButtonLayoutUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  std::wstring n = name ? name : L"";
  if (n == L"normalimage")
    m_sNormal = value;
  else if (n == L"hotimage")
    m_sHot = value;
  else if (n == L"pushedimage")
    m_sPushed = value;
  else if (n == L"disabledimage")
    m_sDisabled = value;
  else if (n == L"bkcolor")
    m_dwNormal = ParseArgb(value);
  else if (n == L"hotbkcolor")
    m_dwHot = ParseArgb(value);
  else if (n == L"pushedbkcolor")
    m_dwPushed = ParseArgb(value);
  else if (n == L"disabledbkcolor")
    m_dwDisabled = ParseArgb(value);
  else {
    CHorizontalLayoutUI::SetAttribute(name, value);
    return;
  }
  Invalidate();
}

void CHorizontalButtonLayoutUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && IsMouseEvent(event.Type)) {
    if (m_pParent)
      m_pParent->DoEvent(event);
    else
      CHorizontalLayoutUI::DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_MOUSEENTER:
      m_bHot = true;
      Invalidate();
      break;
    case UIEVENT_MOUSELEAVE:
      m_bHot = false;
      Invalidate();
      break;
    case UIEVENT_BUTTONDOWN:
      if (IsEnabled()) {
        m_uState |= UISTATE_PUSHED;
        Invalidate();
      }
      return;
    case UIEVENT_BUTTONUP:
      if (IsEnabled()) {
        m_uState &= ~UISTATE_PUSHED;
        Invalidate();
        SendOwnNotify(this, DUI_MSGTYPE_CLICK);
      }
      return;
    default: break;
  }
  CHorizontalLayoutUI::DoEvent(event);
}

DWORD CHorizontalButtonLayoutUI::CurrentBkColor() const {
  bool enabled = IsEnabled();
  if (enabled && IsPushed() && m_dwPushed) return m_dwPushed;
  if (enabled && !IsPushed() && m_bHot && m_dwHot) return m_dwHot;
  if (!enabled && m_dwDisabled) return m_dwDisabled;
  return m_dwNormal;
}

CDuiString CHorizontalButtonLayoutUI::CurrentImage() const {
  bool enabled = IsEnabled();
  if (enabled && IsPushed() && !m_sPushed.IsEmpty()) return m_sPushed;
  if (enabled && !IsPushed() && m_bHot && !m_sHot.IsEmpty()) return m_sHot;
  if (!enabled && !m_sDisabled.IsEmpty()) return m_sDisabled;
  return m_sNormal;
}

void CHorizontalButtonLayoutUI::PaintBkColor(HDC hdc) {
  DWORD c = CurrentBkColor();
  if (c) CRenderEngine::DrawColor(hdc, m_rcItem, GetAdjustColor(c));
}

void CHorizontalButtonLayoutUI::PaintStatusImage(HDC hdc) {
  CDuiString image = CurrentImage();
  if (!image.IsEmpty()) DrawImage(hdc, image);
}

void CHLayoutExUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  std::wstring n = name ? name : L"";
  if (n == L"hotbkcolor")
    m_dwHot = ParseArgb(value);
  else if (n == L"selectedbkcolor")
    m_dwSelected = ParseArgb(value);
  else
    CHorizontalLayoutUI::SetAttribute(name, value);
}

void CHLayoutExUI::SetSelected(bool selected) {
  m_bSelected = selected;
  SetBkColor(selected ? m_dwSelected : 0);
}

void CHLayoutExUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_MOUSEENTER) SetBkColor(m_dwHot);
  if (event.Type == UIEVENT_MOUSELEAVE) SetSelected(m_bSelected);
  CHorizontalLayoutUI::DoEvent(event);
}

}  // namespace DuiLib
