// What the tool bar and the more bar tell the play window. Both bars
// dispatch the same control names to the same operations.
#pragma once

#include "duilib/UIlib.h"

class ToolBarObsrver {
 public:
  virtual ~ToolBarObsrver() = default;
  virtual void OnToolVolumeUp() = 0;
  virtual void OnToolVolumeDown() = 0;
  virtual void OnToolChangeOrientation() = 0;
  virtual void OnToolOpenClipboard() = 0;
  virtual void OnToolScreenshot() = 0;
  virtual void OnToolOpenScreenshotDir() = 0;
  virtual void OnToolRestart() = 0;
  virtual void OnToolReset() = 0;
  virtual void OnToolShake() = 0;
  virtual void OnToolPreviousPad() = 0;
  virtual void OnToolNextPad() = 0;
  virtual void OnToolSshInfo() = 0;
  virtual void OnToolOpenMoreBar() = 0;
  virtual void OnToolLiveStream() = 0;
  virtual void OnToolArrangeWindows() = 0;
  virtual void OnToolGps() = 0;
};

// Runs the operation a control name stands for; false for names of no item.
bool DispatchToolBarClick(ToolBarObsrver* observer, const DuiLib::CDuiString& name);
