// Lists: a header and a scrolling body of items. Items send "itemclick"
// when pressed and the list sends "itemselect" when the selection changes.
#pragma once

#include "duilib/Control/UIButton.h"
#include "duilib/Layout/UILayouts.h"

namespace DuiLib {

struct TListInfoUI {
  int nColumns = 0;
  RECT rcColumn[32]{};
  int nFont = -1;
  UINT uTextStyle = DT_VCENTER | DT_SINGLELINE;
  RECT rcTextPadding{};
  DWORD dwTextColor = 0xFF000000;
  DWORD dwBkColor = 0;
  DWORD dwSelectedTextColor = 0xFF000000;
  DWORD dwSelectedBkColor = 0xFFC1E3FF;
  DWORD dwHotTextColor = 0xFF000000;
  DWORD dwHotBkColor = 0xFFE9F5FF;
  DWORD dwDisabledTextColor = 0xFFCCCCCC;
  DWORD dwDisabledBkColor = 0;
  CDuiString sBkImage;
  CDuiString sSelectedImage;
  CDuiString sHotImage;
  bool bShowHtml = false;
  // The "item..." skin attributes of lists and combos; false for any other name.
  bool SetAttribute(LPCTSTR name, LPCTSTR value);
};

class IListOwnerUI {
 public:
  virtual ~IListOwnerUI() = default;
  virtual TListInfoUI* GetListInfo() = 0;
  virtual int GetCurSel() const = 0;
  virtual bool SelectItem(int index, bool takeFocus = false, bool triggerEvent = true) = 0;
  virtual void DoEvent(TEventUI& event) = 0;
};

class IListItemUI {
 public:
  virtual ~IListItemUI() = default;
  virtual int GetIndex() const = 0;
  virtual void SetIndex(int index) = 0;
  virtual IListOwnerUI* GetOwner() = 0;
  virtual void SetOwner(CControlUI* owner) = 0;
  virtual bool IsSelected() const = 0;
  virtual bool Select(bool select = true, bool triggerEvent = true) = 0;
  virtual bool IsExpanded() const = 0;
  virtual bool Expand(bool expand = true) = 0;
  virtual void DrawItemText(HDC hdc, const RECT& rcItem) = 0;
};

class CListHeaderUI : public CHorizontalLayoutUI {
 public:
  LPCTSTR GetClass() const override { return _T("ListHeaderUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  SIZE EstimateSize(SIZE available) override;
};

// A header cell; a click sends "headerclick".
class CListHeaderItemUI : public CButtonUI {
 public:
  CListHeaderItemUI();
  LPCTSTR GetClass() const override { return _T("ListHeaderItemUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  bool Activate() override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
};

class CListUI;

class CListBodyUI : public CVerticalLayoutUI {
 public:
  explicit CListBodyUI(CListUI* owner) : m_pOwner(owner) {}
  LPCTSTR GetClass() const override { return _T("ListBodyUI"); }
  void DoEvent(TEventUI& event) override;

 private:
  CListUI* m_pOwner;
};

class CListUI : public CVerticalLayoutUI, public IListOwnerUI {
 public:
  CListUI();
  LPCTSTR GetClass() const override { return _T("ListUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override { return UIFLAG_TABSTOP; }

  CListHeaderUI* GetHeader() const { return m_pHeader; }
  CContainerUI* GetList() const { return m_pList; }
  TListInfoUI* GetListInfo() override { return &m_ListInfo; }
  int GetCurSel() const override { return m_iCurSel; }
  bool SelectItem(int index, bool takeFocus = false, bool triggerEvent = true) override;
  void EnsureVisible(int index);

  CControlUI* GetItemAt(int index) const override;
  int GetItemIndex(CControlUI* control) const override;
  bool SetItemIndex(CControlUI* control, int index) override;
  int GetCount() const override;
  bool Add(CControlUI* control) override;
  bool AddAt(CControlUI* control, int index) override;
  bool Remove(CControlUI* control, bool doNotDestroy = false) override;
  bool RemoveAt(int index, bool doNotDestroy = false) override;
  void RemoveAll() override;

  SIZE GetScrollPos() const override;
  SIZE GetScrollRange() const override;
  void SetScrollPos(SIZE pos, bool notify = true) override;
  void LineUp() override;
  void LineDown() override;
  void PageUp() override;
  void PageDown() override;
  void HomeUp() override;
  void EndDown() override;
  void EnableScrollBar(bool enableVertical = true, bool enableHorizontal = false) override;
  CScrollBarUI* GetVerticalScrollBar() const override;

  void SetPos(RECT rc, bool needInvalidate = true) override;
  // Header and body are placed by SetPos, not by a plain shift.
  void ShiftPos(SIZE offset) override { CControlUI::ShiftPos(offset); }
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;

 protected:
  bool ShiftChildren(SIZE) override { return false; }

 private:
  void Reindex();
  CListHeaderUI* m_pHeader;
  CListBodyUI* m_pList;
  bool m_bHeaderHidden = false;
  int m_iCurSel = -1;
  TListInfoUI m_ListInfo;
};

// What every list item shares, over the control it is built on (a plain
// control, or a horizontal layout holding child controls).
template <class Base>
class TListItemUI : public Base, public IListItemUI {
 public:
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override { return UIFLAG_WANTRETURN; }
  int GetIndex() const override { return m_iIndex; }
  void SetIndex(int index) override { m_iIndex = index; }
  IListOwnerUI* GetOwner() override { return m_pOwner; }
  void SetOwner(CControlUI* owner) override;
  bool IsSelected() const override { return m_bSelected; }
  bool Select(bool select = true, bool triggerEvent = true) override;
  void DrawItemText(HDC, const RECT&) override {}
  bool Activate() override;
  void SetVisible(bool visible = true) override;
  void DoEvent(TEventUI& event) override;
  void DrawItemBk(HDC hdc, const RECT& rcItem);

 protected:
  int m_iIndex = -1;
  bool m_bSelected = false;
  UINT m_uButtonState = 0;
  IListOwnerUI* m_pOwner = nullptr;
};

class CListElementUI : public TListItemUI<CControlUI> {
 public:
  LPCTSTR GetClass() const override { return _T("ListElementUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  bool IsExpanded() const override { return false; }
  bool Expand(bool) override { return false; }
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
};

class CListLabelElementUI : public CListElementUI {
 public:
  LPCTSTR GetClass() const override { return _T("ListLabelElementUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  SIZE EstimateSize(SIZE available) override;
  bool DoPaint(HDC hdc, const RECT& rcPaint, CControlUI* stopControl) override;
  void DrawItemText(HDC hdc, const RECT& rcItem) override;
};

class CListTextElementUI : public CListLabelElementUI {
 public:
  LPCTSTR GetClass() const override { return _T("ListTextElementUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  CDuiString GetText(int column) const;
  void SetText(int column, LPCTSTR text);
  using CControlUI::GetText;
  using CControlUI::SetText;
  void DrawItemText(HDC hdc, const RECT& rcItem) override;

 private:
  std::vector<CDuiString> m_texts;
};

class CListContainerElementUI : public TListItemUI<CHorizontalLayoutUI> {
 public:
  LPCTSTR GetClass() const override { return _T("ListContainerElementUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  bool IsExpanded() const override { return m_bExpanded; }
  bool Expand(bool expand = true) override {
    m_bExpanded = expand;
    return true;
  }
  void DoEvent(TEventUI& event) override;
  void PaintStatusImage(HDC hdc) override;

 protected:
  bool m_bExpanded = false;
};

}  // namespace DuiLib
