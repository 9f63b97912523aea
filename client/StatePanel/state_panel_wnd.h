// The panel of all six state counts, placed over the main window's lower left corner.
#pragma once

#include "Module/WndBase/WndBaseUI.h"

class DevStateHandler;

class StatePanelWnd : public WndBaseUI {
 public:
  StatePanelWnd(HWND mainWindow, DevStateHandler* handler);
  void Update();
  // The panel's distance from the main window's left edge before DPI scaling: the width of the window's
  // side bar, which the panel sits right of (56 without one).
  void SetLeftOffset(int offset) { leftOffset_ = offset; }
  void ShowPanel();
  // Highlights the button of the kind (0: none).
  void HighlightKind(int kind);
  int HighlightedKind() const { return highlighted_; }
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hwnd) override;

 private:
  void Place();
  DevStateHandler* handler_;
  HWND main_;
  RECT lastMain_{0, 0, 0, 0};
  int highlighted_ = 0;
  int leftOffset_ = 56;
};
