#include "duilib/Window/UIToolTip.h"

#include <algorithm>

#include "duilib/Core/UIRender.h"

namespace DuiLib {

namespace {
constexpr int kInsetX = 6, kInsetY = 4;  // skin pixels around the text
constexpr int kBelowPointer = 20;        // clears the pointer's arrow
}  // namespace

CDuiString CToolTipWnd::GetSkinFile() {
  return CDuiString(
      L"<Window><VerticalLayout bkcolor=\"#FFFFFFFF\" bordersize=\"1\" bordercolor=\"#FF767676\" inset=\"6,4,6,4\">"
      L"<Label name=\"tooltip_text\" wordbreak=\"true\" textcolor=\"#FF1F2329\" /></VerticalLayout></Window>");
}

bool CToolTipWnd::ShowAt(HWND owner, LPCTSTR text, int maxWidth, POINT screenPt) {
  if (!text || !*text) return false;
  if (!::IsWindow(m_hWnd) &&
      !Create(owner, L"", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, 0, 0, 0, 0))
    return false;
  CControlUI* label = m_pm.FindControl(L"tooltip_text");
  if (!label) return false;
  label->SetText(text);
  const CDPI* dpi = m_pm.GetDPIObj();
  int insetX = dpi->Scale(kInsetX), insetY = dpi->Scale(kInsetY);
  RECT rc{0, 0, std::max(1, dpi->Scale(maxWidth > 0 ? maxWidth : 300) - 2 * insetX), 0};
  CRenderEngine::DrawText(nullptr, &m_pm, rc, text, 0, -1, DT_CALCRECT | DT_WORDBREAK);
  int cx = rc.right - rc.left + 2 * insetX, cy = rc.bottom - rc.top + 2 * insetY;
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, screenPt.x, screenPt.y + dpi->Scale(kBelowPointer), cx, cy, SWP_NOACTIVATE);
  ShowWindow(true, false);
  return true;
}

void CToolTipWnd::Hide() {
  if (IsShown()) ShowWindow(false, false);
}

bool CToolTipWnd::IsShown() const { return ::IsWindow(m_hWnd) && ::IsWindowVisible(m_hWnd); }

CDuiString CToolTipWnd::GetText() {
  CControlUI* label = ::IsWindow(m_hWnd) ? m_pm.FindControl(L"tooltip_text") : nullptr;
  return label ? label->GetText() : CDuiString();
}

}  // namespace DuiLib
