// Playing from the list view, and moving the play window on to the neighbour pad.
#include "journey_steps.h"

namespace zu::journey {
namespace {

// The more bar's entries after the ten tools that fit a play window of the default size.
constexpr int kMorePreviousPad = 1;
constexpr int kMoreNextPad = 2;
constexpr uint32_t kToastText = 0x000000;
constexpr int kToastTextTolerance = 80;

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

// 上一台 on the list's first pad: the main client finds no pad before it, and the play host's window says so
// over itself and goes on with its pad.
TEST_F(Journey, ThePreviousPadOfTheFirstPadIsNoneAndThePlayWindowSaysSo) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  ASSERT_TRUE(SwitchToListView(*main));
  const auto button = FirstListRowPlayButton(*main);
  ASSERT_TRUE(button);
  user().Click(button->CenterX(), button->CenterY());
  const auto play = WaitForPlayWindow("Demo-0001");
  ASSERT_TRUE(play);

  ASSERT_TRUE(OpenToolBar(*play));
  ASSERT_TRUE(ClickMoreBarEntry(*play, kMorePreviousPad));
  // Centred over the play window, with its text drawn; looked at as soon as it is drawn, for it goes by
  // itself and a loaded machine may leave it little time on the screen.
  std::optional<SeenWindow> toast;
  ASSERT_TRUE(
      stack().WaitFor([&] { return (toast = user().FindWindow(DemoStack::Window("Toast", "Toast"))).has_value(); }, 20,
                      "the toast of the first pad"));
  ASSERT_TRUE(user().Drawn(*toast, 20)) << "the toast was not drawn";
  EXPECT_NEAR(toast->rect.CenterX(), play->rect.CenterX(), 4);
  EXPECT_NEAR(toast->rect.CenterY(), play->rect.CenterY(), 4);
  EXPECT_TRUE(stack().AreaShows(toast->rect, kToastText, kToastTextTolerance, 20)) << "the toast shows no text";
  // The toast goes by itself; the window goes on with its pad.
  EXPECT_TRUE(
      stack().WaitFor([&] { return !user().FindWindow(DemoStack::Window("Toast", "Toast")); }, 10, "the toast to go"));
  EXPECT_TRUE(user().FindWindow(DemoStack::Window(kPlayClass, "Demo-0001"))) << "the window left its pad";
  TouchPadAt(*play, padCodes()[0], 0.5, 0.5);
}

}  // namespace
}  // namespace zu::journey
