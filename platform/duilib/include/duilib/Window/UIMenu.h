// Pop-up menus built from a skin: <Menu> with <MenuElement name=".." text=".."/>.
// A click on an element posts WM_MENUCLICK (1145) to the owner window with
// wParam = the element's name allocated by the owner's paint manager
// (release it with CPaintManagerUI::FreeString); the menu then closes. A menu
// made with a command handler calls it instead (a control's own menu).
#pragma once

#include <functional>

#include "duilib/Control/UIList.h"
#include "duilib/Window/UIWindow.h"

namespace DuiLib {

enum MenuAlignment {
  eMenuAlignment_Left = 1 << 1,
  eMenuAlignment_Top = 1 << 2,
  eMenuAlignment_Right = 1 << 3,
  eMenuAlignment_Bottom = 1 << 4,
};

class CMenuUI : public CListUI {
 public:
  LPCTSTR GetClass() const override { return _T("MenuUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  SIZE EstimateSize(SIZE available) override;
};

class CMenuElementUI : public CListContainerElementUI {
 public:
  CMenuElementUI();
  LPCTSTR GetClass() const override { return _T("MenuElementUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  SIZE EstimateSize(SIZE available) override;
  void DoEvent(TEventUI& event) override;
  bool DoPaint(HDC hdc, const RECT& rcPaint, CControlUI* stopControl) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;

 private:
  int m_iFont = -1;
  DWORD m_dwTextColor = 0;
  RECT m_rcTextPadding{20, 0, 10, 0};
};

class CMenuWnd : public WindowImplBase {
 public:
  // Creates and shows a menu at a screen point; the window deletes itself when closed.
  static CMenuWnd* CreateMenu(CMenuElementUI* owner, LPCTSTR xml, POINT point, CPaintManagerUI* ownerManager,
                              DWORD alignment = eMenuAlignment_Left | eMenuAlignment_Top);
  // As above, but a click hands the element's name to onCommand, on the menu's thread, as the menu closes.
  using CommandHandler = std::function<void(const CDuiString& command)>;
  static CMenuWnd* CreateMenu(LPCTSTR xml, POINT point, CPaintManagerUI* ownerManager, CommandHandler onCommand,
                              DWORD alignment = eMenuAlignment_Left | eMenuAlignment_Top);
  LPCTSTR GetWindowClassName() const override { return _T("MenuWnd"); }
  CDuiString GetSkinFile() override { return m_sXml; }
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hwnd) override;
  CPaintManagerUI* GetOwnerManager() const { return m_pOwnerManager; }
  // Menus open in this process (for tests).
  static std::vector<CMenuWnd*> GetOpenMenus();

 private:
  CMenuWnd() = default;
  CDuiString m_sXml;
  POINT m_ptBase{};
  DWORD m_dwAlignment = 0;
  CPaintManagerUI* m_pOwnerManager = nullptr;
  HWND m_hOwnerWnd = nullptr;
  CommandHandler m_onCommand;
};

}  // namespace DuiLib
