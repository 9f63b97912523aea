// Text copied in another program lands in the clipboard history and goes to a pad from there.
#include "journey_steps.h"

namespace zu::journey {
namespace {

constexpr int kToolClipboard = 3;

TEST_F(Journey, TextCopiedInAnotherProgramShowsInTheHistoryAndPastesToThePad) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  const auto play = PlayFirstPadFromTile(*main);
  ASSERT_TRUE(play);
  // Copied in another program first, as a user copies in an editor and then turns to the client.
  ASSERT_TRUE(CopyInAnotherClient("journey history text"));
  ASSERT_TRUE(OpenToolBar(*play));
  const auto tool = ToolBarButton(*play, kToolClipboard);
  ASSERT_TRUE(tool);
  user().Click(tool->CenterX(), tool->CenterY());
  const auto history =
      stack().WaitForWindow([](const SeenWindow& w) { return w.rect.width == 430 && w.rect.height == 470; }, 10,
                            "the clipboard history window");
  ASSERT_TRUE(history);
  SkinLayout skin("PlayUI/xml/clipboard.xml", history->rect);
  // A fresh data folder shows the tip above the list.
  skin.SetVisible("tip_layout", true);
  skin.Include("clipboardList", "PlayUI/xml/clipboard_list_item.xml");
  const auto row = skin.Part(0);
  ASSERT_TRUE(row);
  // The entry is drawn in the list's first row, which is blank while the history is empty.
  ASSERT_TRUE(stack().WaitFor(
      [&] {
        const Image now = user().Screenshot(*row);
        int ink = 0;
        for (int y = 0; y < now.height(); ++y)
          for (int x = 0; x < now.width(); ++x) ink += !ColorNear(now.At(x, y), 0xFFFFFF, 40);
        return ink > 60;
      },
      15, "the copied text in the clipboard history's first row"));
  StopOtherClipboardOwner();

  const std::size_t mark = stack().PadInputs().size();
  ASSERT_TRUE(stack().ClickControl(skin, "checkbox_item"));
  const auto box = skin.Find("checkbox_item");
  ASSERT_TRUE(box);
  ASSERT_TRUE(stack().WaitFor(
      [&] {
        const Image shot = user().Screenshot(*box);
        int blue = 0;
        for (int y = 0; y < shot.height(); ++y)
          for (int x = 0; x < shot.width(); ++x) blue += ColorNear(shot.At(x, y), 0x2F6BFF, 48);
        return blue > 20;
      },
      10, "the entry's box checked"));
  ASSERT_TRUE(stack().ClickControl(skin, "copytomobile_btn"));
  EXPECT_TRUE(stack().WaitForPadInput(
      [&](const Json::Value& in) {
        return in["pad"].asString() == padCodes()[0] &&
               (in["kind"].asString() == "clipboard" || in["kind"].asString() == "text") &&
               in["text"].asString() == "journey history text";
      },
      15, "the history's entry pasted to the pad", mark));
}

}  // namespace
}  // namespace zu::journey
