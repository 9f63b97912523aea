#include "duilib/Control/UICombo.h"

#include <algorithm>
#include <cwchar>

#include "duilib/Window/UIWindow.h"

namespace DuiLib {

// The drop-down: the combo's items move into it while it is open.
class CComboWnd : public CWindowWnd, public INotifyUI {
 public:
  explicit CComboWnd(CComboUI* owner) : m_pOwner(owner), m_iOldSel(owner->GetCurSel()) {}
  bool Open();
  LPCTSTR GetWindowClassName() const override { return _T("ComboWnd"); }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hwnd) override;
  void Notify(TNotifyUI&) override {}
  void Restore();
  CPaintManagerUI& GetPaintManager() { return m_pm; }

 private:
  CPaintManagerUI m_pm;
  CComboUI* m_pOwner;
  CVerticalLayoutUI* m_pLayout = nullptr;
  int m_iOldSel;
  bool m_bRestored = false;
};

bool CComboWnd::Open() {
  CPaintManagerUI* opm = m_pOwner->GetManager();
  if (!opm || !opm->GetPaintWindow()) return false;
  RECT rc = m_pOwner->GetPos();
  SIZE drop = m_pOwner->GetDropBoxSize();
  int width = drop.cx > 0 ? drop.cx : rc.right - rc.left;
  int height = 2;
  for (auto* c : m_pOwner->m_items)
    if (c->IsVisible()) height += c->EstimateSize(SIZE{width, 0}).cy;
  if (drop.cy > 0) height = std::min(height, static_cast<int>(drop.cy));
  POINT pt{rc.left, rc.bottom};
  ClientToScreen(opm->GetPaintWindow(), &pt);
  if (!Create(opm->GetPaintWindow(), nullptr, WS_POPUP, WS_EX_TOOLWINDOW, pt.x, pt.y, width, height)) return false;
  ShowWindow(true, true);
  return true;
}

void CComboWnd::Restore() {
  if (m_bRestored || !m_pLayout) return;
  m_bRestored = true;
  CPaintManagerUI* opm = m_pOwner->GetManager();
  while (m_pLayout->GetCount() > 0) {
    CControlUI* c = m_pLayout->GetItemAt(0);
    m_pLayout->RemoveAt(0, true);
    c->SetManager(opm, m_pOwner, false);
  }
}

LRESULT CComboWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      m_pm.Init(m_hWnd, _T("ComboWnd"));
      m_pLayout = new CVerticalLayoutUI;
      m_pLayout->SetManager(&m_pm, nullptr, true);
      m_pLayout->SetBkColor(0xFFFFFFFF);
      m_pLayout->SetBorderColor(0xFFC6C7D2);
      m_pLayout->SetBorderSize(1);
      m_pLayout->SetInset(RECT{1, 1, 1, 1});
      m_pLayout->EnableScrollBar();
      for (auto* c : m_pOwner->m_items) m_pLayout->Add(c);
      m_pm.AttachDialog(m_pLayout);
      m_pm.AddNotifier(this);
      return 0;
    }
    case WM_CLOSE:
      Restore();
      m_pOwner->Invalidate();
      break;
    case WM_KILLFOCUS:
      if (m_hWnd != reinterpret_cast<HWND>(wParam)) PostMessage(WM_CLOSE);
      break;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) {
        m_pOwner->SelectItem(m_iOldSel, false);
        PostMessage(WM_CLOSE);
        return 0;
      }
      if (wParam == VK_RETURN) {
        PostMessage(WM_CLOSE);
        return 0;
      }
      if (wParam == VK_UP || wParam == VK_DOWN) {
        int next = m_pOwner->GetCurSel() + (wParam == VK_UP ? -1 : 1);
        if (next >= 0 && next < m_pOwner->GetCount()) m_pOwner->SelectItem(next, false);
        return 0;
      }
      break;
    default: break;
  }
  LRESULT r = 0;
  if (m_pm.MessageHandler(msg, wParam, lParam, r)) return r;
  return CWindowWnd::HandleMessage(msg, wParam, lParam);
}

void CComboWnd::OnFinalMessage(HWND) {
  Restore();
  m_pm.RemoveNotifier(this);
  m_pOwner->m_pWindow = nullptr;
  m_pOwner->Invalidate();
  delete this;
}

CComboUI::CComboUI() {
  m_ListInfo.rcTextPadding = RECT{4, 0, 4, 0};
  m_cxyFixed.cy = 0;
}

CComboUI::~CComboUI() {
  if (m_pWindow) {
    m_pWindow->Restore();
    if (::IsWindow(m_pWindow->GetHWND())) DestroyWindow(m_pWindow->GetHWND());
  }
}

LPVOID CComboUI::GetInterface(LPCTSTR name) {
  if (IsNameEqual(name, _T("Combo"))) return this;
  if (IsNameEqual(name, _T("IListOwner"))) return static_cast<IListOwnerUI*>(this);
  return CContainerUI::GetInterface(name);
}

CDuiString CComboUI::GetText() const {
  CControlUI* c = GetItemAt(m_iCurSel);
  return c ? c->GetText() : CDuiString();
}

void CComboUI::Reindex() {
  for (int i = 0; i < GetCount(); ++i) {
    auto* item = static_cast<IListItemUI*>(m_items[i]->GetInterface(_T("ListItem")));
    if (item) item->SetIndex(i);
  }
}

bool CComboUI::Add(CControlUI* control) { return AddAt(control, GetCount()); }

bool CComboUI::AddAt(CControlUI* control, int index) {
  if (!control) return false;
  auto* item = static_cast<IListItemUI*>(control->GetInterface(_T("ListItem")));
  if (item) item->SetOwner(this);
  if (!CContainerUI::AddAt(control, index)) return false;
  if (m_iCurSel >= index) ++m_iCurSel;
  Reindex();
  return true;
}

bool CComboUI::Remove(CControlUI* control, bool doNotDestroy) {
  int i = GetItemIndex(control);
  return i >= 0 && RemoveAt(i, doNotDestroy);
}

bool CComboUI::RemoveAt(int index, bool doNotDestroy) {
  if (index == m_iCurSel)
    m_iCurSel = -1;
  else if (index < m_iCurSel)
    --m_iCurSel;
  if (!CContainerUI::RemoveAt(index, doNotDestroy)) return false;
  Reindex();
  Invalidate();
  return true;
}

void CComboUI::RemoveAll() {
  m_iCurSel = -1;
  CContainerUI::RemoveAll();
  Invalidate();
}

bool CComboUI::SelectItem(int index, bool takeFocus, bool triggerEvent) {
  if (m_pWindow) m_pWindow->PostMessage(WM_CLOSE);
  if (index == m_iCurSel) return true;
  int old = m_iCurSel;
  if (m_iCurSel >= 0) {
    auto* item = static_cast<IListItemUI*>(m_items[m_iCurSel]->GetInterface(_T("ListItem")));
    if (item) item->Select(false, false);
    m_iCurSel = -1;
  }
  if (index < 0 || index >= GetCount()) return false;
  CControlUI* c = m_items[index];
  auto* item = static_cast<IListItemUI*>(c->GetInterface(_T("ListItem")));
  if (!item || !c->IsVisible() || !c->IsEnabled()) return false;
  m_iCurSel = index;
  item->Select(true, false);
  if (takeFocus) SetFocus();
  Invalidate();
  if (triggerEvent && m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, static_cast<WPARAM>(index), old);
  return true;
}

bool CComboUI::Activate() {
  if (!CControlUI::Activate()) return false;
  if (m_pWindow) return true;
  m_pWindow = new CComboWnd(this);
  if (!m_pWindow->Open()) {
    delete m_pWindow;
    m_pWindow = nullptr;
    return false;
  }
  if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_DROPDOWN);
  Invalidate();
  return true;
}

SIZE CComboUI::GetDropBoxSize() const { return GetDPIObj()->Scale(m_szDropBox); }
RECT CComboUI::GetTextPadding() const { return GetDPIObj()->Scale(m_rcTextPadding); }

void CComboUI::SetPos(RECT rc, bool needInvalidate) { CControlUI::SetPos(rc, needInvalidate); }

CControlUI* CComboUI::FindControl(FINDCONTROLPROC proc, LPVOID data, UINT flags) {
  if (flags & UIFIND_HITTEST) return CControlUI::FindControl(proc, data, flags);
  return CContainerUI::FindControl(proc, data, flags);
}

void CComboUI::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pParent) m_pParent->DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
      m_bFocused = event.Type == UIEVENT_SETFOCUS;
      Invalidate();
      return;
    case UIEVENT_BUTTONDOWN:
      if (IsEnabled()) {
        m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
        Invalidate();
      }
      return;
    case UIEVENT_BUTTONUP:
      if (m_uButtonState & UISTATE_CAPTURED) {
        m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
        Invalidate();
        if (PtInRectUI(m_rcItem, event.ptMouse)) Activate();
      }
      return;
    case UIEVENT_KEYDOWN:
      if (event.chKey == VK_UP && m_iCurSel > 0)
        SelectItem(m_iCurSel - 1, false);
      else if (event.chKey == VK_DOWN && m_iCurSel + 1 < GetCount())
        SelectItem(m_iCurSel + 1, false);
      else if (event.chKey == VK_RETURN || event.chKey == VK_SPACE)
        Activate();
      return;
    case UIEVENT_SCROLLWHEEL: {
      bool down = LOWORD(event.wParam) != 0;
      int next = m_iCurSel + (down ? 1 : -1);
      if (next >= 0 && next < GetCount()) SelectItem(next, false);
      return;
    }
    case UIEVENT_MOUSEENTER:
      m_uButtonState |= UISTATE_HOT;
      Invalidate();
      break;
    case UIEVENT_MOUSELEAVE:
      m_uButtonState &= ~UISTATE_HOT;
      Invalidate();
      break;
    default: break;
  }
  CControlUI::DoEvent(event);
}

bool CComboUI::DoPaint(HDC hdc, const RECT& rcPaint, CControlUI* stop) {
  return CControlUI::DoPaint(hdc, rcPaint, stop);
}

void CComboUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  auto is = [&](LPCTSTR n) { return IsNameEqual(name, n); };
  if (is(L"dropboxsize"))
    SetDropBoxSize(ParseSizeValue(value));
  else if (is(L"textpadding"))
    SetTextPadding(ParseRectValue(value));
  else if (is(L"normalimage"))
    m_sNormalImage = value;
  else if (is(L"hotimage"))
    m_sHotImage = value;
  else if (is(L"pushedimage"))
    m_sPushedImage = value;
  else if (is(L"disabledimage"))
    m_sDisabledImage = value;
  else if (is(L"font"))
    m_iFont = static_cast<int>(std::wcstol(value, nullptr, 10));
  else if (is(L"textcolor"))
    m_dwTextColor = CRenderEngine::ParseColor(value);
  else if (!m_ListInfo.SetAttribute(name, value))
    CContainerUI::SetAttribute(name, value);
}

void CComboUI::PaintStatusImage(HDC hdc) {
  if (!IsEnabled() && !m_sDisabledImage.IsEmpty() && DrawImage(hdc, m_sDisabledImage)) return;
  if ((m_uButtonState & UISTATE_PUSHED) && !m_sPushedImage.IsEmpty() && DrawImage(hdc, m_sPushedImage)) return;
  if ((m_uButtonState & UISTATE_HOT) && !m_sHotImage.IsEmpty() && DrawImage(hdc, m_sHotImage)) return;
  if (!m_sNormalImage.IsEmpty()) DrawImage(hdc, m_sNormalImage);
}

void CComboUI::PaintText(HDC hdc) {
  CDuiString text = GetText();
  if (text.IsEmpty()) return;
  RECT pad = GetTextPadding();
  RECT rc{m_rcItem.left + pad.left, m_rcItem.top + pad.top, m_rcItem.right - pad.right, m_rcItem.bottom - pad.bottom};
  DWORD color = m_dwTextColor ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultFontColor() : 0xFF000000);
  CRenderEngine::DrawText(hdc, m_pManager, rc, text, color, m_iFont, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

}  // namespace DuiLib
