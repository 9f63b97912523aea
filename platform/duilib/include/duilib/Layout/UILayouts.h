// Layouts: vertical, horizontal, tile, tab and the animated tab layout.
#pragma once

#include "duilib/Core/UIContainer.h"

namespace DuiLib {

class CVerticalLayoutUI : public CContainerUI {
 public:
  LPCTSTR GetClass() const override { return _T("VerticalLayoutUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override { return 0; }
  void SetPos(RECT rc, bool needInvalidate = true) override;
  void ShiftPos(SIZE offset) override { ShiftInLine(offset); }
  // Auto height: a vertical layout without a fixed height and with
  // "autocalcheight" asks its children.
  SIZE EstimateSize(SIZE available) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;

 protected:
  bool ShiftChildren(SIZE offset) override;
  bool m_bAutoCalcHeight = false;
};

class CHorizontalLayoutUI : public CContainerUI {
 public:
  LPCTSTR GetClass() const override { return _T("HorizontalLayoutUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  void SetPos(RECT rc, bool needInvalidate = true) override;
  void ShiftPos(SIZE offset) override { ShiftInLine(offset); }
  SIZE EstimateSize(SIZE available) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;

 protected:
  bool ShiftChildren(SIZE offset) override;
  bool m_bAutoCalcWidth = false;
};

class CTileLayoutUI : public CContainerUI {
 public:
  LPCTSTR GetClass() const override { return _T("TileLayoutUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  void SetPos(RECT rc, bool needInvalidate = true) override;
  SIZE GetItemSize() const;
  void SetItemSize(SIZE sz) {
    m_szItem = sz;
    NeedUpdate();
  }
  // Columns in use (fixed by SetColumns, or from the item width).
  int GetColumns() const { return m_nColumns; }
  void SetColumns(int cols);
  int GetChildVPadding() const;
  void SetChildVPadding(int padding) {
    m_iChildVPadding = padding;
    NeedUpdate();
  }
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;

 protected:
  SIZE m_szItem{};
  int m_nColumns = 1;
  bool m_bColumnsFixed = false;
  int m_iChildVPadding = -1;  // -1: same as child padding
};

class CTabLayoutUI : public CContainerUI {
 public:
  LPCTSTR GetClass() const override { return _T("TabLayoutUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  bool Add(CControlUI* control) override;
  bool AddAt(CControlUI* control, int index) override;
  bool Remove(CControlUI* control, bool doNotDestroy = false) override;
  void RemoveAll() override;
  int GetCurSel() const { return m_iCurSel; }
  // Shows page index and hides the others; "tabselect" (wParam new, lParam old).
  virtual bool SelectItem(int index, bool triggerEvent = true);
  virtual bool SelectItem(CControlUI* control, bool triggerEvent = true);
  void SetPos(RECT rc, bool needInvalidate = true) override;
  void DoInit() override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;

 protected:
  int m_iCurSel = -1;
  int m_iInitSel = -1;
};

// Tab layout whose new page slides in (from the side it lies on) over control
// timers; selection, visibility and "tabselect" change at once, as in the plain
// tab layout, and the page ends where the plain layout puts it.
class CAnimationTabLayoutUI : public CTabLayoutUI {
 public:
  LPCTSTR GetClass() const override { return _T("AnimationTabLayoutUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  bool IsVerticalDirection() const { return m_bVertical; }
  bool SelectItem(int index, bool triggerEvent = true) override;
  using CTabLayoutUI::SelectItem;
  void SetPos(RECT rc, bool needInvalidate = true) override;
  void DoEvent(TEventUI& event) override;
  bool IsAnimating() const { return m_nStep >= 0; }

  static constexpr UINT kAnimationTimerId = 0x7A11;
  static constexpr int kAnimationSteps = 10;
  static constexpr UINT kAnimationIntervalMs = 20;

 private:
  void StopAnimation();

  bool m_bVertical = false;
  int m_nStep = -1;      // -1: not animating
  int m_nDirection = 1;  // +1: the page comes from the right (below), -1: from the left (above)
};

}  // namespace DuiLib
