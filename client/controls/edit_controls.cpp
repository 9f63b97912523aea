/*
 * Turns typing and focus changes in single-line edits into value reports, and paints the extras
 * around the text. The two number edits listen to their own text-changed notice and also rewrite
 * their own text, so each keeps a flag that stops such a rewrite from being reported as typing.
 * The reason codes differ between them: the reset edit sends 0 for typing and 1 for leaving, the
 * price edit 0 for entering, 1 for typing and 2 for leaving.
 */
#include "controls/edit_controls.h"

#include <cstdlib>
#include <cwchar>

#include "Util/text_helpers.h"
#include "Util/text_convert.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Core/UIManager.h"
#include "duilib/Core/UIRender.h"
#include "duilib/Core/UIResource.h"

namespace DuiLib {

namespace {
bool IsTextChanged(void* param) {
  auto* msg = static_cast<TNotifyUI*>(param);
  return msg && msg->sType == DUI_MSGTYPE_TEXTCHANGED;
}
CDuiString Decimal(int v) {
  CDuiString s;
  s.Format(_T("%d"), v);
  return s;
}
}  // namespace

CResetValueEditUI::CResetValueEditUI() {
  SetNumberOnly(true);
  OnNotify += MakeDelegate(this, &CResetValueEditUI::OnOwnNotify);
}

// The value is passed on as typed, without the minimum or the default; those are applied when the
// focus leaves.
bool CResetValueEditUI::OnOwnNotify(void* param) {
  if (IsTextChanged(param) && m_bFocused) {
    m_nValue = static_cast<int>(DigitsToInt(GetText().GetData()));
    if (m_handler) m_handler(m_nValue, 0);
  }
  return true;
}

void CResetValueEditUI::ShowValue() { CEditUI::SetText(Decimal(m_nValue)); }

void CResetValueEditUI::Init(int value, int defaultValue, int minimum) {
  m_nValue = value;
  m_nDefault = defaultValue;
  m_nMin = minimum;
  ShowValue();
}

// Clearing the flag first keeps the new text from being reported as typing. The handler is not
// called.
void CResetValueEditUI::SetValue(int value) {
  m_bFocused = false;
  m_nValue = value;
  ShowValue();
}

void CResetValueEditUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_KILLFOCUS) {
    m_bFocused = false;
    int v = static_cast<int>(DigitsToInt(GetText().GetData()));
    // With minimum 10 and default 50, a parsed 3 becomes 10 and a 0 becomes 50. The default is put
    // in after the minimum check, so it is not raised to the minimum.
    if (v > 0 && v < m_nMin) v = m_nMin;
    if (v == 0) v = m_nDefault;
    m_nValue = v;
    ShowValue();
    if (m_handler) m_handler(m_nValue, 1);
  } else if (event.Type == UIEVENT_SETFOCUS) {
    m_bFocused = true;
  }
  CEditUI::DoEvent(event);
}

CPriceItemEditExUI::CPriceItemEditExUI() {
  SetNumberOnly(true);
  OnNotify += MakeDelegate(this, &CPriceItemEditExUI::OnOwnNotify);
}

bool CPriceItemEditExUI::OnOwnNotify(void* param) {
  if (IsTextChanged(param)) Report(1);
  return true;
}

// Quiet from construction until the first focus, so texts set by the skin or by code before that
// are not reported. The raw text is refreshed here and nowhere else.
void CPriceItemEditExUI::Report(int reason) {
  if (m_bQuiet || !m_handler) return;
  m_sRaw = GetText();
  int value = std::atoi(W2U(m_sRaw.GetData()).c_str());
  m_handler(value, reason);
}

void CPriceItemEditExUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_KILLFOCUS) {
    if (m_handler) {
      // The order matters: Report stores the bare text first, then quiet mode covers the suffix.
      // "12" is kept as raw and shown as "12元"; without quiet mode the suffix would end up in the
      // raw text.
      Report(2);
      m_bQuiet = true;
      CEditUI::SetText(m_sRaw + _T("元"));
    }
  } else if (event.Type == UIEVENT_SETFOCUS) {
    // The bare text comes back under quiet mode, so entering yields one report with reason 0 and
    // none for typing.
    m_bQuiet = true;
    CEditUI::SetText(m_sRaw);
    m_bQuiet = false;
    if (m_handler) Report(0);
  }
  CEditUI::DoEvent(event);
}

void CUnitEditUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  CEditUI::SetAttribute(name, value);
  std::wstring n = name ? name : L"";
  if (n == L"unitvalue") {
    m_sUnit = value;
  } else if (n == L"unitpadding") {
    // Four decimal numbers, each after one separator character ("0,0,8,0").
    const wchar_t* p = value ? value : L"";
    long parts[4] = {0, 0, 0, 0};
    wchar_t* end = nullptr;
    // "0,0,8,0" gives a right padding of 8; "4,2" sets left and top and leaves the rest 0. Where
    // no digit is found wcstol does not move, and the step over one character still brings the
    // loop forward.
    for (int i = 0; i < 4 && *p; ++i) {
      parts[i] = std::wcstol(p, &end, 10);
      p = end;
      if (*p) ++p;
    }
    m_rcUnitPadding = RECT{static_cast<LONG>(parts[0]), static_cast<LONG>(parts[1]), static_cast<LONG>(parts[2]),
                           static_cast<LONG>(parts[3])};
  }
}

RECT CUnitEditUI::UnitRect() const {
  return RECT{m_rcItem.left + m_rcUnitPadding.left, m_rcItem.top + m_rcUnitPadding.top,
              m_rcItem.right - m_rcUnitPadding.right, m_rcItem.bottom - m_rcUnitPadding.bottom};
}

// A text missing from the language resources falls back to the raw attribute value.
CDuiString CUnitEditUI::DisplayUnit() const {
  if (IsResourceText()) {
    LPCTSTR text = CResourceManager::GetInstance()->GetText(m_sUnit);
    if (text) return CDuiString(text);
  }
  return m_sUnit;
}

void CUnitEditUI::PaintText(HDC hdc) {
  CEditUI::PaintText(hdc);
  if (m_sUnit.IsEmpty()) return;
  RECT rc = UnitRect();
  CDuiString unit = DisplayUnit();
  CRenderEngine::DrawText(hdc, m_pManager, rc, unit, m_dwTipValueColor, m_iFont, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
}

// Both partners must be set or the edit acts as a plain one. They are borrowed pointers and must
// outlive their use here.
void CEditSearchExUI::DoEvent(TEventUI& event) {
  if (m_pSearch && m_pHint) {
    auto* button = static_cast<CButtonUI*>(m_pSearch->GetInterface(_T("Button")));
    if (event.Type == UIEVENT_KILLFOCUS) {
      m_pSearch->SetBkImage(_T(""));
      if (button) button->SetTextColor(0xFF000000);
      m_pHint->SetVisible(true);
    } else if (event.Type == UIEVENT_SETFOCUS) {
      m_pSearch->SetBkImage(_T("Game/btn-search.png"));
      if (button) button->SetTextColor(0xFFFFFFFF);
      m_pHint->SetVisible(false);
    }
  }
  CEditUI::DoEvent(event);
}

}  // namespace DuiLib
