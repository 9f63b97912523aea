// Steps of the user's road that several journeys share, each driven through the display only.
#pragma once

#include <gtest/gtest.h>
// clang-format off

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "demo_stack.h"
#include "skin_layout.h"
// clang-format on

namespace zu::journey {

// A journey's fixture: its own world, started afresh; on a failure the screen and the logs are kept
// and named; every program and the X server stop at the end, also after a failed assertion.
class Journey : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Whether the journey's world serves the pads' ADB ends behind the test SSH server.
  virtual bool WithAdb() const { return false; }
  DemoStack& stack() { return *stack_; }
  XUser& user() { return stack_->user(); }
  const std::vector<std::string>& padCodes() { return stack_->padCodes(); }

  // The login window, once the client shows it.
  std::optional<SeenWindow> WaitForLoginWindow();
  // Signs in on the password form; returns the main window once it shows the device tab.
  std::optional<SeenWindow> SignInByPassword();
  // Signs in through the web account's page (the login window's "Pavo"); returns the main window.
  std::optional<SeenWindow> SignInThroughWebAccount();
  // Agrees to the agreement dialog a fresh data root shows first.
  bool AcceptAgreement(const SeenWindow& main);
  // After the agreement: the sign-in's pop-ups, in order, each closed.
  bool PassPopUpSequence();
  // Whether the device tab shows the demo account's pads with their pictures.
  bool ShowsDeviceTab(const SeenWindow& main);
  // The main window with the demo account's pads listed on its device tab.
  std::optional<SeenWindow> SignInToDeviceTab();
  // The device area of the main window laid out as the user sees it: tab 0 the tiles, 1 the list.
  std::unique_ptr<SkinLayout> DeviceArea(const SeenWindow& main, int tab);
  // The first tile's play button, found on the screen: the tile's picture starts at the tile area's
  // corner, the button sits in the picture's lower right corner and turns its hot colour under the pointer.
  std::optional<ScreenRect> FirstTilePlayButton(const SeenWindow& main);
  // Plays the first pad from its tile; returns its play window once it shows the pad's live screen.
  std::optional<SeenWindow> PlayFirstPadFromTile(const SeenWindow& main);
  // The play window of the pad with that name, once it shows the pad's live screen.
  std::optional<SeenWindow> WaitForPlayWindow(const std::string& padName);
  // The part of the play window that shows the pad's screen.
  std::optional<ScreenRect> VideoArea(const SeenWindow& play);
  // Where the pad's screen shows in the video area.
  static ScreenRect PadScreenIn(const ScreenRect& video);
  // Clicks the pad's screen at a point given as fractions of its width and height, and checks that the
  // pad received a touch there.
  void TouchPadAt(const SeenWindow& play, const std::string& pad, double fx, double fy);
  // The first pad's saved key K, switched on by the client since the service log's line `from`, touches
  // the pad where its key window stood in the editor; point: the touch's point in the pad's pixels.
  void PressMappedKeyAndSeeTheTouch(const SeenWindow& play, const SeenWindow& key, std::size_t from,
                                    Json::Value* point);
  // What a play window does with keys, the clipboard and full screen, for the pad it shows.
  void CheckKeysAndClipboard(const SeenWindow& play, const std::string& pad);
  // Runs the other X client that owns CLIPBOARD with the text, until StopOtherClipboardOwner.
  bool CopyInAnotherClient(const std::string& text);
  void StopOtherClipboardOwner() { clipboardOwner_.reset(); }

  // Switches the device area to the list through the view menu (··· > 预览模式 > 列表模式).
  bool SwitchToListView(const SeenWindow& main);
  // The first row's play button, once the list shows it.
  std::optional<ScreenRect> FirstListRowPlayButton(const SeenWindow& main);
  // Ticks the first row's check box in the list view; true once it shows ticked.
  bool CheckFirstListRow(const SeenWindow& main);
  // Whether the play window shows its tool bar (its dark strip along the right side).
  bool ToolBarOpen(const SeenWindow& play);
  // Opens the play window's tool bar (the › on its title bar).
  bool OpenToolBar(const SeenWindow& play);
  // A button of the tool bar by its place, in the bar's order for a fresh data root.
  std::optional<ScreenRect> ToolBarButton(const SeenWindow& play, int index);
  std::optional<ScreenRect> RightBarButton(const SeenWindow& play, const std::string& name);
  // Opens the tool bar's more bar and clicks its entry by place.
  bool ClickMoreBarEntry(const SeenWindow& play, int index);
  // Closes a play window with its close button; true once it is gone.
  bool ClosePlayWindow(const SeenWindow& play);

  // Clicks a main-window tab's option and gives the tab's area (the tab shown as the skin lays it out).
  std::optional<ScreenRect> OpenMainTab(const SeenWindow& main, const std::string& option, int tab,
                                        const std::string& area);
  // Clicks a blue button of a tab once the tab has drawn it (before that the tab may not take the click).
  bool ClickBlueButtonOnceDrawn(SkinLayout& layout, const std::string& name, const std::string& what);
  // Opens the cloud-disk tab and uploads the file through its upload button and the open-file dialog;
  // true once the service has its parts and the client lists it among the finished uploads.
  bool UploadToCloudDisk(const SeenWindow& main, const std::string& file);
  // Several files of one folder, chosen together in the dialog.
  bool UploadToCloudDisk(const SeenWindow& main, const std::vector<std::string>& files);
  // Opens the store tab's market page once the tab is drawn; the layout of its first app's card once that
  // card's icon shows, or none.
  std::unique_ptr<SkinLayout> OpenMarketFirstCard(const SeenWindow& main);

 private:
  std::unique_ptr<DemoStack> stack_;
  std::optional<ChildProcess> clipboardOwner_;
};

// A journey whose pads can be reached with adb through their SSH tunnels.
class AdbJourney : public Journey {
 protected:
  bool WithAdb() const override { return true; }
};

}  // namespace zu::journey
