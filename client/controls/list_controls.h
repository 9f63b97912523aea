// List parts of the client: the sortable column header, the switch-account
// row and the pad-template menu item.
#pragma once

#include "duilib/Control/UIList.h"

struct PadTemplateInfo;

namespace DuiLib {

class CListHeaderItemExUI : public CListHeaderItemUI {
 public:
  LPCTSTR GetClass() const override { return _T("ListHeaderItemExUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  void DoEvent(TEventUI& event) override;
  int GetSortDirection() const { return m_nDirection; }
  int GetSortKey() const { return m_nKey; }
  void ResetSort();

 private:
  // Unscaled width of the header's text plus its left text padding.
  int ArrowOffset();
  int m_nDirection = 1;  // 1 descending, 0 ascending
  int m_nKey = 0;
};

class CSwitchContainerExUI : public CListContainerElementUI {
 public:
  LPCTSTR GetClass() const override { return _T("SwitchContainerExUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  void DoEvent(TEventUI& event) override;
};

// One pad template of the device list's template drop-down.
class TemplateMenuItem : public CContainerUI {
 public:
  TemplateMenuItem(CPaintManagerUI* manager, bool build);
  void DoEvent(TEventUI& event) override;
  void SetTemplate(const PadTemplateInfo* record);
  int GetTemplateId() const { return m_nId; }
  int GetSecondNumber() const { return m_nSecond; }
  CControlUI* GetRootControl() const { return m_pRoot; }

 private:
  int m_nId = -1;
  int m_nSecond = -1;
  CControlUI* m_pRoot = nullptr;
  CControlUI* m_pName = nullptr;
  CControlUI* m_pSpace = nullptr;
  CControlUI* m_pType = nullptr;
  CControlUI* m_pSystem = nullptr;
  CControlUI* m_pTime = nullptr;
  CControlUI* m_pLayout = nullptr;
  CControlUI* m_pContent = nullptr;
};

// "%Y年%m月%d日" of a time in ms since 1970, as a UTC+8 calendar date.
CDuiString FormatTemplateDate(long long createTimeMs);

}  // namespace DuiLib
