// Single-line edit and multi-line rich edit, edited in place (caret,
// selection, keyboard, the clipboard and a context menu). User edits send
// "textchanged"; SetText does not. A password edit pastes but never copies.
// Length limits count UTF-16 units, as the platform's edit controls do.
#pragma once

#include "duilib/Control/UIEditCommands.h"
#include "duilib/Control/UILabel.h"
#include "duilib/Core/UIContainer.h"

namespace DuiLib {

// Caret and selection over a wide text.
class CTextEditState {
 public:
  std::wstring text;
  int caret = 0;
  std::wstring Selected() const { return text.substr(selStart, selEnd - selStart); }
  int selStart = 0;
  int selEnd = 0;
  bool HasSelection() const { return selStart != selEnd; }
  void SelectAll() {
    selStart = 0;
    selEnd = static_cast<int>(text.size());
    caret = selEnd;
  }
  void SetSel(int start, int end);
  void ReplaceSel(const std::wstring& s);
  bool DeleteBack();
  bool DeleteForward();
  void MoveCaret(int pos, bool extend);
};

int CountUtf16Units(const std::wstring& s);

class CEditUI : public CLabelUI {
 public:
  CEditUI();
  LPCTSTR GetClass() const override { return _T("EditUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;

  void SetText(LPCTSTR text) override;
  CDuiString GetText() const override { return CDuiString(m_edit.text); }
  void SetMaxChar(UINT max) { m_uMaxChar = max; }
  UINT GetMaxChar() const { return m_uMaxChar; }
  void SetReadOnly(bool v) {
    m_bReadOnly = v;
    Invalidate();
  }
  bool IsReadOnly() const { return m_bReadOnly; }
  void SetPasswordMode(bool v) {
    m_bPasswordMode = v;
    Invalidate();
  }
  bool IsPasswordMode() const { return m_bPasswordMode; }
  void SetPasswordChar(TCHAR ch) {
    m_cPasswordChar = ch;
    Invalidate();
  }
  TCHAR GetPasswordChar() const { return m_cPasswordChar; }
  void SetNumberOnly(bool v) { m_bNumberOnly = v; }
  bool IsNumberOnly() const { return m_bNumberOnly; }
  void SetTipValue(LPCTSTR v) {
    m_sTipValue = v;
    Invalidate();
  }
  CDuiString GetTipValue() const { return m_sTipValue; }
  void SetTipValueColor(DWORD c) {
    m_dwTipValueColor = c;
    Invalidate();
  }
  DWORD GetTipValueColor() const { return m_dwTipValueColor; }
  void SetSel(long start, long end);
  void SetSelAll();
  void GetSel(long& start, long& end) const {
    start = m_edit.selStart;
    end = m_edit.selEnd;
  }
  void SetReplaceSel(LPCTSTR text);
  // Caret after the last character.
  void SetCaretToEnd() {
    m_edit.MoveCaret(static_cast<int>(m_edit.text.size()), false);
    Invalidate();
  }
  int GetCaretPos() const { return m_edit.caret; }
  void SetNativeEditBkColor(DWORD c) { m_dwEditBkColor = c; }
  void SetNativeEditTextColor(LPCTSTR) {}

  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintStatusImage(HDC hdc) override;
  void PaintText(HDC hdc) override;

 protected:
  // Inserts typed text, honouring read-only, number-only and the limit.
  bool InsertTyped(const std::wstring& s);
  void Changed();
  // Caret index nearest to a client x.
  int CaretAt(int x) const;
  TEditCommandsAllowed AllowedCommands() const;
  void RunCommand(EditCommand command);

  CTextEditState m_edit;
  UINT m_uMaxChar = 255;
  bool m_bReadOnly = false;
  bool m_bPasswordMode = false;
  bool m_bNumberOnly = false;
  TCHAR m_cPasswordChar = L'*';
  CDuiString m_sTipValue;
  DWORD m_dwTipValueColor = 0xFFBAC0C5;
  DWORD m_dwEditBkColor = 0;
  UINT m_uButtonState = 0;
  bool m_bSelecting = false;  // the left button went down in the edit and is held
  CDuiString m_sNormalImage, m_sHotImage, m_sFocusedImage, m_sDisabledImage;
};

class CRichEditUI : public CContainerUI {
 public:
  CRichEditUI();
  LPCTSTR GetClass() const override { return _T("RichEditUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;

  void SetText(LPCTSTR text) override;
  CDuiString GetText() const override { return CDuiString(m_edit.text); }
  // Appends at the end (read-only text too: the program writes it).
  void AppendText(LPCTSTR text, bool canUndo = false);
  void SetReadOnly(bool v) { m_bReadOnly = v; }
  bool IsReadOnly() const { return m_bReadOnly; }
  void SetWordWrap(bool v) {
    m_bWordWrap = v;
    NeedUpdate();
  }
  bool GetWordWrap() const { return m_bWordWrap; }
  void SetWantReturn(bool v) { m_bWantReturn = v; }
  bool IsWantReturn() const { return m_bWantReturn; }
  void SetLimitText(int max) { m_nLimit = max; }
  int GetLimitText() const { return m_nLimit; }
  void SetFont(int index) {
    m_iFont = index;
    NeedUpdate();
  }
  int GetFont() const { return m_iFont; }
  void SetTextColor(DWORD c) {
    m_dwTextColor = c;
    Invalidate();
  }
  DWORD GetTextColor() const { return m_dwTextColor; }
  void SetTipValue(LPCTSTR v) {
    m_sTipValue = v;
    Invalidate();
  }
  CDuiString GetTipValue() const { return m_sTipValue; }
  void SetTipValueColor(DWORD c) { m_dwTipValueColor = c; }
  RECT GetTextPadding() const;
  void SetTextPadding(RECT rc) {
    m_rcTextPadding = rc;
    NeedUpdate();
  }
  // Lines of the laid-out text (wrapped lines count).
  int GetLineCount();
  void SetSel(long start, long end) {
    m_edit.SetSel(start, end);
    Invalidate();
  }
  void SetSelAll() {
    m_edit.SelectAll();
    Invalidate();
  }
  void ReplaceSel(LPCTSTR text, bool canUndo = false);
  void GetSel(long& start, long& end) const {
    start = m_edit.selStart;
    end = m_edit.selEnd;
  }
  int GetTextLength() const { return static_cast<int>(m_edit.text.size()); }
  // Colours the selected characters; the colour is a COLORREF (0x00BBGGRR) as in
  // the platform's character formats. Editing the text drops the colours.
  void SetSelectionCharColor(COLORREF color);
  const std::vector<TTextColorRange>& GetColorRanges() const { return m_colors; }
  // Extra pixels (skin units) between lines.
  void SetLineSpacing(int pixels) {
    m_nLineSpacing = pixels;
    NeedUpdate();
  }
  int GetLineSpacing() const { return m_nLineSpacing; }

  void SetPos(RECT rc, bool needInvalidate = true) override;
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintText(HDC hdc) override;

 protected:
  int ContentHeight();
  void Changed();
  TEditCommandsAllowed AllowedCommands() const;
  void RunCommand(EditCommand command);

  CTextEditState m_edit;
  bool m_bReadOnly = false;
  bool m_bWordWrap = true;
  bool m_bWantReturn = true;
  int m_nLimit = 0;  // 0: no limit
  int m_iFont = -1;
  DWORD m_dwTextColor = 0;
  CDuiString m_sTipValue;
  DWORD m_dwTipValueColor = 0xFFBAC0C5;
  RECT m_rcTextPadding{};
  std::vector<TTextColorRange> m_colors;
  int m_nLineSpacing = 0;
};

}  // namespace DuiLib
