// Containers: a list of child controls, insets, child padding and scrolling.
#pragma once

#include <vector>

#include "duilib/Core/UIControl.h"

namespace DuiLib {

class CScrollBarUI;

class IContainerUI {
 public:
  virtual ~IContainerUI() = default;
  virtual CControlUI* GetItemAt(int index) const = 0;
  virtual int GetItemIndex(CControlUI* control) const = 0;
  virtual bool SetItemIndex(CControlUI* control, int index) = 0;
  virtual int GetCount() const = 0;
  virtual bool Add(CControlUI* control) = 0;
  virtual bool AddAt(CControlUI* control, int index) = 0;
  virtual bool Remove(CControlUI* control, bool doNotDestroy = false) = 0;
  virtual bool RemoveAt(int index, bool doNotDestroy = false) = 0;
  virtual void RemoveAll() = 0;
};

class CContainerUI : public CControlUI, public IContainerUI {
 public:
  CContainerUI();
  ~CContainerUI() override;

  LPCTSTR GetClass() const override { return _T("ContainerUI"); }
  LPVOID GetInterface(LPCTSTR name) override;

  CControlUI* GetItemAt(int index) const override;
  int GetItemIndex(CControlUI* control) const override;
  bool SetItemIndex(CControlUI* control, int index) override;
  int GetCount() const override { return static_cast<int>(m_items.size()); }
  bool Add(CControlUI* control) override;
  bool AddAt(CControlUI* control, int index) override;
  // Removed children are destroyed (later, when delayed destroy is on) unless doNotDestroy.
  bool Remove(CControlUI* control, bool doNotDestroy = false) override;
  bool RemoveAt(int index, bool doNotDestroy = false) override;
  void RemoveAll() override;
  bool IsAutoDestroy() const { return m_bAutoDestroy; }
  void SetAutoDestroy(bool v) { m_bAutoDestroy = v; }

  void DoEvent(TEventUI& event) override;
  void SetVisible(bool visible = true) override;
  void SetInternVisible(bool visible = true) override;
  void SetEnabled(bool enable = true) override;
  void SetMouseEnabled(bool enable = true) override;

  virtual RECT GetInset() const;
  virtual void SetInset(RECT rc);
  virtual int GetChildPadding() const;
  virtual void SetChildPadding(int padding);
  virtual UINT GetChildAlign() const { return m_uChildAlign; }
  virtual void SetChildAlign(UINT align) {
    m_uChildAlign = align;
    NeedUpdate();
  }
  virtual UINT GetChildVAlign() const { return m_uChildVAlign; }
  virtual void SetChildVAlign(UINT align) {
    m_uChildVAlign = align;
    NeedUpdate();
  }
  virtual bool IsMouseChildEnabled() const { return m_bMouseChildEnabled; }
  virtual void SetMouseChildEnabled(bool enable = true) { m_bMouseChildEnabled = enable; }

  CControlUI* FindSubControl(LPCTSTR name);

  void SetPos(RECT rc, bool needInvalidate = true) override;
  void Move(SIZE offset, bool needInvalidate = true) override;
  bool DoPaint(HDC hdc, const RECT& rcPaint, CControlUI* stopControl) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
  CControlUI* FindControl(FINDCONTROLPROC proc, LPVOID data, UINT flags) override;

  // Scrolling (device pixels)
  virtual SIZE GetScrollPos() const;
  virtual SIZE GetScrollRange() const;
  virtual void SetScrollPos(SIZE pos, bool notify = true);
  virtual void SetScrollStepSize(int size) { m_nScrollStepSize = size; }
  virtual int GetScrollStepSize() const;
  virtual void LineUp();
  virtual void LineDown();
  virtual void PageUp();
  virtual void PageDown();
  virtual void HomeUp();
  virtual void EndDown();
  virtual void LineLeft();
  virtual void LineRight();
  virtual void EnableScrollBar(bool enableVertical = true, bool enableHorizontal = false);
  virtual CScrollBarUI* GetVerticalScrollBar() const { return m_pVerticalScrollBar; }
  virtual CScrollBarUI* GetHorizontalScrollBar() const { return m_pHorizontalScrollBar; }

 protected:
  // Shows/hides the bars for the needed content size and places them.
  virtual void ProcessScrollBar(RECT rc, int cxRequired, int cyRequired);
  // The content area: position less inset and visible bars.
  RECT GetContentRect() const;
  void SetFloatPos(int index);
  // Places the children one after another along one axis (vertical and
  // horizontal layouts): fixed sizes first, stretched children share the rest.
  void LayoutInLine(bool horizontal);
  // Moves the children laid out by the last layout by offset instead of laying
  // them out again; false for containers whose layout is not a plain shift.
  virtual bool ShiftChildren(SIZE offset);
  // ShiftPos of a container whose children follow it by a plain shift.
  void ShiftInLine(SIZE offset);
  // Size along the axis that the visible children need, with paddings and inset.
  int MeasureInLine(SIZE available, bool horizontal);

  std::vector<CControlUI*> m_items;
  RECT m_rcInset{};  // unscaled
  int m_iChildPadding = 0;
  UINT m_uChildAlign = DT_LEFT;
  UINT m_uChildVAlign = DT_TOP;
  bool m_bAutoDestroy = true;
  bool m_bMouseChildEnabled = true;
  bool m_bScrollProcess = false;
  int m_nScrollStepSize = 0;
  CScrollBarUI* m_pVerticalScrollBar = nullptr;
  CScrollBarUI* m_pHorizontalScrollBar = nullptr;
};

}  // namespace DuiLib
