// The list of the user's groups that opens beside a menu: a click on a group
// moves the pads set before (those not already in it) to that group.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Module/WndBase/WndBaseUI.h"
#include "duilib/Layout/UILayouts.h"

struct MovePadEntry {
  int64_t groupId = 0;  // the pad's current group
  std::string padId;
};

// Where the list goes beside its anchor: level with the anchor control's bottom when it fits
// above it, else from the screen's top, cut at that bottom (screen coordinates).
RECT PlaceGroupList(const RECT& anchorWindow, int controlTop, int controlHeight, int width, int height);

class PopGroupListUI : public WndBaseUI {
 public:
  static constexpr int kRowHeight = 36;
  static constexpr int kWidth = 200;

  explicit PopGroupListUI(HWND mainWindow);

  void SetPads(std::vector<MovePadEntry> pads) { pads_ = std::move(pads); }
  // Fills the rows from the store's full group list and shows the list beside the anchor window
  // (or, without one, beside the control's own window) without taking the focus.
  void ShowBeside(HWND anchor, DuiLib::CControlUI* anchorControl);
  bool IsShown() const { return shown_; }
  // Moves the pads to the group (what a click on its row does).
  void Move(int64_t groupId);
  int RowCount() const;

  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hwnd) override;

 private:
  void Fill();
  void HideAnchor();

  HWND main_;
  HWND anchor_ = nullptr;
  DuiLib::CContainerUI* list_ = nullptr;
  std::vector<MovePadEntry> pads_;
  bool shown_ = false;
};
