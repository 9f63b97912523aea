/*
 * Combines a header and a scrolling body into one list control and keeps rows, selection and
 * columns in step. The item and scroll calls of the list act on the body, not on the list's direct
 * children. Selection is held both as m_iCurSel in the list and as m_bSelected in the row, so
 * changes of row order end with Reindex. A click runs from the row's DoEvent through Select to
 * SelectItem, which clears the old row and notifies. Rows take fonts, colors and column rectangles
 * from the owner's shared TListInfoUI, which SetAttribute and SetPos fill.
 */
#include "duilib/Control/UIList.h"

#include <algorithm>
#include <cwchar>

#include "duilib/Control/UIScrollBar.h"
#include "duilib/Core/UIManager.h"

namespace DuiLib {

// ---- header ----

LPVOID CListHeaderUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("ListHeader"))) return this;
  return CHorizontalLayoutUI::GetInterface(name);
}

// When the base layout gives no height, the tallest fixed item height is used: items of 20 and 28
// give 28. If that is 0 as well, the header gets 24 scaled for DPI.
SIZE CListHeaderUI::EstimateSize(SIZE available) {
  SIZE sz = CHorizontalLayoutUI::EstimateSize(available);
  if (sz.cy == 0) {
    for (auto* c : m_items) sz.cy = std::max(sz.cy, static_cast<LONG>(c->GetFixedHeight()));
    if (sz.cy == 0) sz.cy = GetDPIObj()->Scale(24);
  }
  return sz;
}

CListHeaderItemUI::CListHeaderItemUI() { m_uTextStyle = DT_VCENTER | DT_CENTER | DT_SINGLELINE; }

LPVOID CListHeaderItemUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("ListHeaderItem"))) return this;
  return CButtonUI::GetInterface(name);
}

bool CListHeaderItemUI::Activate() {
  if (!CControlUI::Activate()) return false;
  if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_HEADERCLICK);
  return true;
}

void CListHeaderItemUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  // These names are accepted and dropped here, so they never reach the button's attribute
  // handling.
  if (IsNameEqual(name, L"dragable") || IsNameEqual(name, L"sepwidth") || IsNameEqual(name, L"sepimage")) return;
  CButtonUI::SetAttribute(name, value);
}

// The wheel goes to the list's parent and not to the list itself, because CListUI::DoEvent hands
// wheel events straight back to this body and the two would call each other without end. Keys do
// go to the list, which owns the selection.
void CListBodyUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_SCROLLWHEEL && !(m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible())) {
    // Nothing to scroll here: the list's own parent may scroll.
    if (m_pOwner && m_pOwner->GetParent()) m_pOwner->GetParent()->DoEvent(event);
    return;
  }
  if (event.Type == UIEVENT_KEYDOWN && m_pOwner) {
    m_pOwner->DoEvent(event);
    return;
  }
  CVerticalLayoutUI::DoEvent(event);
}

// ---- list ----

CListUI::CListUI() : m_pHeader(new CListHeaderUI), m_pList(new CListBodyUI(this)) {
  // The calls name CContainerUI because the list's own AddAt would route controls into m_pList.
  // Here the header and the body must become direct children, with the header first.
  CContainerUI::AddAt(m_pHeader, 0);
  CContainerUI::AddAt(m_pList, 1);
}

LPVOID CListUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("List"))) return this;
  // The result travels as a void pointer and OwnerOf casts it back to IListOwnerUI*, so it must be
  // converted to exactly that type here. Returning plain this could give the wrong address under
  // multiple inheritance.
  if (IsNameEqual(name, _T("IList")) || IsNameEqual(name, _T("IListOwner"))) return static_cast<IListOwnerUI*>(this);
  return CVerticalLayoutUI::GetInterface(name);
}

// Indexes count the rows of the body. The header and the body itself are not reachable this way.
CControlUI* CListUI::GetItemAt(int index) const { return m_pList->GetItemAt(index); }
int CListUI::GetItemIndex(CControlUI* control) const { return m_pList->GetItemIndex(control); }
int CListUI::GetCount() const { return m_pList->GetCount(); }

bool CListUI::SetItemIndex(CControlUI* control, int index) {
  if (!m_pList->SetItemIndex(control, index)) return false;
  Reindex();
  return true;
}

// Gives the rows their current positions, because a row passes its stored index to SelectItem when
// clicked. It also points m_iCurSel at the row that carries the selected flag, so the selection
// follows a row that was moved. Controls without the ListItem interface are skipped but still take
// up a position.
void CListUI::Reindex() {
  for (int i = 0; i < m_pList->GetCount(); ++i) {
    auto* item = static_cast<IListItemUI*>(m_pList->GetItemAt(i)->GetInterface(_T("ListItem")));
    if (item) {
      item->SetIndex(i);
      if (item->IsSelected()) m_iCurSel = i;
    }
  }
}

bool CListUI::Add(CControlUI* control) { return AddAt(control, GetCount()); }

// Routes by type: a header replaces the current one, a header item goes into the header, and
// anything else becomes a row of the body.
bool CListUI::AddAt(CControlUI* control, int index) {
  if (!control) return false;
  if (control->GetInterface(_T("ListHeader"))) {
    // The old header leaves first, so that the new one can take place 0 above the body.
    if (m_pHeader) CContainerUI::Remove(m_pHeader);
    m_pHeader = static_cast<CListHeaderUI*>(control);
    return CContainerUI::AddAt(control, 0);
  }
  if (control->GetInterface(_T("ListHeaderItem"))) return m_pHeader->Add(control);
  auto* item = static_cast<IListItemUI*>(control->GetInterface(_T("ListItem")));
  // The owner link gives the row its shared style and the way to report selection. A control
  // without ListItem is still added, but SelectItem refuses it.
  if (item) item->SetOwner(this);
  if (!m_pList->AddAt(control, index)) return false;
  // Inserting at or above the selected row pushes it down. With row 2 selected, inserting at 1
  // gives 3, while inserting at 3 leaves it at 2.
  if (m_iCurSel >= index) ++m_iCurSel;
  Reindex();
  return true;
}

// Searches the body's rows, so a control that is not a direct row there, such as a button inside a
// row, gives false.
bool CListUI::Remove(CControlUI* control, bool doNotDestroy) {
  int i = m_pList->GetItemIndex(control);
  return i >= 0 && RemoveAt(i, doNotDestroy);
}

bool CListUI::RemoveAt(int index, bool doNotDestroy) {
  // Keeps the selection on the same row. With row 1 selected, removing row 0 gives 0, and removing
  // row 1 gives -1.
  if (index == m_iCurSel)
    m_iCurSel = -1;
  else if (index < m_iCurSel)
    --m_iCurSel;
  if (!m_pList->RemoveAt(index, doNotDestroy)) return false;
  Reindex();
  return true;
}

// The selection is dropped without an itemselect notification.
void CListUI::RemoveAll() {
  m_iCurSel = -1;
  m_pList->RemoveAll();
}

// Selects one row and clears the previous one. A false result does not mean nothing changed: the
// old row is deselected before the new index is checked, so -1 serves as the call that clears the
// selection.
bool CListUI::SelectItem(int index, bool takeFocus, bool triggerEvent) {
  if (index == m_iCurSel) return true;
  int old = m_iCurSel;
  if (m_iCurSel >= 0) {
    CControlUI* c = GetItemAt(m_iCurSel);
    auto* item = c ? static_cast<IListItemUI*>(c->GetInterface(_T("ListItem"))) : nullptr;
    if (item) item->Select(false, false);
    m_iCurSel = -1;
  }
  if (index < 0) return false;
  CControlUI* c = GetItemAt(index);
  if (!c || !c->IsVisible() || !c->IsEnabled()) return false;
  auto* item = static_cast<IListItemUI*>(c->GetInterface(_T("ListItem")));
  if (!item) return false;
  // This must be set before Select, which calls back into SelectItem with the row's index. The
  // callback then finds index == m_iCurSel and returns at once instead of recursing.
  m_iCurSel = index;
  item->Select(true, false);
  EnsureVisible(index);
  if (takeFocus) c->SetFocus();
  // LPARAM carries the previously selected index, which is -1 if there was none.
  if (triggerEvent && m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, static_cast<WPARAM>(index), old);
  return true;
}

// Scrolls by just the part that sticks out. With the body at 0 to 100, a row at 90 to 120 and a
// scroll position of 40, the new position is 60. The top edge is tested first, so a row that
// sticks out at both ends is aligned to its top.
void CListUI::EnsureVisible(int index) {
  CControlUI* c = GetItemAt(index);
  if (!c) return;
  RECT item = c->GetPos();
  RECT body = m_pList->GetPos();
  SIZE pos = m_pList->GetScrollPos();
  if (item.top < body.top)
    pos.cy -= body.top - item.top;
  else if (item.bottom > body.bottom)
    pos.cy += item.bottom - body.bottom;
  else
    return;
  m_pList->SetScrollPos(pos);
}

SIZE CListUI::GetScrollPos() const { return m_pList->GetScrollPos(); }
SIZE CListUI::GetScrollRange() const { return m_pList->GetScrollRange(); }
void CListUI::SetScrollPos(SIZE pos, bool notify) { m_pList->SetScrollPos(pos, notify); }
void CListUI::LineUp() { m_pList->LineUp(); }
void CListUI::LineDown() { m_pList->LineDown(); }
void CListUI::PageUp() { m_pList->PageUp(); }
void CListUI::PageDown() { m_pList->PageDown(); }
void CListUI::HomeUp() { m_pList->HomeUp(); }
void CListUI::EndDown() { m_pList->EndDown(); }
void CListUI::EnableScrollBar(bool v, bool h) { m_pList->EnableScrollBar(v, h); }
CScrollBarUI* CListUI::GetVerticalScrollBar() const { return m_pList->GetVerticalScrollBar(); }

void CListUI::SetPos(RECT rc, bool needInvalidate) {
  // The header's visibility is settled before the base layout runs, so the column rectangles read
  // below belong to this pass. A header without items is hidden too.
  m_pHeader->SetVisible(!m_bHeaderHidden && m_pHeader->GetCount() > 0);
  CVerticalLayoutUI::SetPos(rc, needInvalidate);
  m_ListInfo.nColumns = 0;
  if (m_pHeader->IsVisible()) {
    // Copies the positions of visible header items for the rows to draw under. Hidden items take
    // no column number, and at most 32 columns are recorded. A hidden header leaves nColumns at 0.
    for (int i = 0; i < m_pHeader->GetCount() && m_ListInfo.nColumns < 32; ++i) {
      CControlUI* h = m_pHeader->GetItemAt(i);
      if (h->IsVisible()) m_ListInfo.rcColumn[m_ListInfo.nColumns++] = h->GetPos();
    }
  }
}

void CListUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_KEYDOWN && IsKeyboardEnabled() && IsEnabled()) {
    switch (event.chKey) {
      // The limits keep the arrow keys inside the list. With nothing selected (-1), both Up and
      // Down choose row 0 in a list that has rows.
      case VK_UP: SelectItem(std::max(0, m_iCurSel - 1), true); return;
      case VK_DOWN: SelectItem(std::min(GetCount() - 1, m_iCurSel + 1), true); return;
      case VK_HOME: SelectItem(0, true); return;
      case VK_END: SelectItem(GetCount() - 1, true); return;
      default: break;
    }
  }
  if (event.Type == UIEVENT_SCROLLWHEEL) {
    // The body holds the scroll position. If it has no visible scroll bar, it passes the event on
    // to the list's parent.
    m_pList->DoEvent(event);
    return;
  }
  CVerticalLayoutUI::DoEvent(event);
}

// Returns false for a name it does not know, so that CListUI::SetAttribute can offer the attribute
// to the layout base.
bool TListInfoUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return IsNameEqual(name, n); };
  if (is(L"itemfont"))
    nFont = static_cast<int>(std::wcstol(value, nullptr, 10));
  else if (is(L"itemalign")) {
    uTextStyle &= ~(DT_LEFT | DT_CENTER | DT_RIGHT);
    if (std::wcsstr(value, L"center"))
      uTextStyle |= DT_CENTER;
    else if (std::wcsstr(value, L"right"))
      uTextStyle |= DT_RIGHT;
  } else if (is(L"itemendellipsis")) {
    if (ParseBool(value))
      uTextStyle |= DT_END_ELLIPSIS;
    else
      uTextStyle &= ~DT_END_ELLIPSIS;
  } else if (is(L"itemtextpadding"))
    rcTextPadding = ParseRectValue(value);
  else if (is(L"itemtextcolor"))
    dwTextColor = CRenderEngine::ParseColor(value);
  else if (is(L"itembkcolor"))
    dwBkColor = CRenderEngine::ParseColor(value);
  else if (is(L"itemselectedtextcolor"))
    dwSelectedTextColor = CRenderEngine::ParseColor(value);
  else if (is(L"itemselectedbkcolor"))
    dwSelectedBkColor = CRenderEngine::ParseColor(value);
  else if (is(L"itemhottextcolor"))
    dwHotTextColor = CRenderEngine::ParseColor(value);
  else if (is(L"itemhotbkcolor"))
    dwHotBkColor = CRenderEngine::ParseColor(value);
  else if (is(L"itemdisabledtextcolor"))
    dwDisabledTextColor = CRenderEngine::ParseColor(value);
  else if (is(L"itemdisabledbkcolor"))
    dwDisabledBkColor = CRenderEngine::ParseColor(value);
  else if (is(L"itembkimage"))
    sBkImage = value;
  else if (is(L"itemselectedimage"))
    sSelectedImage = value;
  else if (is(L"itemhotimage"))
    sHotImage = value;
  else if (is(L"itemshowhtml"))
    bShowHtml = ParseBool(value);
  else
    return false;
  return true;
}

void CListUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return IsNameEqual(name, n); };
  // The setting is just stored here and takes effect at the next SetPos.
  if (is(L"header"))
    m_bHeaderHidden = IsNameEqual(value, L"hidden");
  else if (is(L"vscrollbar") || is(L"hscrollbar") || is(L"vscrollbarstyle") || is(L"scrollstepsize"))
    m_pList->SetAttribute(name, value);
  else if (!m_ListInfo.SetAttribute(name, value))
    CVerticalLayoutUI::SetAttribute(name, value);
}

// ---- shared item behaviour ----

namespace {

// Turns a control into its list-owner interface. A null control gives null, so rows test m_pOwner
// before using it.
IListOwnerUI* OwnerOf(CControlUI* owner) {
  if (!owner) return nullptr;
  return static_cast<IListOwnerUI*>(owner->GetInterface(_T("IListOwner")));
}

// Disabled wins over selected, and selected over hot. A state color replaces the normal one even
// when it is 0, which then draws no fill, whereas an empty state image leaves the normal image in
// place.
void PaintItemBk(HDC hdc, CControlUI* self, IListOwnerUI* owner, bool selected, UINT state, const RECT& rc) {
  if (!owner) return;
  TListInfoUI* li = owner->GetListInfo();
  DWORD color = li->dwBkColor;
  CDuiString image = li->sBkImage;
  if (!self->IsEnabled())
    color = li->dwDisabledBkColor;
  else if (selected) {
    color = li->dwSelectedBkColor;
    if (!li->sSelectedImage.IsEmpty()) image = li->sSelectedImage;
  } else if (state & UISTATE_HOT) {
    color = li->dwHotBkColor;
    if (!li->sHotImage.IsEmpty()) image = li->sHotImage;
  }
  if (color) CRenderEngine::DrawColor(hdc, rc, color);
  if (!image.IsEmpty()) self->DrawImage(hdc, image);
}

}  // namespace

// ---- shared by every list item ----

template <class Base>
LPVOID TListItemUI<Base>::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("ListItem"))) return static_cast<IListItemUI*>(this);
  return Base::GetInterface(name);
}

template <class Base>
void TListItemUI<Base>::SetOwner(CControlUI* owner) {
  m_pOwner = OwnerOf(owner);
}

template <class Base>
void TListItemUI<Base>::SetVisible(bool visible) {
  Base::SetVisible(visible);
  // The flag is cleared before the list is told. SelectItem(-1) then calls Select(false) on this
  // row, which finds nothing left to change, and the list ends with no selection.
  if (!this->IsVisible() && m_bSelected) {
    m_bSelected = false;
    if (m_pOwner) m_pOwner->SelectItem(-1);
  }
}

template <class Base>
bool TListItemUI<Base>::Select(bool select, bool triggerEvent) {
  if (!this->IsEnabled()) return false;
  if (select == m_bSelected) return true;
  // The flag changes before the list is called, because SelectItem calls Select(true) on this same
  // row. That inner call sees an equal flag and returns, which ends the loop between the two.
  m_bSelected = select;
  if (select && m_pOwner) m_pOwner->SelectItem(m_iIndex, false, triggerEvent);
  this->Invalidate();
  return true;
}

template <class Base>
bool TListItemUI<Base>::Activate() {
  if (!CControlUI::Activate()) return false;
  // Base is a template parameter, so inherited members need this-> for the compiler to find them.
  if (this->m_pManager) this->m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMACTIVATE);
  return true;
}

template <class Base>
void TListItemUI<Base>::DoEvent(TEventUI& event) {
  // A row that ignores the mouse hands mouse events to its list, or to its base when it has no
  // owner.
  if (!this->IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pOwner)
      m_pOwner->DoEvent(event);
    else
      Base::DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_DBLCLICK:
      if (this->IsEnabled()) {
        Activate();
        this->Invalidate();
      }
      return;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_RBUTTONDOWN:
      if (this->IsEnabled()) {
        // The itemclick notification goes out before the selection changes, so its handler still
        // sees the previous row in the list.
        if (this->m_pManager) this->m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMCLICK);
        Select();
        this->Invalidate();
      }
      return;
    // Button-up ends here, as do presses and keys, so the base class does not see them.
    case UIEVENT_BUTTONUP: return;
    case UIEVENT_KEYDOWN:
      if (m_pOwner) m_pOwner->DoEvent(event);
      return;
    case UIEVENT_MOUSEENTER:
      if (this->IsEnabled()) {
        m_uButtonState |= UISTATE_HOT;
        this->Invalidate();
      }
      break;
    case UIEVENT_MOUSELEAVE:
      // The hot bit is cleared without asking IsEnabled, so a row disabled while the pointer is
      // over it does not stay hot.
      m_uButtonState &= ~UISTATE_HOT;
      this->Invalidate();
      break;
    default: break;
  }
  Base::DoEvent(event);
}

template <class Base>
void TListItemUI<Base>::DrawItemBk(HDC hdc, const RECT& rc) {
  PaintItemBk(hdc, this, m_pOwner, m_bSelected, m_uButtonState, rc);
}

// The template bodies live in this source file, so the bases in use must be instantiated here. A
// new base needs its own line, or other files will fail to link.
template class TListItemUI<CControlUI>;
template class TListItemUI<CHorizontalLayoutUI>;

// ---- plain element ----

LPVOID CListElementUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("ListElement"))) return this;
  return TListItemUI::GetInterface(name);
}

void CListElementUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  // Selects without a notification. A row that has no owner yet just keeps the flag, and the
  // Reindex call in CListUI::AddAt later turns it into m_iCurSel.
  if (IsNameEqual(name, L"selected"))
    Select(ParseBool(value), false);
  else
    CControlUI::SetAttribute(name, value);
}

LPVOID CListLabelElementUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("ListLabelElement"))) return this;
  return CListElementUI::GetInterface(name);
}

SIZE CListLabelElementUI::EstimateSize(SIZE available) {
  SIZE sz = CListElementUI::EstimateSize(available);
  // Without a set height, the row takes font height plus 8 plus the scaled padding. A font height
  // of 14 with 2 above and 2 below gives 26. If the font is not found, 16 stands in for its
  // height.
  if (sz.cy == 0 && m_pManager) {
    int font = m_pOwner ? m_pOwner->GetListInfo()->nFont : -1;
    TFontInfo* f = m_pManager->GetFontInfo(font);
    RECT pad = m_pOwner ? GetDPIObj()->Scale(m_pOwner->GetListInfo()->rcTextPadding) : RECT{};
    sz.cy = (f ? f->tmHeight : 16) + 8 + pad.top + pad.bottom;
  }
  return sz;
}

bool CListLabelElementUI::DoPaint(HDC hdc, const RECT&, CControlUI*) {
  SIZE round = GetBorderRound();
  CRenderClip clip(hdc, m_rcItem, round.cx, round.cy);
  // The order matters: the list's state background lies lowest, then the row's own image, the
  // text, and the border on top.
  DrawItemBk(hdc, m_rcItem);
  PaintBkImage(hdc);
  DrawItemText(hdc, m_rcItem);
  PaintBorder(hdc);
  return true;
}

void CListLabelElementUI::DrawItemText(HDC hdc, const RECT& rcItem) {
  CDuiString text = GetDisplayText();
  if (text.IsEmpty()) return;
  // Default settings stand in when the row has no owner, so li is never null below.
  TListInfoUI info;
  TListInfoUI* li = m_pOwner ? m_pOwner->GetListInfo() : &info;
  DWORD color = !IsEnabled()                     ? li->dwDisabledTextColor
                : m_bSelected                    ? li->dwSelectedTextColor
                : (m_uButtonState & UISTATE_HOT) ? li->dwHotTextColor
                                                 : li->dwTextColor;
  RECT pad = GetDPIObj()->Scale(li->rcTextPadding);
  RECT rc{rcItem.left + pad.left, rcItem.top + pad.top, rcItem.right - pad.right, rcItem.bottom - pad.bottom};
  if (li->bShowHtml) {
    // No arrays are passed and the capacity is 0, so links in row text are drawn but not collected
    // for clicking.
    int n = 0;
    CRenderEngine::DrawHtmlText(hdc, m_pManager, rc, text, color, nullptr, nullptr, n, li->nFont, li->uTextStyle);
  } else {
    CRenderEngine::DrawText(hdc, m_pManager, rc, text, color, li->nFont, li->uTextStyle);
  }
}

LPVOID CListTextElementUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("ListTextElement"))) return this;
  return CListLabelElementUI::GetInterface(name);
}

CDuiString CListTextElementUI::GetText(int column) const {
  return column >= 0 && column < static_cast<int>(m_texts.size()) ? m_texts[column] : CDuiString();
}

void CListTextElementUI::SetText(int column, LPCTSTR text) {
  // Columns outside 0 to 63 are ignored. Setting column 3 on an empty row grows the list to four
  // entries, with 0 to 2 left empty.
  if (column < 0 || column > 63) return;
  if (column >= static_cast<int>(m_texts.size())) m_texts.resize(column + 1);
  m_texts[column] = text;
  Invalidate();
}

void CListTextElementUI::DrawItemText(HDC hdc, const RECT& rcItem) {
  // Without recorded columns, as with a hidden or empty header, the row draws its own single text
  // like a plain label row.
  if (!m_pOwner || m_pOwner->GetListInfo()->nColumns == 0) {
    CListLabelElementUI::DrawItemText(hdc, rcItem);
    return;
  }
  TListInfoUI* li = m_pOwner->GetListInfo();
  DWORD color = m_bSelected ? li->dwSelectedTextColor : li->dwTextColor;
  RECT pad = GetDPIObj()->Scale(li->rcTextPadding);
  for (int i = 0; i < li->nColumns; ++i) {
    // Left and right come from the header column, top and bottom from the row. A column at 100 to
    // 200 with 4 of padding on both sides gives text from 104 to 196. GetText returns an empty
    // string for columns that were never set.
    RECT rc{li->rcColumn[i].left + pad.left, rcItem.top + pad.top, li->rcColumn[i].right - pad.right,
            rcItem.bottom - pad.bottom};
    CRenderEngine::DrawText(hdc, m_pManager, rc, GetText(i), color, li->nFont, li->uTextStyle);
  }
}

// ---- container element ----

LPVOID CListContainerElementUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("ListContainerElement"))) return this;
  return TListItemUI::GetInterface(name);
}

void CListContainerElementUI::DoEvent(TEventUI& event) {
  // The wheel scrolls the list, not this row's own layout.
  if (event.Type == UIEVENT_SCROLLWHEEL && m_pOwner) {
    m_pOwner->DoEvent(event);
    return;
  }
  TListItemUI::DoEvent(event);
}

// CListLabelElementUI replaces DoPaint as a whole. This row adds the list background at the
// status-image step and leaves the rest of the painting to its base.
void CListContainerElementUI::PaintStatusImage(HDC hdc) { DrawItemBk(hdc, m_rcItem); }

}  // namespace DuiLib
