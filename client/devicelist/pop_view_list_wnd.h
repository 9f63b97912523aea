// The view-size pop-up of the view bar: one option for each tile size
// (100 % down to 30 %); choosing one tells the listener and hides the pop-up.
#pragma once

#include "Module/WndBase/WndBaseUI.h"

class PopViewListWndNotify {
 public:
  virtual ~PopViewListWndNotify() = default;
  // The chosen size in per cent.
  virtual void OnViewSizeChosen(int percent) = 0;
};

class PopViewListWnd : public WndBaseUI {
 public:
  static constexpr int kOptionWidth = 70;
  static constexpr int kOptionHeight = 34;

  explicit PopViewListWnd(HWND owner);
  void Notify(DuiLib::TNotifyUI& msg) override;

  void SetListener(PopViewListWndNotify* listener) { listener_ = listener; }
  // The option of the current size is selected (without telling the listener).
  void SetCurrentSize(int percent);
  // Offers the first `count` sizes (all six at most).
  void SetChoices(int count);
  int Choices() const { return choices_; }
  // Shows the pop-up under the anchor (screen rectangle), sized by the window's DPI.
  void ShowUnder(const RECT& anchor);

 private:
  void FillOptions();
  PopViewListWndNotify* listener_ = nullptr;
  int choices_ = 0;
};
