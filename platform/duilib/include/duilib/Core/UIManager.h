// The paint manager of a window: owns the control tree's services (layout,
// painting into the window's off-screen canvas, input routing, focus,
// capture, hover, timers, notifications, fonts, images, option groups).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "duilib/Core/UIControl.h"
#include "duilib/Core/UIDefine.h"
#include "duilib/Core/UIRender.h"
#include "duilib/Utils/DPI.h"

namespace DuiLib {

class CToolTipWnd;

struct TNotifyUI {
  CDuiString sType;
  CDuiString sVirtualWnd;
  CControlUI* pSender = nullptr;
  DWORD dwTimestamp = 0;
  POINT ptMouse{};
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

class CPaintManagerUI {
 public:
  CPaintManagerUI();
  ~CPaintManagerUI();
  CPaintManagerUI(const CPaintManagerUI&) = delete;
  CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

  // Process-wide settings
  static void SetInstance(HINSTANCE instance);
  static HINSTANCE GetInstance();
  static CDuiString GetInstancePath();  // folder of the program, ending in "/"
  static void SetResourcePath(LPCTSTR path);
  static CDuiString GetResourcePath();
  static void SetResourceType(int type);
  static int GetResourceType();
  static bool SetResourceZip(LPCTSTR zipFile);
  static bool SetResourceZip(const void* data, size_t size);
  static void SetResuoreNotify(IXMLLoadNotify* notify);
  static void ReportLoadXMLResult(bool ok, const std::wstring& name);
  static void ReportViewShowResult(const wchar_t* keyword, const wchar_t* params);
  static void MessageLoop();
  static bool TranslateMessage(const MSG* msg);
  static TFontInfo* GetGlobalDefaultFontInfo();
  // Every manager of this process (UI threads own their own managers).
  static std::vector<CPaintManagerUI*> GetManagers();
  static CPaintManagerUI* FromWindow(HWND hwnd);
  // False once the manager is destroyed (controls may outlive theirs).
  static bool IsAlive(const CPaintManagerUI* manager);

  void Init(HWND hwnd, LPCTSTR name = nullptr);
  HWND GetPaintWindow() const { return m_hWndPaint; }
  HDC GetPaintDC();
  CCanvas* GetCanvas() { return m_canvas.get(); }
  CDuiString GetName() const { return m_sName; }

  // Window attributes from the skin
  SIZE GetInitSize() const;
  void SetInitSize(int cx, int cy);
  RECT GetSizeBox() const;
  void SetSizeBox(const RECT& rc) { m_rcSizeBox = rc; }
  RECT GetCaptionRect() const;
  void SetCaptionRect(const RECT& rc) { m_rcCaption = rc; }
  SIZE GetRoundCorner() const;
  void SetRoundCorner(int cx, int cy) { m_szRoundCorner = SIZE{cx, cy}; }
  SIZE GetMinInfo() const;
  void SetMinInfo(int cx, int cy) { m_szMinWindow = SIZE{cx, cy}; }
  SIZE GetMaxInfo() const;
  void SetMaxInfo(int cx, int cy) { m_szMaxWindow = SIZE{cx, cy}; }
  bool IsLayered() const { return m_bLayered; }
  void SetLayered(bool v) { m_bLayered = v; }
  BYTE GetOpacity() const { return m_nOpacity; }
  void SetOpacity(BYTE v) {
    m_nOpacity = v;
    Invalidate();
  }
  bool IsBkTransparent() const { return m_bBkTransparent; }
  void SetBkTransparent(bool v) { m_bBkTransparent = v; }
  SIZE GetClientSize() const;

  // DPI
  CDPI* GetDPIObj() { return &m_dpi; }
  void SetDPI(int dpi);
  int GetDPI() const { return m_dpi.GetDPI(); }

  // Tree
  bool AttachDialog(CControlUI* root);
  bool InitControls(CControlUI* control, CControlUI* parent = nullptr);
  CControlUI* GetRoot() const { return m_pRoot; }
  CControlUI* FindControl(POINT pt) const;
  CControlUI* FindControl(LPCTSTR name) const;
  CControlUI* FindSubControlByPoint(CControlUI* parent, POINT pt) const;
  CControlUI* FindSubControlByName(CControlUI* parent, LPCTSTR name) const;
  CControlUI* FindSubControlByClass(CControlUI* parent, LPCTSTR className, int index = 0);
  std::vector<CControlUI*> FindSubControlsByClass(CControlUI* parent, LPCTSTR className);
  // Forgets every pointer to control or its children (it is being removed).
  void ReapObjects(CControlUI* control);
  void AddDelayedCleanup(CControlUI* control);

  // Layout and painting
  void NeedUpdate() { m_bUpdateNeeded = true; }
  // True while a change waits for the next layout.
  bool IsUpdatePending() const { return m_bUpdateNeeded; }
  void Invalidate();
  void Invalidate(const RECT& rc);
  // Lays the tree out now (also done before every paint).
  void UpdateLayout();
  // Lays out and paints into the canvas now; returns the canvas.
  CCanvas* Render();
  bool SaveToPng(const std::string& path);
  bool AddPostPaint(CControlUI* control);
  bool RemovePostPaint(CControlUI* control);

  // Input state
  CControlUI* GetFocus() const { return m_pFocus; }
  void SetFocus(CControlUI* control);
  void SetFocusNeeded(CControlUI* control) { SetFocus(control); }
  // Tab and Shift+Tab: the next (previous) visible, enabled tab stop takes the focus.
  bool MoveFocusByTab(bool forward);
  void SetCapture();
  void ReleaseCapture();
  bool IsCaptured() const { return m_bMouseCapture; }
  CControlUI* GetHoverControl() const { return m_hoverPath.empty() ? nullptr : m_hoverPath.back(); }
  POINT GetMousePos() const { return m_ptLastMouse; }

  // Timers of controls
  bool SetTimer(CControlUI* control, UINT id, UINT elapseMs);
  bool KillTimer(CControlUI* control, UINT id);
  void KillTimer(CControlUI* control);
  void RemoveAllTimers();

  // Notifications: synchronous by default, to the sender's OnNotify and then
  // every notifier in registration order.
  bool AddNotifier(INotifyUI* notifier);
  bool RemoveNotifier(INotifyUI* notifier);
  void SendNotify(TNotifyUI& msg, bool async = false);
  void SendNotify(CControlUI* control, LPCTSTR type, WPARAM wParam = 0, LPARAM lParam = 0, bool async = false);

  // Message filters: in registration order; the first that sets handled stops the message.
  bool AddPreMessageFilter(IMessageFilterUI* filter);
  bool RemovePreMessageFilter(IMessageFilterUI* filter);
  bool AddMessageFilter(IMessageFilterUI* filter);
  bool RemoveMessageFilter(IMessageFilterUI* filter);
  bool MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

  // Fonts by index. Sizes are skin pixels; the manager's DPI scales them.
  HFONT AddFont(int id, LPCTSTR name, int size, bool bold, bool underline, bool italic, bool shared = false);
  HFONT GetFont(int id);
  TFontInfo* GetFontInfo(int id);
  TFontInfo* GetFontInfo(HFONT font);
  TFontInfo* GetDefaultFontInfo();
  void SetDefaultFont(LPCTSTR name, int size, bool bold, bool underline, bool italic, bool shared = false);
  bool RemoveFont(int id);
  DWORD GetDefaultFontColor() const { return m_dwDefaultFontColor; }
  void SetDefaultFontColor(DWORD c) { m_dwDefaultFontColor = c; }
  DWORD GetDefaultDisabledColor() const { return m_dwDefaultDisabledColor; }
  void SetDefaultDisabledColor(DWORD c) { m_dwDefaultDisabledColor = c; }
  DWORD GetDefaultLinkFontColor() const { return m_dwDefaultLinkFontColor; }
  void SetDefaultLinkFontColor(DWORD c) { m_dwDefaultLinkFontColor = c; }
  DWORD GetDefaultLinkHoverFontColor() const { return m_dwDefaultLinkHoverFontColor; }
  void SetDefaultLinkHoverFontColor(DWORD c) { m_dwDefaultLinkHoverFontColor = c; }
  DWORD GetDefaultSelectedBkColor() const { return m_dwDefaultSelectedBkColor; }
  void SetDefaultSelectedBkColor(DWORD c) { m_dwDefaultSelectedBkColor = c; }

  // Images by name (a resource path, or a name given to AddImage)
  const TImageInfo* GetImage(LPCTSTR name);
  const TImageInfo* GetImageEx(LPCTSTR name, LPCTSTR type = nullptr, DWORD mask = 0, bool shared = false);
  const TImageInfo* AddImage(LPCTSTR name, LPCTSTR type = nullptr, DWORD mask = 0, bool shared = false);
  // A picture made in code (straight ARGB pixels) under a name.
  const TImageInfo* AddImage(LPCTSTR name, int width, int height, const std::uint32_t* argb, bool alpha,
                             bool shared = false);
  bool RemoveImage(LPCTSTR name, bool shared = false);
  void RemoveAllImages(bool shared = false);
  static void RemoveAllSharedImages();

  // Default attributes per control class ("Default" elements) and named styles.
  void AddDefaultAttributeList(LPCTSTR name, LPCTSTR list, bool shared = false);
  LPCTSTR GetDefaultAttributeList(LPCTSTR name) const;
  void AddStyle(LPCTSTR name, LPCTSTR list) { m_styles[name] = list; }
  LPCTSTR GetStyle(LPCTSTR name) const;

  // Option groups
  bool AddOptionGroup(LPCTSTR name, CControlUI* control);
  std::vector<CControlUI*>* GetOptionGroup(LPCTSTR name);
  void RemoveOptionGroup(LPCTSTR name, CControlUI* control);
  void RemoveAllOptionGroups();

  // The window showing the hovered control's tooltip, nullptr while none is shown.
  HWND GetToolTipWindow() const;

  // Strings handed to other windows in message parameters (menu commands).
  LPTSTR AllocString(LPCTSTR text);
  void FreeString(LPTSTR text);

 private:
  struct TimerInfo {
    CControlUI* control;
    UINT id;
    UINT_PTR localId;
  };
  void ApplyCursor(CControlUI* target);
  void SetHoverPath(std::vector<CControlUI*> path, POINT pt);
  std::vector<CControlUI*> PathOf(CControlUI* control) const;
  bool IsInTree(CControlUI* control, CControlUI* root) const;
  void ProcessAsync();
  void RebuildFonts();
  void PaintNow(const RECT& dirty);
  void SendEvent(CControlUI* control, int type, POINT pt, WPARAM wParam, LPARAM lParam, TCHAR key = 0);
  // Keeps a picture under its name (replacing an older one), per manager or shared.
  TImageInfo* StoreImage(LPCTSTR name, TImageInfo* info, bool shared);
  void ShowToolTip(CControlUI* control);
  void HideToolTip();

  HWND m_hWndPaint = nullptr;
  CDuiString m_sName;
  std::unique_ptr<CCanvas> m_canvas;
  CControlUI* m_pRoot = nullptr;
  CControlUI* m_pFocus = nullptr;
  CControlUI* m_pEventClick = nullptr;
  std::vector<CControlUI*> m_hoverPath;
  bool m_bMouseCapture = false;
  bool m_bHoverArmed = false;
  bool m_bUpdateNeeded = true;
  bool m_bFirstLayout = true;
  bool m_bLayered = false;
  bool m_bBkTransparent = false;
  BYTE m_nOpacity = 255;
  POINT m_ptLastMouse{};
  SIZE m_szInitWindowSize{};
  SIZE m_szRoundCorner{};
  SIZE m_szMinWindow{};
  SIZE m_szMaxWindow{};
  RECT m_rcSizeBox{};
  RECT m_rcCaption{};
  RECT m_rcDirty{};
  CDPI m_dpi;
  DWORD m_dwDefaultFontColor = 0xFF000000;
  DWORD m_dwDefaultDisabledColor = 0xFFA7A6AA;
  DWORD m_dwDefaultLinkFontColor = 0xFF0000FF;
  DWORD m_dwDefaultLinkHoverFontColor = 0xFFD3215F;
  DWORD m_dwDefaultSelectedBkColor = 0xFFBAE4FF;

  std::vector<INotifyUI*> m_notifiers;
  std::vector<IMessageFilterUI*> m_preFilters;
  std::vector<IMessageFilterUI*> m_filters;
  std::vector<CControlUI*> m_postPaint;
  std::mutex m_asyncMutex;  // async notifications may be sent from other threads
  std::vector<TNotifyUI> m_asyncNotify;
  std::vector<CControlUI*> m_delayedCleanup;
  std::vector<TimerInfo> m_timers;
  UINT_PTR m_nextTimerId = 0x7FF00000;  // far from the ids programs give their own window timers
  std::map<int, std::unique_ptr<TFontInfo>> m_fonts;
  std::unique_ptr<TFontInfo> m_defaultFont;
  std::map<std::wstring, TImageInfo*, NoCaseLess> m_images;
  std::map<std::wstring, std::wstring, std::less<>>
      m_defaultAttrs;  // looked up by a plain name for every control built
  std::map<std::wstring, std::wstring> m_styles;
  struct OptionGroup {
    std::vector<CControlUI*> members;        // in the order they joined
    std::unordered_set<CControlUI*> joined;  // a list of a thousand options joins in linear time
  };
  std::map<std::wstring, OptionGroup> m_optionGroups;
  std::set<LPTSTR> m_strings;
  std::unique_ptr<CToolTipWnd> m_toolTip;
  CControlUI* m_pToolTipOwner = nullptr;
};

}  // namespace DuiLib
