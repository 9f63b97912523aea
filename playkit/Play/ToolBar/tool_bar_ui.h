// The play window's vertical tool bar: as many item buttons as the height
// holds, the rest in the more bar behind its last button.
#pragma once

#include <vector>

#include "playkit/Play/ToolBar/container_base.h"
#include "playkit/Play/ToolBar/tool_bar_data.h"
#include "playkit/Play/ToolBar/tool_bar_observer.h"

class MoreBarWnd;

class ToolBarUI : public playkit::ContainerBase, public ToolBarDataManager {
 public:
  static constexpr int kButtonSize = 32;
  static constexpr int kButtonPitch = 43;

  ToolBarUI(DuiLib::CPaintManagerUI* paintManager, ToolBarObsrver* observer);

  void SetMoreBar(MoreBarWnd* moreBar) { moreBar_ = moreBar; }
  // Fills the bar for its height (skin pixels); what does not fit goes to the more bar.
  void Layout(int height);
  // Builds the buttons again from the saved order (the main client changed it).
  void Reload();

  // State images, kept across layouts and passed on to the more bar.
  void SetLandscape(bool landscape);
  void SetShotCountdown(int seconds);  // 0: the plain screenshot image; the button rests while above 0
  void SetNewShotMark(bool on);
  // After a change of scale (full screen on another monitor).
  void RescaleImages();

  // What the last layout shows.
  std::vector<DuiLib::CDuiString> ShownNames() const;
  std::vector<DuiLib::CDuiString> MoreBarNames() const { return moreNames_; }

  void Notify(DuiLib::TNotifyUI& msg) override;

 private:
  DuiLib::CButtonUI* AddButton(const ToolBarItem& item);
  void ApplyStateImages();
  DuiLib::CDuiString ImageOf(const ToolBarItem& item) const;

  ToolBarObsrver* observer_;
  MoreBarWnd* moreBar_ = nullptr;
  DuiLib::CContainerUI* list_ = nullptr;
  int height_ = 0;
  std::vector<DuiLib::CDuiString> moreNames_;
  bool landscape_ = false;
  int shotCountdown_ = 0;
  bool newShot_ = false;
};

// The image descriptors of the bars' state images, for a button of the tool
// bar (toolBar true) or a row of the more bar.
namespace toolbar_images {
DuiLib::CDuiString Plain(const DuiLib::CDuiString& file, bool toolBar);
DuiLib::CDuiString Countdown(int seconds, bool toolBar);
DuiLib::CDuiString NewShot(bool toolBar);
DuiLib::CDuiString Orientation(bool landscape, bool toolBar);
}  // namespace toolbar_images
