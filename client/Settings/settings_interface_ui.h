// The settings window's play-window page: default quality, orientation and
// position of play windows, their size (each window's last, or one for all
// with an aspect lock), and the order of the tools in their tool bar.
#pragma once

#include <string>
#include <vector>

#include "duilib/Core/UIContainer.h"
#include "duilib/Core/UIManager.h"

namespace DuiLib {
class CResetValueEditUI;
class CTileLayoutUI;
}  // namespace DuiLib

class CSettingsInterfaceUI : public DuiLib::CContainerUI {
 public:
  CSettingsInterfaceUI(DuiLib::CPaintManagerUI* pm, HWND owner);

  void LoadSettings();
  void ReportShow();
  bool OnLockNotify(DuiLib::TNotifyUI& msg);
  bool OnToolDrag(DuiLib::TNotifyUI& msg);
  void SetSizeLock(UINT_PTR currentTag);
  // False when a setting could not be written (the user is told instead of "saved").
  bool OnSave();

  std::vector<int> CollectToolOrder() const;
  void ApplyToolOrder(const std::vector<int>& order);
  void RestoreDefaultToolOrder();

 private:
  DuiLib::CControlUI* Find(const wchar_t* name) const;
  bool Selected(const wchar_t* name) const;
  void Select(const wchar_t* name, bool selected, bool notify = false);
  bool Locked() const;
  void OnWidthChanged(int value, bool final);
  void OnHeightChanged(int value, bool final);
  void Bind(const wchar_t* name, void (CSettingsInterfaceUI::*onClick)());
  void Box(const std::wstring& text);

  DuiLib::CPaintManagerUI* pm_;
  HWND owner_;
  bool built_ = false;
  DuiLib::CTileLayoutUI* tools_ = nullptr;
  DuiLib::CControlUI* lock_ = nullptr;
  DuiLib::CResetValueEditUI* width_ = nullptr;
  DuiLib::CResetValueEditUI* height_ = nullptr;
  std::string initialState_;
};
