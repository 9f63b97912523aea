#include "duilib/Core/UIContainer.h"

#include <algorithm>
#include <cwchar>

#include "duilib/Control/UIScrollBar.h"
#include "duilib/Core/UIManager.h"

namespace DuiLib {

CContainerUI::CContainerUI() = default;

CContainerUI::~CContainerUI() {
  m_bDelayedDestroy = false;
  RemoveAll();
  delete m_pVerticalScrollBar;
  delete m_pHorizontalScrollBar;
}

LPVOID CContainerUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("IContainer"))) return static_cast<IContainerUI*>(this);
  if (IsNameEqual(name, _T("Container"))) return this;
  return CControlUI::GetInterface(name);
}

CControlUI* CContainerUI::GetItemAt(int index) const {
  if (index < 0 || index >= static_cast<int>(m_items.size())) return nullptr;
  return m_items[index];
}

int CContainerUI::GetItemIndex(CControlUI* control) const {
  auto it = std::find(m_items.begin(), m_items.end(), control);
  return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

bool CContainerUI::SetItemIndex(CControlUI* control, int index) {
  int cur = GetItemIndex(control);
  if (cur < 0 || index < 0 || index >= static_cast<int>(m_items.size())) return false;
  m_items.erase(m_items.begin() + cur);
  m_items.insert(m_items.begin() + index, control);
  NeedUpdate();
  return true;
}

bool CContainerUI::Add(CControlUI* control) { return AddAt(control, GetCount()); }

bool CContainerUI::AddAt(CControlUI* control, int index) {
  if (!control || index < 0 || index > static_cast<int>(m_items.size())) return false;
  if (m_pManager)
    m_pManager->InitControls(control, this);
  else
    control->SetManager(nullptr, this, false);
  m_items.insert(m_items.begin() + index, control);
  if (IsVisible())
    NeedUpdate();
  else
    control->SetInternVisible(false);
  return true;
}

bool CContainerUI::Remove(CControlUI* control, bool doNotDestroy) {
  auto it = std::find(m_items.begin(), m_items.end(), control);
  if (it == m_items.end()) return false;
  return CContainerUI::RemoveAt(static_cast<int>(it - m_items.begin()), doNotDestroy);
}

bool CContainerUI::RemoveAt(int index, bool doNotDestroy) {
  if (index < 0 || index >= static_cast<int>(m_items.size())) return false;
  CControlUI* control = m_items[index];
  m_items.erase(m_items.begin() + index);
  if (m_pManager) m_pManager->ReapObjects(control);
  NeedUpdate();
  if (doNotDestroy || !m_bAutoDestroy) {
    control->SetManager(control->GetManager(), nullptr, false);
    return true;
  }
  // Deleted later by default: the removed control may still be on the call
  // stack (a "click" handler removing its own row).
  if (m_bDelayedDestroy && m_pManager)
    m_pManager->AddDelayedCleanup(control);
  else
    delete control;
  return true;
}

void CContainerUI::RemoveAll() {
  while (!m_items.empty()) CContainerUI::RemoveAt(static_cast<int>(m_items.size()) - 1);
  SIZE zero{0, 0};
  if (m_pVerticalScrollBar || m_pHorizontalScrollBar) SetScrollPos(zero, false);
}

void CContainerUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pParent) m_pParent->DoEvent(event);
    return;
  }
  if (event.Type == UIEVENT_SETFOCUS) {
    m_bFocused = true;
    return;
  }
  if (event.Type == UIEVENT_KILLFOCUS) {
    m_bFocused = false;
    return;
  }
  if (event.Type == UIEVENT_SCROLLWHEEL && m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible() &&
      m_pVerticalScrollBar->IsEnabled()) {
    int delta = static_cast<short>(HIWORD(event.wParam));
    int lines = std::max(1, std::abs(delta) / WHEEL_DELTA);
    bool down = LOWORD(event.wParam) != 0;
    for (int i = 0; i < lines; ++i) down ? LineDown() : LineUp();
    return;
  }
  CControlUI::DoEvent(event);
}

void CContainerUI::SetVisible(bool visible) {
  if (m_bVisible == visible) return;
  CControlUI::SetVisible(visible);
  for (auto* c : m_items) c->SetInternVisible(IsVisible());
}

void CContainerUI::SetInternVisible(bool visible) {
  CControlUI::SetInternVisible(visible);
  for (auto* c : m_items) c->SetInternVisible(IsVisible());
}

void CContainerUI::SetEnabled(bool enable) { CControlUI::SetEnabled(enable); }

void CContainerUI::SetMouseEnabled(bool enable) {
  if (m_pVerticalScrollBar) m_pVerticalScrollBar->SetMouseEnabled(enable);
  if (m_pHorizontalScrollBar) m_pHorizontalScrollBar->SetMouseEnabled(enable);
  CControlUI::SetMouseEnabled(enable);
}

RECT CContainerUI::GetInset() const { return GetDPIObj()->Scale(m_rcInset); }
void CContainerUI::SetInset(RECT rc) {
  m_rcInset = rc;
  NeedUpdate();
}
int CContainerUI::GetChildPadding() const { return GetDPIObj()->Scale(m_iChildPadding); }
void CContainerUI::SetChildPadding(int padding) {
  m_iChildPadding = padding;
  NeedUpdate();
}

CControlUI* CContainerUI::FindSubControl(LPCTSTR name) {
  return m_pManager ? m_pManager->FindSubControlByName(this, name) : nullptr;
}

RECT CContainerUI::GetContentRect() const {
  RECT rc = m_rcItem;
  RECT inset = GetInset();
  rc.left += inset.left;
  rc.top += inset.top;
  rc.right -= inset.right;
  rc.bottom -= inset.bottom;
  if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) rc.right -= m_pVerticalScrollBar->GetFixedWidth();
  if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible())
    rc.bottom -= m_pHorizontalScrollBar->GetFixedHeight();
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

void CContainerUI::SetFloatPos(int index) {
  if (index < 0 || index >= static_cast<int>(m_items.size())) return;
  CControlUI* c = m_items[index];
  if (!c->IsVisible() || !c->IsFloat()) return;
  SIZE xy = c->GetFixedXY();
  int w = c->GetFixedWidth(), h = c->GetFixedHeight();
  RECT rc{m_rcItem.left + xy.cx, m_rcItem.top + xy.cy, 0, 0};
  rc.right = w > 0 ? rc.left + w : m_rcItem.right;
  rc.bottom = h > 0 ? rc.top + h : m_rcItem.bottom;
  c->SetPos(rc, false);
}

void CContainerUI::SetPos(RECT rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  if (m_items.empty()) return;
  RECT content = GetContentRect();
  for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
    CControlUI* c = m_items[i];
    if (!c->IsVisible()) continue;
    if (c->IsFloat()) {
      SetFloatPos(i);
      continue;
    }
    RECT pad = c->GetPadding();
    RECT r{content.left + pad.left, content.top + pad.top, content.right - pad.right, content.bottom - pad.bottom};
    SIZE sz = c->EstimateSize(SIZE{r.right - r.left, r.bottom - r.top});
    if (sz.cx > 0) r.right = std::min(r.right, static_cast<LONG>(r.left + sz.cx));
    if (sz.cy > 0) r.bottom = std::min(r.bottom, static_cast<LONG>(r.top + sz.cy));
    c->SetPos(r, false);
  }
}

bool CContainerUI::ShiftChildren(SIZE) { return false; }

void CContainerUI::ShiftInLine(SIZE offset) {
  RECT rc = m_rcItem;
  rc.left += offset.cx;
  rc.right += offset.cx;
  rc.top += offset.cy;
  rc.bottom += offset.cy;
  CControlUI::SetPos(rc, false);
  for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
    CControlUI* c = m_items[i];
    if (!c->IsVisible()) continue;
    if (c->IsFloat())
      SetFloatPos(i);
    else
      c->ShiftPos(offset);
  }
  for (CScrollBarUI* bar : {m_pVerticalScrollBar, m_pHorizontalScrollBar})
    if (bar && bar->IsVisible()) bar->ShiftPos(offset);
}

void CContainerUI::Move(SIZE offset, bool needInvalidate) {
  CControlUI::Move(offset, needInvalidate);
  for (auto* c : m_items)
    if (c->IsVisible()) c->Move(offset, false);
  if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) m_pVerticalScrollBar->Move(offset, false);
  if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible()) m_pHorizontalScrollBar->Move(offset, false);
}

bool CContainerUI::DoPaint(HDC hdc, const RECT& rcPaint, CControlUI* stop) {
  RECT rcTemp;
  if (!IntersectRectUI(&rcTemp, rcPaint, m_rcItem)) return true;
  SIZE round = GetBorderRound();
  CRenderClip clip(hdc, rcTemp, 0, 0);
  CControlUI::DoPaint(hdc, rcPaint, stop);
  if (!m_items.empty()) {
    RECT content = GetContentRect();
    RECT contentPaint;
    bool hasContent = IntersectRectUI(&contentPaint, rcPaint, content);
    for (auto* c : m_items) {
      if (c == stop) return false;
      if (!c->IsVisible()) continue;
      RECT cr = c->GetPos();
      if (!IntersectRectUI(&rcTemp, rcPaint, cr)) continue;
      if (c->IsFloat()) {
        RECT fr;
        if (!IntersectRectUI(&fr, rcPaint, m_rcItem)) continue;
        CRenderClip childClip(hdc, m_rcItem, round.cx, round.cy);
        if (!c->Paint(hdc, fr, stop)) return false;
      } else {
        if (!hasContent || !IntersectRectUI(&rcTemp, contentPaint, cr)) continue;
        CRenderClip childClip(hdc, content);
        if (!c->Paint(hdc, contentPaint, stop)) return false;
      }
    }
  }
  if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible())
    if (!m_pVerticalScrollBar->Paint(hdc, rcPaint, stop)) return false;
  if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible())
    if (!m_pHorizontalScrollBar->Paint(hdc, rcPaint, stop)) return false;
  return true;
}

void CContainerUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return IsNameEqual(name, n); };
  if (is(L"inset"))
    SetInset(ParseRectValue(value));
  else if (is(L"mousechild"))
    SetMouseChildEnabled(ParseBool(value));
  else if (is(L"vscrollbar"))
    EnableScrollBar(ParseBool(value), m_pHorizontalScrollBar != nullptr);
  else if (is(L"vscrollbarstyle")) {
    EnableScrollBar(true, m_pHorizontalScrollBar != nullptr);
    m_pVerticalScrollBar->ApplyAttributeList(value);
  } else if (is(L"hscrollbar"))
    EnableScrollBar(m_pVerticalScrollBar != nullptr, ParseBool(value));
  else if (is(L"hscrollbarstyle")) {
    EnableScrollBar(m_pVerticalScrollBar != nullptr, true);
    m_pHorizontalScrollBar->ApplyAttributeList(value);
  } else if (is(L"childpadding"))
    SetChildPadding(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else if (is(L"childalign")) {
    if (IsNameEqual(value, L"left"))
      m_uChildAlign = DT_LEFT;
    else if (IsNameEqual(value, L"center"))
      m_uChildAlign = DT_CENTER;
    else if (IsNameEqual(value, L"right"))
      m_uChildAlign = DT_RIGHT;
  } else if (is(L"childvalign")) {
    if (IsNameEqual(value, L"top"))
      m_uChildVAlign = DT_TOP;
    else if (IsNameEqual(value, L"vcenter"))
      m_uChildVAlign = DT_VCENTER;
    else if (IsNameEqual(value, L"bottom"))
      m_uChildVAlign = DT_BOTTOM;
  } else if (is(L"scrollstepsize"))
    SetScrollStepSize(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else
    CControlUI::SetAttribute(name, value);
}

void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  for (auto* c : m_items) c->SetManager(manager, this, init);
  if (m_pVerticalScrollBar) m_pVerticalScrollBar->SetManager(manager, this, init);
  if (m_pHorizontalScrollBar) m_pHorizontalScrollBar->SetManager(manager, this, init);
  CControlUI::SetManager(manager, parent, init);
}

CControlUI* CContainerUI::FindControl(FINDCONTROLPROC proc, LPVOID data, UINT flags) {
  if ((flags & UIFIND_VISIBLE) && !IsVisible()) return nullptr;
  if ((flags & UIFIND_ENABLED) && !IsEnabled()) return nullptr;
  if ((flags & UIFIND_HITTEST) && !PtInRectUI(m_rcItem, *static_cast<POINT*>(data))) return nullptr;
  if ((flags & UIFIND_UPDATETEST) && !m_bUpdateNeeded) return nullptr;
  CControlUI* result = nullptr;
  if (flags & UIFIND_ME_FIRST) {
    if (!(flags & UIFIND_HITTEST) || IsMouseEnabled()) result = proc(this, data);
    if (result) return result;
  }
  if (m_pVerticalScrollBar) result = m_pVerticalScrollBar->FindControl(proc, data, flags);
  if (!result && m_pHorizontalScrollBar) result = m_pHorizontalScrollBar->FindControl(proc, data, flags);
  if (result) return result;
  if ((flags & UIFIND_HITTEST) && !m_bMouseChildEnabled) {
    return IsMouseEnabled() ? proc(this, data) : nullptr;
  }
  if (flags & UIFIND_HITTEST) {
    POINT pt = *static_cast<POINT*>(data);
    RECT content = GetContentRect();
    // Floating children first (they lie on top), then the rest, topmost last.
    for (int pass = 0; pass < 2 && !result; ++pass) {
      for (int i = static_cast<int>(m_items.size()) - 1; i >= 0; --i) {
        CControlUI* c = m_items[i];
        if (c->IsFloat() != (pass == 0)) continue;
        if (!c->IsFloat() && !PtInRectUI(content, pt)) continue;
        result = c->FindControl(proc, data, flags);
        if (result) break;
      }
    }
  } else {
    for (int i = 0; i < static_cast<int>(m_items.size()) && !result; ++i)
      result = m_items[i]->FindControl(proc, data, flags);
  }
  if (result) return result;
  if (!(flags & UIFIND_ME_FIRST) && (!(flags & UIFIND_HITTEST) || IsMouseEnabled())) return proc(this, data);
  return nullptr;
}

SIZE CContainerUI::GetScrollPos() const {
  SIZE sz{0, 0};
  if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) sz.cy = m_pVerticalScrollBar->GetScrollPos();
  if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible()) sz.cx = m_pHorizontalScrollBar->GetScrollPos();
  return sz;
}

SIZE CContainerUI::GetScrollRange() const {
  SIZE sz{0, 0};
  if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) sz.cy = m_pVerticalScrollBar->GetScrollRange();
  if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible()) sz.cx = m_pHorizontalScrollBar->GetScrollRange();
  return sz;
}

void CContainerUI::SetScrollPos(SIZE pos, bool notify) {
  SIZE old = GetScrollPos();
  if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) m_pVerticalScrollBar->SetScrollPos(pos.cy);
  if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible()) m_pHorizontalScrollBar->SetScrollPos(pos.cx);
  SIZE now = GetScrollPos();
  if (now.cx == old.cx && now.cy == old.cy) return;
  // With the layout current, the rows already laid out only move; else they
  // are placed again from the new offset.
  const bool layoutCurrent = m_pManager && !m_pManager->IsUpdatePending();
  if (!layoutCurrent || !ShiftChildren(SIZE{old.cx - now.cx, old.cy - now.cy})) {
    m_bScrollProcess = true;
    SetPos(m_rcItem, false);
    m_bScrollProcess = false;
  }
  Invalidate();
  if (notify && m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_SCROLL, static_cast<WPARAM>(now.cy), now.cx);
}

int CContainerUI::GetScrollStepSize() const {
  if (m_nScrollStepSize > 0) return GetDPIObj()->Scale(m_nScrollStepSize);
  return m_pVerticalScrollBar ? m_pVerticalScrollBar->GetLineSize() : GetDPIObj()->Scale(8);
}

void CContainerUI::LineUp() {
  SIZE s = GetScrollPos();
  s.cy -= GetScrollStepSize();
  if (s.cy < 0) s.cy = 0;
  SetScrollPos(s);
}
void CContainerUI::LineDown() {
  SIZE s = GetScrollPos();
  s.cy += GetScrollStepSize();
  SetScrollPos(s);
}
void CContainerUI::PageUp() {
  SIZE s = GetScrollPos();
  RECT c = GetContentRect();
  s.cy = std::max<LONG>(0, s.cy - (c.bottom - c.top));
  SetScrollPos(s);
}
void CContainerUI::PageDown() {
  SIZE s = GetScrollPos();
  RECT c = GetContentRect();
  s.cy += c.bottom - c.top;
  SetScrollPos(s);
}
void CContainerUI::HomeUp() {
  SIZE s = GetScrollPos();
  s.cy = 0;
  SetScrollPos(s);
}
void CContainerUI::EndDown() {
  SIZE s = GetScrollPos();
  s.cy = GetScrollRange().cy;
  SetScrollPos(s);
}
void CContainerUI::LineLeft() {
  SIZE s = GetScrollPos();
  s.cx = std::max<LONG>(0, s.cx - GetScrollStepSize());
  SetScrollPos(s);
}
void CContainerUI::LineRight() {
  SIZE s = GetScrollPos();
  s.cx += GetScrollStepSize();
  SetScrollPos(s);
}

void CContainerUI::EnableScrollBar(bool enableVertical, bool enableHorizontal) {
  if (enableVertical && !m_pVerticalScrollBar) {
    m_pVerticalScrollBar = new CScrollBarUI;
    m_pVerticalScrollBar->SetVisible(false);
    m_pVerticalScrollBar->SetOwner(this);
    m_pVerticalScrollBar->SetManager(m_pManager, this, false);
    if (m_pManager) {
      LPCTSTR def = m_pManager->GetDefaultAttributeList(_T("VScrollBar"));
      if (def) m_pVerticalScrollBar->ApplyAttributeList(def);
    }
  } else if (!enableVertical && m_pVerticalScrollBar) {
    delete m_pVerticalScrollBar;
    m_pVerticalScrollBar = nullptr;
  }
  if (enableHorizontal && !m_pHorizontalScrollBar) {
    m_pHorizontalScrollBar = new CScrollBarUI;
    m_pHorizontalScrollBar->SetHorizontal(true);
    m_pHorizontalScrollBar->SetVisible(false);
    m_pHorizontalScrollBar->SetOwner(this);
    m_pHorizontalScrollBar->SetManager(m_pManager, this, false);
    if (m_pManager) {
      LPCTSTR def = m_pManager->GetDefaultAttributeList(_T("HScrollBar"));
      if (def) m_pHorizontalScrollBar->ApplyAttributeList(def);
    }
  } else if (!enableHorizontal && m_pHorizontalScrollBar) {
    delete m_pHorizontalScrollBar;
    m_pHorizontalScrollBar = nullptr;
  }
  NeedUpdate();
}

void CContainerUI::ProcessScrollBar(RECT rc, int cxRequired, int cyRequired) {
  if (m_pVerticalScrollBar) {
    int view = rc.bottom - rc.top;
    if (cyRequired > view) {
      int range = cyRequired - view;
      if (!m_pVerticalScrollBar->IsVisible()) {
        // Showing the bar narrows the content: lay out once more.
        m_pVerticalScrollBar->SetVisible(true);
        m_pVerticalScrollBar->SetScrollRange(range);
        m_pVerticalScrollBar->SetScrollPos(0);
        if (!m_bScrollProcess) {
          m_bScrollProcess = true;
          SetPos(m_rcItem, false);
          m_bScrollProcess = false;
          return;
        }
      }
      int oldPos = m_pVerticalScrollBar->GetScrollPos();
      m_pVerticalScrollBar->SetScrollRange(range);
      if (m_pVerticalScrollBar->GetScrollPos() != oldPos && !m_bScrollProcess) {
        m_bScrollProcess = true;
        SetPos(m_rcItem, false);
        m_bScrollProcess = false;
        return;
      }
      int w = m_pVerticalScrollBar->GetFixedWidth();
      m_pVerticalScrollBar->SetPos(RECT{rc.right, rc.top, rc.right + w, rc.bottom}, false);
    } else if (m_pVerticalScrollBar->IsVisible()) {
      m_pVerticalScrollBar->SetVisible(false);
      m_pVerticalScrollBar->SetScrollRange(0);
      m_pVerticalScrollBar->SetScrollPos(0);
      if (!m_bScrollProcess) {
        m_bScrollProcess = true;
        SetPos(m_rcItem, false);
        m_bScrollProcess = false;
      }
    }
  }
  if (m_pHorizontalScrollBar) {
    int view = rc.right - rc.left;
    if (cxRequired > view) {
      m_pHorizontalScrollBar->SetVisible(true);
      m_pHorizontalScrollBar->SetScrollRange(cxRequired - view);
      int h = m_pHorizontalScrollBar->GetFixedHeight();
      m_pHorizontalScrollBar->SetPos(RECT{rc.left, rc.bottom, rc.right, rc.bottom + h}, false);
    } else if (m_pHorizontalScrollBar->IsVisible()) {
      m_pHorizontalScrollBar->SetVisible(false);
      m_pHorizontalScrollBar->SetScrollRange(0);
      m_pHorizontalScrollBar->SetScrollPos(0);
    }
  }
}

}  // namespace DuiLib
