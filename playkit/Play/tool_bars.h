// The right bar's tool bar and its more bar (the list of the items that do not fit): made once a
// window, laid out with the window's height and direction, and the list's life with the window: it
// closes when a later layout moved the bar under it, hides and comes back with the window, opens
// again in the next window when this one was closed with it open.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "duilib/UIlib.h"

class MoreBarWnd;
class ToolBarObsrver;
class ToolBarUI;

class ToolBars {
 public:
  ToolBars(DuiLib::CPaintManagerUI& pm, ToolBarObsrver& observer);
  ~ToolBars();

  // Makes the list and, in the skin's "layout_tool", the bar; false when the skin has no such place.
  bool Create(HWND window, bool recordBarShown, bool landscape);
  ToolBarUI* ToolBar() const { return toolBar_; }
  MoreBarWnd* MoreBar() const { return moreBar_.get(); }

  // The list learns the window's height; the bar gets what the right bar's fixed buttons leave.
  void Layout(int windowHeight);
  void SetLandscape(bool landscape);

  bool MoreBarVisible() const;
  void HideMoreBar();
  void ShowMoreBar();
  // Opens or closes the list beside "btn_open_more"; false when there is no such button.
  bool ToggleMoreBar();
  // A while after a layout: a list opened before that layout no longer lies beside its button.
  void CloseIfOpenedBeforeLastLayout();

  // Once a window, after the first picture turned it: the list opens when the last window ended with
  // it open (savedState 1) and this one is not in full screen.
  void Restore(bool fullScreen, const std::function<int()>& savedState);
  // The window hidden or shown: the list goes with it and comes back with it.
  void OnWindowShown(bool shown);
  // The window closes: remembers whether the list was open, once the window got as far as restoring it.
  void OnWindowClosing();
  // How the list was at the close, when that is known.
  std::optional<bool> OpenAtClose() const { return openAtClose_; }

 private:
  DuiLib::CPaintManagerUI& pm_;
  ToolBarObsrver& observer_;
  HWND window_ = nullptr;
  ToolBarUI* toolBar_ = nullptr;  // owned by the window's controls
  std::unique_ptr<MoreBarWnd> moreBar_;
  bool restored_ = false;
  std::optional<bool> openAtClose_;
  bool hiddenWithWindow_ = false;
  // Layouts so far, and the one in force when the list opened: a list opened after a layout is
  // already placed for it and stays.
  unsigned layoutSerial_ = 0;
  unsigned openedAtLayout_ = 0;
};
