// A state chosen in the device tab's state panel: the tiles keep only the pads in that state.
#include "journey_steps.h"

namespace zu::journey {
namespace {

constexpr uint32_t kPadStatusBar = 0x1E88E5;  // the simulated pad's status bar
constexpr uint32_t kFaultText = 0xFF1F01;     // the fault count's text in the state row
constexpr uint32_t kBackText = 0x2F6BFF;      // the "back to every pad" button's text
constexpr int kTolerance = 16;

TEST_F(Journey, AStateChosenInTheStatePanelLeavesOnlyItsPadsInTheList) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  const auto area = DeviceArea(*main, 0);
  ASSERT_TRUE(area);
  const auto row = area->Find("hlay_state");
  const auto tiles = area->Find("tlay_dev_view");
  ASSERT_TRUE(row && tiles);
  ASSERT_TRUE(stack().WaitFor([&] { return stack().AreaShows(*row, kFaultText, kTolerance, 20); }, 20,
                              "the state row with the pads in fault"));
  // Every pad is a tile, most of them showing their screens.
  ASSERT_TRUE(stack().AreaShows(*tiles, kPadStatusBar, kTolerance, 200));

  // The row holds the fault and maintenance counts, then the button that opens the panel of all six.
  constexpr int kExpandX = 10 + 116 + 5 + 116 + 6;
  user().Click(row->x + kExpandX, row->y + 6);
  const auto panel = stack().WaitForWindow(DemoStack::Window("StatePanelWnd", ""), 10, "the state panel");
  ASSERT_TRUE(panel);
  SkinLayout states("MainUI/xml/StatePanelWnd.xml", panel->rect);
  ASSERT_TRUE(stack().ClickControl(states, "btn_fault_cnt"));
  // Only the faulty pads stay: their tiles show the fault instead of a screen, and the way back shows.
  EXPECT_TRUE(stack().WaitFor([&] { return !stack().AreaShows(*tiles, kPadStatusBar, kTolerance, 200); }, 20,
                              "the wall with the faulty pads only"));
  // The back button shows right of the checked count (the skin's layout hides it, so it is placed from there).
  const auto count = area->Find("lab_sel_count");
  ASSERT_TRUE(count);
  const ScreenRect back{count->x + count->width + 10, count->y, 72, count->height};
  EXPECT_TRUE(stack().AreaShows(back, kBackText, kTolerance, 10));
}

}  // namespace
}  // namespace zu::journey
