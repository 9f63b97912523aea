// What the video control uses of the play window that owns it.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

struct TouchPt {
  int x = 0;
  int y = 0;
};

class VideoHost {
 public:
  virtual ~VideoHost() = default;
  virtual HWND VideoHwnd() const = 0;
  virtual std::string VideoPadCode() const = 0;
  virtual bool IsFullScreen() const { return false; }
  // 0 portrait, 1 landscape.
  virtual int Orientation() const = 0;
  virtual bool IsNoInput() const { return false; }
  virtual void OnFirstFrame() {}
  virtual void OnVideoShown(bool /*shown*/) {}
  // Key mapping: the mouse takes part in the held keys' touches; true when the event was taken
  // (cursor relative to the video). A right click while the key editor is open adds a key there.
  virtual bool HandleMappedMouse(int /*uiEvent*/, POINT /*cursor*/) { return false; }
  virtual void OnEditorRightClick() {}
  // The drawn video moved or changed size (called while painting).
  virtual void OnVideoRectChanged() {}
  // x, y relative to drawRect's top-left.
  virtual void SendMouseTouch(int frameWidth, int frameHeight, int uiEvent, int drawRotation, const RECT& drawRect,
                              int x, int y) = 0;
  virtual void SendMultiTouch(int frameWidth, int frameHeight, int uiEvent, const std::vector<TouchPt>& points,
                              int drawRotation, const RECT& drawRect) = 0;
};

// Window messages the video control posts to its play window from SDK threads.
inline constexpr UINT kVideoFrameMessage = WM_USER + 3100;     // a new frame is in the buffer
inline constexpr UINT kVideoRotationMessage = WM_USER + 3101;  // wParam: 0 portrait, 1 landscape

// A point of the video rectangle (W x H) on a frame (fw x fh) for a draw rotation.
TouchPt MapVideoPoint(int x, int y, int W, int H, int fw, int fh, int drawRotation);
