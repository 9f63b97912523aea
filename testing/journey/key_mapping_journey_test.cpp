// A game key mapped to a touch: added in the editor, saved to the service, and there again in the next
// play window.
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
}

}  // namespace
}  // namespace zu::journey
