// Folding the device tab's group column away from the title row's switch, and bringing it back.
#include "journey_steps.h"

namespace zu::journey {
namespace {

constexpr uint32_t kGroupColumn = 0xFFF7F8FA;  // the column's own background

TEST_F(Journey, TheGroupColumnFoldsAwayAndComesBack) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  const auto area = DeviceArea(*main, 0);
  ASSERT_TRUE(area);
  const auto column = area->Find("vlay_left");
  ASSERT_TRUE(column);
  const int plenty = column->width * column->height / 3;
  auto columnShown = [&] { return stack().AreaShows(*column, kGroupColumn, 2, plenty); };
  ASSERT_TRUE(stack().WaitFor(columnShown, 10, "the group column beside the tiles"));

  SkinLayout window("MainUI/xml/MainUI.xml", main->rect);
  ASSERT_TRUE(stack().ClickControl(window, "opt_left_expand"));
  EXPECT_TRUE(stack().WaitFor([&] { return !columnShown(); }, 10, "the group column folded away"));
  ASSERT_TRUE(stack().ClickControl(window, "opt_left_expand"));
  EXPECT_TRUE(stack().WaitFor(columnShown, 10, "the group column back"));
}

}  // namespace
}  // namespace zu::journey
