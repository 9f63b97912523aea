#include "duilib/Core/UIControl.h"

#include <cwchar>
#include <cwctype>
#include <optional>

#include "duilib/Core/UIManager.h"
#include "duilib/Core/UIResource.h"

namespace DuiLib {

bool ParseBool(LPCTSTR v) { return v && CompareNoCase(v, L"true") == 0; }

RECT ParseRectValue(LPCTSTR v) {
  long n[4] = {0, 0, 0, 0};
  const wchar_t* p = v ? v : L"";
  for (int i = 0; i < 4 && *p; ++i) {
    wchar_t* end = nullptr;
    n[i] = std::wcstol(p, &end, 10);
    if (end == p) break;
    p = end;
    while (*p == L',' || *p == L' ') ++p;
  }
  return RECT{static_cast<LONG>(n[0]), static_cast<LONG>(n[1]), static_cast<LONG>(n[2]), static_cast<LONG>(n[3])};
}

SIZE ParseSizeValue(LPCTSTR v) {
  RECT r = ParseRectValue(v);
  return SIZE{r.left, r.top};
}

namespace {
CDPI& DefaultDpi() {
  static CDPI dpi;
  return dpi;
}
}  // namespace

CControlUI::CControlUI() = default;

CControlUI::~CControlUI() {
  if (OnDestroy) OnDestroy(this);
  if (m_pManager && CPaintManagerUI::IsAlive(m_pManager)) m_pManager->ReapObjects(this);
}

LPVOID CControlUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("Control"))) return this;
  return nullptr;
}

bool CControlUI::Activate() { return IsVisible() && IsEnabled(); }

void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  m_pManager = manager;
  m_pParent = parent;
  if (init && m_pParent) Init();
}

CDPI* CControlUI::GetDPIObj() const { return m_pManager ? m_pManager->GetDPIObj() : &DefaultDpi(); }

int CControlUI::GetImageScaleValue(double scale) {
  int pct = static_cast<int>(scale * 100 + 0.5);
  if (pct <= 112) return 100;
  if (pct <= 137) return 125;
  if (pct <= 175) return 150;
  return 200;
}

void CControlUI::SetText(LPCTSTR text) {
  if (m_sText == text) return;
  m_sText = text;
  Invalidate();
}

CDuiString CControlUI::GetDisplayText() const { return CResourceManager::GetInstance()->Translate(m_sText); }

int CControlUI::GetBorderSize() const { return GetDPIObj()->Scale(m_nBorderSize); }
void CControlUI::SetBorderSize(int size) {
  m_nBorderSize = size;
  m_rcBorderSize = RECT{};
  Invalidate();
}
void CControlUI::SetBorderSize(RECT rc) {
  m_rcBorderSize = rc;
  m_nBorderSize = 0;
  Invalidate();
}
RECT CControlUI::GetBorderRect() const { return GetDPIObj()->Scale(m_rcBorderSize); }
SIZE CControlUI::GetBorderRound() const { return GetDPIObj()->Scale(m_cxyBorderRound); }

bool CControlUI::DrawImage(HDC hdc, LPCTSTR image, LPCTSTR modify) {
  return CRenderEngine::DrawImageString(hdc, m_pManager, m_rcItem, m_rcPaint, image, modify);
}

void CControlUI::SetPos(RECT rc, bool needInvalidate) {
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  if (needInvalidate) Invalidate();
  m_rcItem = rc;
  m_bUpdateNeeded = false;
  if (m_bFloat && m_pParent) {
    // Keep a moved floating control where it was put across later layouts.
    const RECT& p = m_pParent->GetPos();
    const CDPI* dpi = GetDPIObj();
    m_cXY = SIZE{dpi->ScaleBack(rc.left - p.left), dpi->ScaleBack(rc.top - p.top)};
    m_cxyFixed = SIZE{dpi->ScaleBack(rc.right - rc.left), dpi->ScaleBack(rc.bottom - rc.top)};
  }
  if (OnSize) OnSize(this);
  if (needInvalidate) Invalidate();
}

RECT CControlUI::GetRelativePos() const {
  if (!m_pParent) return m_rcItem;
  const RECT& p = m_pParent->GetPos();
  return RECT{m_rcItem.left - p.left, m_rcItem.top - p.top, m_rcItem.right - p.left, m_rcItem.bottom - p.top};
}

void CControlUI::Move(SIZE offset, bool needInvalidate) {
  RECT rc = m_rcItem;
  rc.left += offset.cx;
  rc.right += offset.cx;
  rc.top += offset.cy;
  rc.bottom += offset.cy;
  SetPos(rc, needInvalidate);
}

void CControlUI::ShiftPos(SIZE offset) {
  RECT rc = m_rcItem;
  rc.left += offset.cx;
  rc.right += offset.cx;
  rc.top += offset.cy;
  rc.bottom += offset.cy;
  SetPos(rc, false);
}

RECT CControlUI::GetPadding() const { return GetDPIObj()->Scale(m_rcPadding); }
void CControlUI::SetPadding(RECT rc) {
  m_rcPadding = rc;
  NeedParentUpdate();
}
SIZE CControlUI::GetFixedXY() const { return GetDPIObj()->Scale(m_cXY); }
void CControlUI::SetFixedXY(SIZE xy) {
  m_cXY = xy;
  NeedParentUpdate();
}
int CControlUI::GetFixedWidth() const { return GetDPIObj()->Scale(m_cxyFixed.cx); }
void CControlUI::SetFixedWidth(int cx) {
  if (cx < 0) return;
  m_cxyFixed.cx = cx;
  NeedParentUpdate();
}
int CControlUI::GetFixedHeight() const { return GetDPIObj()->Scale(m_cxyFixed.cy); }
void CControlUI::SetFixedHeight(int cy) {
  if (cy < 0) return;
  m_cxyFixed.cy = cy;
  NeedParentUpdate();
}
int CControlUI::GetMinWidth() const { return GetDPIObj()->Scale(m_cxyMin.cx); }
void CControlUI::SetMinWidth(int cx) {
  if (cx >= 0) {
    m_cxyMin.cx = cx;
    NeedParentUpdate();
  }
}
int CControlUI::GetMaxWidth() const { return GetDPIObj()->Scale(m_cxyMax.cx); }
void CControlUI::SetMaxWidth(int cx) {
  if (cx >= 0) {
    m_cxyMax.cx = cx;
    NeedParentUpdate();
  }
}
int CControlUI::GetMinHeight() const { return GetDPIObj()->Scale(m_cxyMin.cy); }
void CControlUI::SetMinHeight(int cy) {
  if (cy >= 0) {
    m_cxyMin.cy = cy;
    NeedParentUpdate();
  }
}
int CControlUI::GetMaxHeight() const { return GetDPIObj()->Scale(m_cxyMax.cy); }
void CControlUI::SetMaxHeight(int cy) {
  if (cy >= 0) {
    m_cxyMax.cy = cy;
    NeedParentUpdate();
  }
}

SIZE CControlUI::EstimateSize(SIZE) { return GetDPIObj()->Scale(m_cxyFixed); }

void CControlUI::SetFloat(bool v) {
  if (m_bFloat == v) return;
  m_bFloat = v;
  NeedParentUpdate();
}

void CControlUI::SetVisible(bool visible) {
  if (m_bVisible == visible) return;
  bool was = IsVisible();
  m_bVisible = visible;
  if (m_bFocused && !visible && m_pManager) m_pManager->SetFocus(nullptr);
  if (IsVisible() != was) NeedParentUpdate();
}

void CControlUI::SetInternVisible(bool visible) {
  m_bInternVisible = visible;
  if (!visible && m_bFocused && m_pManager) m_pManager->SetFocus(nullptr);
}

void CControlUI::SetEnabled(bool enable) {
  if (m_bEnabled == enable) return;
  m_bEnabled = enable;
  Invalidate();
}

void CControlUI::SetFocus() {
  if (m_pManager) m_pManager->SetFocus(this);
}

CControlUI* CControlUI::FindControl(FINDCONTROLPROC proc, LPVOID data, UINT flags) {
  if ((flags & UIFIND_VISIBLE) && !IsVisible()) return nullptr;
  if ((flags & UIFIND_ENABLED) && !IsEnabled()) return nullptr;
  if ((flags & UIFIND_HITTEST) && (!m_bMouseEnabled || !PtInRectUI(m_rcItem, *static_cast<POINT*>(data))))
    return nullptr;
  if ((flags & UIFIND_UPDATETEST) && !m_bUpdateNeeded) return nullptr;
  return proc(this, data);
}

void CControlUI::Invalidate() {
  if (!IsVisible() || !m_pManager) return;
  RECT rc = m_rcItem;
  for (CControlUI* p = m_pParent; p; p = p->GetParent()) {
    RECT pr = p->GetPos();
    if (!IntersectRectUI(&rc, rc, pr)) return;
  }
  m_pManager->Invalidate(rc);
}

void CControlUI::NeedUpdate() {
  if (!IsVisible() && m_bVisible) return;
  m_bUpdateNeeded = true;
  // The layout is redone at the next paint: ask for one over this control, or a row added to a list
  // that nothing else repaints would stay unseen.
  Invalidate();
  if (m_pManager) m_pManager->NeedUpdate();
}

void CControlUI::NeedParentUpdate() {
  if (m_pParent) {
    m_pParent->NeedUpdate();
    m_pParent->Invalidate();
  } else {
    NeedUpdate();
  }
  if (m_pManager) m_pManager->NeedUpdate();
}

void CControlUI::Init() {
  if (m_bInited) return;
  m_bInited = true;
  DoInit();
  if (OnInit) OnInit(this);
}

void CControlUI::Event(TEventUI& event) {
  if (OnEvent && !OnEvent(&event)) return;
  DoEvent(event);
}

void CControlUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UIEVENT_SETCURSOR: return;
    case UIEVENT_SETFOCUS:
      m_bFocused = true;
      Invalidate();
      return;
    case UIEVENT_KILLFOCUS:
      m_bFocused = false;
      Invalidate();
      return;
    case UIEVENT_TIMER:
      if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_TIMER, event.wParam, event.lParam);
      return;
    case UIEVENT_MOUSEENTER:
      if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_MOUSEENTER, event.wParam, event.lParam);
      return;
    case UIEVENT_MOUSELEAVE:
      if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_MOUSELEAVE, event.wParam, event.lParam);
      return;
    case UIEVENT_CONTEXTMENU:
      if (IsContextMenuUsed()) {
        if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_MENU, event.wParam, event.lParam);
        return;
      }
      break;
    default: break;
  }
  if (m_pParent) m_pParent->DoEvent(event);
}

void CControlUI::AddCustomAttribute(LPCTSTR name, LPCTSTR value) {
  if (!name || !*name) return;
  if (!value || !*value) {
    m_mCustomAttrs.erase(name);
    return;
  }
  m_mCustomAttrs[name] = value;
}

LPCTSTR CControlUI::GetCustomAttribute(LPCTSTR name) const {
  if (!name) return nullptr;
  auto it = m_mCustomAttrs.find(name);
  return it == m_mCustomAttrs.end() ? nullptr : it->second.c_str();
}

bool CControlUI::RemoveCustomAttribute(LPCTSTR name) { return name && m_mCustomAttrs.erase(name) > 0; }

void CControlUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return IsNameEqual(name, n); };
  if (!value) value = L"";
  if (is(L"pos")) {
    RECT rc = ParseRectValue(value);
    SIZE xy{rc.left, rc.top};
    SetFixedXY(xy);
    SetFixedWidth(rc.right - rc.left);
    SetFixedHeight(rc.bottom - rc.top);
  } else if (is(L"padding"))
    SetPadding(ParseRectValue(value));
  else if (is(L"bkcolor") || is(L"bkcolor1"))
    SetBkColor(CRenderEngine::ParseColor(value));
  else if (is(L"bkcolor2"))
    SetBkColor2(CRenderEngine::ParseColor(value));
  else if (is(L"bkcolor3"))
    SetBkColor3(CRenderEngine::ParseColor(value));
  else if (is(L"forecolor")) {
    m_dwForeColor = CRenderEngine::ParseColor(value);
    Invalidate();
  } else if (is(L"bordercolor"))
    SetBorderColor(CRenderEngine::ParseColor(value));
  else if (is(L"focusbordercolor"))
    SetFocusBorderColor(CRenderEngine::ParseColor(value));
  else if (is(L"bordersize")) {
    if (std::wcschr(value, L','))
      SetBorderSize(ParseRectValue(value));
    else
      SetBorderSize(static_cast<int>(std::wcstol(value, nullptr, 10)));
  } else if (is(L"borderround"))
    SetBorderRound(ParseSizeValue(value));
  else if (is(L"borderstyle"))
    SetBorderStyle(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else if (is(L"bkimage"))
    SetBkImage(value);
  else if (is(L"foreimage"))
    SetForeImage(value);
  else if (is(L"width"))
    SetFixedWidth(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else if (is(L"height"))
    SetFixedHeight(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else if (is(L"minwidth"))
    SetMinWidth(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else if (is(L"minheight"))
    SetMinHeight(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else if (is(L"maxwidth"))
    SetMaxWidth(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else if (is(L"maxheight"))
    SetMaxHeight(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else if (is(L"name"))
    SetName(value);
  else if (is(L"text"))
    SetText(value);
  else if (is(L"tooltip"))
    SetToolTip(value);
  else if (is(L"userdata"))
    SetUserData(value);
  else if (is(L"tag"))
    SetTag(static_cast<UINT_PTR>(std::wcstoull(value, nullptr, 10)));
  else if (is(L"enabled"))
    SetEnabled(ParseBool(value));
  else if (is(L"mouse"))
    SetMouseEnabled(ParseBool(value));
  else if (is(L"keyboard"))
    SetKeyboardEnabled(ParseBool(value));
  else if (is(L"visible"))
    SetVisible(ParseBool(value));
  else if (is(L"float"))
    SetFloat(ParseBool(value));
  else if (is(L"shortcut"))
    SetShortcut(value[0]);
  else if (is(L"menu"))
    SetContextMenuUsed(ParseBool(value));
  else if (is(L"cursor"))
    SetCursor(value);
  else if (is(L"resourcetext"))
    SetResourceText(ParseBool(value));
  else if (is(L"tooltipwidth"))
    SetToolTipWidth(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else if (is(L"delayeddestroy"))
    SetDelayedDestroy(ParseBool(value));
  else if (is(L"style")) {
    if (m_pManager) {
      LPCTSTR list = m_pManager->GetStyle(value);
      if (list) ApplyAttributeList(list);
    }
  } else
    AddCustomAttribute(name, value);
}

CControlUI* CControlUI::ApplyAttributeList(LPCTSTR list) {
  // name="value" name2='value2' ...
  std::wstring s = list ? list : L"";
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::iswspace(s[i])) ++i;
    size_t k = i;
    while (i < s.size() && s[i] != L'=' && !std::iswspace(s[i])) ++i;
    std::wstring key = s.substr(k, i - k);
    while (i < s.size() && std::iswspace(s[i])) ++i;
    if (i >= s.size() || s[i] != L'=') break;
    ++i;
    while (i < s.size() && std::iswspace(s[i])) ++i;
    if (i >= s.size() || (s[i] != L'"' && s[i] != L'\'')) break;
    wchar_t q = s[i++];
    size_t e = s.find(q, i);
    if (e == std::wstring::npos) break;
    std::wstring value = s.substr(i, e - i);
    i = e + 1;
    if (!key.empty()) SetAttribute(key.c_str(), value.c_str());
  }
  return this;
}

bool CControlUI::Paint(HDC hdc, const RECT& rcPaint, CControlUI* stopControl) {
  if (stopControl == this) return false;
  if (!IntersectRectUI(&m_rcPaint, rcPaint, m_rcItem)) return true;
  return DoPaint(hdc, m_rcPaint, stopControl);
}

bool CControlUI::DoPaint(HDC hdc, const RECT&, CControlUI*) {
  SIZE round = GetBorderRound();
  {
    std::optional<CRenderClip> clip;  // round corners clip everything but the border
    if (round.cx > 0 || round.cy > 0) clip.emplace(hdc, m_rcItem, round.cx, round.cy);
    PaintBkColor(hdc);
    PaintBkImage(hdc);
    PaintStatusImage(hdc);
    PaintForeColor(hdc);
    PaintForeImage(hdc);
    PaintText(hdc);
  }
  PaintBorder(hdc);
  return true;
}

void CControlUI::PaintBkColor(HDC hdc) {
  if (!m_dwBackColor) return;
  if (m_dwBackColor2) {
    RECT rc = m_rcItem;
    if (m_dwBackColor3) {
      rc.bottom = (rc.top + rc.bottom) / 2;
      CRenderEngine::DrawGradient(hdc, rc, m_dwBackColor, m_dwBackColor2, true);
      rc.top = rc.bottom;
      rc.bottom = m_rcItem.bottom;
      CRenderEngine::DrawGradient(hdc, rc, m_dwBackColor2, m_dwBackColor3, true);
    } else {
      CRenderEngine::DrawGradient(hdc, rc, m_dwBackColor, m_dwBackColor2, true);
    }
    return;
  }
  CRenderEngine::DrawColor(hdc, m_rcPaint, m_dwBackColor);
}

void CControlUI::PaintBkImage(HDC hdc) {
  if (!m_sBkImage.IsEmpty()) DrawImage(hdc, m_sBkImage);
}
void CControlUI::PaintStatusImage(HDC) {}
void CControlUI::PaintForeColor(HDC hdc) {
  if (m_dwForeColor) CRenderEngine::DrawColor(hdc, m_rcItem, m_dwForeColor);
}
void CControlUI::PaintForeImage(HDC hdc) {
  if (!m_sForeImage.IsEmpty()) DrawImage(hdc, m_sForeImage);
}
void CControlUI::PaintText(HDC) {}

void CControlUI::PaintBorder(HDC hdc) {
  DWORD color = (m_bFocused && m_dwFocusBorderColor) ? m_dwFocusBorderColor : m_dwBorderColor;
  if (!color) return;
  SIZE round = GetBorderRound();
  RECT sides = GetBorderRect();
  int size = GetBorderSize();
  if (size > 0) {
    if (round.cx > 0 || round.cy > 0)
      CRenderEngine::DrawRoundRect(hdc, m_rcItem, round.cx, round.cy, size, color, m_nBorderStyle);
    else
      CRenderEngine::DrawRect(hdc, m_rcItem, size, color, m_nBorderStyle);
    return;
  }
  const RECT& r = m_rcItem;
  if (sides.left > 0) CRenderEngine::DrawColor(hdc, RECT{r.left, r.top, r.left + sides.left, r.bottom}, color);
  if (sides.top > 0) CRenderEngine::DrawColor(hdc, RECT{r.left, r.top, r.right, r.top + sides.top}, color);
  if (sides.right > 0) CRenderEngine::DrawColor(hdc, RECT{r.right - sides.right, r.top, r.right, r.bottom}, color);
  if (sides.bottom > 0) CRenderEngine::DrawColor(hdc, RECT{r.left, r.bottom - sides.bottom, r.right, r.bottom}, color);
}

void CControlUI::DoPostPaint(HDC, const RECT&) {}

bool CControlUI::SetTimer(UINT id, UINT elapseMs) { return m_pManager && m_pManager->SetTimer(this, id, elapseMs); }
void CControlUI::KillTimer(UINT id) {
  if (m_pManager) m_pManager->KillTimer(this, id);
}

}  // namespace DuiLib
