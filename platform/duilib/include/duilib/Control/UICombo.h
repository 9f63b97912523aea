// Combo box: list items shown in a drop-down window; the chosen item's text
// is the combo's text. Choosing sends "itemselect".
#pragma once

#include "duilib/Control/UIList.h"

namespace DuiLib {

class CComboWnd;

class CComboUI : public CContainerUI, public IListOwnerUI {
 public:
  CComboUI();
  ~CComboUI() override;
  LPCTSTR GetClass() const override { return _T("ComboUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override { return IsEnabled() ? UIFLAG_TABSTOP | UIFLAG_SETCURSOR : 0; }

  CDuiString GetText() const override;
  TListInfoUI* GetListInfo() override { return &m_ListInfo; }
  int GetCurSel() const override { return m_iCurSel; }
  bool SelectItem(int index, bool takeFocus = false, bool triggerEvent = true) override;
  bool Add(CControlUI* control) override;
  bool AddAt(CControlUI* control, int index) override;
  bool Remove(CControlUI* control, bool doNotDestroy = false) override;
  bool RemoveAt(int index, bool doNotDestroy = false) override;
  void RemoveAll() override;

  // Opens the drop-down (also on a click); returns false when it cannot.
  bool Activate() override;
  bool IsDropped() const { return m_pWindow != nullptr; }
  CComboWnd* GetDropWindow() const { return m_pWindow; }
  SIZE GetDropBoxSize() const;
  void SetDropBoxSize(SIZE sz) { m_szDropBox = sz; }
  RECT GetTextPadding() const;
  void SetTextPadding(RECT rc) {
    m_rcTextPadding = rc;
    Invalidate();
  }

  void SetPos(RECT rc, bool needInvalidate = true) override;
  // Its items live in the drop-down: pointer hits stop at the combo itself.
  CControlUI* FindControl(FINDCONTROLPROC proc, LPVOID data, UINT flags) override;
  void DoEvent(TEventUI& event) override;
  bool DoPaint(HDC hdc, const RECT& rcPaint, CControlUI* stopControl) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintStatusImage(HDC hdc) override;
  void PaintText(HDC hdc) override;

 private:
  friend class CComboWnd;
  void Reindex();
  CComboWnd* m_pWindow = nullptr;
  int m_iCurSel = -1;
  TListInfoUI m_ListInfo;
  SIZE m_szDropBox{0, 150};
  RECT m_rcTextPadding{4, 0, 4, 0};
  UINT m_uButtonState = 0;
  int m_iFont = -1;
  DWORD m_dwTextColor = 0;
  CDuiString m_sNormalImage, m_sHotImage, m_sPushedImage, m_sDisabledImage;
};

}  // namespace DuiLib
