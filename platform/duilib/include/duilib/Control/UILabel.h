// Label and text controls. With "showhtml" the text carries markup; a click
// on an <a ...> part sends "link" (wParam: link index, lParam: CDuiString* of
// the link's markup text, valid during the notification).
#pragma once

#include <vector>

#include "duilib/Core/UIControl.h"

namespace DuiLib {

class CLabelUI : public CControlUI {
 public:
  CLabelUI();
  LPCTSTR GetClass() const override { return _T("LabelUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;

  void SetTextStyle(UINT style) {
    m_uTextStyle = style;
    Invalidate();
  }
  UINT GetTextStyle() const { return m_uTextStyle; }
  void SetTextColor(DWORD c) {
    m_dwTextColor = c;
    Invalidate();
  }
  DWORD GetTextColor() const { return m_dwTextColor; }
  void SetDisabledTextColor(DWORD c) {
    m_dwDisabledTextColor = c;
    Invalidate();
  }
  DWORD GetDisabledTextColor() const { return m_dwDisabledTextColor; }
  void SetFont(int index) {
    m_iFont = index;
    NeedParentUpdate();
  }
  int GetFont() const { return m_iFont; }
  RECT GetTextPadding() const;
  void SetTextPadding(RECT rc) {
    m_rcTextPadding = rc;
    NeedParentUpdate();
  }
  bool IsShowHtml() const { return m_bShowHtml; }
  void SetShowHtml(bool v) {
    m_bShowHtml = v;
    Invalidate();
  }
  bool GetAutoCalcWidth() const { return m_bAutoCalcWidth; }
  void SetAutoCalcWidth(bool v) {
    m_bAutoCalcWidth = v;
    NeedParentUpdate();
  }
  bool GetAutoCalcHeight() const { return m_bAutoCalcHeight; }
  void SetAutoCalcHeight(bool v) {
    m_bAutoCalcHeight = v;
    NeedParentUpdate();
  }
  void SetText(LPCTSTR text) override;

  // Links found by the last paint.
  int GetLinkCount() const { return static_cast<int>(m_links.size()); }
  RECT GetLinkRect(int i) const { return i >= 0 && i < GetLinkCount() ? m_links[i] : RECT{}; }
  CDuiString* GetLinkContent(int i) { return i >= 0 && i < GetLinkCount() ? &m_linkTexts[i] : nullptr; }
  int HitLink(POINT pt) const;

  SIZE EstimateSize(SIZE available) override;
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintText(HDC hdc) override;

 protected:
  // Paints text in a colour, keeping the links when markup is on.
  void PaintTextIn(HDC hdc, const CDuiString& text, DWORD color);
  DWORD ResolveTextColor(DWORD color) const;

  UINT m_uTextStyle = DT_VCENTER | DT_SINGLELINE;
  DWORD m_dwTextColor = 0;
  DWORD m_dwDisabledTextColor = 0;
  int m_iFont = -1;
  RECT m_rcTextPadding{};
  bool m_bShowHtml = false;
  bool m_bAutoCalcWidth = false;
  bool m_bAutoCalcHeight = false;
  std::vector<RECT> m_links;
  std::vector<CDuiString> m_linkTexts;
  int m_iHoverLink = -1;
};

class CTextUI : public CLabelUI {
 public:
  CTextUI();
  LPCTSTR GetClass() const override { return _T("TextUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
};

}  // namespace DuiLib
