// A game key mapped to a touch: added in the editor, saved to the service, there again in the next
// play window, and a press of the key touches the pad.
#include <X11/keysym.h>

#include <thread>

#include "journey_steps.h"

namespace zu::journey {
namespace {

constexpr int kKeyWindowSize = 40;

std::function<bool(const SeenWindow&)> KeyWindow() {
  return [](const SeenWindow& w) { return w.title == "SingleKeyWnd" && w.rect.width == kKeyWindowSize; };
}

TEST_F(Journey, KeyMappingIsSavedAndComesBackInTheNextPlayWindow) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  auto play = PlayFirstPadFromTile(*main);
  ASSERT_TRUE(play);
  ASSERT_TRUE(OpenToolBar(*play));
  const auto keySetting = RightBarButton(*play, "btn_key_setting");
  ASSERT_TRUE(keySetting);
  user().Click(keySetting->CenterX(), keySetting->CenterY());
  const auto editor =
      stack().WaitForWindow(DemoStack::Window(kAnyClass, "KeyCoverWnd"), 15, "the key editor over the video");
  ASSERT_TRUE(editor);
  SkinLayout panel("PlayUI/xml/KeyCoverWnd.xml", editor->rect);

  // A single key comes up in the video with its field focused; the key pressed names it. The user looks
  // at the new key before pressing, and holds the key as a finger does.
  ASSERT_TRUE(stack().ClickControl(panel, "btn_add_single"));
  const auto key = stack().WaitForWindow(KeyWindow(), 10, "a new key window in the video");
  ASSERT_TRUE(key);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  user().KeyDown(XK_k);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  user().KeyUp(XK_k);
  const std::size_t before = stack().ServiceRequests().size();
  ASSERT_TRUE(stack().ClickControl(panel, "btn_save"));
  ASSERT_TRUE(stack().WaitFor(
      [&] {
        const auto lines = stack().ServiceRequests();
        for (std::size_t i = before; i < lines.size(); ++i)
          if (lines[i].find("/saveKeyMapping -> 200 code 0") != std::string::npos) return true;
        return false;
      },
      15, "the service to take the saved mapping"));
  // No box stands between the user and the play window.
  EXPECT_FALSE(user().FindWindow(DemoStack::Window(kAnyClass, "系统提示")));
  ASSERT_TRUE(ClosePlayWindow(*play));

  // The next play window of the pad has the key: its key window shows in the editor where it was put.
  play = PlayFirstPadFromTile(*main);
  ASSERT_TRUE(play);
  ASSERT_TRUE(OpenToolBar(*play));
  const auto keySettingAgain = RightBarButton(*play, "btn_key_setting");
  ASSERT_TRUE(keySettingAgain);
  user().Click(keySettingAgain->CenterX(), keySettingAgain->CenterY());
  const auto shown = stack().WaitForWindow(KeyWindow(), 15, "the saved key's window in the editor");
  ASSERT_TRUE(shown);
  EXPECT_NEAR(shown->rect.CenterX(), key->rect.CenterX(), 6);
  EXPECT_NEAR(shown->rect.CenterY(), key->rect.CenterY(), 6);

  // Out of the editor, with the mapping on, the key touches the pad where its window was.
  user().Click(keySettingAgain->CenterX(), keySettingAgain->CenterY());
  ASSERT_TRUE(stack().WaitFor([&] { return !user().FindWindow(KeyWindow()); }, 10, "the editor to close"));
  const std::size_t mark = stack().PadInputs().size();
  user().Key(XK_k);
  EXPECT_TRUE(stack().WaitForPadInput(
      [&](const Json::Value& in) {
        return in["pad"].asString() == padCodes()[0] && in["kind"].asString() == "touch" && in["action"].asInt() == 0;
      },
      10, "the mapped key to touch the pad", mark));
}

}  // namespace
}  // namespace zu::journey
