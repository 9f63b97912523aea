// Playing from the list view, and moving the play window on to the neighbour pad.
#include "journey_steps.h"

namespace zu::journey {
namespace {

// The more bar's entries after the ten tools that fit a play window of the default size.
constexpr int kMoreNextPad = 2;

TEST_F(Journey, PlayFromListThenSwitchToTheNextPad) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  ASSERT_TRUE(SwitchToListView(*main));
  const auto button = FirstListRowPlayButton(*main);
  ASSERT_TRUE(button);
  user().Click(button->CenterX(), button->CenterY());
  const auto play = WaitForPlayWindow("Demo-0001");
  ASSERT_TRUE(play);
  TouchPadAt(*play, padCodes()[0], 0.3, 0.4);

  // 下一台: the same window goes on to the next pad, and the first pad's session ends.
  ASSERT_TRUE(OpenToolBar(*play));
  ASSERT_TRUE(ClickMoreBarEntry(*play, kMoreNextPad));
  const auto next = WaitForPlayWindow("Demo-0002");
  ASSERT_TRUE(next);
  EXPECT_EQ(next->id, play->id) << "the switch opened another window";
  EXPECT_TRUE(stack().WaitFor(
      [&] {
        for (const auto& line : ReadLines(stack().folder() + "/padsim.log"))
          if (line == "zu-padsim: " + padCodes()[0] + ": session ended") return true;
        return false;
      },
      15, "the first pad's session to end"));
  EXPECT_FALSE(user().FindWindow(DemoStack::Window(kPlayClass, "Demo-0001"))) << "the first pad still shows";
  // The window plays the next pad as it played the first.
  CheckKeysAndClipboard(*next, padCodes()[1]);
}

}  // namespace
}  // namespace zu::journey
