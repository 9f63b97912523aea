// The pad row inside a group of the group tree: check box, name, state mark,
// remaining time and grade. Registered with the control factory as "ListItemEx".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "PadStore/pad_info.h"
#include "duilib/UIlib.h"

class CTreeListUI;

class CListItemExUI : public DuiLib::CHorizontalLayoutUI {
 public:
  static constexpr int kRowHeight = 42;

  LPCTSTR GetClass() const override { return L"CListItemExUI"; }
  void DoEvent(DuiLib::TEventUI& event) override;

  void Bind(CTreeListUI* owner, const PadInfo& pad, int rowValue, int64_t serverTimeMs);
  void Fill(const PadInfo& pad, int64_t serverTimeMs);
  // Sets the box without a notification.
  void SetChecked(bool checked);
  bool IsChecked() const;
  int64_t PadId() const { return pad_ ? pad_->padId : -1; }
  int64_t GroupId() const { return pad_ ? pad_->groupId : -1; }
  std::string PadCode() const { return pad_ ? pad_->padCode : std::string(); }
  CTreeListUI* Owner() const { return owner_; }
  // A click highlights the row or takes its highlight away (not in group control); the main window hears of
  // it (21081). A checked row keeps its place in the registry when its highlight goes.
  bool Highlighted() const { return highlighted_; }
  void ApplyHighlight(bool highlighted);

 private:
  DuiLib::CControlUI* Sub(LPCTSTR name) const;

  CTreeListUI* owner_ = nullptr;
  int rowValue_ = 0;
  bool highlighted_ = false;
  std::shared_ptr<PadInfo> pad_;
};

void RegisterTreeRowControl();
