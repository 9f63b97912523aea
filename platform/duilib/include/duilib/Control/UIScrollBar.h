// Scroll bar of a container: a track and a thumb that can be dragged.
#pragma once

#include "duilib/Core/UIControl.h"

namespace DuiLib {

class CContainerUI;

class CScrollBarUI : public CControlUI {
 public:
  CScrollBarUI();
  LPCTSTR GetClass() const override { return _T("ScrollBarUI"); }
  LPVOID GetInterface(LPCTSTR name) override;

  CContainerUI* GetOwner() const { return m_pOwner; }
  void SetOwner(CContainerUI* owner) { m_pOwner = owner; }
  bool IsHorizontal() const { return m_bHorizontal; }
  void SetHorizontal(bool horizontal);
  int GetScrollRange() const { return m_nRange; }
  void SetScrollRange(int range);
  int GetScrollPos() const { return m_nScrollPos; }
  void SetScrollPos(int pos);
  int GetLineSize() const;
  void SetLineSize(int size) { m_nLineSize = size; }
  RECT GetThumbRect() const;

  void DoEvent(TEventUI& event) override;
  bool DoPaint(HDC hdc, const RECT& rcPaint, CControlUI* stopControl) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;

 private:
  CContainerUI* m_pOwner = nullptr;
  bool m_bHorizontal = false;
  int m_nRange = 100;
  int m_nScrollPos = 0;
  int m_nLineSize = 8;
  bool m_bDragging = false;
  bool m_bHot = false;
  int m_nDragStartPos = 0;
  POINT m_ptDragStart{};
  DWORD m_dwThumbColor = 0xFFC8C8C8;
  DWORD m_dwThumbHotColor = 0xFFA8A8A8;
  CDuiString m_sThumbNormalImage;
  CDuiString m_sThumbHotImage;
  CDuiString m_sThumbPushedImage;
  CDuiString m_sBkNormalImage;
};

}  // namespace DuiLib
