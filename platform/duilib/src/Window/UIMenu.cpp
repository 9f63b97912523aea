#include "duilib/Window/UIMenu.h"

#include <algorithm>
#include <cwchar>
#include <mutex>
#include <utility>

#include "duilib/Core/UIResource.h"

namespace DuiLib {

namespace {
std::mutex g_menuMutex;
std::vector<CMenuWnd*> g_menus;
}  // namespace

LPVOID CMenuUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("Menu"))) return this;
  return CListUI::GetInterface(name);
}

SIZE CMenuUI::EstimateSize(SIZE available) {
  SIZE sz = CListUI::EstimateSize(available);
  if (sz.cx > 0 && sz.cy > 0) return sz;
  int w = 0, h = 0;
  for (int i = 0; i < GetCount(); ++i) {
    CControlUI* c = GetItemAt(i);
    if (!c->IsVisible()) continue;
    SIZE s = c->EstimateSize(available);
    w = std::max(w, static_cast<int>(s.cx));
    h += s.cy;
  }
  RECT inset = GetInset();
  if (sz.cx == 0) sz.cx = w + inset.left + inset.right;
  if (sz.cy == 0) sz.cy = h + inset.top + inset.bottom;
  return sz;
}

CMenuElementUI::CMenuElementUI() { m_cxyFixed.cy = 25; }

LPVOID CMenuElementUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("MenuElement"))) return this;
  return CListContainerElementUI::GetInterface(name);
}

SIZE CMenuElementUI::EstimateSize(SIZE available) {
  SIZE sz = CListContainerElementUI::EstimateSize(available);
  if (sz.cx == 0 && m_pManager) {
    RECT pad = GetDPIObj()->Scale(m_rcTextPadding);
    sz.cx = CRenderEngine::GetTextSize(nullptr, m_pManager, GetDisplayText(), m_iFont, DT_SINGLELINE).cx + pad.left +
            pad.right;
  }
  return sz;
}

void CMenuElementUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_RBUTTONDOWN:
      if (IsEnabled()) Select();
      return;
    case UIEVENT_BUTTONUP:
      if (IsEnabled() && PtInRectUI(m_rcItem, event.ptMouse) && m_pManager)
        m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMCLICK);
      return;
    default: break;
  }
  CListContainerElementUI::DoEvent(event);
}

bool CMenuElementUI::DoPaint(HDC hdc, const RECT& rcPaint, CControlUI* stop) {
  if (!CListContainerElementUI::DoPaint(hdc, rcPaint, stop)) return false;
  CDuiString text = GetDisplayText();
  if (!text.IsEmpty()) {
    RECT pad = GetDPIObj()->Scale(m_rcTextPadding);
    RECT rc{m_rcItem.left + pad.left, m_rcItem.top + pad.top, m_rcItem.right - pad.right, m_rcItem.bottom - pad.bottom};
    DWORD color = m_dwTextColor ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultFontColor() : 0xFF000000);
    if (!IsEnabled()) color = 0xFFA7A6AA;
    CRenderEngine::DrawText(hdc, m_pManager, rc, text, color, m_iFont, DT_SINGLELINE | DT_VCENTER);
  }
  return true;
}

void CMenuElementUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (IsNameEqual(name, L"font"))
    m_iFont = static_cast<int>(std::wcstol(value, nullptr, 10));
  else if (IsNameEqual(name, L"textcolor"))
    m_dwTextColor = CRenderEngine::ParseColor(value);
  else if (IsNameEqual(name, L"textpadding"))
    m_rcTextPadding = ParseRectValue(value);
  else
    CListContainerElementUI::SetAttribute(name, value);
}

CMenuWnd* CMenuWnd::CreateMenu(CMenuElementUI*, LPCTSTR xml, POINT point, CPaintManagerUI* ownerManager,
                               DWORD alignment) {
  return CreateMenu(xml, point, ownerManager, nullptr, alignment);
}

CMenuWnd* CMenuWnd::CreateMenu(LPCTSTR xml, POINT point, CPaintManagerUI* ownerManager, CommandHandler onCommand,
                               DWORD alignment) {
  auto* w = new CMenuWnd;
  w->m_onCommand = std::move(onCommand);
  w->m_sXml = xml;
  w->m_ptBase = point;
  w->m_dwAlignment = alignment;
  w->m_pOwnerManager = ownerManager;
  w->m_hOwnerWnd = ownerManager ? ownerManager->GetPaintWindow() : nullptr;
  {
    std::lock_guard<std::mutex> l(g_menuMutex);
    g_menus.push_back(w);
  }
  HWND h = w->Create(w->m_hOwnerWnd, L"Menu", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, point.x, point.y, 0, 0);
  if (!h) {
    std::lock_guard<std::mutex> l(g_menuMutex);
    auto it = std::find(g_menus.begin(), g_menus.end(), w);
    if (it != g_menus.end()) {  // not finalised by the failed creation
      g_menus.erase(it);
      delete w;
    }
    return nullptr;
  }
  w->ShowWindow(true, true);
  return w;
}

std::vector<CMenuWnd*> CMenuWnd::GetOpenMenus() {
  std::lock_guard<std::mutex> l(g_menuMutex);
  return g_menus;
}

void CMenuWnd::InitWindow() {
  SIZE sz = m_pm.GetInitSize();
  if ((sz.cx <= 0 || sz.cy <= 0) && m_pm.GetRoot()) sz = m_pm.GetRoot()->EstimateSize(SIZE{9999, 9999});
  if (sz.cx <= 0) sz.cx = m_pm.GetDPIObj()->Scale(120);
  if (sz.cy <= 0) sz.cy = m_pm.GetDPIObj()->Scale(25);
  int x = m_ptBase.x, y = m_ptBase.y;
  if (m_dwAlignment & eMenuAlignment_Right) x -= sz.cx;
  if (m_dwAlignment & eMenuAlignment_Bottom) y -= sz.cy;
  SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, sz.cx, sz.cy, SWP_NOACTIVATE);
}

void CMenuWnd::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_ITEMCLICK && msg.pSender && msg.pSender->GetInterface(_T("MenuElement"))) {
    if (m_onCommand) {
      CommandHandler handler = std::move(m_onCommand);
      const CDuiString command = msg.pSender->GetName();
      Close();
      handler(command);
      return;
    }
    if (m_hOwnerWnd && ::IsWindow(m_hOwnerWnd) && m_pOwnerManager) {
      LPTSTR command = m_pOwnerManager->AllocString(msg.pSender->GetName());
      if (!::PostMessageW(m_hOwnerWnd, WM_MENUCLICK, reinterpret_cast<WPARAM>(command), 0))
        m_pOwnerManager->FreeString(command);
    }
    Close();
    return;
  }
  WindowImplBase::Notify(msg);
}

LRESULT CMenuWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KILLFOCUS) {
    Close();
  } else if (msg == WM_KEYDOWN && wParam == VK_ESCAPE) {
    Close();
    return 0;
  }
  return WindowImplBase::HandleMessage(msg, wParam, lParam);
}

void CMenuWnd::OnFinalMessage(HWND hwnd) {
  WindowImplBase::OnFinalMessage(hwnd);
  {
    std::lock_guard<std::mutex> l(g_menuMutex);
    g_menus.erase(std::remove(g_menus.begin(), g_menus.end(), this), g_menus.end());
  }
  delete this;
}

}  // namespace DuiLib
