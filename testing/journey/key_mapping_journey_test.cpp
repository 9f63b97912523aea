// A game key mapped to a touch: added in the editor, saved to the service, switched on by the client so
// that the key pressed touches the pad, and there again, switched on, in the next play window.
#include <X11/keysym.h>

#include <thread>

#include "journey_steps.h"

namespace zu::journey {
namespace {

constexpr int kKeyWindowSize = 40;
constexpr int kPadWidth = 720, kPadHeight = 1280;  // the simulated pad's screen

std::function<bool(const SeenWindow&)> KeyWindow() {
  return [](const SeenWindow& w) { return w.title == "SingleKeyWnd" && w.rect.width == kKeyWindowSize; };
}

}  // namespace

// Waits for the client to have switched the pad's saved mapping on (one more switch in the service's log
// since `from`), then presses K as a finger holds a key until the pad is touched where the key was put
// (the switch reaches the window a moment after the service answered).
void Journey::PressMappedKeyAndSeeTheTouch(const SeenWindow& play, const SeenWindow& key, std::size_t from,
                                           Json::Value* point) {
  ASSERT_TRUE(stack().WaitFor(
      [&] {
        const auto lines = stack().ServiceRequests();
        for (std::size_t i = from; i < lines.size(); ++i)
          if (lines[i].find("/switchKeyMapping -> 200 code 0") != std::string::npos) return true;
        return false;
      },
      15, "the client to switch the saved mapping on"));
  const auto video = VideoArea(play);
  ASSERT_TRUE(video);
  const ScreenRect screen = PadScreenIn(*video);
  std::optional<Json::Value> touch;
  for (int attempt = 0; attempt < 5 && !touch; ++attempt) {
    const std::size_t mark = stack().PadInputs().size();
    user().KeyDown(XK_k);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    user().KeyUp(XK_k);
    touch = stack().WaitForPadInput(
        [&](const Json::Value& in) {
          return in["pad"].asString() == padCodes()[0] && in["kind"].asString() == "touch" &&
                 in["action"].asInt() == 0 && in["points"].size() == 1;
        },
        3, "K touching the pad", mark);
  }
  ASSERT_TRUE(touch) << "the mapped key never touched the pad";
  // A mapped key's touch names no frame: it comes in the pad's screen pixels.
  const double width = (*touch)["values"][0].asDouble() > 0 ? (*touch)["values"][0].asDouble() : kPadWidth;
  const double height = (*touch)["values"][1].asDouble() > 0 ? (*touch)["values"][1].asDouble() : kPadHeight;
  // Near where the key window stood over the video; the tool bar open or shut moves the pad's screen by
  // half its width.
  const double keyX = double(key.rect.CenterX() - screen.x) / screen.width;
  const double keyY = double(key.rect.CenterY() - screen.y) / screen.height;
  EXPECT_NEAR((*touch)["points"][0]["x"].asDouble() / width, keyX, 0.08) << touch->toStyledString();
  EXPECT_NEAR((*touch)["points"][0]["y"].asDouble() / height, keyY, 0.08) << touch->toStyledString();
  *point = (*touch)["points"][0];
}

namespace {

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
  // The saved key works at once in the window that saved it.
  Json::Value first;
  PressMappedKeyAndSeeTheTouch(*play, *key, before, &first);
  ASSERT_TRUE(ClosePlayWindow(*play));

  // The next play window of the pad has the key switched on, and its key window shows in the editor where
  // it was put.
  const std::size_t beforeNext = stack().ServiceRequests().size();
  play = PlayFirstPadFromTile(*main);
  ASSERT_TRUE(play);
  Json::Value again;
  PressMappedKeyAndSeeTheTouch(*play, *key, beforeNext, &again);
  // The same place of the pad as in the window that saved it.
  EXPECT_NEAR(again["x"].asDouble(), first["x"].asDouble(), 3);
  EXPECT_NEAR(again["y"].asDouble(), first["y"].asDouble(), 3);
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
