// The filter pop-up under a filter button of the search board: a check list
// of systems, grades or states. When it loses the focus it writes the chosen
// codes into the button's user data and their names into its text, tells
// the board and hides.
#pragma once

#include <map>

#include "Module/WndBase/WndBaseUI.h"
#include "duilib/Layout/UILayouts.h"

class PopListNotify {
 public:
  virtual ~PopListNotify() = default;
  // A filter button's choice changed: the board re-checks its reset button.
  virtual void OnFilterChosen(DuiLib::CControlUI* button) = 0;
};

class PopListUI : public WndBaseUI {
 public:
  explicit PopListUI(HWND owner);

  void SetButton(DuiLib::CControlUI* button) { button_ = button; }
  void SetListener(PopListNotify* listener) { listener_ = listener; }
  void FillSystem();
  void FillGrade();
  void FillState();
  void ClearKeptSelection() { kept_.clear(); }
  int Kind() const { return kind_; }
  // Shows the list under the button and takes the focus.
  void ShowUnder(DuiLib::CControlUI* button);
  // What losing the focus does: the choice goes into the button, then the pop-up hides.
  void Commit();

  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hwnd) override;

 private:
  void Build(int kind);

  DuiLib::CContainerUI* list_ = nullptr;
  DuiLib::CControlUI* button_ = nullptr;
  PopListNotify* listener_ = nullptr;
  int kind_ = 0;
  std::map<int, bool> kept_;
};
