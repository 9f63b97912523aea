// Buttons, options (selectable, grouped) and check boxes.
// A click notifies "click" first; an option then changes its selection,
// and "selectchanged" follows only when the state really changed.
#pragma once

#include "duilib/Control/UILabel.h"

namespace DuiLib {

class CButtonUI : public CLabelUI {
 public:
  CButtonUI();
  LPCTSTR GetClass() const override { return _T("ButtonUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;
  bool Activate() override;
  void SetEnabled(bool enable = true) override;
  void DoEvent(TEventUI& event) override;

  CDuiString GetNormalImage() const { return m_sNormalImage; }
  void SetNormalImage(LPCTSTR v) {
    m_sNormalImage = v;
    Invalidate();
  }
  CDuiString GetHotImage() const { return m_sHotImage; }
  void SetHotImage(LPCTSTR v) {
    m_sHotImage = v;
    Invalidate();
  }
  CDuiString GetPushedImage() const { return m_sPushedImage; }
  void SetPushedImage(LPCTSTR v) {
    m_sPushedImage = v;
    Invalidate();
  }
  CDuiString GetFocusedImage() const { return m_sFocusedImage; }
  void SetFocusedImage(LPCTSTR v) {
    m_sFocusedImage = v;
    Invalidate();
  }
  CDuiString GetDisabledImage() const { return m_sDisabledImage; }
  void SetDisabledImage(LPCTSTR v) {
    m_sDisabledImage = v;
    Invalidate();
  }
  CDuiString GetHotForeImage() const { return m_sHotForeImage; }
  void SetHotForeImage(LPCTSTR v) {
    m_sHotForeImage = v;
    Invalidate();
  }
  void SetHotBkColor(DWORD c) {
    m_dwHotBkColor = c;
    Invalidate();
  }
  DWORD GetHotBkColor() const { return m_dwHotBkColor; }
  void SetPushedBkColor(DWORD c) {
    m_dwPushedBkColor = c;
    Invalidate();
  }
  void SetDisabledBkColor(DWORD c) {
    m_dwDisabledBkColor = c;
    Invalidate();
  }
  void SetHotTextColor(DWORD c) {
    m_dwHotTextColor = c;
    Invalidate();
  }
  DWORD GetHotTextColor() const { return m_dwHotTextColor; }
  void SetPushedTextColor(DWORD c) {
    m_dwPushedTextColor = c;
    Invalidate();
  }
  void SetFocusedTextColor(DWORD c) {
    m_dwFocusedTextColor = c;
    Invalidate();
  }
  UINT GetButtonState() const { return m_uButtonState; }

  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintText(HDC hdc) override;
  void PaintStatusImage(HDC hdc) override;
  void PaintForeImage(HDC hdc) override;

 protected:
  UINT m_uButtonState = 0;
  DWORD m_dwHotBkColor = 0;
  DWORD m_dwPushedBkColor = 0;
  DWORD m_dwDisabledBkColor = 0;
  DWORD m_dwHotTextColor = 0;
  DWORD m_dwPushedTextColor = 0;
  DWORD m_dwFocusedTextColor = 0;
  CDuiString m_sNormalImage;
  CDuiString m_sHotImage;
  CDuiString m_sHotForeImage;
  CDuiString m_sPushedImage;
  CDuiString m_sPushedForeImage;
  CDuiString m_sFocusedImage;
  CDuiString m_sDisabledImage;
};

class COptionUI : public CButtonUI {
 public:
  COptionUI() = default;
  ~COptionUI() override;
  LPCTSTR GetClass() const override { return _T("OptionUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
  bool Activate() override;
  void SetEnabled(bool enable = true) override;

  CDuiString GetGroup() const { return m_sGroupName; }
  void SetGroup(LPCTSTR group);
  bool IsSelected() const { return m_bSelected; }
  virtual void Selected(bool selected, bool triggerEvent = true);

  CDuiString GetSelectedImage() const { return m_sSelectedImage; }
  void SetSelectedImage(LPCTSTR v) {
    m_sSelectedImage = v;
    Invalidate();
  }
  CDuiString GetSelectedHotImage() const { return m_sSelectedHotImage; }
  void SetSelectedHotImage(LPCTSTR v) {
    m_sSelectedHotImage = v;
    Invalidate();
  }
  void SetSelectedTextColor(DWORD c) {
    m_dwSelectedTextColor = c;
    Invalidate();
  }
  DWORD GetSelectedTextColor() const { return m_dwSelectedTextColor; }
  void SetSelectedBkColor(DWORD c) {
    m_dwSelectedBkColor = c;
    Invalidate();
  }
  DWORD GetSelectBkColor() const { return m_dwSelectedBkColor; }
  CDuiString GetSelectedForedImage() const { return m_sSelectedForeImage; }
  void SetSelectedForedImage(LPCTSTR v) {
    m_sSelectedForeImage = v;
    Invalidate();
  }

  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintStatusImage(HDC hdc) override;
  void PaintForeImage(HDC hdc) override;
  void PaintText(HDC hdc) override;

 protected:
  bool m_bSelected = false;
  CDuiString m_sGroupName;
  DWORD m_dwSelectedBkColor = 0;
  DWORD m_dwSelectedTextColor = 0;
  CDuiString m_sSelectedImage;
  CDuiString m_sSelectedHotImage;
  CDuiString m_sSelectedPushedImage;
  CDuiString m_sSelectedForeImage;
};

class CCheckBoxUI : public COptionUI {
 public:
  LPCTSTR GetClass() const override { return _T("CheckBoxUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  void SetCheck(bool check, bool triggerEvent = true) { Selected(check, triggerEvent); }
  bool GetCheck() const { return IsSelected(); }
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
};

}  // namespace DuiLib
