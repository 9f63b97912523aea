#include "duilib/Control/UIEdit.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

#include "duilib/Control/UIScrollBar.h"
#include "duilib/Core/UIManager.h"
#include "duilib/Core/UIResource.h"
#include "win/clipboard.h"
#include "win/input.h"
#include "win/window.h"

namespace DuiLib {

int CountUtf16Units(const std::wstring& s) {
  int n = 0;
  for (wchar_t c : s) n += static_cast<unsigned>(c) > 0xFFFF ? 2 : 1;
  return n;
}

void CTextEditState::SetSel(int start, int end) {
  int n = static_cast<int>(text.size());
  if (start < 0) start = 0;
  if (end < 0 || end > n) end = n;
  if (start > n) start = n;
  selStart = std::min(start, end);
  selEnd = std::max(start, end);
  caret = end;
}

void CTextEditState::ReplaceSel(const std::wstring& s) {
  int a = std::min(selStart, selEnd), b = std::max(selStart, selEnd);
  if (a == b) a = b = std::clamp(caret, 0, static_cast<int>(text.size()));
  text.replace(a, b - a, s);
  caret = a + static_cast<int>(s.size());
  selStart = selEnd = caret;
}

bool CTextEditState::DeleteBack() {
  if (HasSelection()) {
    ReplaceSel(L"");
    return true;
  }
  if (caret <= 0) return false;
  text.erase(caret - 1, 1);
  selStart = selEnd = --caret;
  return true;
}

bool CTextEditState::DeleteForward() {
  if (HasSelection()) {
    ReplaceSel(L"");
    return true;
  }
  if (caret >= static_cast<int>(text.size())) return false;
  text.erase(caret, 1);
  return true;
}

void CTextEditState::MoveCaret(int pos, bool extend) {
  pos = std::clamp(pos, 0, static_cast<int>(text.size()));
  if (extend) {
    int anchor = (caret == selEnd) ? selStart : selEnd;
    caret = pos;
    selStart = std::min(anchor, pos);
    selEnd = std::max(anchor, pos);
  } else {
    caret = selStart = selEnd = pos;
  }
}

namespace {
bool Ctrl() { return GetKeyState(VK_CONTROL) < 0; }
bool Shift() { return GetKeyState(VK_SHIFT) < 0; }

// Common key handling; returns true when the key was used.
bool EditKey(CTextEditState& e, TCHAR key, bool readOnly, bool* changed) {
  *changed = false;
  int n = static_cast<int>(e.text.size());
  switch (key) {
    case VK_LEFT: e.MoveCaret(e.caret - 1, Shift()); return true;
    case VK_RIGHT: e.MoveCaret(e.caret + 1, Shift()); return true;
    case VK_HOME: e.MoveCaret(0, Shift()); return true;
    case VK_END: e.MoveCaret(n, Shift()); return true;
    case VK_BACK:
      if (!readOnly) *changed = e.DeleteBack();
      return true;
    case VK_DELETE:
      if (!readOnly) *changed = e.DeleteForward();
      return true;
    default: break;
  }
  return false;
}

bool SelectAllChangesSomething(const CTextEditState& e) {
  const int n = static_cast<int>(e.text.size());
  return n > 0 && (e.selStart != 0 || e.selEnd != n);
}

bool ClipboardHasText() { return ::IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE; }

// What an edit offers: copy and cut of a selection it may give away, paste unless read-only.
TEditCommandsAllowed AllowedOn(const CTextEditState& e, bool mayGiveAway, bool readOnly) {
  TEditCommandsAllowed allowed;
  allowed.copy = e.HasSelection() && mayGiveAway;
  allowed.cut = allowed.copy && !readOnly;
  allowed.paste = !readOnly && ClipboardHasText();
  allowed.selectAll = SelectAllChangesSomething(e);
  return allowed;
}

// Copy, cut and select all, the same for every edit (paste keeps each edit's own rules); true when the text
// changed. Cut removes the text only once the clipboard holds it.
bool RunSharedCommand(CTextEditState& e, EditCommand command, HWND owner, bool mayGiveAway, bool readOnly) {
  const bool mayCopy = e.HasSelection() && mayGiveAway;
  switch (command) {
    case EditCommand::Copy:
      if (mayCopy) WriteClipboardText(owner, e.Selected());
      return false;
    case EditCommand::Cut:
      if (!mayCopy || readOnly || !WriteClipboardText(owner, e.Selected())) return false;
      e.ReplaceSel(L"");
      return true;
    case EditCommand::SelectAll: e.SelectAll(); return false;
    default: return false;
  }
}

// A single-line edit takes what comes before the first line break, as the platform's edit does.
std::wstring FirstLine(const std::wstring& s) { return s.substr(0, s.find_first_of(L"\r\n")); }

// Pasted text for a multi-line edit: line breaks of any platform become "\n", other control characters but tabs go.
std::wstring MultiLinePaste(const std::wstring& s) {
  std::wstring out;
  for (size_t i = 0; i < s.size(); ++i) {
    const wchar_t c = s[i];
    if (c == L'\r') {
      out += L'\n';
      if (i + 1 < s.size() && s[i + 1] == L'\n') ++i;
    } else if (c >= 0x20 || c == L'\n' || c == L'\t') {
      out += c;
    }
  }
  return out;
}

// The longest start of s that fits in room UTF-16 units.
std::wstring FitUnits(const std::wstring& s, int room) {
  size_t n = 0;
  for (; n < s.size(); ++n) {
    const int u = static_cast<unsigned>(s[n]) > 0xFFFF ? 2 : 1;
    if (room < u) break;
    room -= u;
  }
  return s.substr(0, n);
}
}  // namespace

// ---- edit ----

CEditUI::CEditUI() {
  m_uTextStyle = DT_SINGLELINE | DT_VCENTER;
  m_rcTextPadding = RECT{4, 3, 4, 3};
  SetBkColor(0xFFFFFFFF);
}

LPVOID CEditUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("Edit"))) return this;
  return CLabelUI::GetInterface(name);
}

UINT CEditUI::GetControlFlags() const { return IsEnabled() ? UIFLAG_SETCURSOR | UIFLAG_TABSTOP : 0; }

void CEditUI::SetText(LPCTSTR text) {
  m_edit.text = text ? text : L"";
  m_sText = m_edit.text;
  m_edit.MoveCaret(static_cast<int>(m_edit.text.size()), false);
  Invalidate();
}

void CEditUI::SetSel(long start, long end) {
  m_edit.SetSel(static_cast<int>(start), static_cast<int>(end));
  Invalidate();
}
void CEditUI::SetSelAll() {
  m_edit.SelectAll();
  Invalidate();
}

void CEditUI::SetReplaceSel(LPCTSTR text) {
  m_edit.ReplaceSel(text ? text : L"");
  m_sText = m_edit.text;
  Invalidate();
}

void CEditUI::Changed() {
  m_sText = m_edit.text;
  Invalidate();
  if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_TEXTCHANGED);
}

int CEditUI::CaretAt(int x) const {
  if (!m_pManager) return static_cast<int>(m_edit.text.size());
  TFontInfo* font = m_pManager->GetFontInfo(m_iFont);
  int left = m_rcItem.left + GetTextPadding().left;
  std::wstring shown = m_bPasswordMode ? std::wstring(m_edit.text.size(), m_cPasswordChar) : m_edit.text;
  // The character boundary nearest to the point.
  int best = 0, bestDist = std::abs(x - left);
  for (size_t i = 1; i <= shown.size(); ++i) {
    int d = std::abs(x - (left + CRenderEngine::MeasureTextWidth(font, shown.substr(0, i).c_str())));
    if (d <= bestDist) {
      best = static_cast<int>(i);
      bestDist = d;
    }
  }
  return best;
}

bool CEditUI::InsertTyped(const std::wstring& s) {
  if (m_bReadOnly || s.empty()) return false;
  std::wstring add;
  for (wchar_t c : s) {
    if (c < 0x20) continue;
    if (m_bNumberOnly && !(c >= L'0' && c <= L'9')) continue;
    add += c;
  }
  if (add.empty()) return false;
  const int room = static_cast<int>(m_uMaxChar) - (CountUtf16Units(m_edit.text) - CountUtf16Units(m_edit.Selected()));
  const std::wstring fit = m_uMaxChar > 0 ? FitUnits(add, room) : add;
  if (fit.empty()) return false;
  m_edit.ReplaceSel(fit);
  return true;
}

// A password never leaves its edit.
TEditCommandsAllowed CEditUI::AllowedCommands() const { return AllowedOn(m_edit, !m_bPasswordMode, m_bReadOnly); }

void CEditUI::RunCommand(EditCommand command) {
  const HWND owner = m_pManager ? m_pManager->GetPaintWindow() : nullptr;
  if (command == EditCommand::Paste) {
    if (!m_bReadOnly && InsertTyped(FirstLine(ReadClipboardText(owner)))) Changed();
    return;
  }
  if (RunSharedCommand(m_edit, command, owner, !m_bPasswordMode, m_bReadOnly)) Changed();
  if (command == EditCommand::SelectAll) Invalidate();
}

void CEditUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pParent) m_pParent->DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_SETFOCUS:
      m_bFocused = true;
      // The system caret follows the drawn one, so an input method composes at the text.
      if (m_pManager) ::CreateCaret(m_pManager->GetPaintWindow(), nullptr, 1, 0);
      Invalidate();
      return;
    case UIEVENT_KILLFOCUS:
      m_bFocused = false;
      m_bSelecting = false;
      m_edit.selStart = m_edit.selEnd = m_edit.caret;
      ::DestroyCaret();
      Invalidate();
      return;
    case UIEVENT_BUTTONDOWN:
      if (IsEnabled()) {
        m_edit.MoveCaret(CaretAt(event.ptMouse.x), Shift());
        m_bSelecting = true;
        Invalidate();
      }
      return;
    case UIEVENT_DBLCLICK:
      if (IsEnabled()) {
        m_edit.SelectAll();
        Invalidate();
        if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_DBCLICK);
      }
      return;
    case UIEVENT_BUTTONUP: m_bSelecting = false; return;
    case UIEVENT_MOUSEMOVE:
      // Dragging with the button held selects.
      if (m_bSelecting && IsEnabled() && (event.wParam & MK_LBUTTON)) {
        m_edit.MoveCaret(CaretAt(event.ptMouse.x), true);
        Invalidate();
      }
      return;
    case UIEVENT_CONTEXTMENU:
      if (IsContextMenuUsed()) break;  // the program shows its own menu
      if (IsEnabled()) ShowEditMenu(this, event.ptMouse, AllowedCommands(), [this](EditCommand c) { RunCommand(c); });
      return;
    case UIEVENT_MOUSEENTER:
      if (IsEnabled()) {
        m_uButtonState |= UISTATE_HOT;
        Invalidate();
      }
      break;
    case UIEVENT_MOUSELEAVE:
      if (IsEnabled()) {
        m_uButtonState &= ~UISTATE_HOT;
        Invalidate();
      }
      break;
    case UIEVENT_KEYDOWN: {
      if (!IsEnabled()) return;
      if (event.chKey == VK_RETURN) {
        if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_RETURN);
        return;
      }
      if (const EditCommand command = EditCommandOfKey(event.chKey); command != EditCommand::NoCommand) {
        RunCommand(command);
        return;
      }
      bool changed = false;
      if (EditKey(m_edit, event.chKey, m_bReadOnly, &changed)) {
        if (changed)
          Changed();
        else
          Invalidate();
        return;
      }
      if (event.chKey == VK_TAB || event.chKey == VK_ESCAPE) break;
      return;
    }
    case UIEVENT_CHAR:
      if (IsEnabled() && !Ctrl() && InsertTyped(std::wstring(1, event.chKey))) Changed();
      return;
    default: break;
  }
  CLabelUI::DoEvent(event);
}

void CEditUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return IsNameEqual(name, n); };
  if (is(L"readonly"))
    SetReadOnly(ParseBool(value));
  else if (is(L"numberonly"))
    SetNumberOnly(ParseBool(value));
  else if (is(L"password"))
    SetPasswordMode(ParseBool(value));
  else if (is(L"passwordchar"))
    SetPasswordChar(value[0] ? value[0] : L'*');
  else if (is(L"maxchar"))
    SetMaxChar(static_cast<UINT>(std::wcstoul(value, nullptr, 10)));
  else if (is(L"tipvalue") || is(L"prompttext"))
    SetTipValue(value);
  else if (is(L"tipvaluecolor"))
    SetTipValueColor(CRenderEngine::ParseColor(value));
  else if (is(L"normalimage")) {
    m_sNormalImage = value;
    Invalidate();
  } else if (is(L"hotimage")) {
    m_sHotImage = value;
    Invalidate();
  } else if (is(L"focusedimage")) {
    m_sFocusedImage = value;
    Invalidate();
  } else if (is(L"disabledimage")) {
    m_sDisabledImage = value;
    Invalidate();
  } else if (is(L"nativebkcolor"))
    SetNativeEditBkColor(CRenderEngine::ParseColor(value));
  else if (is(L"text"))
    SetText(value);
  else
    CLabelUI::SetAttribute(name, value);
}

void CEditUI::PaintStatusImage(HDC hdc) {
  if (!IsEnabled() && !m_sDisabledImage.IsEmpty() && DrawImage(hdc, m_sDisabledImage)) return;
  if (IsFocused() && !m_sFocusedImage.IsEmpty() && DrawImage(hdc, m_sFocusedImage)) return;
  if ((m_uButtonState & UISTATE_HOT) && !m_sHotImage.IsEmpty() && DrawImage(hdc, m_sHotImage)) return;
  if (!m_sNormalImage.IsEmpty()) DrawImage(hdc, m_sNormalImage);
}

void CEditUI::PaintText(HDC hdc) {
  RECT pad = GetTextPadding();
  RECT rc{m_rcItem.left + pad.left, m_rcItem.top + pad.top, m_rcItem.right - pad.right, m_rcItem.bottom - pad.bottom};
  if (m_edit.text.empty()) {
    if (!m_sTipValue.IsEmpty())
      CRenderEngine::DrawText(hdc, m_pManager, rc, CResourceManager::GetInstance()->Translate(m_sTipValue),
                              m_dwTipValueColor, m_iFont, m_uTextStyle);
  } else {
    std::wstring shown = m_bPasswordMode ? std::wstring(m_edit.text.size(), m_cPasswordChar) : m_edit.text;
    if (IsFocused() && m_edit.HasSelection() && m_pManager) {
      TFontInfo* f = m_pManager->GetFontInfo(m_iFont);
      const int h = f ? f->tmHeight : 12, y = (rc.top + rc.bottom - h) / 2;
      const int from = rc.left + CRenderEngine::MeasureTextWidth(f, shown.substr(0, m_edit.selStart).c_str());
      const int to = rc.left + CRenderEngine::MeasureTextWidth(f, shown.substr(0, m_edit.selEnd).c_str());
      CRenderEngine::DrawColor(hdc, RECT{from, y, to, y + h}, m_pManager->GetDefaultSelectedBkColor());
    }
    DWORD color =
        IsEnabled() ? ResolveTextColor(m_dwTextColor) : (m_dwDisabledTextColor ? m_dwDisabledTextColor : 0xFFA7A6AA);
    CRenderEngine::DrawText(hdc, m_pManager, rc, shown.c_str(), color, m_iFont, m_uTextStyle);
  }
  if (IsFocused() && m_pManager) {
    std::wstring before =
        m_bPasswordMode ? std::wstring(m_edit.caret, m_cPasswordChar) : m_edit.text.substr(0, m_edit.caret);
    int x = rc.left + CRenderEngine::MeasureTextWidth(m_pManager->GetFontInfo(m_iFont), before.c_str());
    TFontInfo* f = m_pManager->GetFontInfo(m_iFont);
    int h = f ? f->tmHeight : 12;
    int y = (rc.top + rc.bottom - h) / 2;
    CRenderEngine::DrawColor(hdc, RECT{x, y, x + 1, y + h}, 0xFF000000);
    ::SetCaretPos(x, y);
  }
}

// ---- rich edit ----

CRichEditUI::CRichEditUI() {
  m_rcTextPadding = RECT{2, 2, 2, 2};
  SetBkColor(0xFFFFFFFF);
}

LPVOID CRichEditUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("RichEdit"))) return this;
  return CContainerUI::GetInterface(name);
}

UINT CRichEditUI::GetControlFlags() const { return IsEnabled() ? UIFLAG_SETCURSOR | UIFLAG_TABSTOP : 0; }

RECT CRichEditUI::GetTextPadding() const { return GetDPIObj()->Scale(m_rcTextPadding); }

void CRichEditUI::SetSelectionCharColor(COLORREF c) {
  if (m_edit.selStart >= m_edit.selEnd) return;
  DWORD argb = 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  m_colors.push_back(TTextColorRange{m_edit.selStart, m_edit.selEnd, argb});
  Invalidate();
}

void CRichEditUI::SetText(LPCTSTR text) {
  m_colors.clear();
  m_edit.text = text ? text : L"";
  m_sText = m_edit.text;
  m_edit.MoveCaret(0, false);
  NeedUpdate();
  Invalidate();
}

void CRichEditUI::AppendText(LPCTSTR text, bool) {
  if (!text) return;
  m_edit.text += text;
  m_sText = m_edit.text;
  m_edit.MoveCaret(static_cast<int>(m_edit.text.size()), false);
  NeedUpdate();
  Invalidate();
}

void CRichEditUI::ReplaceSel(LPCTSTR text, bool) {
  m_edit.ReplaceSel(text ? text : L"");
  m_sText = m_edit.text;
  NeedUpdate();
  Invalidate();
}

void CRichEditUI::Changed() {
  m_colors.clear();
  m_sText = m_edit.text;
  NeedUpdate();
  Invalidate();
  if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_TEXTCHANGED);
}

TEditCommandsAllowed CRichEditUI::AllowedCommands() const { return AllowedOn(m_edit, true, m_bReadOnly); }

void CRichEditUI::RunCommand(EditCommand command) {
  const HWND owner = m_pManager ? m_pManager->GetPaintWindow() : nullptr;
  if (command == EditCommand::Paste) {
    if (m_bReadOnly) return;
    std::wstring text = MultiLinePaste(ReadClipboardText(owner));
    if (m_nLimit > 0)
      text = FitUnits(text, m_nLimit - (CountUtf16Units(m_edit.text) - CountUtf16Units(m_edit.Selected())));
    if (text.empty()) return;
    m_edit.ReplaceSel(text);
    Changed();
    return;
  }
  if (RunSharedCommand(m_edit, command, owner, true, m_bReadOnly)) Changed();
  if (command == EditCommand::SelectAll) Invalidate();
}

int CRichEditUI::ContentHeight() {
  if (!m_pManager || m_edit.text.empty()) return 0;
  RECT content = GetContentRect();
  RECT pad = GetTextPadding();
  RECT rc{0, 0, content.right - content.left - pad.left - pad.right, 99999};
  UINT style = DT_CALCRECT | DT_EDITCONTROL | (m_bWordWrap ? DT_WORDBREAK : 0);
  CRenderEngine::DrawColoredText(nullptr, m_pManager, rc, m_edit.text.c_str(), 0, {}, m_iFont, style,
                                 GetDPIObj()->Scale(m_nLineSpacing));
  return rc.bottom - rc.top + pad.top + pad.bottom;
}

int CRichEditUI::GetLineCount() {
  if (m_edit.text.empty()) return 1;
  TFontInfo* f = m_pManager ? m_pManager->GetFontInfo(m_iFont) : CPaintManagerUI::GetGlobalDefaultFontInfo();
  RECT pad = GetTextPadding();
  int h = ContentHeight() - pad.top - pad.bottom + GetDPIObj()->Scale(m_nLineSpacing);
  int line = (f && f->tmHeight > 0 ? f->tmHeight : 1) + GetDPIObj()->Scale(m_nLineSpacing);
  return std::max(1, (h + line / 2) / line);
}

void CRichEditUI::SetPos(RECT rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  RECT content = GetContentRect();
  ProcessScrollBar(content, 0, ContentHeight());
}

void CRichEditUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
      m_bFocused = event.Type == UIEVENT_SETFOCUS;
      Invalidate();
      return;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_BUTTONUP:
    case UIEVENT_MOUSEMOVE: return;
    case UIEVENT_CONTEXTMENU:
      if (IsContextMenuUsed()) break;  // the program shows its own menu
      if (IsEnabled()) ShowEditMenu(this, event.ptMouse, AllowedCommands(), [this](EditCommand c) { RunCommand(c); });
      return;
    case UIEVENT_KEYDOWN: {
      if (!IsEnabled()) return;
      if (const EditCommand command = EditCommandOfKey(event.chKey); command != EditCommand::NoCommand) {
        RunCommand(command);
        return;
      }
      if (event.chKey == VK_RETURN) {
        if (!m_bWantReturn || m_bReadOnly) {
          if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_RETURN);
          return;
        }
        m_edit.ReplaceSel(L"\n");
        Changed();
        return;
      }
      bool changed = false;
      if (EditKey(m_edit, event.chKey, m_bReadOnly, &changed)) {
        if (changed)
          Changed();
        else
          Invalidate();
        return;
      }
      return;
    }
    case UIEVENT_CHAR: {
      if (!IsEnabled() || m_bReadOnly || Ctrl() || event.chKey < 0x20) return;
      if (m_nLimit > 0 && CountUtf16Units(m_edit.text) >= m_nLimit) return;
      m_edit.ReplaceSel(std::wstring(1, event.chKey));
      Changed();
      return;
    }
    default: break;
  }
  CContainerUI::DoEvent(event);
}

void CRichEditUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return IsNameEqual(name, n); };
  if (is(L"readonly"))
    SetReadOnly(ParseBool(value));
  else if (is(L"wordbreak") || is(L"wordwrap"))
    SetWordWrap(ParseBool(value));
  else if (is(L"multiline")) {
  } else if (is(L"want return") || is(L"wantreturn"))
    SetWantReturn(ParseBool(value));
  else if (is(L"maxchar") || is(L"limittext"))
    SetLimitText(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else if (is(L"font"))
    SetFont(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else if (is(L"textcolor"))
    SetTextColor(CRenderEngine::ParseColor(value));
  else if (is(L"textpadding"))
    SetTextPadding(ParseRectValue(value));
  else if (is(L"tipvalue") || is(L"prompttext"))
    SetTipValue(value);
  else if (is(L"tipvaluecolor"))
    SetTipValueColor(CRenderEngine::ParseColor(value));
  else if (is(L"linespacing"))
    SetLineSpacing(static_cast<int>(std::wcstol(value, nullptr, 10)));
  else if (is(L"text"))
    SetText(value);
  else
    CContainerUI::SetAttribute(name, value);
}

void CRichEditUI::PaintText(HDC hdc) {
  RECT content = GetContentRect();
  RECT pad = GetTextPadding();
  int scroll = GetScrollPos().cy;
  RECT rc{content.left + pad.left, content.top + pad.top - scroll, content.right - pad.right,
          content.bottom - pad.bottom + 99999};
  UINT style = DT_EDITCONTROL | (m_bWordWrap ? DT_WORDBREAK : 0);
  CRenderClip clip(hdc, content);
  if (m_edit.text.empty()) {
    if (!m_sTipValue.IsEmpty())
      CRenderEngine::DrawText(hdc, m_pManager, rc, CResourceManager::GetInstance()->Translate(m_sTipValue),
                              m_dwTipValueColor, m_iFont, style);
    return;
  }
  DWORD color = m_dwTextColor ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultFontColor() : 0xFF000000);
  CRenderEngine::DrawColoredText(hdc, m_pManager, rc, m_edit.text.c_str(), color, m_colors, m_iFont, style,
                                 GetDPIObj()->Scale(m_nLineSpacing));
}

}  // namespace DuiLib
