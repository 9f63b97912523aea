/*
 * Places the children of the vertical, horizontal, tile and tab containers. Each SetPos first
 * stores the container's own rectangle through CControlUI::SetPos, then works from the content
 * rectangle and gives the children their positions. The vertical and horizontal layouts share
 * LayoutInLine and MeasureInLine, which see the direction through Axis. In-line and tile layouts
 * subtract the scroll offset while placing and finally report the space needed to
 * ProcessScrollBar. The tab layout keeps one page visible and tracks it in m_iCurSel, which
 * adding, removing and selecting must keep in step with the child list.
 */
#include "duilib/Layout/UILayouts.h"

#include <algorithm>
#include <cwchar>

#include "duilib/Control/UIScrollBar.h"
#include "duilib/Core/UIManager.h"

namespace DuiLib {

namespace {
// If lo exceeds hi, lo wins, because the maximum is taken last.
int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }
}  // namespace

// ---- one axis: shared by the vertical and horizontal layouts ----

namespace {

// The layout axis ("main") and the one across it, for rectangles, sizes and limits.
struct Axis {
  bool horizontal;
  LONG& Main(SIZE& s) const { return horizontal ? s.cx : s.cy; }
  LONG& Cross(SIZE& s) const { return horizontal ? s.cy : s.cx; }
  int Before(const RECT& r) const { return horizontal ? r.left : r.top; }
  int After(const RECT& r) const { return horizontal ? r.right : r.bottom; }
  int CrossBefore(const RECT& r) const { return horizontal ? r.top : r.left; }
  int CrossAfter(const RECT& r) const { return horizontal ? r.bottom : r.right; }
  int ClampMain(CControlUI* c, int v) const {
    return horizontal ? Clamp(v, c->GetMinWidth(), c->GetMaxWidth()) : Clamp(v, c->GetMinHeight(), c->GetMaxHeight());
  }
  int ClampCross(CControlUI* c, int v) const {
    return horizontal ? Clamp(v, c->GetMinHeight(), c->GetMaxHeight()) : Clamp(v, c->GetMinWidth(), c->GetMaxWidth());
  }
  RECT Make(int mainPos, int crossPos, int mainSize, int crossSize) const {
    return horizontal ? RECT{mainPos, crossPos, mainPos + mainSize, crossPos + crossSize}
                      : RECT{crossPos, mainPos, crossPos + crossSize, mainPos + mainSize};
  }
};

}  // namespace

// Adds up the visible, non-floating children along the axis with their paddings, the gaps between
// them and the inset. Two children of 40 and 60 with a gap of 5 and insets of 10 need 100 + 5 + 20
// = 125. A child that estimates 0 adds just its padding.
int CContainerUI::MeasureInLine(SIZE available, bool horizontal) {
  const Axis ax{horizontal};
  int total = 0, n = 0;
  for (auto* c : m_items) {
    if (!c->IsVisible() || c->IsFloat()) continue;
    RECT pad = c->GetPadding();
    SIZE sz = c->EstimateSize(available);
    total += ax.Main(sz) + ax.Before(pad) + ax.After(pad);
    ++n;
  }
  RECT inset = GetInset();
  return total + std::max(0, n - 1) * GetChildPadding() + ax.Before(inset) + ax.After(inset);
}

// Works in two passes. The first sums the fixed sizes and counts the children that stretch, since
// their share is unknown until that sum is complete; the second places the children one after
// another. Both passes must skip the same children, or the shares and the count no longer fit.
void CContainerUI::LayoutInLine(bool horizontal) {
  const Axis ax{horizontal};
  RECT rc = GetContentRect();
  if (m_items.empty()) {
    ProcessScrollBar(rc, 0, 0);
    return;
  }
  SIZE avail{rc.right - rc.left, rc.bottom - rc.top};
  const int availMain = ax.Main(avail), availCross = ax.Cross(avail);
  int childPadding = GetChildPadding();
  int adjustables = 0, fixed = 0, count = 0, crossNeeded = 0;
  for (auto* c : m_items) {
    if (!c->IsVisible() || c->IsFloat()) continue;
    SIZE sz = c->EstimateSize(avail);
    RECT pad = c->GetPadding();
    int main = ax.Main(sz);
    // An estimate of 0 along the axis marks a child that stretches; it adds nothing but its
    // padding to the fixed part.
    if (main == 0)
      ++adjustables;
    else
      main = ax.ClampMain(c, main);
    fixed += main + ax.Before(pad) + ax.After(pad);
    // A child without a size of its own across the axis fills the room there, so it asks for no
    // more than its padding.
    int cross = ax.Cross(sz) > 0 ? ax.ClampCross(c, ax.Cross(sz)) : 0;
    crossNeeded = std::max(crossNeeded, cross + ax.CrossBefore(pad) + ax.CrossAfter(pad));
    ++count;
  }
  fixed += std::max(0, count - 1) * childPadding;
  // With 100 available, nothing fixed and three stretching children, each share is 33 and the last
  // child gets 34. If the fixed part already exceeds the room, the share is 0.
  int expand = adjustables > 0 ? std::max(0, (availMain - fixed) / adjustables) : 0;
  int posX = rc.left, posY = rc.top;
  // Starting earlier by the scroll offset gives children their scrolled positions directly.
  if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) posY -= m_pVerticalScrollBar->GetScrollPos();
  if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible()) posX -= m_pHorizontalScrollBar->GetScrollPos();
  int posMain = horizontal ? posX : posY, posCross = horizontal ? posY : posX;
  // Across the axis: vertical layouts align children left/centre/right, horizontal ones top/centre/bottom.
  bool centre = horizontal ? (m_uChildVAlign & DT_VCENTER) != 0 : (m_uChildAlign & DT_CENTER) != 0;
  bool toEnd = horizontal ? (m_uChildVAlign & DT_BOTTOM) != 0 : (m_uChildAlign & DT_RIGHT) != 0;
  int start = posMain, adjusted = 0, usedByExpand = 0;
  for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
    CControlUI* c = m_items[i];
    if (!c->IsVisible()) continue;
    if (c->IsFloat()) {
      // Floating children are placed on their own and do not advance posMain.
      SetFloatPos(i);
      continue;
    }
    RECT pad = c->GetPadding();
    SIZE sz = c->EstimateSize(avail);
    int main = ax.Main(sz);
    if (main == 0) {
      ++adjusted;
      main = expand;
      // The last stretched child takes the rounding rest.
      if (adjusted == adjustables) main = std::max(0, availMain - fixed - usedByExpand);
      main = ax.ClampMain(c, main);
      // The clamped size is counted, so what a child's limits take or leave goes to the last
      // stretched one. With 100 for two children and a maximum of 30 on the first, the shares are
      // 50 each, the first gets 30 and the last 70.
      usedByExpand += main;
    } else {
      main = ax.ClampMain(c, main);
    }
    int room = availCross - ax.CrossBefore(pad) - ax.CrossAfter(pad);
    // A child that estimates 0 across the axis takes all the room between its paddings, within its
    // own limits.
    int cross = ax.Cross(sz) == 0 ? room : ax.Cross(sz);
    cross = ax.ClampCross(c, cross);
    int at = posCross + ax.CrossBefore(pad);
    if (centre)
      at = posCross + ax.CrossBefore(pad) + (room - cross) / 2;
    else if (toEnd)
      at = posCross + availCross - ax.CrossAfter(pad) - cross;
    c->SetPos(ax.Make(posMain + ax.Before(pad), at, main, cross), false);
    posMain += main + ax.Before(pad) + ax.After(pad) + childPadding;
  }
  // The loop adds a gap after each placed child, so the one after the last is taken off again.
  // Measuring from start cancels the scroll offset.
  int mainNeeded = posMain - start - (count > 0 ? childPadding : 0);
  ProcessScrollBar(rc, horizontal ? mainNeeded : crossNeeded, horizontal ? crossNeeded : mainNeeded);
}

// ---- vertical ----

LPVOID CVerticalLayoutUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("VerticalLayout"))) return this;
  return CContainerUI::GetInterface(name);
}

SIZE CVerticalLayoutUI::EstimateSize(SIZE available) {
  SIZE sz = CContainerUI::EstimateSize(available);
  // Measuring the children is a fallback for when the base estimate gives no height; an explicit
  // height wins.
  if (m_bAutoCalcHeight && sz.cy == 0) sz.cy = MeasureInLine(available, false);
  return sz;
}

void CVerticalLayoutUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (IsNameEqual(name, L"autocalcheight"))
    m_bAutoCalcHeight = ParseBool(value);
  else
    CContainerUI::SetAttribute(name, value);
}

void CVerticalLayoutUI::SetPos(RECT rc, bool needInvalidate) {
  // The new rectangle has to be stored before LayoutInLine asks for the content rectangle.
  CControlUI::SetPos(rc, needInvalidate);
  LayoutInLine(false);
}

namespace {
// The scrolled children of an in-line layout move with the offset; floating ones keep their place.
void ShiftScrolled(std::vector<CControlUI*>& items, SIZE offset) {
  for (CControlUI* c : items)
    if (c->IsVisible() && !c->IsFloat()) c->ShiftPos(offset);
}
}  // namespace

bool CVerticalLayoutUI::ShiftChildren(SIZE offset) {
  ShiftScrolled(m_items, offset);
  return true;
}

// ---- horizontal ----

LPVOID CHorizontalLayoutUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("HorizontalLayout"))) return this;
  return CContainerUI::GetInterface(name);
}

SIZE CHorizontalLayoutUI::EstimateSize(SIZE available) {
  SIZE sz = CContainerUI::EstimateSize(available);
  // As in the vertical layout, a width from the base estimate takes precedence over measuring.
  if (m_bAutoCalcWidth && sz.cx == 0) sz.cx = MeasureInLine(available, true);
  return sz;
}

void CHorizontalLayoutUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (IsNameEqual(name, L"autocalcwidth"))
    m_bAutoCalcWidth = ParseBool(value);
  else
    CContainerUI::SetAttribute(name, value);
}

void CHorizontalLayoutUI::SetPos(RECT rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  LayoutInLine(true);
}

bool CHorizontalLayoutUI::ShiftChildren(SIZE offset) {
  ShiftScrolled(m_items, offset);
  return true;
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
  // From here on SetPos keeps this count instead of deriving it from the item width.
  m_bColumnsFixed = true;
  NeedUpdate();
}

int CTileLayoutUI::GetChildVPadding() const {
  // A negative value means unset, and rows then use the same gap as columns. The own value is held
  // in skin units and scaled on each read.
  return m_iChildVPadding < 0 ? GetChildPadding() : GetDPIObj()->Scale(m_iChildVPadding);
}

void CTileLayoutUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (IsNameEqual(name, L"itemsize"))
    SetItemSize(ParseSizeValue(value));
  else if (IsNameEqual(name, L"columns"))
    SetColumns(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else if (IsNameEqual(name, L"childvpadding"))
    SetChildVPadding(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else
    CContainerUI::SetAttribute(name, value);
}

void CTileLayoutUI::SetPos(RECT rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  rc = GetContentRect();
  int width = rc.right - rc.left;
  int hpad = GetChildPadding(), vpad = GetChildVPadding();
  SIZE item = GetItemSize();
  // n columns have n - 1 gaps, so one gap is added to the width before dividing: a width of 380
  // with items of 120 and gaps of 6 gives 386 / 126 = 3. At least one column remains when the item
  // is wider than the content.
  if (!m_bColumnsFixed && item.cx > 0) m_nColumns = std::max(1, static_cast<int>((width + hpad) / (item.cx + hpad)));
  int cols = std::max(1, m_nColumns);
  // Without an item width the columns share what the gaps leave: (380 - 12) / 3 = 122.
  int cellW = item.cx > 0 ? item.cx : std::max(0, (width - hpad * (cols - 1)) / cols);
  // Cells are numbered over this filtered list, so hidden and floating children leave no holes in
  // the grid.
  std::vector<CControlUI*> visible;
  for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
    if (!m_items[i]->IsVisible()) continue;
    if (m_items[i]->IsFloat()) {
      SetFloatPos(i);
      continue;
    }
    visible.push_back(m_items[i]);
  }
  int posY = rc.top;
  if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) posY -= m_pVerticalScrollBar->GetScrollPos();
  int startY = posY;
  for (size_t row = 0; row * cols < visible.size(); ++row) {
    int rowH = item.cy;
    // Without an item height each row becomes as tall as its tallest child with padding, so rows
    // can differ in height.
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
      // A child with a size of its own keeps it even if it is larger than the cell; otherwise it
      // fills the cell inside its padding.
      int w = sz.cx > 0 ? static_cast<int>(sz.cx) : cellW - pad.left - pad.right;
      int h = sz.cy > 0 ? static_cast<int>(sz.cy) : rowH - pad.top - pad.bottom;
      c->SetPos(RECT{x, posY + pad.top, x + w, posY + pad.top + h}, false);
    }
    posY += rowH + vpad;
  }
  // The gap added after the last row does not count as content.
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
  // The first visible child added becomes the current page; later ones are hidden until selected.
  if (m_iCurSel < 0 && control->IsVisible()) {
    m_iCurSel = GetItemIndex(control);
  } else {
    // Inserting at or before the current page moves that page up by one, so the index must follow
    // it: with page 1 selected, an insert at 0 makes it 2.
    if (index <= m_iCurSel && GetCount() > 1 && m_iCurSel >= 0) ++m_iCurSel;
    control->SetVisible(false);
  }
  return true;
}

bool CTabLayoutUI::Remove(CControlUI* control, bool doNotDestroy) {
  // Looked up before the base call, after which the control is no longer in the list and may have
  // been destroyed.
  int index = GetItemIndex(control);
  if (index < 0) return false;
  bool wasCurrent = index == m_iCurSel;
  if (!CContainerUI::Remove(control, doNotDestroy)) return false;
  if (wasCurrent) {
    // Cleared first because SelectItem returns early when the index is unchanged. After removing
    // page 1 of three, the next page also has index 1 and would otherwise stay hidden.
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
  // Selecting the current page again succeeds without an update or a notification.
  if (index == m_iCurSel) return true;
  int old = m_iCurSel;
  m_iCurSel = index;
  for (int i = 0; i < GetCount(); ++i) m_items[i]->SetVisible(i == index);
  NeedParentUpdate();
  if (m_pManager) {
    m_pManager->SetFocus(nullptr);
    // Carries the new index and the previous one, which is -1 if no page was selected.
    if (triggerEvent) m_pManager->SendNotify(this, DUI_MSGTYPE_TABSELECT, static_cast<WPARAM>(m_iCurSel), old);
  }
  return true;
}

bool CTabLayoutUI::SelectItem(CControlUI* control, bool triggerEvent) {
  int index = GetItemIndex(control);
  return index >= 0 && SelectItem(index, triggerEvent);
}

void CTabLayoutUI::DoInit() {
  // Applies the stored index again, since the attribute may have been read before the pages were
  // added.
  if (m_iInitSel >= 0 && m_iInitSel < GetCount()) SelectItem(m_iInitSel, false);
}

void CTabLayoutUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (IsNameEqual(name, L"selectedid")) {
    m_iInitSel = static_cast<int>(std::wcstol(value, nullptr, 10));
    // A negative index gets past this check but is refused by SelectItem.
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
    if (c->IsFloat()) {
      SetFloatPos(i);
      continue;
    }
    // Hidden pages keep their old rectangle; they are placed by the layout that follows their
    // selection.
    if (i != m_iCurSel) continue;
    RECT pad = c->GetPadding();
    RECT r{content.left + pad.left, content.top + pad.top, content.right - pad.right, content.bottom - pad.bottom};
    SIZE sz = c->EstimateSize(SIZE{r.right - r.left, r.bottom - r.top});
    // The page's own size can shrink it from the right and bottom but does not let it grow past
    // the content.
    if (sz.cx > 0) r.right = std::min(r.right, static_cast<LONG>(r.left + sz.cx));
    if (sz.cy > 0) r.bottom = std::min(r.bottom, static_cast<LONG>(r.top + sz.cy));
    c->SetPos(r, false);
  }
}

}  // namespace DuiLib
