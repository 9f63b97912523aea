// Controls that react to the mouse: hover-reporting buttons, the pad tile
// button, image toggles and layouts that act as buttons.
#pragma once

#include "duilib/Control/UIButton.h"
#include "duilib/Layout/UILayouts.h"

namespace DuiLib {

class CButtonExUI : public CButtonUI {
 public:
  LPCTSTR GetClass() const override { return _T("ButtonExUI"); }
  void DoEvent(TEventUI& event) override;
};

class COptionExUI : public COptionUI {
 public:
  LPCTSTR GetClass() const override { return _T("OptionExUI"); }
  void DoEvent(TEventUI& event) override;
};

class CVerticalLayoutButtonUI : public CVerticalLayoutUI {
 public:
  LPCTSTR GetClass() const override { return _T("VerticalLayoutButtonUI"); }
  void DoEvent(TEventUI& event) override;
};

class CClickableVLayoutUI : public CHorizontalLayoutUI {
 public:
  LPCTSTR GetClass() const override { return _T("ClickableVLayoutUI"); }
  void DoEvent(TEventUI& event) override;
};

class CButtonPadExUI : public CControlUI {
 public:
  LPCTSTR GetClass() const override { return _T("ButtonPadExUI"); }
  void DoEvent(TEventUI& event) override;
  void SetPadState(bool firstFlag, bool secondFlag, int padState);
  bool GetFirstFlag() const;
  bool GetSecondFlag() const;
  int GetPadState() const { return m_nPadState; }
  void SetHoverPartner(CControlUI* partner) { m_pPartner = partner; }

 private:
  bool FlagsHidden() const { return m_nPadState == 1 || m_nPadState == 5 || m_nPadState == 7; }
  CControlUI* m_pPartner = nullptr;
  bool m_bFirst = false;
  bool m_bSecond = false;
  int m_nPadState = 1;
};

class CSystemButtonExUI;
// Told when the mouse enters or leaves a system button.
class ISystemButtonHoverListener {
 public:
  virtual ~ISystemButtonHoverListener() = default;
  virtual void OnHover(CSystemButtonExUI* button, const RECT& clientRect) = 0;
  virtual void OnLeave(CSystemButtonExUI* button) = 0;
};

class CSystemButtonExUI : public CButtonUI {
 public:
  ~CSystemButtonExUI() override;
  LPCTSTR GetClass() const override { return _T("SystemButtonExUI"); }
  void DoEvent(TEventUI& event) override;
  void SetHoverListener(ISystemButtonHoverListener* listener) { m_pListener = listener; }

 private:
  ISystemButtonHoverListener* m_pListener = nullptr;
};

class COptionExpandExUI : public CControlUI {
 public:
  COptionExpandExUI();
  LPCTSTR GetClass() const override { return _T("OptionExpandExUI"); }
  void DoEvent(TEventUI& event) override;
  bool DoPaint(HDC hdc, const RECT& rcPaint, CControlUI* stopControl) override;
  bool IsPointingLeft() const { return m_bLeft; }
  void SetPointingLeft(bool v) {
    m_bLeft = v;
    Invalidate();
  }
  bool IsHot() const { return m_bHot; }
  LPCTSTR CurrentImage() const;

 private:
  bool m_bHot = false;
  bool m_bLeft = false;
  CDuiString m_sDest;
};

class COptionSelExUI : public CControlUI {
 public:
  LPCTSTR GetClass() const override { return _T("OptionSelExUI"); }
  void DoEvent(TEventUI& event) override;
  bool DoPaint(HDC hdc, const RECT& rcPaint, CControlUI* stopControl) override;
  bool IsAllSelected() const { return m_nCheck == 0; }
  void SetCheckState(int state) { m_nCheck = state; }
  int GetCheckState() const { return m_nCheck; }
  LPCTSTR CurrentImage() const;

 private:
  bool m_bHot = false;
  int m_nCheck = 2;
};

class CHorizontalButtonLayoutUI : public CHorizontalLayoutUI {
 public:
  LPCTSTR GetClass() const override { return _T("HorizontalButtonLayout"); }
  UINT GetControlFlags() const override { return UIFLAG_TABSTOP | UIFLAG_SETCURSOR; }
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void DoEvent(TEventUI& event) override;
  void PaintBkColor(HDC hdc) override;
  void PaintStatusImage(HDC hdc) override;
  // The colour and image the current state paints (0 / empty: none).
  DWORD CurrentBkColor() const;
  CDuiString CurrentImage() const;
  bool IsHot() const { return m_bHot; }
  bool IsPushed() const { return (m_uState & UISTATE_PUSHED) != 0; }

 private:
  CDuiString m_sNormal, m_sHot, m_sPushed, m_sDisabled;
  DWORD m_dwNormal = 0, m_dwHot = 0, m_dwPushed = 0, m_dwDisabled = 0;
  bool m_bHot = false;
  UINT m_uState = 0;
};

class CHLayoutExUI : public CHorizontalLayoutUI {
 public:
  LPCTSTR GetClass() const override { return _T("HLayoutExUI"); }
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void DoEvent(TEventUI& event) override;
  void SetSelected(bool selected);
  bool IsSelected() const { return m_bSelected; }

 private:
  DWORD m_dwHot = 0;
  DWORD m_dwSelected = 0;
  bool m_bSelected = false;
};

}  // namespace DuiLib
