// The play window's part of the journeys: its video, the touches and keys it hands the pad, its tool bar.
#include "journey_steps.h"

#include <X11/keysym.h>

#include <algorithm>
#include <map>
#include <thread>

namespace zu::journey {
namespace {

constexpr uint32_t kPadStatusBar = 0x1E88E5;  // the simulated pad's status bar
constexpr uint32_t kToolBarColor = 0x1B2033;
constexpr int kLossyTolerance = 24;  // the stream is lossy
constexpr int kPadWidth = 720, kPadHeight = 1280;
// The play window's tool bar: 32-pixel buttons every 43 pixels below a 4-pixel inset, ten of them
// with the more button as the eleventh at the default size; the more bar has 32-pixel rows.
constexpr int kToolInset = 4, kToolPitch = 43, kToolSize = 32, kMoreBarInset = 4, kMoreBarRow = 32;
constexpr int kToolMore = 10;
// Linux input codes of the key table.
constexpr int kKeyA = 30, kKeyB = 48, kKeyC = 46, kKeyZ = 44, kKey1 = 2, kKey2 = 3, kKey5 = 6, kKeyDot = 52;
// The key message's actions on the wire.
constexpr int kActionDown = 1, kActionUp = 2;

bool IsKey(const Json::Value& in, const std::string& pad, int code, int action) {
  return in["pad"].asString() == pad && in["kind"].asString() == "key" && in["code"].asInt() == code &&
         in["action"].asInt() == action;
}

}  // namespace

std::optional<SeenWindow> Journey::WaitForPlayWindow(const std::string& padName) {
  auto play = stack().WaitForWindow(DemoStack::Window(kPlayClass, padName), 30,
                                    "a play window of class \"PlayUI\" titled \"" + padName + "\"");
  if (!play) return std::nullopt;
  const auto video = VideoArea(*play);
  if (!video) return std::nullopt;
  const ScreenRect statusBar{video->x, video->y, video->width, std::max(4, video->height / 40)};
  if (!stack().WaitFor([&] { return stack().AreaShows(statusBar, kPadStatusBar, kLossyTolerance, 50); }, 30,
                       "the pad's live screen (its status bar) in the play window"))
    return std::nullopt;
  return play;
}

std::optional<SeenWindow> Journey::PlayFirstPadFromTile(const SeenWindow& main) {
  const auto button = FirstTilePlayButton(main);
  if (!button) return std::nullopt;
  user().Click(button->CenterX(), button->CenterY());
  return WaitForPlayWindow("Demo-0001");
}

std::optional<ScreenRect> Journey::VideoArea(const SeenWindow& play) {
  SkinLayout skin("PlayUI/xml/PlayWnd.xml", play.rect);
  auto video = skin.Find("webrect");
  if (!video) {
    ADD_FAILURE() << "the play window's skin has no video area";
    return video;
  }
  // An open tool bar takes its width off the video's right side.
  if (ToolBarOpen(play)) {
    skin.SetVisible("vlay_right_bar", true);
    if (const auto bar = skin.Find("vlay_right_bar")) video->width -= bar->width;
  }
  return video;
}

ScreenRect Journey::PadScreenIn(const ScreenRect& video) {
  // The pad's screen keeps its shape, centred in the area.
  const double scale = std::min(double(video.width) / kPadWidth, double(video.height) / kPadHeight);
  const int w = int(kPadWidth * scale), h = int(kPadHeight * scale);
  return {video.x + (video.width - w) / 2, video.y + (video.height - h) / 2, w, h};
}

void Journey::TouchPadAt(const SeenWindow& play, const std::string& pad, double fx, double fy) {
  const auto video = VideoArea(play);
  ASSERT_TRUE(video);
  const ScreenRect screen = PadScreenIn(*video);
  const std::size_t mark = stack().PadInputs().size();
  user().Click(screen.x + int(screen.width * fx), screen.y + int(screen.height * fy));
  const auto touch = stack().WaitForPadInput(
      [&](const Json::Value& in) {
        return in["pad"].asString() == pad && in["kind"].asString() == "touch" && in["action"].asInt() == 0 &&
               in["points"].size() == 1;
      },
      15, "a touch on pad " + pad, mark);
  ASSERT_TRUE(touch);
  // Pad coordinates come in the frame the values name (the pad's screen in its pixels).
  const double width = (*touch)["values"][0].asDouble() > 0 ? (*touch)["values"][0].asDouble() : kPadWidth;
  const double height = (*touch)["values"][1].asDouble() > 0 ? (*touch)["values"][1].asDouble() : kPadHeight;
  EXPECT_NEAR((*touch)["points"][0]["x"].asDouble() / width, fx, 0.03) << touch->toStyledString();
  EXPECT_NEAR((*touch)["points"][0]["y"].asDouble() / height, fy, 0.03) << touch->toStyledString();
}

void Journey::CheckKeysAndClipboard(const SeenWindow& play, const std::string& pad) {
  // The keyboard goes to the window the user clicked in.
  TouchPadAt(play, pad, 0.5, 0.5);

  // Typed letters reach the pad as keys with the key table's codes, each down then up.
  std::size_t mark = stack().PadInputs().size();
  user().Type("abc");
  for (int code : {kKeyA, kKeyB, kKeyC}) {
    EXPECT_TRUE(stack().WaitForPadInput([&](const Json::Value& in) { return IsKey(in, pad, code, kActionDown); }, 10,
                                        "key " + std::to_string(code) + " down on the pad", mark));
    EXPECT_TRUE(stack().WaitForPadInput([&](const Json::Value& in) { return IsKey(in, pad, code, kActionUp); }, 10,
                                        "key " + std::to_string(code) + " up on the pad", mark));
  }

  // With NumLock on, the numeric pad's keys are digits and the decimal point.
  user().SetNumLock(true);
  mark = stack().PadInputs().size();
  for (KeySym key : {XK_KP_1, XK_KP_2, XK_KP_5}) user().KeyCode(user().KeycodeOf(key));
  user().KeyCode(user().KeycodeOf(XK_KP_Decimal));
  for (int code : {kKey1, kKey2, kKey5, kKeyDot})
    EXPECT_TRUE(stack().WaitForPadInput([&](const Json::Value& in) { return IsKey(in, pad, code, kActionDown); }, 10,
                                        "numeric pad key as key " + std::to_string(code) + " with NumLock on", mark));
  user().SetNumLock(false);

  // Ctrl+V, pressed as a hand presses it, pastes the text another program copied.
  ASSERT_TRUE(CopyInAnotherClient("from-x-clipboard"));
  mark = stack().PadInputs().size();
  user().Chord({XK_Control_L}, XK_v);
  EXPECT_TRUE(stack().WaitForPadInput(
      [&](const Json::Value& in) {
        return in["pad"].asString() == pad &&
               (in["kind"].asString() == "clipboard" || in["kind"].asString() == "text") &&
               in["text"].asString() == "from-x-clipboard";
      },
      10, "the X clipboard's text pasted to the pad", mark));
  clipboardOwner_.reset();

  // Full screen from a double click on the title bar; Esc leaves it and the pad hears nothing of Esc.
  SkinLayout skin("PlayUI/xml/PlayWnd.xml", play.rect);
  skin.SetVisible("control_mode", true);  // 控制中 shows while the pad is controlled
  const auto mode = skin.Find("control_mode");
  ASSERT_TRUE(mode);
  user().DoubleClick(mode->x + mode->width + 20, mode->CenterY());
  ASSERT_TRUE(stack().WaitFor(
      [&] {
        const auto now = user().Refresh(play);
        return now && now->rect.width >= 1280 && now->rect.height >= 800;
      },
      10, "the play window in full screen after a double click on its title bar"));
  mark = stack().PadInputs().size();
  // Held as long as a finger holds it: its key-up comes after the window has left full screen.
  user().KeyDown(XK_Escape);
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  user().KeyUp(XK_Escape);
  EXPECT_TRUE(stack().WaitFor(
      [&] {
        const auto now = user().Refresh(play);
        return now && now->rect.width == play.rect.width && now->rect.height == play.rect.height;
      },
      10, "Esc to leave full screen"));
  // A key after Esc marks where Esc's inputs would have ended.
  user().Type("z");
  ASSERT_TRUE(stack().WaitForPadInput([&](const Json::Value& in) { return IsKey(in, pad, kKeyZ, kActionUp); }, 10,
                                      "key z after Esc", mark));
  const auto inputs = stack().PadInputs();
  for (std::size_t i = mark; i < inputs.size() && !IsKey(inputs[i], pad, kKeyZ, kActionDown); ++i)
    EXPECT_NE(inputs[i]["kind"].asString(), "key") << "Esc reached the pad: " << inputs[i].toStyledString();
  // Nowhere in the journey does a key-up reach the pad for a key whose key-down did not.
  std::map<int, bool> down;
  for (const auto& in : inputs) {
    if (in["pad"].asString() != pad || in["kind"].asString() != "key") continue;
    const int code = in["code"].asInt();
    if (in["action"].asInt() == kActionDown) down[code] = true;
    if (in["action"].asInt() != kActionUp) continue;
    EXPECT_TRUE(down[code]) << "a key-up without its key-down reached the pad: " << in.toStyledString();
    down[code] = false;
  }
}

bool Journey::ToolBarOpen(const SeenWindow& play) {
  SkinLayout skin("PlayUI/xml/PlayWnd.xml", play.rect);
  skin.SetVisible("vlay_right_bar", true);
  const auto bar = skin.Find("vlay_right_bar");
  if (!bar) return false;
  const Image strip = user().Screenshot({bar->x + bar->width / 2, bar->y + 2, 1, 8});
  bool open = !strip.empty();
  for (int y = 0; open && y < strip.height(); ++y) open = ColorNear(strip.At(0, y), kToolBarColor, 4);
  return open;
}

bool Journey::OpenToolBar(const SeenWindow& play) {
  if (ToolBarOpen(play)) return true;
  SkinLayout skin("PlayUI/xml/PlayWnd.xml", play.rect);
  if (!stack().ClickControl(skin, "btn_extend")) return false;
  if (!stack().WaitFor([&] { return ToolBarOpen(play); }, 10, "the play window's tool bar to open")) return false;
  // The bar slides in; it takes clicks once it stands.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return true;
}

std::optional<ScreenRect> Journey::RightBarButton(const SeenWindow& play, const std::string& name) {
  SkinLayout skin("PlayUI/xml/PlayWnd.xml", play.rect);
  skin.SetVisible("vlay_right_bar", true);
  return skin.Find(name);
}

std::optional<ScreenRect> Journey::ToolBarButton(const SeenWindow& play, int index) {
  SkinLayout skin("PlayUI/xml/PlayWnd.xml", play.rect);
  skin.SetVisible("vlay_right_bar", true);
  const auto tools = skin.Find("layout_tool");
  if (!tools) return std::nullopt;
  return ScreenRect{tools->x + (tools->width - kToolSize) / 2, tools->y + kToolInset + kToolPitch * index, kToolSize,
                    kToolSize};
}

bool Journey::ClickMoreBarEntry(const SeenWindow& play, int index) {
  const auto more = ToolBarButton(play, kToolMore);
  if (!more) return false;
  user().Click(more->CenterX(), more->CenterY());
  const auto bar = stack().WaitForWindow(DemoStack::Window(kAnyClass, "MoreBarWnd"), 10, "the more bar");
  if (!bar) return false;
  // Onto the entry first, as a hand moves, and press once it lights up under the pointer.
  const ScreenRect entry{bar->rect.x + kMoreBarInset, bar->rect.y + kMoreBarInset + kMoreBarRow * index,
                         bar->rect.width - 2 * kMoreBarInset, kMoreBarRow};
  const Image before = user().Screenshot(entry);
  user().MoveTo(entry.CenterX(), entry.CenterY());
  if (!stack().WaitFor(
          [&] {
            const Image now = user().Screenshot(entry);
            int changed = 0;
            for (int y = 0; y < now.height(); ++y)
              for (int x = 0; x < now.width(); ++x) changed += !ColorNear(now.At(x, y), before.At(x, y), 6);
            return changed > now.width() * now.height() / 3;
          },
          10, "the more bar's entry to light up under the pointer"))
    return false;
  user().Click(entry.CenterX(), entry.CenterY());
  return true;
}

bool Journey::ClosePlayWindow(const SeenWindow& play) {
  SkinLayout skin("PlayUI/xml/PlayWnd.xml", play.rect);
  if (!stack().ClickControl(skin, "close_btn")) return false;
  return stack().WaitFor([&] { return !user().Refresh(play); }, 15, "the play window to close");
}

}  // namespace zu::journey
