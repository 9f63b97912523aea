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
  ASSERT_TRUE(OpenToolBar(*play));
  const auto tool = ToolBarButton(*play, kToolClipboard);
  ASSERT_TRUE(tool);
  user().Click(tool->CenterX(), tool->CenterY());
  const auto history = stack().WaitForWindow(
      [](const SeenWindow& w) { return w.windowClass == kClientClass && w.rect.width == 430 && w.rect.height == 470; },
      10, "the clipboard history window");
  ASSERT_TRUE(history);
  SkinLayout skin("PlayUI/xml/clipboard.xml", history->rect);
  skin.Include("clipboardList", "PlayUI/xml/clipboard_list_item.xml");
  const auto row = skin.Part(0);
  ASSERT_TRUE(row);
  const Image before = user().Screenshot(*row);

  ASSERT_TRUE(CopyInAnotherClient("journey history text"));
  // The new entry is drawn in the list's first row.
  ASSERT_TRUE(stack().WaitFor(
      [&] {
        const Image now = user().Screenshot(*row);
        int changed = 0;
        for (int y = 0; y < now.height(); ++y)
          for (int x = 0; x < now.width(); ++x) changed += !ColorNear(now.At(x, y), before.At(x, y), 24);
        return changed > 60;
      },
      15, "the copied text in the clipboard history's first row"));
  StopOtherClipboardOwner();

  const std::size_t mark = stack().PadInputs().size();
  ASSERT_TRUE(stack().ClickControl(skin, "checkbox_item"));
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
