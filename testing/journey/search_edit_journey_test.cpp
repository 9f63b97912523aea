// Cut, copy and paste in a text field, between the client and another program.
#include <X11/keysym.h>

#include "journey_steps.h"

namespace zu::journey {
namespace {

constexpr uint32_t kFieldHint = 0xBAC0C5;

TEST_F(Journey, SearchFieldCopiesAndPastesWithCtrlCAndCtrlV) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  auto area = DeviceArea(*main, 0);
  ASSERT_TRUE(area);
  ASSERT_TRUE(stack().ClickControl(*area, "btn_open_search"));
  // The open board takes the place of the group header and the search button.
  area->SetVisible("vlay_grp_left_header", false);
  area->SetVisible("hlay_open_search", false);
  area->SetVisible("tab_search_board", true);
  area->SetHeight("vlay_search_manager", 168);

  // Text another program copied, pasted with Ctrl+V...
  ASSERT_TRUE(CopyInAnotherClient("Demo-0002"));
  // The field takes the click once the board is drawn: its grey hint shows.
  const auto field = area->Find("edit_pad_name");
  ASSERT_TRUE(field);
  ASSERT_TRUE(stack().WaitFor([&] { return stack().AreaShows(*field, kFieldHint, 8, 20); }, 30,
                              "the search board with its name field's hint"));
  ASSERT_TRUE(stack().ClickControl(*area, "edit_pad_name"));
  user().Chord({XK_Control_L}, XK_v);
  // The paste is fetched from that program: it must have answered before it goes. Dark text, more than a caret.
  ASSERT_TRUE(stack().WaitFor([&] { return stack().AreaShows(*field, 0x000000, 80, 80); }, 10,
                              "the pasted text in the search field"));
  // ...is in the field: once that program is gone, Ctrl+A and Ctrl+C hand it to the next program that pastes.
  StopOtherClipboardOwner();
  ASSERT_TRUE(stack().WaitFor([&] { return !user().ClipboardText(1); }, 10, "the other program to give up CLIPBOARD"));
  user().Chord({XK_Control_L}, XK_a);
  user().Chord({XK_Control_L}, XK_c);
  std::optional<std::string> copied;
  EXPECT_TRUE(stack().WaitFor([&] { return (copied = user().ClipboardText(1)) == "Demo-0002"; }, 10,
                              "Ctrl+C in the search field to copy its text"))
      << "CLIPBOARD holds " << copied.value_or("(nothing)");

  // Ctrl+X takes the text out and leaves it on the clipboard: pasting it back gives it again.
  user().Chord({XK_Control_L}, XK_a);
  user().Chord({XK_Control_L}, XK_x);
  user().Type("Z");
  user().Chord({XK_Control_L}, XK_a);
  user().Chord({XK_Control_L}, XK_v);
  user().Chord({XK_Control_L}, XK_a);
  user().Chord({XK_Control_L}, XK_c);
  EXPECT_TRUE(stack().WaitFor([&] { return (copied = user().ClipboardText(1)) == "Demo-0002"; }, 10,
                              "Ctrl+X then Ctrl+V to put the text back"))
      << "CLIPBOARD holds " << copied.value_or("(nothing)");
}

}  // namespace
}  // namespace zu::journey
