#include "duilib/Layout/UILayouts.h"

#include <algorithm>
#include <cwchar>

#include "duilib/Control/UIScrollBar.h"
#include "duilib/Core/UIManager.h"

namespace DuiLib {

namespace {
int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }
}  // namespace

// ---- vertical ----

LPVOID CVerticalLayoutUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("VerticalLayout"))) return this;
  return CContainerUI::GetInterface(name);
}

SIZE CVerticalLayoutUI::EstimateSize(SIZE available) {
  SIZE sz = CContainerUI::EstimateSize(available);
  if (m_bAutoCalcHeight && sz.cy == 0) {
    int h = 0, n = 0;
    for (auto* c : m_items) {
      if (!c->IsVisible() || c->IsFloat()) continue;
      RECT pad = c->GetPadding();
      h += c->EstimateSize(available).cy + pad.top + pad.bottom;
      ++n;
    }
    RECT inset = GetInset();
    sz.cy = h + std::max(0, n - 1) * GetChildPadding() + inset.top + inset.bottom;
  }
  return sz;
}

void CVerticalLayoutUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (IsNameEqual(name, L"autocalcheight")) m_bAutoCalcHeight = ParseBool(value);
  else CContainerUI::SetAttribute(name, value);
}

void CVerticalLayoutUI::SetPos(RECT rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  rc = GetContentRect();
  if (m_items.empty()) {
    ProcessScrollBar(rc, 0, 0);
    return;
  }
  SIZE avail{rc.right - rc.left, rc.bottom - rc.top};
  int childPadding = GetChildPadding();
  int adjustables = 0, cyFixed = 0, count = 0, cxNeeded = 0;
  for (auto* c : m_items) {
    if (!c->IsVisible() || c->IsFloat()) continue;
    SIZE sz = c->EstimateSize(avail);
    RECT pad = c->GetPadding();
    if (sz.cy == 0) ++adjustables;
    else sz.cy = Clamp(sz.cy, c->GetMinHeight(), c->GetMaxHeight());
    cyFixed += sz.cy + pad.top + pad.bottom;
    int cx = sz.cx > 0 ? Clamp(sz.cx, c->GetMinWidth(), c->GetMaxWidth()) : 0;
    cxNeeded = std::max(cxNeeded, static_cast<int>(cx + pad.left + pad.right));
    ++count;
  }
  cyFixed += std::max(0, count - 1) * childPadding;
  int expand = adjustables > 0 ? std::max(0, (static_cast<int>(avail.cy) - cyFixed) / adjustables) : 0;
  int posY = rc.top, posX = rc.left;
  if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) posY -= m_pVerticalScrollBar->GetScrollPos();
  if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible()) posX -= m_pHorizontalScrollBar->GetScrollPos();
  int startY = posY, adjusted = 0, usedByExpand = 0;
  for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
    CControlUI* c = m_items[i];
    if (!c->IsVisible()) continue;
    if (c->IsFloat()) { SetFloatPos(i); continue; }
    RECT pad = c->GetPadding();
    SIZE sz = c->EstimateSize(avail);
    if (sz.cy == 0) {
      ++adjusted;
      sz.cy = expand;
      // The last stretched child takes the rounding rest.
      if (adjusted == adjustables) sz.cy = std::max(0, static_cast<int>(avail.cy) - cyFixed - usedByExpand);
      sz.cy = Clamp(sz.cy, c->GetMinHeight(), c->GetMaxHeight());
      usedByExpand += sz.cy;
    } else {
      sz.cy = Clamp(sz.cy, c->GetMinHeight(), c->GetMaxHeight());
    }
    int room = avail.cx - pad.left - pad.right;
    if (sz.cx == 0) sz.cx = room;
    sz.cx = Clamp(sz.cx, c->GetMinWidth(), c->GetMaxWidth());
    int x = posX + pad.left;
    if (m_uChildAlign & DT_CENTER) x = posX + pad.left + (room - sz.cx) / 2;
    else if (m_uChildAlign & DT_RIGHT) x = posX + avail.cx - pad.right - sz.cx;
    RECT r{x, posY + pad.top, x + sz.cx, posY + pad.top + sz.cy};
    c->SetPos(r, false);
    posY += sz.cy + pad.top + pad.bottom + childPadding;
  }
  int cyNeeded = posY - startY - (count > 0 ? childPadding : 0);
  ProcessScrollBar(rc, cxNeeded, cyNeeded);
}

// ---- horizontal ----

LPVOID CHorizontalLayoutUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("HorizontalLayout"))) return this;
  return CContainerUI::GetInterface(name);
}

SIZE CHorizontalLayoutUI::EstimateSize(SIZE available) {
  SIZE sz = CContainerUI::EstimateSize(available);
  if (m_bAutoCalcWidth && sz.cx == 0) {
    int w = 0, n = 0;
    for (auto* c : m_items) {
      if (!c->IsVisible() || c->IsFloat()) continue;
      RECT pad = c->GetPadding();
      w += c->EstimateSize(available).cx + pad.left + pad.right;
      ++n;
    }
    RECT inset = GetInset();
    sz.cx = w + std::max(0, n - 1) * GetChildPadding() + inset.left + inset.right;
  }
  return sz;
}

void CHorizontalLayoutUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (IsNameEqual(name, L"autocalcwidth")) m_bAutoCalcWidth = ParseBool(value);
  else CContainerUI::SetAttribute(name, value);
}

void CHorizontalLayoutUI::SetPos(RECT rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  rc = GetContentRect();
  if (m_items.empty()) {
    ProcessScrollBar(rc, 0, 0);
    return;
  }
  SIZE avail{rc.right - rc.left, rc.bottom - rc.top};
  int childPadding = GetChildPadding();
  int adjustables = 0, cxFixed = 0, count = 0, cyNeeded = 0;
  for (auto* c : m_items) {
    if (!c->IsVisible() || c->IsFloat()) continue;
    SIZE sz = c->EstimateSize(avail);
    RECT pad = c->GetPadding();
    if (sz.cx == 0) ++adjustables;
    else sz.cx = Clamp(sz.cx, c->GetMinWidth(), c->GetMaxWidth());
    cxFixed += sz.cx + pad.left + pad.right;
    int cy = sz.cy > 0 ? Clamp(sz.cy, c->GetMinHeight(), c->GetMaxHeight()) : 0;
    cyNeeded = std::max(cyNeeded, static_cast<int>(cy + pad.top + pad.bottom));
    ++count;
  }
  cxFixed += std::max(0, count - 1) * childPadding;
  int expand = adjustables > 0 ? std::max(0, (static_cast<int>(avail.cx) - cxFixed) / adjustables) : 0;
  int posX = rc.left, posY = rc.top;
  if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible()) posX -= m_pHorizontalScrollBar->GetScrollPos();
  if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) posY -= m_pVerticalScrollBar->GetScrollPos();
  int startX = posX, adjusted = 0, usedByExpand = 0;
  for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
    CControlUI* c = m_items[i];
    if (!c->IsVisible()) continue;
    if (c->IsFloat()) { SetFloatPos(i); continue; }
    RECT pad = c->GetPadding();
    SIZE sz = c->EstimateSize(avail);
    if (sz.cx == 0) {
      ++adjusted;
      sz.cx = expand;
      if (adjusted == adjustables) sz.cx = std::max(0, static_cast<int>(avail.cx) - cxFixed - usedByExpand);
      sz.cx = Clamp(sz.cx, c->GetMinWidth(), c->GetMaxWidth());
      usedByExpand += sz.cx;
    } else {
      sz.cx = Clamp(sz.cx, c->GetMinWidth(), c->GetMaxWidth());
    }
    int room = avail.cy - pad.top - pad.bottom;
    if (sz.cy == 0) sz.cy = room;
    sz.cy = Clamp(sz.cy, c->GetMinHeight(), c->GetMaxHeight());
    int y = posY + pad.top;
    if (m_uChildVAlign & DT_VCENTER) y = posY + pad.top + (room - sz.cy) / 2;
    else if (m_uChildVAlign & DT_BOTTOM) y = posY + avail.cy - pad.bottom - sz.cy;
    RECT r{posX + pad.left, y, posX + pad.left + sz.cx, y + sz.cy};
    c->SetPos(r, false);
    posX += sz.cx + pad.left + pad.right + childPadding;
  }
  int cxNeeded = posX - startX - (count > 0 ? childPadding : 0);
  ProcessScrollBar(rc, cxNeeded, cyNeeded);
}

// ---- tile ----

LPVOID CTileLayoutUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("TileLayout"))) return this;
  return CContainerUI::GetInterface(name);
}

SIZE CTileLayoutUI::GetItemSize() const { return GetDPIObj()->Scale(m_szItem); }

void CTileLayoutUI::SetColumns(int cols) {
  if (cols <= 0) return;
  m_nColumns = cols;
  m_bColumnsFixed = true;
  NeedUpdate();
}

int CTileLayoutUI::GetChildVPadding() const {
  return m_iChildVPadding < 0 ? GetChildPadding() : GetDPIObj()->Scale(m_iChildVPadding);
}

void CTileLayoutUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (IsNameEqual(name, L"itemsize")) SetItemSize(ParseSizeValue(value));
  else if (IsNameEqual(name, L"columns")) SetColumns(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else if (IsNameEqual(name, L"childvpadding")) SetChildVPadding(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else CContainerUI::SetAttribute(name, value);
}

void CTileLayoutUI::SetPos(RECT rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  rc = GetContentRect();
  int width = rc.right - rc.left;
  int hpad = GetChildPadding(), vpad = GetChildVPadding();
  SIZE item = GetItemSize();
  if (!m_bColumnsFixed && item.cx > 0) m_nColumns = std::max(1, static_cast<int>((width + hpad) / (item.cx + hpad)));
  int cols = std::max(1, m_nColumns);
  int cellW = item.cx > 0 ? item.cx : std::max(0, (width - hpad * (cols - 1)) / cols);
  std::vector<CControlUI*> visible;
  for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
    if (!m_items[i]->IsVisible()) continue;
    if (m_items[i]->IsFloat()) { SetFloatPos(i); continue; }
    visible.push_back(m_items[i]);
  }
  int posY = rc.top;
  if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) posY -= m_pVerticalScrollBar->GetScrollPos();
  int startY = posY;
  for (size_t row = 0; row * cols < visible.size(); ++row) {
    int rowH = item.cy;
    if (rowH <= 0) {
      for (size_t k = row * cols; k < std::min(visible.size(), (row + 1) * cols); ++k) {
        RECT pad = visible[k]->GetPadding();
        rowH = std::max(rowH, static_cast<int>(visible[k]->EstimateSize(SIZE{cellW, 0}).cy + pad.top + pad.bottom));
      }
    }
    for (size_t k = row * cols; k < std::min(visible.size(), (row + 1) * cols); ++k) {
      CControlUI* c = visible[k];
      RECT pad = c->GetPadding();
      int col = static_cast<int>(k - row * cols);
      int x = rc.left + col * (cellW + hpad) + pad.left;
      SIZE sz = c->EstimateSize(SIZE{cellW, rowH});
      int w = sz.cx > 0 ? static_cast<int>(sz.cx) : cellW - pad.left - pad.right;
      int h = sz.cy > 0 ? static_cast<int>(sz.cy) : rowH - pad.top - pad.bottom;
      c->SetPos(RECT{x, posY + pad.top, x + w, posY + pad.top + h}, false);
    }
    posY += rowH + vpad;
  }
  int cyNeeded = posY - startY - (visible.empty() ? 0 : vpad);
  ProcessScrollBar(rc, 0, cyNeeded);
}

// ---- tab ----

LPVOID CTabLayoutUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("TabLayout"))) return this;
  return CContainerUI::GetInterface(name);
}

bool CTabLayoutUI::Add(CControlUI* control) { return AddAt(control, GetCount()); }

bool CTabLayoutUI::AddAt(CControlUI* control, int index) {
  if (!CContainerUI::AddAt(control, index)) return false;
  if (m_iCurSel < 0 && control->IsVisible()) {
    m_iCurSel = GetItemIndex(control);
  } else {
    if (index <= m_iCurSel && GetCount() > 1 && m_iCurSel >= 0) ++m_iCurSel;
    control->SetVisible(false);
  }
  return true;
}

bool CTabLayoutUI::Remove(CControlUI* control, bool doNotDestroy) {
  int index = GetItemIndex(control);
  if (index < 0) return false;
  bool wasCurrent = index == m_iCurSel;
  if (!CContainerUI::Remove(control, doNotDestroy)) return false;
  if (wasCurrent) {
    m_iCurSel = -1;
    if (GetCount() > 0) SelectItem(std::min(index, GetCount() - 1), false);
  } else if (index < m_iCurSel) {
    --m_iCurSel;
  }
  return true;
}

void CTabLayoutUI::RemoveAll() {
  m_iCurSel = -1;
  CContainerUI::RemoveAll();
  NeedParentUpdate();
}

bool CTabLayoutUI::SelectItem(int index, bool triggerEvent) {
  if (index < 0 || index >= GetCount()) return false;
  if (index == m_iCurSel) return true;
  int old = m_iCurSel;
  m_iCurSel = index;
  for (int i = 0; i < GetCount(); ++i) m_items[i]->SetVisible(i == index);
  NeedParentUpdate();
  if (m_pManager) {
    m_pManager->SetFocus(nullptr);
    if (triggerEvent) m_pManager->SendNotify(this, DUI_MSGTYPE_TABSELECT, static_cast<WPARAM>(m_iCurSel), old);
  }
  return true;
}

bool CTabLayoutUI::SelectItem(CControlUI* control, bool triggerEvent) {
  int index = GetItemIndex(control);
  return index >= 0 && SelectItem(index, triggerEvent);
}

void CTabLayoutUI::DoInit() {
  if (m_iInitSel >= 0 && m_iInitSel < GetCount()) SelectItem(m_iInitSel, false);
}

void CTabLayoutUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (IsNameEqual(name, L"selectedid")) {
    m_iInitSel = static_cast<int>(std::wcstol(value, nullptr, 10));
    if (m_iInitSel < GetCount()) SelectItem(m_iInitSel, false);
  } else {
    CContainerUI::SetAttribute(name, value);
  }
}

void CTabLayoutUI::SetPos(RECT rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  RECT content = GetContentRect();
  for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
    CControlUI* c = m_items[i];
    if (c->IsFloat()) { SetFloatPos(i); continue; }
    if (i != m_iCurSel) continue;
    RECT pad = c->GetPadding();
    RECT r{content.left + pad.left, content.top + pad.top, content.right - pad.right, content.bottom - pad.bottom};
    SIZE sz = c->EstimateSize(SIZE{r.right - r.left, r.bottom - r.top});
    if (sz.cx > 0) r.right = std::min(r.right, static_cast<LONG>(r.left + sz.cx));
    if (sz.cy > 0) r.bottom = std::min(r.bottom, static_cast<LONG>(r.top + sz.cy));
    c->SetPos(r, false);
  }
}

LPVOID CAnimationTabLayoutUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("AnimationTabLayout"))) return this;
  return CTabLayoutUI::GetInterface(name);
}

void CAnimationTabLayoutUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (IsNameEqual(name, L"animation_direction")) m_bVertical = IsNameEqual(value, L"vertical");
  else CTabLayoutUI::SetAttribute(name, value);
}

}  // namespace DuiLib
