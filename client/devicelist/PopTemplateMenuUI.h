// The side list of pad templates that the per-device menu opens: the
// templates that can be applied, or an empty row; the choice and the
// pointer's coming and going are told to the menu.
#pragma once

#include <string>
#include <vector>

#include "Module/WndBase/WndBaseUI.h"
#include "duilib/Layout/UILayouts.h"

struct PadTemplateInfo;

class PopTemplateMenuEvent {
 public:
  virtual ~PopTemplateMenuEvent() = default;
  virtual void OnTemplateChosen(UINT_PTR tag, const std::string& data) = 0;
  virtual void OnTemplateMenuEntered() = 0;
  virtual void OnTemplateMenuLeft() = 0;
};

class PopTemplateMenuUI : public WndBaseUI {
 public:
  static constexpr int kRowHeight = 60;
  static constexpr int kEmptyRowHeight = 74;
  static constexpr int kShownRowHeight = 58;
  static constexpr int kMaxShownRows = 4;
  static constexpr int kWidth = 300;

  PopTemplateMenuUI(HWND parent, PopTemplateMenuEvent* listener);

  // Templates in state 4 or 5 are left out; none left gives the empty row.
  void Fill(const std::vector<PadTemplateInfo>& templates);
  // Shows the menu right of the point, centred on it vertically, between one and four rows high.
  void ShowAt(int x, int y);
  bool IsEmpty() const { return empty_; }
  int RowCount() const;
  int FillCount() const { return fills_; }  // fills since the menu was made

  void Notify(DuiLib::TNotifyUI& msg) override;

 private:
  void AddEmptyRow();

  PopTemplateMenuEvent* listener_;
  DuiLib::CContainerUI* list_ = nullptr;
  bool empty_ = true;
  int fills_ = 0;
};
