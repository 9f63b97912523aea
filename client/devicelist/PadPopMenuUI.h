// The view bar's "more" menu and its sub-menu: the bar's choices (view mode,
// direction, size) that did not fit its width.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Module/WndBase/WndBaseUI.h"
#include "duilib/Layout/UILayouts.h"

class PadPopMenuUINofity {
 public:
  virtual ~PadPopMenuUINofity() = default;
  virtual void ShowTaskWindow(int x, int y) = 0;
  virtual void MenuClosing() = 0;
  // The texts of a sub-menu, its width; returns the current choice, -1 for an unknown type.
  virtual int SubMenuItems(int type, int& width, std::vector<std::wstring>& items) = 0;
  virtual void SubMenuChoice(int type, int index) = 0;
};

class PadPopSubMenuUINofity {
 public:
  virtual ~PadPopSubMenuUINofity() = default;
  virtual void SubMenuChosen(int type, int index) = 0;
  virtual void SubMenuClosed() = 0;
};

class PadPopSubMenuUI : public WndBaseUI {
 public:
  static constexpr int kRowHeight = 34;
  PadPopSubMenuUI(HWND owner, PadPopSubMenuUINofity* menu);
  void ShowItems(const std::vector<std::wstring>& items, int width, int type, int current, POINT at);
  int Type() const { return type_; }
  int Current() const { return current_; }
  void CloseMenu();
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  PadPopSubMenuUINofity* menu_;
  DuiLib::CContainerUI* layout_ = nullptr;
  int type_ = -1;
  int current_ = -1;
};

class PadPopMenuUI : public WndBaseUI, public PadPopSubMenuUINofity {
 public:
  static constexpr int kItemHeight = 37;
  static constexpr int kItems = 3;
  PadPopMenuUI(HWND owner, PadPopMenuUINofity* bar);
  ~PadPopMenuUI() override;

  void SetEnabling(bool enabled) { enabled_ = enabled; }
  // The first n items at a point: the menu's right edge at x, its top at y + 6.
  void ShowItems(int n, int x, int y);
  int ShownItems() const;
  void Hide();
  // Opens the sub-menu of an item type (0 view mode, 1 direction, 2 size).
  void OpenSubMenu(int type);
  PadPopSubMenuUI* SubMenu() const { return sub_.get(); }

  void SubMenuChosen(int type, int index) override;
  void SubMenuClosed() override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  PadPopMenuUINofity* bar_;
  DuiLib::CContainerUI* layout_ = nullptr;
  std::vector<DuiLib::CControlUI*> items_;
  std::unique_ptr<PadPopSubMenuUI> sub_;
  bool enabled_ = true;
  int type_ = -1;
};
