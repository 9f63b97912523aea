// The quality pop-up: the user picks the stream's level under the quality
// button; the window hears the choice.
#pragma once

#include <functional>

#include "Module/WndBase/WndBaseUI.h"
#include "duilib/UIlib.h"

class CSetqualityUI : public WndBaseUI {
 public:
  // level: 0 automatic, 1 HD, 2 normal, 3 high speed, 4 fastest.
  using Choice = std::function<void(int level)>;
  CSetqualityUI(HWND parent, Choice choice);

  // Shows the pop-up with its top-left at a screen point, the level marked.
  void Popup(POINT screen, int level);
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

  static constexpr int kLevels = 5;

 private:
  Choice choice_;
};

// The loading pop-up over the play window while it waits for a session.
class PopLoadingUI : public WndBaseUI {
 public:
  explicit PopLoadingUI(HWND parent);
  // Covers the parent's client area below top (the title bar, whose buttons stay usable) and shows itself.
  void ShowOver(HWND parent, int top);
};
