// Full screen on and off: the window covers its monitor with the video under the self-hiding top and
// right bars, the title bar and the play row hidden and no least size; leaving it brings the window back
// to where it was, with the direction from before a turn made in full screen. A double click on the
// title bar enters it, one on the top bar leaves it. Neither while the screen records, nor while the
// screenshot countdown runs on the video it would take away.
#pragma once

#include <functional>
#include <utility>

#include "duilib/UIlib.h"

class BarLayout;
class FullScreenBars;
class ScreenDirection;
class ToolBars;
class WindowShape;

class FullScreen {
 public:
  struct Parts {
    BarLayout& layout;
    FullScreenBars& bars;
    ToolBars& toolBars;
    ScreenDirection& direction;
    WindowShape& shape;
  };
  struct Sink {
    std::function<HWND()> hwnd;
    std::function<bool()> recording;
    std::function<bool()> shotWaitRunning;
    std::function<void(DuiLib::CControlUI* host)> moveVideoTo;
  };

  FullScreen(DuiLib::CPaintManagerUI& pm, Parts parts, Sink sink) : pm_(pm), parts_(parts), sink_(std::move(sink)) {}

  // Finds the bars and the video's two places in the skin.
  void Attach();
  bool On() const { return on_; }
  void Set(bool on);
  // The video's place: the full-screen area or the window's.
  DuiLib::CControlUI* VideoHost() const { return on_ ? fullPlay_ : webrect_; }
  DuiLib::CControlUI* WindowVideoArea() const { return webrect_; }
  DuiLib::CControlUI* TopBar() const { return topBar_; }
  // A double click in the client area; true when it entered or left full screen.
  bool OnDoubleClick(POINT at);
  // The kit's double-click notices of the title bar and the top bar.
  bool OnDoubleClickNotice(const DuiLib::CDuiString& name);

 private:
  void Enter();
  void Leave();

  DuiLib::CPaintManagerUI& pm_;
  Parts parts_;
  Sink sink_;
  bool on_ = false;
  RECT savedRect_{};
  DuiLib::CControlUI* titleBar_ = nullptr;
  DuiLib::CControlUI* playRow_ = nullptr;
  DuiLib::CControlUI* topBar_ = nullptr;
  DuiLib::CControlUI* webrect_ = nullptr;
  DuiLib::CControlUI* fullPlay_ = nullptr;
};
