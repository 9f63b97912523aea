// Base of every control. Sizes set through Set*(fixed sizes, padding, XY) are
// skin units; Get* returns device pixels (scaled by the manager's DPI).
// Positions (GetPos/SetPos) are device pixels in window client coordinates.
#pragma once

#include <cwchar>
#include <map>

#include "duilib/Core/UIDefine.h"
#include "duilib/Core/UIRender.h"
#include "duilib/Utils/DPI.h"
#include "duilib/Utils/UIDelegate.h"
#include "duilib/Utils/UIGeometry.h"
#include "duilib/Utils/UIString.h"

namespace DuiLib {

// Holds what every node of a window's control tree has in common: identity, look, geometry, state,
// input and painting. Geometry has two sides: the wishes (fixed, minimum and maximum size,
// padding) are kept apart from the rectangle that a layout finally hands over through SetPos. The
// inline look setters store a value and call Invalidate, while NeedUpdate and NeedParentUpdate are
// the separate requests for a new layout. Services such as focus, timers and notifications belong
// to the manager, which the control reaches through a plain pointer. Derived controls change
// behaviour by overriding the virtual methods.
class CControlUI;
using FINDCONTROLPROC = CControlUI* (*)(CControlUI*, LPVOID);

// Orders map keys without regard to case, so names that differ only in case share one entry: for
// "Logo" and "logo" neither is less than the other, and the map takes them as the same key. The
// test must stay a strict "less than", since "<= 0" would break the ordering std::map relies on.
// The manager's image table uses it too.
struct NoCaseLess {
  bool operator()(const std::wstring& a, const std::wstring& b) const {
    return CompareNoCase(a.c_str(), b.c_str()) < 0;
  }
};

class CControlUI {
 public:
  CControlUI();
  virtual ~CControlUI();
  // Parents, the manager's focus and hover state, timers and option groups refer to a control by
  // its address, and a copy would be in none of them.
  CControlUI(const CControlUI&) = delete;
  CControlUI& operator=(const CControlUI&) = delete;

  // Identity
  virtual CDuiString GetName() const { return m_sName; }
  virtual void SetName(LPCTSTR name) { m_sName = name; }
  // The name has no leading "C", unlike the class names passed to CControlFactory::RegistControl.
  virtual LPCTSTR GetClass() const { return _T("ControlUI"); }
  virtual LPVOID GetInterface(LPCTSTR name);
  // A set of UIFLAG_ bits. With 0 the base is no tab stop; a control wanting both tab focus and
  // cursor events returns UIFLAG_TABSTOP | UIFLAG_SETCURSOR, which is 0x3.
  virtual UINT GetControlFlags() const { return 0; }
  virtual bool Activate();
  virtual CPaintManagerUI* GetManager() const { return m_pManager; }
  virtual void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true);
  virtual CControlUI* GetParent() const { return m_pParent; }
  CDPI* GetDPIObj() const;
  // Image-scale bucket (percent: 100, 125, 150, 200) for a DPI scale factor.
  static int GetImageScaleValue(double scale);

  // Text
  virtual CDuiString GetText() const { return m_sText; }
  virtual void SetText(LPCTSTR text);
  // The text shown: the language table's text when the text is a text id.
  CDuiString GetDisplayText() const;
  bool IsResourceText() const { return m_bResourceText; }
  // The stored text stays the same, but GetDisplayText may now give another one, hence the
  // repaint. No layout is requested here.
  void SetResourceText(bool v) {
    m_bResourceText = v;
    Invalidate();
  }

  // Look
  DWORD GetBkColor() const { return m_dwBackColor; }
  // A colour cannot change the control's size, so a repaint is enough. The old value is not
  // compared, so setting the same colour again still invalidates.
  void SetBkColor(DWORD c) {
    m_dwBackColor = c;
    Invalidate();
  }
  DWORD GetBkColor2() const { return m_dwBackColor2; }
  void SetBkColor2(DWORD c) {
    m_dwBackColor2 = c;
    Invalidate();
  }
  DWORD GetBkColor3() const { return m_dwBackColor3; }
  void SetBkColor3(DWORD c) {
    m_dwBackColor3 = c;
    Invalidate();
  }
  CDuiString GetBkImage() const { return m_sBkImage; }
  void SetBkImage(LPCTSTR image) {
    m_sBkImage = image;
    Invalidate();
  }
  CDuiString GetForeImage() const { return m_sForeImage; }
  void SetForeImage(LPCTSTR image) {
    m_sForeImage = image;
    Invalidate();
  }
  DWORD GetBorderColor() const { return m_dwBorderColor; }
  void SetBorderColor(DWORD c) {
    m_dwBorderColor = c;
    Invalidate();
  }
  DWORD GetFocusBorderColor() const { return m_dwFocusBorderColor; }
  void SetFocusBorderColor(DWORD c) {
    m_dwFocusBorderColor = c;
    Invalidate();
  }
  int GetBorderSize() const;
  void SetBorderSize(int size);
  void SetBorderSize(RECT rc);
  RECT GetBorderRect() const;
  SIZE GetBorderRound() const;
  void SetBorderRound(SIZE sz) {
    m_cxyBorderRound = sz;
    Invalidate();
  }
  int GetBorderStyle() const { return m_nBorderStyle; }
  void SetBorderStyle(int s) {
    m_nBorderStyle = s;
    Invalidate();
  }
  bool DrawImage(HDC hdc, LPCTSTR image, LPCTSTR modify = nullptr);

  // Geometry
  virtual const RECT& GetPos() const { return m_rcItem; }
  virtual void SetPos(RECT rc, bool needInvalidate = true);
  virtual RECT GetRelativePos() const;
  virtual void Move(SIZE offset, bool needInvalidate = true);
  // Places the control offset from where its current layout put it, as a new
  // layout would when only its place changed (scrolling).
  virtual void ShiftPos(SIZE offset);
  // Zero until a first position is set, and unrelated to GetFixedWidth, which is a wish and not
  // the result of a layout.
  virtual int GetWidth() const { return m_rcItem.right - m_rcItem.left; }
  virtual int GetHeight() const { return m_rcItem.bottom - m_rcItem.top; }
  virtual int GetX() const { return m_rcItem.left; }
  virtual int GetY() const { return m_rcItem.top; }
  virtual RECT GetPadding() const;
  virtual void SetPadding(RECT rc);
  virtual SIZE GetFixedXY() const;
  virtual void SetFixedXY(SIZE xy);
  virtual int GetFixedWidth() const;
  // Do not feed GetFixedWidth back in: at 150 percent a width of 100 reads as 150, and storing
  // that would make the next read 225.
  virtual void SetFixedWidth(int cx);
  virtual int GetFixedHeight() const;
  virtual void SetFixedHeight(int cy);
  virtual int GetMinWidth() const;
  virtual void SetMinWidth(int cx);
  virtual int GetMaxWidth() const;
  virtual void SetMaxWidth(int cx);
  virtual int GetMinHeight() const;
  virtual void SetMinHeight(int cy);
  virtual int GetMaxHeight() const;
  virtual void SetMaxHeight(int cy);
  // Wanted size (device pixels); 0 in a direction means "take what is left".
  virtual SIZE EstimateSize(SIZE available);
  virtual bool IsFloat() const { return m_bFloat; }
  virtual void SetFloat(bool v);

  // Help and input
  virtual CDuiString GetToolTip() const { return m_sToolTip; }
  virtual void SetToolTip(LPCTSTR text) { m_sToolTip = text; }
  virtual void SetToolTipWidth(int w) { m_nTooltipWidth = w; }
  virtual int GetToolTipWidth() const { return m_nTooltipWidth; }
  CDuiString GetCursor() const { return m_sCursor; }
  void SetCursor(LPCTSTR cursor) { m_sCursor = cursor; }
  virtual TCHAR GetShortcut() const { return m_chShortcut; }
  virtual void SetShortcut(TCHAR ch) { m_chShortcut = ch; }
  virtual bool IsContextMenuUsed() const { return m_bMenuUsed; }
  virtual void SetContextMenuUsed(bool v) { m_bMenuUsed = v; }

  // Data
  virtual const CDuiString& GetUserData() const { return m_sUserData; }
  // GetUserData returns a reference to this string, so a reference taken earlier shows the new
  // text.
  virtual void SetUserData(LPCTSTR text) { m_sUserData = text; }
  virtual UINT_PTR GetTag() const { return m_pTag; }
  virtual void SetTag(UINT_PTR tag) { m_pTag = tag; }

  // State
  virtual bool IsVisible() const { return m_bVisible && m_bInternVisible; }
  virtual void SetVisible(bool visible = true);
  virtual void SetInternVisible(bool visible = true);
  virtual bool IsEnabled() const { return m_bEnabled; }
  virtual void SetEnabled(bool enable = true);
  virtual bool IsMouseEnabled() const { return m_bMouseEnabled; }
  virtual void SetMouseEnabled(bool enable = true) { m_bMouseEnabled = enable; }
  virtual bool IsKeyboardEnabled() const { return m_bKeyboardEnabled; }
  virtual void SetKeyboardEnabled(bool enable = true) { m_bKeyboardEnabled = enable; }
  virtual bool IsFocused() const { return m_bFocused; }
  virtual void SetFocus();
  bool IsDelayedDestroy() const { return m_bDelayedDestroy; }
  void SetDelayedDestroy(bool v) { m_bDelayedDestroy = v; }

  // The flags are UIFIND_ bits joined with "|": visible controls under a point are 0x1 | 0x4 =
  // 0x5. UIFIND_ALL is 0 and cannot be tested with "&".
  virtual CControlUI* FindControl(FINDCONTROLPROC proc, LPVOID data, UINT flags);

  void Invalidate();
  bool IsUpdateNeeded() const { return m_bUpdateNeeded; }
  void NeedUpdate();
  void NeedParentUpdate();
  DWORD GetAdjustColor(DWORD color) const { return color; }

  // Life
  virtual void Init();
  virtual void DoInit() {}
  bool IsInitialized() const { return m_bInited; }
  virtual void Event(TEventUI& event);
  virtual void DoEvent(TEventUI& event);

  // Attributes. Unknown names are kept as custom attributes; an empty value removes one.
  void AddCustomAttribute(LPCTSTR name, LPCTSTR value);
  LPCTSTR GetCustomAttribute(LPCTSTR name) const;
  bool RemoveCustomAttribute(LPCTSTR name);
  // Destroys the stored strings, so a pointer into one of them must not be used afterwards.
  void RemoveAllCustomAttribute() { m_mCustomAttrs.clear(); }
  virtual void SetAttribute(LPCTSTR name, LPCTSTR value);
  CControlUI* ApplyAttributeList(LPCTSTR list);

  // Painting
  virtual bool Paint(HDC hdc, const RECT& rcPaint, CControlUI* stopControl = nullptr);
  virtual bool DoPaint(HDC hdc, const RECT& rcPaint, CControlUI* stopControl);
  // Each layer is a virtual method of its own, so a derived control can replace one, such as the
  // text, and keep the others.
  virtual void PaintBkColor(HDC hdc);
  virtual void PaintBkImage(HDC hdc);
  virtual void PaintStatusImage(HDC hdc);
  virtual void PaintForeColor(HDC hdc);
  virtual void PaintForeImage(HDC hdc);
  virtual void PaintText(HDC hdc);
  virtual void PaintBorder(HDC hdc);
  virtual void DoPostPaint(HDC hdc, const RECT& rcPaint);

  // Timers of this control: each tick is a UIEVENT_TIMER event and a "timer" notification.
  bool SetTimer(UINT id, UINT elapseMs);
  // The id belongs to this control: the manager records the control and its id beside a separate
  // timer id of its own, so two controls can both use id 1.
  void KillTimer(UINT id);

  CEventSource OnInit;
  CEventSource OnDestroy;
  CEventSource OnSize;
  CEventSource OnEvent;
  // Runs before the notifiers registered with the manager.
  CEventSource OnNotify;

 protected:
  // Not owned. A control may outlive its manager, so a non-null pointer does not prove the manager
  // still exists; CPaintManagerUI::IsAlive tells.
  CPaintManagerUI* m_pManager = nullptr;
  CControlUI* m_pParent = nullptr;
  CDuiString m_sName;
  CDuiString m_sText;
  CDuiString m_sToolTip;
  CDuiString m_sUserData;
  CDuiString m_sCursor;
  CDuiString m_sBkImage;
  CDuiString m_sForeImage;
  UINT_PTR m_pTag = 0;
  // Starts true, so a new control counts as waiting for its first layout.
  bool m_bUpdateNeeded = true;
  bool m_bMenuUsed = false;
  bool m_bVisible = true;
  // Independent of m_bVisible, and IsVisible needs both. A control hidden through m_bVisible
  // therefore stays hidden when this flag turns true again.
  bool m_bInternVisible = true;
  bool m_bEnabled = true;
  bool m_bMouseEnabled = true;
  bool m_bKeyboardEnabled = true;
  bool m_bFocused = false;
  bool m_bFloat = false;
  bool m_bInited = false;
  bool m_bDelayedDestroy = true;
  bool m_bResourceText = false;
  // GetPos returns a reference to this rectangle, so copy it to keep the old position across a
  // move. Right and bottom are exclusive: left 10 and right 110 give a width of 100.
  RECT m_rcItem{};
  RECT m_rcPadding{};  // unscaled
  SIZE m_cXY{};        // unscaled
  SIZE m_cxyFixed{};   // unscaled
  SIZE m_cxyMin{};
  // The default must be large and not 0, because a size is cut down to its maximum: 500 limited to
  // 9999 stays 500, while a limit of 0 would leave nothing.
  SIZE m_cxyMax{9999, 9999};
  RECT m_rcPaint{};
  DWORD m_dwBackColor = 0;
  DWORD m_dwBackColor2 = 0;
  DWORD m_dwBackColor3 = 0;
  DWORD m_dwForeColor = 0;
  DWORD m_dwBorderColor = 0;
  DWORD m_dwFocusBorderColor = 0;
  int m_nBorderSize = 0;
  int m_nBorderStyle = 0;
  // GetToolTipWidth returns this number as it was set, without DPI scaling.
  int m_nTooltipWidth = 300;
  RECT m_rcBorderSize{};
  SIZE m_cxyBorderRound{};
  TCHAR m_chShortcut = 0;
  std::map<std::wstring, std::wstring, NoCaseLess> m_mCustomAttrs;
};

// Attribute value helpers shared by the controls.
bool ParseBool(LPCTSTR value);
RECT ParseRectValue(LPCTSTR value);
SIZE ParseSizeValue(LPCTSTR value);
// Exact attribute-name match. Inline with a first-letter test: attribute
// setters try dozens of names before the one that matches.
inline bool IsNameEqual(LPCTSTR a, LPCTSTR b) {
  // Null counts as an empty name, so null and "" match, and the first-letter test below can read
  // both pointers.
  if (!a) a = L"";
  if (!b) b = L"";
  // "text" and "width" are told apart by the first letter alone, while "text" and "textcolor" need
  // the full comparison. Case matters here, unlike in the custom attribute map. Two empty names
  // match, since both start with the terminator.
  return *a == *b && std::wcscmp(a, b) == 0;
}

}  // namespace DuiLib
