// Single-line edits of the client: number edits that report their value,
// an edit that paints a unit, and the search edit.
#pragma once

#include <functional>

#include "duilib/Control/UIEdit.h"

namespace DuiLib {

// (value, reason) reported by the number edits.
using ValueHandler = std::function<void(int value, int reason)>;

class CResetValueEditUI : public CEditUI {
 public:
  CResetValueEditUI();
  LPCTSTR GetClass() const override { return _T("ResetValueEditUI"); }
  void DoEvent(TEventUI& event) override;
  using CEditUI::Init;
  void Init(int value, int defaultValue, int minimum);
  void SetValue(int value);
  int GetValue() const { return m_nValue; }
  int GetDefault() const { return m_nDefault; }
  void SetValueHandler(ValueHandler handler) { m_handler = std::move(handler); }

 private:
  bool OnOwnNotify(void* param);
  void ShowValue();
  bool m_bFocused = false;
  int m_nDefault = 0;
  int m_nValue = 0;
  int m_nMin = 0;
  ValueHandler m_handler;
};

class CPriceItemEditExUI : public CEditUI {
 public:
  CPriceItemEditExUI();
  LPCTSTR GetClass() const override { return _T("PriceItemEditExUI"); }
  void DoEvent(TEventUI& event) override;
  void SetValueHandler(ValueHandler handler) { m_handler = std::move(handler); }
  const CDuiString& GetRawText() const { return m_sRaw; }

 private:
  bool OnOwnNotify(void* param);
  void Report(int reason);
  bool m_bQuiet = true;
  CDuiString m_sRaw;
  ValueHandler m_handler;
};

class CUnitEditUI : public CEditUI {
 public:
  LPCTSTR GetClass() const override { return _T("UnitEditUI"); }
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintText(HDC hdc) override;
  const CDuiString& GetUnit() const { return m_sUnit; }
  const RECT& GetUnitPadding() const { return m_rcUnitPadding; }
  // Where the unit is drawn (device pixels).
  RECT UnitRect() const;
  // The unit as shown: a language text when the control uses resource texts.
  CDuiString DisplayUnit() const;

 private:
  CDuiString m_sUnit;
  RECT m_rcUnitPadding{};
};

class CEditSearchExUI : public CEditUI {
 public:
  LPCTSTR GetClass() const override { return _T("EditSearchExUI"); }
  void DoEvent(TEventUI& event) override;
  void SetPartners(CControlUI* searchButton, CControlUI* hint) {
    m_pSearch = searchButton;
    m_pHint = hint;
  }

 private:
  CControlUI* m_pSearch = nullptr;
  CControlUI* m_pHint = nullptr;
};

}  // namespace DuiLib
