/*
 * Ties native windows to C++ objects and builds the kit's skinned windows on top of that. Create
 * passes the object along to the window procedure, which keeps it in the window's user data and
 * routes messages to the virtual HandleMessage until WM_NCDESTROY breaks the link. WindowImplBase
 * loads its controls while WM_CREATE is handled, then offers messages to its own handlers, the
 * custom handler and the paint manager before the default procedure. ShowModal runs a nested
 * message loop around such a window; the hook it calls is shared by all threads under a mutex,
 * while the nesting depth is counted per thread.
 */
#include "duilib/Window/UIWindow.h"

#include <mutex>

#include "win/display.h"
#include "win/error.h"

namespace DuiLib {

namespace {
std::mutex g_hookMutex;
CWindowWnd::ModalHook g_modalHook;
// A modal loop blocks the thread it runs on, so depth is a matter of that thread: a box opened
// from within a box makes it 2 there and leaves other threads at 0.
thread_local int g_modalDepth = 0;
}  // namespace

CWindowWnd::CWindowWnd() = default;
CWindowWnd::~CWindowWnd() {
  // A window must not outlive its object: its next message would reach freed memory. Detached first, it
  // goes without calling back into what is left of the object.
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
    ::DestroyWindow(m_hWnd);
  }
}

void CWindowWnd::SetModalHook(ModalHook hook) {
  std::lock_guard<std::mutex> l(g_hookMutex);
  g_modalHook = std::move(hook);
}

// Hands out a copy, so the caller can run the hook without holding the lock.
CWindowWnd::ModalHook CWindowWnd::GetModalHook() {
  std::lock_guard<std::mutex> l(g_hookMutex);
  return g_modalHook;
}

int CWindowWnd::GetModalDepth() { return g_modalDepth; }

// Runs on each Create. From the second window of a class on, registration fails with
// ERROR_CLASS_ALREADY_EXISTS, which counts as success; the style given at the first registration
// stays in force.
bool CWindowWnd::RegisterWindowClass() {
  WNDCLASSEXW wc{};
  wc.style = GetClassStyle();
  wc.lpfnWndProc = &CWindowWnd::WndProc;
  wc.hInstance = CPaintManagerUI::GetInstance();
  wc.lpszClassName = GetWindowClassName();
  if (RegisterClassExW(&wc)) return true;
  // Several window types may share one class name: they share the procedure too.
  return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Turns edges into position and size: left 10 and right 110 become x 10 and cx 100.
HWND CWindowWnd::Create(HWND parent, LPCTSTR name, DWORD style, DWORD exStyle, const RECT& rc, HMENU menu) {
  return Create(parent, name, style, exStyle, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, menu);
}

HWND CWindowWnd::Create(HWND parent, LPCTSTR name, DWORD style, DWORD exStyle, int x, int y, int cx, int cy,
                        HMENU menu) {
  // A null class name becomes an empty string, because std::wstring cannot be built from null.
  std::wstring cls = GetWindowClassName() ? GetWindowClassName() : L"";
  if (!RegisterWindowClass()) {
    CPaintManagerUI::ReportLoadXMLResult(false, cls);
    return nullptr;
  }
  // The last argument comes back to WndProc in WM_NCCREATE. WM_CREATE is also handled inside this
  // call, so for a WindowImplBase the controls exist and InitWindow has run when Create returns.
  // If OnCreate answers -1, the system destroys the window and the result here is null.
  HWND hwnd = CreateWindowExW(exStyle, cls.c_str(), name, style, x, y, cx, cy, parent, menu,
                              CPaintManagerUI::GetInstance(), this);
  if (!hwnd) CPaintManagerUI::ReportLoadXMLResult(false, cls);
  return hwnd;
}

HWND CWindowWnd::CreateDuiWindow(HWND parent, LPCTSTR name, DWORD style, DWORD exStyle) {
  return Create(parent, name, style, exStyle, 0, 0, 0, 0, nullptr);
}

void CWindowWnd::ShowWindow(bool show, bool takeFocus) {
  if (!::IsWindow(m_hWnd)) return;
  ::ShowWindow(m_hWnd, show ? (takeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

// Blocks until the window is destroyed and returns the wParam of the WM_CLOSE taken from the
// queue: Close(2) makes it return 2. It returns 0 when there is no window, or when the window goes
// without a posted WM_CLOSE.
UINT CWindowWnd::ShowModal() {
  // Locals only after the loop: the window object may delete itself in OnFinalMessage.
  HWND hwnd = m_hWnd;
  if (!::IsWindow(hwnd)) return 0;
  // Read up front, since a destroyed window can no longer be asked for its owner.
  HWND owner = GetWindow(hwnd, GW_OWNER);
  ::ShowWindow(hwnd, SW_SHOWNORMAL);
  if (owner) EnableWindow(owner, FALSE);
  ++g_modalDepth;
  // Copied under the lock and called outside it: a hook that calls SetModalHook or GetModalHook
  // would otherwise deadlock on the mutex.
  ModalHook hook;
  {
    std::lock_guard<std::mutex> l(g_hookMutex);
    hook = g_modalHook;
  }
  // Runs before the loop starts, so messages the hook posts wait in the queue until the loop below
  // takes them.
  if (hook) hook(this);
  UINT ret = 0;
  bool quit = false;
  WPARAM quitCode = 0;
  MSG msg{};
  while (::IsWindow(hwnd)) {
    BOOL r = GetMessageW(&msg, nullptr, 0, 0);
    // GetMessageW gives 0 for WM_QUIT and -1 for an error. Both end the loop, but only WM_QUIT is
    // passed on afterwards.
    if (r <= 0) {
      quit = r == 0;
      quitCode = msg.wParam;
      break;
    }
    if (msg.message == WM_CLOSE && msg.hwnd == hwnd) {
      ret = static_cast<UINT>(msg.wParam);
      // Enabled before the close is dispatched: a disabled owner could not be activated when the
      // box disappears, and the system would pick another window.
      if (owner && ::IsWindow(owner)) EnableWindow(owner, TRUE);
    }
    // The kit sees the message first; when it reports the message as dealt with, the window
    // procedure does not get it.
    if (!CPaintManagerUI::TranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  --g_modalDepth;
  // Also covers a window that was destroyed without a posted WM_CLOSE, where the owner is still
  // disabled. The owner itself may have gone in the meantime.
  if (owner && ::IsWindow(owner)) {
    EnableWindow(owner, TRUE);
    ::SetFocus(owner);
  }
  // This loop consumed the WM_QUIT, so it is posted again for the loop outside; without that the
  // outer loop would keep running.
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
  return ret;
}

// Posted rather than sent, so the calling handler finishes first and ShowModal finds the code in
// its queue.
void CWindowWnd::Close(UINT ret) {
  if (::IsWindow(m_hWnd)) ::PostMessageW(m_hWnd, WM_CLOSE, static_cast<WPARAM>(ret), 0);
}

// Centres over the owner if that is visible and not minimised, otherwise in the work area of the
// nearest monitor. A window 100 wide over an owner from 0 to 300 gets x = (0 + 300 - 100) / 2 =
// 100.
void CWindowWnd::CenterWindow() {
  if (!::IsWindow(m_hWnd)) return;
  RECT dlg{};
  GetWindowRect(m_hWnd, &dlg);
  MONITORINFO mi{};
  GetMonitorInfoW(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &mi);
  RECT area = mi.rcWork;
  RECT center = area;
  HWND owner = GetWindow(m_hWnd, GW_OWNER);
  if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &center);
  int w = dlg.right - dlg.left, h = dlg.bottom - dlg.top;
  int x = (center.left + center.right - w) / 2;
  int y = (center.top + center.bottom - h) / 2;
  // The left and top edges are checked last, so they win when the window is larger than the area.
  // With an area from 0 to 800 and a width of 1000, x goes from -100 to -200 and then to 0, which
  // keeps the top left corner in reach.
  if (x + w > area.right) x = area.right - w;
  if (x < area.left) x = area.left;
  if (y + h > area.bottom) y = area.bottom - h;
  if (y < area.top) y = area.top;
  // SWP_NOSIZE makes the system ignore the two -1 sizes.
  SetWindowPos(m_hWnd, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::SetIcon(UINT) {}

LRESULT CWindowWnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::SendMessageW(m_hWnd, msg, wParam, lParam);
}
LRESULT CWindowWnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::PostMessageW(m_hWnd, msg, wParam, lParam);
}

// -1 keeps a dimension: (200, -1) with a client area of 300 by 100 asks for 200 by 100.
void CWindowWnd::ResizeClient(int cx, int cy) {
  RECT rc{};
  if (!GetClientRect(m_hWnd, &rc)) return;
  if (cx != -1) rc.right = cx;
  if (cy != -1) rc.bottom = cy;
  SetWindowPos(m_hWnd, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
               SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

LRESULT CWindowWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(m_hWnd, msg, wParam, lParam);
}

void CWindowWnd::OnFinalMessage(HWND) {}

LRESULT CWindowWnd::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  CWindowWnd* self = nullptr;
  // The first message that carries the object. m_hWnd is set here because handlers already run
  // before CreateWindowExW returns; a message that comes earlier finds no object and gets the
  // default treatment.
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<LPCREATESTRUCTW>(lParam);
    self = static_cast<CWindowWnd*>(cs->lpCreateParams);
    if (self) {
      self->m_hWnd = hwnd;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
  } else {
    self = reinterpret_cast<CWindowWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Order matters: the default procedure finishes first, then both links are cut, and
    // OnFinalMessage comes last because it may delete the object. After it only the local result
    // is used.
    if (msg == WM_NCDESTROY && self) {
      LRESULT r = DefWindowProcW(hwnd, msg, wParam, lParam);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      self->m_hWnd = nullptr;
      self->OnFinalMessage(hwnd);
      return r;
    }
  }
  if (self) return self->HandleMessage(msg, wParam, lParam);
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// ---- notify pump ----

bool CNotifyPump::AddVirtualWnd(const CDuiString& name, CNotifyPump* object) {
  // A name that is already taken is refused, so the first object registered under it stays.
  if (name.IsEmpty() || !object || m_virtualWnds.count(name.str())) return false;
  m_virtualWnds[name.str()] = object;
  return true;
}

bool CNotifyPump::RemoveVirtualWnd(const CDuiString& name) { return m_virtualWnds.erase(name.str()) > 0; }

bool CNotifyPump::LoopDispatch(TNotifyUI&) { return false; }

// A notification that names a registered virtual window goes to that object's LoopDispatch and not
// to this one's. An empty or unknown name falls through to this object.
void CNotifyPump::NotifyPump(TNotifyUI& msg) {
  if (!msg.sVirtualWnd.IsEmpty()) {
    auto it = m_virtualWnds.find(msg.sVirtualWnd.str());
    if (it != m_virtualWnds.end()) {
      it->second->LoopDispatch(msg);
      return;
    }
  }
  LoopDispatch(msg);
}

// ---- window base ----

void WindowImplBase::OnFinalMessage(HWND) {
  // Undoes the registrations made in OnCreate, before the manager is detached from the window.
  m_pm.RemovePreMessageFilter(this);
  m_pm.RemoveNotifier(this);
  // The object may outlive its window: its controls stay readable.
  m_pm.Init(nullptr, m_pm.GetName());
}

// OnClick comes before the pump, so the standard caption buttons have acted by the time
// LoopDispatch sees the click.
void WindowImplBase::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK) OnClick(msg);
  NotifyPump(msg);
}

void WindowImplBase::OnClick(TNotifyUI& msg) {
  // The names below are reserved in skins. The size commands are sent as WM_SYSCOMMAND to the
  // window itself, so an override of OnSysCommand sees them too.
  if (!msg.pSender) return;
  CDuiString name = msg.pSender->GetName();
  if (name == L"closebtn")
    Close();
  else if (name == L"minbtn")
    SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  else if (name == L"maxbtn")
    SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  else if (name == L"restorebtn")
    SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
}

LRESULT WindowImplBase::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT r = 0;
  // Starts as TRUE, so an override that leaves the flag alone ends the message with its own
  // result. The base handlers that set it to FALSE let the message travel on.
  BOOL handled = TRUE;
  switch (msg) {
    case WM_CREATE: r = OnCreate(msg, wParam, lParam, handled); break;
    case WM_CLOSE: r = OnClose(msg, wParam, lParam, handled); break;
    case WM_DESTROY: r = OnDestroy(msg, wParam, lParam, handled); break;
    case WM_NCHITTEST: r = OnNcHitTest(msg, wParam, lParam, handled); break;
    case WM_SIZE: r = OnSize(msg, wParam, lParam, handled); break;
    case WM_GETMINMAXINFO: r = OnGetMinMaxInfo(msg, wParam, lParam, handled); break;
    case WM_KILLFOCUS: r = OnKillFocus(msg, wParam, lParam, handled); break;
    case WM_KEYDOWN: r = OnKeyDown(msg, wParam, lParam, handled); break;
    case WM_SYSCOMMAND: r = OnSysCommand(msg, wParam, lParam, handled); break;
    default: handled = FALSE; break;
  }
  if (handled) return r;
  r = HandleCustomMessage(msg, wParam, lParam, handled);
  if (handled) return r;
  if (m_pm.MessageHandler(msg, wParam, lParam, r)) return r;
  return CWindowWnd::HandleMessage(msg, wParam, lParam);
}

LRESULT WindowImplBase::HandleCustomMessage(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}

// Called as the pre-message filter added in OnCreate. Only Enter and Escape are looked at, and the
// key is consumed when ResponseDefaultKeyEvent returns something other than FALSE; for other
// messages the flag is left untouched.
LRESULT WindowImplBase::MessageHandler(UINT msg, WPARAM wParam, LPARAM, bool& handled) {
  if (msg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
    LRESULT r = ResponseDefaultKeyEvent(wParam);
    handled = r != FALSE;
    return r;
  }
  return 0;
}

LRESULT WindowImplBase::ResponseDefaultKeyEvent(WPARAM) { return FALSE; }

CControlUI* WindowImplBase::CreateControl(LPCTSTR) { return nullptr; }
LPCTSTR WindowImplBase::QueryControlText(LPCTSTR, LPCTSTR) { return nullptr; }

LRESULT WindowImplBase::OnCreate(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = TRUE;
  // The manager needs its window before the builder creates controls for it.
  m_pm.Init(m_hWnd, GetWindowClassName());
  m_pm.AddPreMessageFilter(this);
  CDuiString zip = GetZIPFileName();
  // An archive is set only when resources are not read from plain files.
  if (!zip.IsEmpty() && CPaintManagerUI::GetResourceType() != UILIB_FILE) CPaintManagerUI::SetResourceZip(zip);
  CDuiString skin = GetSkinFolder() + GetSkinFile();
  CDialogBuilder builder;
  CControlUI* root = builder.Create(skin, nullptr, this, &m_pm);
  // -1 from WM_CREATE makes the window creation fail, so Create returns null.
  if (!root) return -1;  // the builder reported the skin
  m_pm.AttachDialog(root);
  m_pm.AddNotifier(this);
  // Comes last, so an override finds the controls attached and notifications arriving.
  InitWindow();
  return 0;
}

LRESULT WindowImplBase::OnClose(UINT, WPARAM, LPARAM, BOOL& handled) {
  // Left unhandled, WM_CLOSE ends up in the default procedure, which destroys the window.
  handled = FALSE;
  return 0;
}
LRESULT WindowImplBase::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}
LRESULT WindowImplBase::OnSize(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}
LRESULT WindowImplBase::OnKillFocus(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}
LRESULT WindowImplBase::OnKeyDown(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}
LRESULT WindowImplBase::OnSysCommand(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
  handled = FALSE;
  auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
  if (!info) return 0;
  SIZE mn = m_pm.GetMinInfo(), mx = m_pm.GetMaxInfo();
  // A limit of 0 means none is set, and the system's value stays. Each direction is decided by
  // itself, so a skin can limit the width alone.
  if (mn.cx > 0) info->ptMinTrackSize.x = mn.cx;
  if (mn.cy > 0) info->ptMinTrackSize.y = mn.cy;
  if (mx.cx > 0) info->ptMaxTrackSize.x = mx.cx;
  if (mx.cy > 0) info->ptMaxTrackSize.y = mx.cy;
  return 0;
}

LRESULT WindowImplBase::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
  handled = TRUE;
  // The macros keep the sign, which is needed on monitors left of or above the primary one, where
  // coordinates are negative.
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ScreenToClient(m_hWnd, &pt);
  RECT client{};
  GetClientRect(m_hWnd, &client);
  // A maximised window has no edges to drag, so the size box is skipped.
  if (!IsZoomed(m_hWnd)) {
    RECT box = m_pm.GetSizeBox();
    // Corners are tested within the top and bottom bands, before the plain sides. With a size box
    // of 5 on each side, (2, 2) is HTTOPLEFT and (2, 50) is HTLEFT. A side of 0 matches no point
    // inside the client area and so cannot be dragged.
    if (pt.y < client.top + box.top) {
      if (pt.x < client.left + box.left) return HTTOPLEFT;
      if (pt.x > client.right - box.right) return HTTOPRIGHT;
      return HTTOP;
    }
    if (pt.y > client.bottom - box.bottom) {
      if (pt.x < client.left + box.left) return HTBOTTOMLEFT;
      if (pt.x > client.right - box.right) return HTBOTTOMRIGHT;
      return HTBOTTOM;
    }
    if (pt.x < client.left + box.left) return HTLEFT;
    if (pt.x > client.right - box.right) return HTRIGHT;
  }
  RECT cap = m_pm.GetCaptionRect();
  // Left and right of the caption are insets from the window's sides, while top and bottom are
  // plain coordinates. For (10, 0, 10, 30) in a window 300 wide, the caption covers x from 10 to
  // 289 and y from 0 to 29.
  if (pt.x >= client.left + cap.left && pt.x < client.right - cap.right && pt.y >= cap.top && pt.y < cap.bottom) {
    CControlUI* c = m_pm.FindControl(pt);
    // Controls that take input themselves keep their clicks although they lie in the caption;
    // HTCAPTION would turn a press on them into dragging the window.
    if (c && !c->GetInterface(_T("Button")) && !c->GetInterface(_T("Edit")) && !c->GetInterface(_T("RichEdit")) &&
        !c->GetInterface(_T("Combo")) && !c->GetInterface(_T("Slider")))
      return HTCAPTION;
  }
  return HTCLIENT;
}

}  // namespace DuiLib
