/*
 * Connects one window to its tree of controls: it lays the tree out, paints it into a canvas,
 * turns window messages into control events and keeps the fonts, images, timers and attribute
 * tables in use. MessageHandler offers a message to the filters, then finds the control concerned
 * and calls SendEvent. Handlers may call back in and change the tree, so ReapObjects drops
 * pointers into a subtree that is leaving, and AddDelayedCleanup puts its freeing off until
 * ProcessAsync. Tables common to all managers share one mutex, and the queue of late notifications
 * has its own.
 */
#include "duilib/Core/UIManager.h"

#include <unistd.h>

#include <algorithm>
#include <cairo.h>
#include <cstring>
#include <mutex>

#include "duilib/Core/UIResource.h"
#include "duilib/Window/UIToolTip.h"
#include "win/clock.h"
#include "win/display.h"
#include "win/input.h"
#include "win/surface.h"
#include "win/window.h"

namespace DuiLib {

namespace {

std::mutex g_mutex;  // guards the process-wide tables below
HINSTANCE g_instance = nullptr;
IXMLLoadNotify* g_loadNotify = nullptr;
// Live managers, entered by the constructor and taken out by the destructor. The list does not own
// them.
std::vector<CPaintManagerUI*> g_managers;
// Owns its images; they are freed on replacement or removal.
std::map<std::wstring, TImageInfo*, NoCaseLess> g_sharedImages;
std::map<std::wstring, std::wstring, std::less<>> g_sharedDefaultAttrs;

// The pointer resting this long over a window gives WM_MOUSEHOVER (once per rest).
constexpr UINT_PTR kHoverTimerId = 0x7FEFFFF0;

// Registration lists (notifiers, filters, post-painters): each entry once, in order.
template <class T>
bool AddUnique(std::vector<T*>& v, T* item) {
  // Refusing null and duplicates means that a listener is called once per message and one removal
  // takes it out completely.
  if (!item || std::find(v.begin(), v.end(), item) != v.end()) return false;
  v.push_back(item);
  return true;
}
template <class T>
bool RemoveOne(std::vector<T*>& v, T* item) {
  auto it = std::find(v.begin(), v.end(), item);
  if (it == v.end()) return false;
  v.erase(it);
  return true;
}
// A move to a new position restarts this wait.
constexpr UINT kHoverTimeMs = 400;

// Key modifier bits passed in TEventUI::wKeyState.
constexpr WORD kMkAlt = 0x20;

// GetKeyState is negative while a key is down, since that sets the top bit.
WORD CurrentKeyState() {
  WORD s = 0;
  if (GetKeyState(VK_CONTROL) < 0) s |= MK_CONTROL;
  if (GetKeyState(VK_SHIFT) < 0) s |= MK_SHIFT;
  if (GetKeyState(VK_MENU) < 0) s |= kMkAlt;
  return s;
}

CControlUI* FindByName(CControlUI* c, LPVOID data) { return c->GetName() == static_cast<LPCTSTR>(data) ? c : nullptr; }
// Search callbacks end the search by returning a control. This one accepts the first it is
// offered, so the search flags alone decide the result.
CControlUI* FindAny(CControlUI* c, LPVOID) { return c; }

// Climbs the parent links from c, so those links must still be intact when a subtree is about to
// leave. A null c gives false.
bool IsAncestorOrSelf(const CControlUI* ancestor, const CControlUI* c) {
  for (; c; c = c->GetParent())
    if (c == ancestor) return true;
  return false;
}

}  // namespace

// ---- process-wide ----

void CPaintManagerUI::SetInstance(HINSTANCE instance) {
  std::lock_guard<std::mutex> l(g_mutex);
  g_instance = instance;
}
HINSTANCE CPaintManagerUI::GetInstance() {
  std::lock_guard<std::mutex> l(g_mutex);
  return g_instance;
}

CDuiString CPaintManagerUI::GetInstancePath() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return CDuiString(L"./");
  // readlink adds no terminating zero, so the string is built from the returned length.
  std::string p(buf, static_cast<size_t>(n));
  // Keeps the last slash, so "/opt/app/demo" becomes "/opt/app/".
  p = p.substr(0, p.rfind('/') + 1);
  return CDuiString(Utf8ToWide(p));
}

void CPaintManagerUI::SetResourcePath(LPCTSTR path) { CResourceStore::Instance().SetFolder(path ? path : L""); }
CDuiString CPaintManagerUI::GetResourcePath() { return CDuiString(CResourceStore::Instance().GetFolder()); }
void CPaintManagerUI::SetResourceType(int type) { CResourceStore::Instance().SetType(type); }
int CPaintManagerUI::GetResourceType() { return CResourceStore::Instance().GetType(); }
bool CPaintManagerUI::SetResourceZip(LPCTSTR zipFile) {
  return zipFile && CResourceStore::Instance().SetZipFile(zipFile);
}
bool CPaintManagerUI::SetResourceZip(const void* data, size_t size) {
  return data && CResourceStore::Instance().SetZipMemory(data, size);
}

void CPaintManagerUI::SetResuoreNotify(IXMLLoadNotify* notify) {
  std::lock_guard<std::mutex> l(g_mutex);
  g_loadNotify = notify;
}
void CPaintManagerUI::ReportLoadXMLResult(bool ok, const std::wstring& name) {
  // The pointer is copied under the lock and called outside it, so a notifier may report again or
  // unregister itself without blocking on the mutex. It has to stay alive until a running call
  // returns.
  IXMLLoadNotify* n;
  {
    std::lock_guard<std::mutex> l(g_mutex);
    n = g_loadNotify;
  }
  if (n) n->OnXmlLoad(ok, name);
}
void CPaintManagerUI::ReportViewShowResult(const wchar_t* keyword, const wchar_t* params) {
  IXMLLoadNotify* n;
  {
    std::lock_guard<std::mutex> l(g_mutex);
    n = g_loadNotify;
  }
  if (n) n->OnViewShowResult(keyword ? keyword : L"", params ? params : L"");
}

void CPaintManagerUI::MessageLoop() {
  MSG msg{};
  // GetMessageW gives 0 for WM_QUIT and -1 for an error, and both end the loop.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (!CPaintManagerUI::TranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

// No message is consumed here, so MessageLoop goes on to translate and dispatch what it gets.
bool CPaintManagerUI::TranslateMessage(const MSG*) { return false; }

// Created on first use and not freed, so the pointer stays valid until the process ends. It
// belongs to no window and is therefore realised at a fixed 96 DPI.
TFontInfo* CPaintManagerUI::GetGlobalDefaultFontInfo() {
  static TFontInfo* font = [] {
    auto* f = new TFontInfo;
    f->sFontName = Utf8ToWide(kUIFontFamily);
    CRenderEngine::RealizeFont(f, 96);
    return f;
  }();
  return font;
}

// Compares addresses without following the pointer, so it can be asked about a manager that is
// already gone.
bool CPaintManagerUI::IsAlive(const CPaintManagerUI* manager) {
  std::lock_guard<std::mutex> l(g_mutex);
  return std::find(g_managers.begin(), g_managers.end(), manager) != g_managers.end();
}

// The caller gets a copy and can walk it without the lock, but a manager in it may be destroyed
// meanwhile.
std::vector<CPaintManagerUI*> CPaintManagerUI::GetManagers() {
  std::lock_guard<std::mutex> l(g_mutex);
  return g_managers;
}

CPaintManagerUI* CPaintManagerUI::FromWindow(HWND hwnd) {
  std::lock_guard<std::mutex> l(g_mutex);
  for (auto* m : g_managers)
    if (hwnd && m->m_hWndPaint == hwnd) return m;
  return nullptr;
}

// ---- life ----

CPaintManagerUI::CPaintManagerUI() {
  // The default font is ready before the manager becomes visible to other code through g_managers.
  m_defaultFont = std::make_unique<TFontInfo>();
  m_defaultFont->sFontName = Utf8ToWide(kUIFontFamily);
  CRenderEngine::RealizeFont(m_defaultFont.get(), m_dpi.GetDPI());
  std::lock_guard<std::mutex> l(g_mutex);
  g_managers.push_back(this);
}

CPaintManagerUI::~CPaintManagerUI() {
  {
    // Leaving the list first makes IsAlive answer false while the controls are being destroyed.
    std::lock_guard<std::mutex> l(g_mutex);
    g_managers.erase(std::remove(g_managers.begin(), g_managers.end(), this), g_managers.end());
  }
  RemoveAllTimers();
  HideToolTip();
  if (m_toolTip && ::IsWindow(m_toolTip->GetHWND())) DestroyWindow(m_toolTip->GetHWND());
  m_toolTip.reset();
  // Controls waiting for clean-up go first: reaping them looks at the hover
  // path and focus, which point into the tree below the root.
  for (auto* c : m_delayedCleanup) delete c;
  m_delayedCleanup.clear();
  delete m_pRoot;
  m_pRoot = nullptr;
  RemoveAllImages(false);
  // Fonts are released after the controls, so a control's destructor still finds them.
  for (auto& [id, f] : m_fonts) CRenderEngine::ReleaseFont(f.get());
  CRenderEngine::ReleaseFont(m_defaultFont.get());
  for (LPTSTR s : m_strings) delete[] s;
}

void CPaintManagerUI::Init(HWND hwnd, LPCTSTR name) {
  m_hWndPaint = hwnd;
  m_sName = name;
  // A window follows its monitor's DPI unless the process fixed one.
  if (hwnd && !CDPI::IsDefaultDPISet()) {
    // A result of 0 means that the DPI is not known, and the current one is kept.
    UINT dpi = GetDpiForWindow(hwnd);
    if (dpi > 0 && static_cast<int>(dpi) != m_dpi.GetDPI()) SetDPI(static_cast<int>(dpi));
  }
}

// Makes a canvas on demand, so text can be measured before the first paint. Render replaces the
// canvas when the size differs, so the returned handle should not be kept across it.
HDC CPaintManagerUI::GetPaintDC() {
  if (!m_canvas) {
    SIZE sz = GetClientSize();
    m_canvas = std::make_unique<CCanvas>(sz.cx, sz.cy);
  }
  return m_canvas->GetHDC();
}

// Sizes from the skin are stored unscaled and scaled at each read, so a DPI change leaves the
// stored values alone.
SIZE CPaintManagerUI::GetInitSize() const { return m_dpi.Scale(m_szInitWindowSize); }

void CPaintManagerUI::SetInitSize(int cx, int cy) {
  m_szInitWindowSize = SIZE{cx, cy};
  // Without a window, or with a size that is not positive, the values are just stored.
  if (m_hWndPaint && cx > 0 && cy > 0)
    SetWindowPos(m_hWndPaint, nullptr, 0, 0, m_dpi.Scale(cx), m_dpi.Scale(cy),
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

RECT CPaintManagerUI::GetSizeBox() const { return m_dpi.Scale(m_rcSizeBox); }
RECT CPaintManagerUI::GetCaptionRect() const { return m_dpi.Scale(m_rcCaption); }
SIZE CPaintManagerUI::GetRoundCorner() const { return m_dpi.Scale(m_szRoundCorner); }
SIZE CPaintManagerUI::GetMinInfo() const { return m_dpi.Scale(m_szMinWindow); }
SIZE CPaintManagerUI::GetMaxInfo() const { return m_dpi.Scale(m_szMaxWindow); }

// Falls back to the initial size when there is no window, which lets layout and SaveToPng work off
// screen.
SIZE CPaintManagerUI::GetClientSize() const {
  if (m_hWndPaint) {
    RECT rc{};
    if (GetClientRect(m_hWndPaint, &rc)) return SIZE{rc.right - rc.left, rc.bottom - rc.top};
  }
  return GetInitSize();
}

// The new DPI is stored first because the font rebuild and the window size below both read it. The
// window is resized from the skin's initial size, not from its current one.
void CPaintManagerUI::SetDPI(int dpi) {
  if (dpi == m_dpi.GetDPI()) return;
  m_dpi.SetDPI(dpi);
  RebuildFonts();
  if (m_pRoot) m_pRoot->NeedUpdate();
  m_bUpdateNeeded = true;
  if (m_hWndPaint && m_szInitWindowSize.cx > 0 && m_szInitWindowSize.cy > 0)
    SetWindowPos(m_hWndPaint, nullptr, 0, 0, m_dpi.Scale(m_szInitWindowSize.cx), m_dpi.Scale(m_szInitWindowSize.cy),
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
  Invalidate();
}

void CPaintManagerUI::RebuildFonts() {
  CRenderEngine::RealizeFont(m_defaultFont.get(), m_dpi.GetDPI());
  for (auto& [id, f] : m_fonts) CRenderEngine::RealizeFont(f.get(), m_dpi.GetDPI());
}

// ---- tree ----

bool CPaintManagerUI::AttachDialog(CControlUI* root) {
  if (!root) return false;
  // Done while the old tree is still in place, so its focused control still gets the kill-focus
  // event.
  SetFocus(nullptr);
  m_hoverPath.clear();
  m_pEventClick = nullptr;
  // The old root is not freed at once, because this call may come from one of its own handlers.
  if (m_pRoot && m_pRoot != root) AddDelayedCleanup(m_pRoot);
  // Must follow the clean-up call, since reaping the old root sets m_pRoot to null.
  m_pRoot = root;
  // Both flags make the next UpdateLayout run a pass and send the window-init notification for the
  // new root.
  m_bUpdateNeeded = true;
  m_bFirstLayout = true;
  return InitControls(root, nullptr);
}

bool CPaintManagerUI::InitControls(CControlUI* control, CControlUI* parent) {
  if (!control) return false;
  // Without a given parent the control keeps the one it has. The manager is set before Init so
  // that Init can use it.
  control->SetManager(this, parent ? parent : control->GetParent(), true);
  control->Init();
  return true;
}

CControlUI* CPaintManagerUI::FindControl(POINT pt) const {
  // Hit-tests visible controls from the top down, so the control drawn in front gets the point.
  return m_pRoot ? m_pRoot->FindControl(FindAny, &pt, UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST) : nullptr;
}

CControlUI* CPaintManagerUI::FindControl(LPCTSTR name) const {
  if (!m_pRoot || !name) return nullptr;
  // UIFIND_ALL without the visible flag also finds hidden controls by name.
  return m_pRoot->FindControl(FindByName, const_cast<LPTSTR>(name), UIFIND_ALL | UIFIND_ME_FIRST);
}

CControlUI* CPaintManagerUI::FindSubControlByPoint(CControlUI* parent, POINT pt) const {
  if (!parent) parent = m_pRoot;
  return parent ? parent->FindControl(FindAny, &pt, UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST) : nullptr;
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* parent, LPCTSTR name) const {
  if (!parent) parent = m_pRoot;
  if (!parent || !name) return nullptr;
  return parent->FindControl(FindByName, const_cast<LPTSTR>(name), UIFIND_ALL | UIFIND_ME_FIRST);
}

std::vector<CControlUI*> CPaintManagerUI::FindSubControlsByClass(CControlUI* parent, LPCTSTR className) {
  if (!parent) parent = m_pRoot;
  struct Ctx {
    LPCTSTR cls;
    std::vector<CControlUI*> found;
  } ctx{className, {}};
  if (!parent || !className) return {};
  // The callback collects matches and returns null, so the search does not stop at the first one.
  // It captures nothing and reaches the results through the data pointer.
  parent->FindControl(
      [](CControlUI* c, LPVOID d) -> CControlUI* {
        auto* x = static_cast<Ctx*>(d);
        if (CompareNoCase(c->GetClass(), x->cls) == 0) x->found.push_back(c);
        return nullptr;
      },
      &ctx, UIFIND_ALL | UIFIND_ME_FIRST);
  return ctx.found;
}

CControlUI* CPaintManagerUI::FindSubControlByClass(CControlUI* parent, LPCTSTR className, int index) {
  auto all = FindSubControlsByClass(parent, className);
  return index >= 0 && index < static_cast<int>(all.size()) ? all[index] : nullptr;
}

// Drops what the manager's input state, paint list, queue and timers hold on a control or anything
// below it. It must run before the subtree is freed and while its parent links still stand,
// because each test climbs those links.
void CPaintManagerUI::ReapObjects(CControlUI* control) {
  if (!control) return;
  // Focus is dropped without a kill-focus event, as the control is on its way out.
  if (m_pFocus && IsAncestorOrSelf(control, m_pFocus)) m_pFocus = nullptr;
  if (m_pEventClick && IsAncestorOrSelf(control, m_pEventClick)) m_pEventClick = nullptr;
  if (m_pToolTipOwner && IsAncestorOrSelf(control, m_pToolTipOwner)) HideToolTip();
  // The path runs from the outermost control to the innermost, so everything after the first hit
  // lies in the same subtree. With root, row, label and row leaving, just root remains.
  for (size_t i = 0; i < m_hoverPath.size(); ++i) {
    if (IsAncestorOrSelf(control, m_hoverPath[i])) {
      m_hoverPath.resize(i);
      break;
    }
  }
  m_postPaint.erase(std::remove_if(m_postPaint.begin(), m_postPaint.end(),
                                   [&](CControlUI* c) { return IsAncestorOrSelf(control, c); }),
                    m_postPaint.end());
  {
    std::lock_guard<std::mutex> l(m_asyncMutex);
    // A queued notification would otherwise reach its receivers with a pointer to a freed sender.
    m_asyncNotify.erase(
        std::remove_if(m_asyncNotify.begin(), m_asyncNotify.end(),
                       [&](const TNotifyUI& n) { return n.pSender && IsAncestorOrSelf(control, n.pSender); }),
        m_asyncNotify.end());
  }
  for (auto it = m_timers.begin(); it != m_timers.end();) {
    if (IsAncestorOrSelf(control, it->control)) {
      if (m_hWndPaint) ::KillTimer(m_hWndPaint, it->localId);
      it = m_timers.erase(it);
    } else {
      ++it;
    }
  }
  if (control == m_pRoot) m_pRoot = nullptr;
}

// Takes ownership of a control that may be running a handler right now. The posted message brings
// the deletion later, from the message loop; without a window it waits for a direct ProcessAsync
// call or the destructor.
void CPaintManagerUI::AddDelayedCleanup(CControlUI* control) {
  if (!control) return;
  ReapObjects(control);
  control->SetManager(this, nullptr, false);
  m_delayedCleanup.push_back(control);
  if (m_hWndPaint) PostMessageW(m_hWndPaint, WM_DUI_ASYNCNOTIFY, 0, 0);
}

void CPaintManagerUI::ProcessAsync() {
  // Destructors may queue further controls, so the list is moved out before the loop. New entries
  // wait for the next call.
  auto cleanup = std::move(m_delayedCleanup);
  m_delayedCleanup.clear();
  for (auto* c : cleanup) delete c;
  // Takes one message per round and holds the lock just for that, so handlers can queue more
  // without blocking. Those are delivered in this same loop, in order of arrival.
  for (;;) {
    TNotifyUI msg;
    {
      std::lock_guard<std::mutex> l(m_asyncMutex);
      if (m_asyncNotify.empty()) break;
      msg = m_asyncNotify.front();
      m_asyncNotify.erase(m_asyncNotify.begin());
    }
    if (msg.pSender && msg.pSender->OnNotify) msg.pSender->OnNotify(&msg);
    // Notifiers may come and go during the calls. The copy keeps the iteration valid, the lookup
    // skips one that was removed, and one added now waits for the next message.
    auto notifiers = m_notifiers;
    for (auto* n : notifiers)
      if (std::find(m_notifiers.begin(), m_notifiers.end(), n) != m_notifiers.end()) n->Notify(msg);
  }
}

// ---- layout and painting ----

void CPaintManagerUI::Invalidate() {
  SIZE sz = GetClientSize();
  Invalidate(RECT{0, 0, sz.cx, sz.cy});
}

void CPaintManagerUI::Invalidate(const RECT& rc) {
  if (IsRectEmptyUI(rc)) return;
  // The manager keeps its own union of changed areas, even without a window, for PaintNow to hand
  // on.
  UnionRectUI(&m_rcDirty, m_rcDirty, rc);
  if (m_hWndPaint) InvalidateRect(m_hWndPaint, &rc, FALSE);
}

void CPaintManagerUI::UpdateLayout() {
  if (!m_pRoot) return;
  SIZE sz = GetClientSize();
  RECT client{0, 0, sz.cx, sz.cy};
  // A layout pass can raise the need for another one. Three passes are the limit, so controls that
  // keep asking cannot hold the program here.
  for (int pass = 0; pass < 3; ++pass) {
    const RECT& cur = m_pRoot->GetPos();
    bool sizeChanged =
        cur.left != client.left || cur.top != client.top || cur.right != client.right || cur.bottom != client.bottom;
    if (!m_bUpdateNeeded && !sizeChanged && !m_pRoot->IsUpdateNeeded()) break;
    m_bUpdateNeeded = false;
    m_pRoot->SetPos(client, false);
    // Requests raised through this flag during SetPos count as met by it. A further pass needs the
    // root's own flag, a size mismatch or a request from the window-init handler below.
    m_bUpdateNeeded = false;
    if (m_bFirstLayout) {
      // Cleared before the notification, so a handler that causes another layout does not trigger
      // it a second time.
      m_bFirstLayout = false;
      SendNotify(m_pRoot, DUI_MSGTYPE_WINDOWINIT);
      // The deferred-work message tells windows their first layout is done.
      if (m_hWndPaint) PostMessageW(m_hWndPaint, WM_DUI_ASYNCNOTIFY, 0, 0);
      // A handler may have removed the root.
      if (!m_pRoot) return;
    }
  }
}

// Brings the layout up to date and redraws the whole tree. The canvas stays with the manager and
// is replaced when the client size changes.
CCanvas* CPaintManagerUI::Render() {
  UpdateLayout();
  SIZE sz = GetClientSize();
  // A minimised window can have an empty client area, and the canvas needs at least one pixel each
  // way.
  if (sz.cx <= 0) sz.cx = 1;
  if (sz.cy <= 0) sz.cy = 1;
  if (!m_canvas || m_canvas->GetWidth() != sz.cx || m_canvas->GetHeight() != sz.cy)
    m_canvas = std::make_unique<CCanvas>(sz.cx, sz.cy);
  RECT all{0, 0, sz.cx, sz.cy};
  HDC hdc = m_canvas->GetHDC();
  SIZE round = GetRoundCorner();
  // Outside the round corners stays transparent, as a window region would cut it.
  m_canvas->Clear(0);
  {
    // The clip lasts until the end of this block, so the opacity step after it works on the whole
    // canvas.
    CRenderClip windowShape(hdc, all, round.cx, round.cy);
    // Opaque white lies under the controls unless the window is to show through.
    if (!m_bBkTransparent && !m_bLayered) m_canvas->Clear(0xFFFFFFFF);
    if (m_pRoot) {
      m_pRoot->Paint(hdc, all, nullptr);
      // Post-painters run after the tree and so draw over it. The copy and the lookup allow one to
      // unregister itself or another while painting.
      auto post = m_postPaint;
      for (auto* c : post)
        if (std::find(m_postPaint.begin(), m_postPaint.end(), c) != m_postPaint.end()) c->DoPostPaint(hdc, all);
    }
  }
  if (m_nOpacity < 255) {
    cairo_t* cr = m_canvas->GetCairo();
    cairo_surface_t* copy =
        cairo_surface_create_similar_image(m_canvas->GetSurface(), CAIRO_FORMAT_ARGB32, sz.cx, sz.cy);
    // The finished picture is copied, the canvas cleared and the copy painted back with reduced
    // alpha, so overlapping controls fade as one picture. Opacity 128 gives 128 / 255, about one
    // half.
    cairo_t* cc = cairo_create(copy);
    cairo_set_source_surface(cc, m_canvas->GetSurface(), 0, 0);
    cairo_paint(cc);
    cairo_destroy(cc);
    m_canvas->Clear(0);
    cairo_save(cr);
    cairo_set_source_surface(cr, copy, 0, 0);
    cairo_paint_with_alpha(cr, m_nOpacity / 255.0);
    cairo_restore(cr);
    cairo_surface_destroy(copy);
  }
  m_rcDirty = RECT{};
  return m_canvas.get();
}

// Redraws everything but passes on just the changed area. WM_PAINT hands in m_rcDirty by reference
// and Render resets that member, hence the copy before the call.
void CPaintManagerUI::PaintNow(const RECT& dirty) {
  RECT changed = dirty;  // Render forgets the manager's own invalidations
  CCanvas* canvas = Render();
  if (!m_hWndPaint) return;
  // What the window was asked to repaint from outside the manager changed too.
  RECT update{};
  // Has to be read before ValidateRect, which empties the update area.
  if (GetUpdateRect(m_hWndPaint, &update, FALSE)) UnionRectUI(&changed, changed, update);
  // Without this the window would keep getting WM_PAINT.
  ValidateRect(m_hWndPaint, nullptr);
  // The layer keeps the window's pixels; a display shows them from there.
  const zu::win::WindowPixels pixels{canvas->GetPixels(), canvas->GetWidth(), canvas->GetHeight(), canvas->GetStride(),
                                     false};
  zu::win::SetWindowSurface(m_hWndPaint, pixels, IsRectEmptyUI(changed) ? nullptr : &changed);
}

bool CPaintManagerUI::SaveToPng(const std::string& path) {
  CCanvas* c = Render();
  return c && c->SavePng(path);
}

bool CPaintManagerUI::AddPostPaint(CControlUI* control) { return AddUnique(m_postPaint, control); }
bool CPaintManagerUI::RemovePostPaint(CControlUI* control) { return RemoveOne(m_postPaint, control); }

// ---- input ----

void CPaintManagerUI::SendEvent(CControlUI* control, int type, POINT pt, WPARAM wParam, LPARAM lParam, TCHAR key) {
  if (!control) return;
  TEventUI e;
  e.Type = type;
  e.pSender = control;
  e.dwTimestamp = GetTickCount();
  e.ptMouse = pt;
  e.chKey = key;
  e.wKeyState = CurrentKeyState();
  e.wParam = wParam;
  e.lParam = lParam;
  // The handler may do anything, including dropping this control, so nothing follows the call.
  // Callers that go on must check their pointers again.
  control->Event(e);
}

void CPaintManagerUI::SetFocus(CControlUI* control) {
  if (control == m_pFocus) return;
  // Keys reach a control through the window, so the window takes the system focus first.
  if (control && m_hWndPaint && ::GetFocus() != m_hWndPaint) ::SetFocus(m_hWndPaint);
  CControlUI* old = m_pFocus;
  if (old) {
    // Cleared before the event, so the handler sees no focused control and may set a new focus
    // itself. The notification is left out if it did.
    m_pFocus = nullptr;
    SendEvent(old, UIEVENT_KILLFOCUS, m_ptLastMouse, 0, 0);
    if (m_pFocus == nullptr) SendNotify(old, DUI_MSGTYPE_KILLFOCUS);
  }
  // A hidden or disabled control, or one of another manager, is refused; the old focus is gone by
  // then and nothing is focused.
  if (control && control->GetManager() == this && control->IsVisible() && control->IsEnabled()) {
    m_pFocus = control;
    SendEvent(control, UIEVENT_SETFOCUS, m_ptLastMouse, 0, 0);
    // The event handler may have moved the focus on, and then this notification would be untrue.
    if (m_pFocus == control) SendNotify(control, DUI_MSGTYPE_SETFOCUS);
  }
}

void CPaintManagerUI::SetCapture() {
  if (m_hWndPaint) ::SetCapture(m_hWndPaint);
  m_bMouseCapture = true;
}

void CPaintManagerUI::ReleaseCapture() {
  // Released just when this manager took it, so another window's capture is left alone.
  if (m_bMouseCapture) ::ReleaseCapture();
  m_bMouseCapture = false;
}

std::vector<CControlUI*> CPaintManagerUI::PathOf(CControlUI* control) const {
  std::vector<CControlUI*> path;
  for (CControlUI* c = control; c; c = c->GetParent()) path.push_back(c);
  // The climb collects the innermost control first; callers expect the outermost first.
  std::reverse(path.begin(), path.end());
  return path;
}

bool CPaintManagerUI::IsInTree(CControlUI* control, CControlUI* root) const { return IsAncestorOrSelf(root, control); }

namespace {
// Cursor names of the skins' "cursor" attribute.
LPCWSTR CursorByName(const CDuiString& name) {
  static const struct {
    const wchar_t* name;
    LPCWSTR id;
  } kCursors[] = {
      {L"arrow", IDC_ARROW},       {L"hand", IDC_HAND},       {L"ibeam", IDC_IBEAM},   {L"wait", IDC_WAIT},
      {L"cross", IDC_CROSS},       {L"sizewe", IDC_SIZEWE},   {L"sizens", IDC_SIZENS}, {L"sizenwse", IDC_SIZENWSE},
      {L"sizenesw", IDC_SIZENESW}, {L"sizeall", IDC_SIZEALL}, {L"no", IDC_NO}};
  // Case is ignored. An empty or unknown name gives null, which lets ApplyCursor go on to the
  // parent.
  for (const auto& c : kCursors)
    if (CompareNoCase(name.GetData(), c.name) == 0) return c.id;
  return nullptr;
}
}  // namespace

// The pointer takes the shape of the innermost control under it that names one; edits show a text beam.
void CPaintManagerUI::ApplyCursor(CControlUI* target) {
  LPCWSTR shape = IDC_ARROW;
  // The nearest control decides. A label without a cursor inside a "sizewe" row shows the row's
  // shape, and a disabled edit counts as a plain control, so its parents are asked next.
  for (CControlUI* c = target; c; c = c->GetParent()) {
    if (LPCWSTR named = CursorByName(c->GetCursor())) {
      shape = named;
      break;
    }
    if ((c->GetInterface(_T("Edit")) || c->GetInterface(_T("RichEdit"))) && c->IsEnabled()) {
      shape = IDC_IBEAM;
      break;
    }
  }
  ::SetCursor(::LoadCursorW(nullptr, shape));
}

// Sends leave and enter events just for the controls in which the old and new paths differ. Going
// from root, row, a to root, row, b leaves a and enters b. The new path is stored before the first
// event, so handlers already see it.
void CPaintManagerUI::SetHoverPath(std::vector<CControlUI*> path, POINT pt) {
  auto old = m_hoverPath;
  m_hoverPath = path;
  // Leave the innermost first, enter the outermost first.
  for (size_t i = old.size(); i-- > 0;) {
    if (std::find(path.begin(), path.end(), old[i]) != path.end()) continue;
    // A control that no longer hangs below the root gets no leave event.
    if (!IsInTree(old[i], m_pRoot)) continue;
    SendEvent(old[i], UIEVENT_MOUSELEAVE, pt, 0, 0);
    if (m_hoverPath != path) return;  // a handler changed the tree
  }
  for (auto* c : path) {
    if (std::find(old.begin(), old.end(), c) != old.end()) continue;
    SendEvent(c, UIEVENT_MOUSEENTER, pt, 0, 0);
    // A changed path means that a handler moved the hover or reaped controls, so the rest of this
    // list may be out of date.
    if (m_hoverPath != path) return;
  }
}

bool CPaintManagerUI::MoveFocusByTab(bool forward) {
  if (!m_pRoot) return false;
  std::vector<CControlUI*> stops;
  // Collects the tab stops in search order, which becomes the tab order. Hidden controls are left
  // out by the flag, disabled ones by the test.
  m_pRoot->FindControl(
      [](CControlUI* c, LPVOID d) -> CControlUI* {
        if ((c->GetControlFlags() & UIFLAG_TABSTOP) && c->IsEnabled() && c->IsKeyboardEnabled())
          static_cast<std::vector<CControlUI*>*>(d)->push_back(c);
        return nullptr;
      },
      &stops, UIFIND_VISIBLE | UIFIND_ME_FIRST);
  if (stops.empty()) return false;
  auto it = std::find(stops.begin(), stops.end(), m_pFocus);
  size_t n = stops.size();
  // Adding n - 1 steps back without going below zero. With four stops, back from 0 gives (0 + 3) %
  // 4 = 3, and forward from 3 gives 0. Without a focused stop it starts at the first or last.
  size_t next =
      it == stops.end() ? (forward ? 0 : n - 1) : (static_cast<size_t>(it - stops.begin()) + (forward ? 1 : n - 1)) % n;
  SetFocus(stops[next]);
  return true;
}

// ---- timers ----

bool CPaintManagerUI::SetTimer(CControlUI* control, UINT id, UINT elapseMs) {
  if (!control || !m_hWndPaint) return false;
  // Setting the same control and id again restarts the existing timer with the new interval
  // instead of adding a second one.
  for (auto& t : m_timers) {
    if (t.control == control && t.id == id) {
      ::KillTimer(m_hWndPaint, t.localId);
      return ::SetTimer(m_hWndPaint, t.localId, elapseMs, nullptr) != 0;
    }
  }
  // Two controls may use the same id, so each timer gets a window-wide number. WM_TIMER maps that
  // number back to the control and its own id.
  UINT_PTR local = m_nextTimerId++;
  if (!::SetTimer(m_hWndPaint, local, elapseMs, nullptr)) return false;
  m_timers.push_back(TimerInfo{control, id, local});
  return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* control, UINT id) {
  for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
    if (it->control == control && it->id == id) {
      if (m_hWndPaint) ::KillTimer(m_hWndPaint, it->localId);
      m_timers.erase(it);
      return true;
    }
  }
  return false;
}

void CPaintManagerUI::KillTimer(CControlUI* control) {
  for (auto it = m_timers.begin(); it != m_timers.end();) {
    if (it->control == control) {
      if (m_hWndPaint) ::KillTimer(m_hWndPaint, it->localId);
      // erase returns the next entry, so the iterator advances just in the other branch.
      it = m_timers.erase(it);
    } else {
      ++it;
    }
  }
}

void CPaintManagerUI::RemoveAllTimers() {
  if (m_hWndPaint)
    for (auto& t : m_timers) ::KillTimer(m_hWndPaint, t.localId);
  m_timers.clear();
}

// ---- notifications and filters ----

bool CPaintManagerUI::AddNotifier(INotifyUI* notifier) { return AddUnique(m_notifiers, notifier); }
bool CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) { return RemoveOne(m_notifiers, notifier); }

// Fills in the mouse position and time, so callers set the rest. A synchronous message goes to the
// sender's own hook first and then to the notifiers; an asynchronous one is copied into the queue.
void CPaintManagerUI::SendNotify(TNotifyUI& msg, bool async) {
  msg.ptMouse = m_ptLastMouse;
  msg.dwTimestamp = GetTickCount();
  if (async) {
    {
      std::lock_guard<std::mutex> l(m_asyncMutex);
      m_asyncNotify.push_back(msg);
    }
    // Wakes the message loop. Without a window the entry waits until ProcessAsync is called
    // directly.
    if (m_hWndPaint) PostMessageW(m_hWndPaint, WM_DUI_ASYNCNOTIFY, 0, 0);
    return;
  }
  if (msg.pSender && msg.pSender->OnNotify) msg.pSender->OnNotify(&msg);
  // The list is copied because a notifier may remove itself or others during the call; removed
  // ones are then skipped.
  auto notifiers = m_notifiers;
  for (auto* n : notifiers)
    if (std::find(m_notifiers.begin(), m_notifiers.end(), n) != m_notifiers.end()) n->Notify(msg);
}

void CPaintManagerUI::SendNotify(CControlUI* control, LPCTSTR type, WPARAM wParam, LPARAM lParam, bool async) {
  TNotifyUI msg;
  msg.pSender = control;
  msg.sType = type;
  msg.wParam = wParam;
  msg.lParam = lParam;
  SendNotify(msg, async);
}

bool CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* f) { return AddUnique(m_preFilters, f); }
bool CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* f) { return RemoveOne(m_preFilters, f); }
bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* f) { return AddUnique(m_filters, f); }
bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* f) { return RemoveOne(m_filters, f); }

// True means that result is final. False lets the window's normal handling go on, and that is also
// the answer for input already delivered to a control.
bool CPaintManagerUI::MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (!m_hWndPaint) return false;
  // Pre-message filters come before ordinary ones, and the first filter that sets handled ends the
  // processing.
  for (auto* list : {&m_preFilters, &m_filters}) {
    auto filters = *list;
    for (auto* f : filters) {
      if (std::find(list->begin(), list->end(), f) == list->end()) continue;
      bool handled = false;
      LRESULT r = f->MessageHandler(msg, wParam, lParam, handled);
      if (handled) {
        result = r;
        return true;
      }
    }
  }
  // Meaningful for mouse messages in client coordinates; the wheel case computes its own point.
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    // Returning false leaves the message visible to the window's own code.
    case WM_DUI_ASYNCNOTIFY: ProcessAsync(); return false;
    case WM_CLOSE:
      HideToolTip();
      // The leave events go out while the controls still exist.
      SetHoverPath({}, m_ptLastMouse);
      ReleaseCapture();
      m_pEventClick = nullptr;
      return false;
    // Claims the erase as done, because painting covers the whole client area and a separate erase
    // would flicker.
    case WM_ERASEBKGND: result = 1; return true;
    case WM_PAINT:
      PaintNow(m_rcDirty);
      result = 0;
      return true;
    case WM_SHOWWINDOW:
      if (!wParam) HideToolTip();
      return false;
    case WM_SIZE:
      HideToolTip();  // minimised, or the controls move
      if (m_pRoot) {
        m_pRoot->NeedUpdate();
        m_bUpdateNeeded = true;
        if (m_pFocus) SendEvent(m_pFocus, UIEVENT_WINDOWSIZE, m_ptLastMouse, wParam, lParam);
        // Sent late, so the handlers run after the size change has been processed.
        SendNotify(m_pRoot, DUI_MSGTYPE_WINDOWSIZE, wParam, lParam, true);
        Invalidate();
      }
      return false;
    case WM_TIMER:
      // The hover timer serves one rest of the pointer: it stops here and the next real move
      // starts it again.
      if (wParam == kHoverTimerId) {
        ::KillTimer(m_hWndPaint, kHoverTimerId);
        if (CControlUI* hover = GetHoverControl()) {
          SendEvent(hover, UIEVENT_MOUSEHOVER, m_ptLastMouse, 0, 0);
          // Asked again because the hover handler may have changed what lies under the pointer.
          ShowToolTip(GetHoverControl());
        }
        PostMessageW(m_hWndPaint, WM_MOUSEHOVER, 0, MAKELPARAM(m_ptLastMouse.x, m_ptLastMouse.y));
        result = 0;
        return true;
      }
      for (auto& t : m_timers) {
        if (t.localId == wParam) {
          // Returns straight after the event, since the handler may add or remove timers and so
          // invalidate this loop.
          SendEvent(t.control, UIEVENT_TIMER, m_ptLastMouse, t.id, static_cast<LPARAM>(GetTickCount()));
          result = 0;
          return true;
        }
      }
      return false;
    case WM_MOUSEMOVE: {
      // A repeated message at the same point must not restart the wait, or the tooltip would be
      // delayed again and again. The armed flag lets a pointer that left and came back to the same
      // point start it anew.
      if (pt.x != m_ptLastMouse.x || pt.y != m_ptLastMouse.y || !m_bHoverArmed) {
        ::SetTimer(m_hWndPaint, kHoverTimerId, kHoverTimeMs, nullptr);
        m_bHoverArmed = true;
      }
      m_ptLastMouse = pt;
      CControlUI* target = FindControl(pt);
      if (target && target->GetManager() != this) target = nullptr;
      if (target != m_pToolTipOwner) HideToolTip();
      // While a button is held with the mouse captured, the hover path stays as it was at the
      // press.
      if (!m_bMouseCapture || !m_pEventClick) SetHoverPath(PathOf(target), pt);
      ApplyCursor(m_bMouseCapture && m_pEventClick ? m_pEventClick : target);
      // During a drag the pressed control gets the moves, even when the pointer is outside it.
      if (m_pEventClick && m_bMouseCapture)
        SendEvent(m_pEventClick, UIEVENT_MOUSEMOVE, pt, wParam, lParam);
      else if (target)
        SendEvent(target, UIEVENT_MOUSEMOVE, pt, wParam, lParam);
      return false;
    }
    case WM_MOUSELEAVE:
      ::KillTimer(m_hWndPaint, kHoverTimerId);
      // The next move arms the timer even if it arrives at the old position.
      m_bHoverArmed = false;
      HideToolTip();
      SetHoverPath({}, m_ptLastMouse);
      return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      HideToolTip();
      m_ptLastMouse = pt;
      CControlUI* control = FindControl(pt);
      if (!control || control->GetManager() != this) return false;
      // Stored before the focus changes, because focus handlers may drop the control. ReapObjects
      // then clears this member, which is why it is tested again below.
      m_pEventClick = control;
      control->SetFocus();
      SetCapture();
      if (m_pEventClick)
        SendEvent(m_pEventClick, msg == WM_LBUTTONDOWN ? UIEVENT_BUTTONDOWN : UIEVENT_DBLCLICK, pt, wParam, lParam);
      return false;
    }
    case WM_LBUTTONUP: {
      m_ptLastMouse = pt;
      ReleaseCapture();
      CControlUI* control = m_pEventClick;
      // Cleared before the event, so the handler finds no press pending. The release goes to the
      // control that was pressed, wherever the pointer is now.
      m_pEventClick = nullptr;
      if (control) SendEvent(control, UIEVENT_BUTTONUP, pt, wParam, lParam);
      return false;
    }
    case WM_RBUTTONDOWN: {
      HideToolTip();
      m_ptLastMouse = pt;
      CControlUI* control = FindControl(pt);
      if (!control || control->GetManager() != this) return false;
      control->SetFocus();
      m_pEventClick = control;
      SendEvent(control, UIEVENT_RBUTTONDOWN, pt, wParam, lParam);
      return false;
    }
    case WM_RBUTTONUP: {
      m_ptLastMouse = pt;
      // If no press was recorded here, the control under the pointer gets the release.
      CControlUI* control = m_pEventClick ? m_pEventClick : FindControl(pt);
      m_pEventClick = nullptr;
      if (!control) return false;
      SendEvent(control, UIEVENT_RBUTTONUP, pt, wParam, lParam);
      // The context-menu event follows the release, on the control under the pointer.
      CControlUI* target = FindControl(pt);
      // The target is looked up again, as the release handler may have changed the tree.
      if (target && target->GetManager() == this) SendEvent(target, UIEVENT_CONTEXTMENU, pt, 0, MAKELPARAM(pt.x, pt.y));
      return false;
    }
    case WM_MOUSEWHEEL: {
      // Wheel messages carry screen coordinates, unlike the other mouse messages.
      POINT sp{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(m_hWndPaint, &sp);
      HideToolTip();
      m_ptLastMouse = sp;
      CControlUI* control = FindControl(sp);
      if (!control || control->GetManager() != this) return false;
      int delta = GET_WHEEL_DELTA_WPARAM(wParam);
      // The low word gives the direction, 1 for a negative delta, and the high word the delta. A
      // delta of -120 gives 1 and 0xFF88.
      SendEvent(control, UIEVENT_SCROLLWHEEL, sp, MAKEWPARAM(delta < 0 ? 1 : 0, delta), lParam);
      return false;
    }
    case WM_KEYDOWN:
      HideToolTip();
      // Tab moves forward while Shift is up. If there is no tab stop, the key goes to the focused
      // control like others.
      if (wParam == VK_TAB && MoveFocusByTab(GetKeyState(VK_SHIFT) >= 0)) return false;
      if (m_pFocus) SendEvent(m_pFocus, UIEVENT_KEYDOWN, m_ptLastMouse, wParam, lParam, static_cast<TCHAR>(wParam));
      return false;
    case WM_KEYUP:
      if (m_pFocus) SendEvent(m_pFocus, UIEVENT_KEYUP, m_ptLastMouse, wParam, lParam, static_cast<TCHAR>(wParam));
      return false;
    case WM_CHAR:
      if (m_pFocus) SendEvent(m_pFocus, UIEVENT_CHAR, m_ptLastMouse, wParam, lParam, static_cast<TCHAR>(wParam));
      return false;
    case WM_SYSKEYDOWN:
      if (m_pFocus) SendEvent(m_pFocus, UIEVENT_SYSKEY, m_ptLastMouse, wParam, lParam, static_cast<TCHAR>(wParam));
      return false;
    // The button release may go to another window, so the pending press is dropped. m_pFocus stays
    // as it is.
    case WM_KILLFOCUS:
      ReleaseCapture();
      m_pEventClick = nullptr;
      return false;
    case WM_DESTROY:
      HideToolTip();
      if (m_toolTip && ::IsWindow(m_toolTip->GetHWND())) DestroyWindow(m_toolTip->GetHWND());
      // Timers are stopped while the window handle still exists.
      RemoveAllTimers();
      ::KillTimer(m_hWndPaint, kHoverTimerId);
      return false;
    case WM_DPICHANGED: SetDPI(LOWORD(wParam)); return false;
    default: return false;
  }
}

// ---- tooltips ----

void CPaintManagerUI::ShowToolTip(CControlUI* control) {
  // A tooltip needs a visible control, a window for the position and a text that is not empty
  // after translation.
  if (!control || !m_hWndPaint || !control->IsVisible()) return;
  CDuiString text = CResourceManager::GetInstance()->Translate(control->GetToolTip());
  if (text.IsEmpty()) return;
  if (!m_toolTip) m_toolTip = std::make_unique<CToolTipWnd>();
  POINT at = m_ptLastMouse;
  ::ClientToScreen(m_hWndPaint, &at);
  // The owner is recorded just when the tip was shown; a mouse move to another control compares
  // against it to hide the tip.
  if (m_toolTip->ShowAt(m_hWndPaint, text, control->GetToolTipWidth(), at)) m_pToolTipOwner = control;
}

void CPaintManagerUI::HideToolTip() {
  m_pToolTipOwner = nullptr;
  if (m_toolTip) m_toolTip->Hide();
}

HWND CPaintManagerUI::GetToolTipWindow() const {
  return m_toolTip && m_toolTip->IsShown() ? m_toolTip->GetHWND() : nullptr;
}

// ---- fonts ----

HFONT CPaintManagerUI::AddFont(int id, LPCTSTR name, int size, bool bold, bool underline, bool italic, bool) {
  // The new font is realised before the old one under this id is released. Reusing an id therefore
  // replaces the font, and handles got for it earlier are no longer valid.
  auto f = std::make_unique<TFontInfo>();
  f->sFontName = name;
  // A size of zero or below becomes 12.
  f->iSize = size > 0 ? size : 12;
  f->bBold = bold;
  f->bUnderline = underline;
  f->bItalic = italic;
  CRenderEngine::RealizeFont(f.get(), m_dpi.GetDPI());
  auto& slot = m_fonts[id];
  if (slot) CRenderEngine::ReleaseFont(slot.get());
  slot = std::move(f);
  return slot->GetHFONT();
}

// An unknown id gives the default font, so the lookup has a font to return in any case.
HFONT CPaintManagerUI::GetFont(int id) { return GetFontInfo(id)->GetHFONT(); }

TFontInfo* CPaintManagerUI::GetFontInfo(int id) {
  auto it = m_fonts.find(id);
  return it == m_fonts.end() ? m_defaultFont.get() : it->second.get();
}

TFontInfo* CPaintManagerUI::GetFontInfo(HFONT font) {
  if (!font) return m_defaultFont.get();
  return TFontInfo::FromHFONT(font);
}

TFontInfo* CPaintManagerUI::GetDefaultFontInfo() { return m_defaultFont.get(); }

void CPaintManagerUI::SetDefaultFont(LPCTSTR name, int size, bool bold, bool underline, bool italic, bool) {
  // Changed in place, so pointers from GetDefaultFontInfo stay valid across the call.
  m_defaultFont->sFontName = name;
  m_defaultFont->iSize = size > 0 ? size : 12;
  m_defaultFont->bBold = bold;
  m_defaultFont->bUnderline = underline;
  m_defaultFont->bItalic = italic;
  CRenderEngine::RealizeFont(m_defaultFont.get(), m_dpi.GetDPI());
}

bool CPaintManagerUI::RemoveFont(int id) {
  auto it = m_fonts.find(id);
  if (it == m_fonts.end()) return false;
  // Released before the entry goes, since erasing it destroys the font record.
  CRenderEngine::ReleaseFont(it->second.get());
  m_fonts.erase(it);
  return true;
}

// ---- images ----

const TImageInfo* CPaintManagerUI::GetImage(LPCTSTR name) {
  if (!name) return nullptr;
  // The manager's own images come first and hide a shared one of the same name.
  auto it = m_images.find(name);
  if (it != m_images.end()) return it->second;
  std::lock_guard<std::mutex> l(g_mutex);
  auto s = g_sharedImages.find(name);
  return s == g_sharedImages.end() ? nullptr : s->second;
}

// Loads an image on first use. If the name is already known, type, mask and shared have no
// influence on the result.
const TImageInfo* CPaintManagerUI::GetImageEx(LPCTSTR name, LPCTSTR type, DWORD mask, bool shared) {
  if (!name || !*name) return nullptr;
  auto it = m_images.find(name);
  if (it != m_images.end()) return it->second;
  {
    std::lock_guard<std::mutex> l(g_mutex);
    auto s = g_sharedImages.find(name);
    if (s != g_sharedImages.end()) return s->second;
  }
  // Called after the lock is released, because storing a shared image takes the same mutex.
  return AddImage(name, type, mask, shared);
}

const TImageInfo* CPaintManagerUI::AddImage(LPCTSTR name, LPCTSTR type, DWORD mask, bool shared) {
  if (!name || !*name) return nullptr;
  TImageInfo* info = CRenderEngine::LoadImage(name, type, mask);
  if (!info) return nullptr;  // not cached: a file may appear later (downloads)
  return StoreImage(name, info, shared);
}

// Takes ownership of info and frees the image stored under this name, so pointers to the old one
// become invalid. The lock is taken just for the shared table.
TImageInfo* CPaintManagerUI::StoreImage(LPCTSTR name, TImageInfo* info, bool shared) {
  std::unique_lock<std::mutex> l(g_mutex, std::defer_lock);
  if (shared) l.lock();
  auto& slot = shared ? g_sharedImages[name] : m_images[name];
  CRenderEngine::FreeImage(slot);
  slot = info;
  return info;
}

const TImageInfo* CPaintManagerUI::AddImage(LPCTSTR name, int width, int height, const std::uint32_t* argb, bool alpha,
                                            bool shared) {
  if (!name || !*name) return nullptr;
  TImageInfo* info = CRenderEngine::CreateImage(width, height, argb, alpha);
  if (!info) return nullptr;
  StoreImage(name, info, shared);
  // Controls may already show an image of this name, so the window is repainted.
  Invalidate();
  return info;
}

bool CPaintManagerUI::RemoveImage(LPCTSTR name, bool shared) {
  if (!name) return false;
  // The flag picks one table; a miss there does not fall through to the other.
  if (shared) {
    std::lock_guard<std::mutex> l(g_mutex);
    auto it = g_sharedImages.find(name);
    if (it == g_sharedImages.end()) return false;
    CRenderEngine::FreeImage(it->second);
    g_sharedImages.erase(it);
    return true;
  }
  auto it = m_images.find(name);
  if (it == m_images.end()) return false;
  CRenderEngine::FreeImage(it->second);
  m_images.erase(it);
  return true;
}

void CPaintManagerUI::RemoveAllImages(bool shared) {
  if (shared) {
    RemoveAllSharedImages();
    return;
  }
  for (auto& [n, i] : m_images) CRenderEngine::FreeImage(i);
  m_images.clear();
}

void CPaintManagerUI::RemoveAllSharedImages() {
  std::lock_guard<std::mutex> l(g_mutex);
  for (auto& [n, i] : g_sharedImages) CRenderEngine::FreeImage(i);
  g_sharedImages.clear();
}

// ---- defaults, styles, groups, strings ----

void CPaintManagerUI::AddDefaultAttributeList(LPCTSTR name, LPCTSTR list, bool shared) {
  if (!name || !list) return;
  if (shared) {
    std::lock_guard<std::mutex> l(g_mutex);
    g_sharedDefaultAttrs[name] = list;
  } else {
    m_defaultAttrs[name] = list;
  }
}

LPCTSTR CPaintManagerUI::GetDefaultAttributeList(LPCTSTR name) const {
  if (!name) return nullptr;
  auto it = m_defaultAttrs.find(name);
  // Own defaults hide shared ones. The pointer leads into the stored string, so it lasts until
  // that name is set again or its table goes.
  if (it != m_defaultAttrs.end()) return it->second.c_str();
  std::lock_guard<std::mutex> l(g_mutex);
  auto s = g_sharedDefaultAttrs.find(name);
  return s == g_sharedDefaultAttrs.end() ? nullptr : s->second.c_str();
}

LPCTSTR CPaintManagerUI::GetStyle(LPCTSTR name) const {
  if (!name) return nullptr;
  auto it = m_styles.find(name);
  return it == m_styles.end() ? nullptr : it->second.c_str();
}

bool CPaintManagerUI::AddOptionGroup(LPCTSTR name, CControlUI* control) {
  if (!name || !*name || !control) return false;
  // The group is created by its first member. joined answers the duplicate test and members keeps
  // the order of joining, so both must change together.
  auto& g = m_optionGroups[name];
  if (!g.joined.insert(control).second) return false;
  g.members.push_back(control);
  return true;
}

std::vector<CControlUI*>* CPaintManagerUI::GetOptionGroup(LPCTSTR name) {
  if (!name) return nullptr;
  auto it = m_optionGroups.find(name);
  // Points into the group itself, so it becomes invalid when the last member leaves and the group
  // is erased.
  return it == m_optionGroups.end() ? nullptr : &it->second.members;
}

void CPaintManagerUI::RemoveOptionGroup(LPCTSTR name, CControlUI* control) {
  if (!name) return;
  auto it = m_optionGroups.find(name);
  if (it == m_optionGroups.end()) return;
  auto& g = it->second;
  // The list is searched just when the set confirms that the control had joined.
  if (g.joined.erase(control))
    g.members.erase(std::remove(g.members.begin(), g.members.end(), control), g.members.end());
  if (g.members.empty()) m_optionGroups.erase(it);
}

void CPaintManagerUI::RemoveAllOptionGroups() { m_optionGroups.clear(); }

// Returns a zero-terminated copy, empty for null text. The manager owns it until FreeString or its
// destructor.
LPTSTR CPaintManagerUI::AllocString(LPCTSTR text) {
  size_t n = text ? std::wcslen(text) : 0;
  auto* s = new wchar_t[n + 1];
  if (n) std::wmemcpy(s, text, n);
  s[n] = 0;
  m_strings.insert(s);
  return s;
}

void CPaintManagerUI::FreeString(LPTSTR text) {
  // Only strings this manager handed out are released; others are ignored.
  auto it = m_strings.find(text);
  if (it == m_strings.end()) return;
  delete[] * it;
  m_strings.erase(it);
}

}  // namespace DuiLib
