// Key mapping in a playing window: held keys reach the simulated pad as
// touches at their per-mille points, and the editor edits and saves the keys.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>

#include "KeySettings/key_cover_wnd.h"
#include "Play/VideoImage/video_image_ui.h"
#include "Play/play_test_support.h"
#include "Play/play_ui_wnd.h"
#include "PlayerManager/yun_player.h"
#include "duilib/testing/Driver.h"
#include "win/test.h"

namespace {

using namespace playtest;
namespace padsim = zu::padsim;
using DuiLib::testing::Driver;

// The form the demo service serves (type 186): two single keys and the WASD cross key,
// laid out in landscape with a radius of 40 pixels.
const char kMapping[] = R"({"padId":1,"mappingId":1,"keys":[
  {"key":"81","type":1,"coordinates":[{"x":250,"y":750}]},
  {"key":"69","type":1,"coordinates":[{"x":800,"y":300}]},
  {"key":"87","type":2,"coordinates":[{"x":40,"y":150},{"x":500,"y":500},{"x":1,"y":3}]},
  {"key":"65","type":2,"coordinates":[{"x":40,"y":150},{"x":500,"y":500},{"x":1,"y":1}]},
  {"key":"83","type":2,"coordinates":[{"x":40,"y":150},{"x":500,"y":500},{"x":1,"y":4}]},
  {"key":"68","type":2,"coordinates":[{"x":40,"y":150},{"x":500,"y":500},{"x":1,"y":2}]}]})";
constexpr int kRadius = 40;

class KeyMappingWindow : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sim_.Start()); }
  void TearDown() override { zu::win::test::ResetKeyState(); }

  std::string Pad(const std::string& code) {
    code_ = code;
    auto ports = sim_.AddPad({.padCode = code, .sessionIds = {"sess-" + code}, .ports = {}});
    EXPECT_TRUE(ports);
    return LaunchText(code, ControlList(ports.value_or(padsim::PadPorts{}), code, "sess-" + code, "1"));
  }
  bool Connected(OpenWindow& w) {
    return PumpUntil([&] { return w->Session() && w->Session()->connected.load(); });
  }
  // The first `count` touches the pad received since the inputs were cleared.
  std::vector<padsim::Input> Touches(size_t count) {
    std::vector<padsim::Input> touches;
    PumpUntil(
        [&] {
          touches.clear();
          for (const auto& in : sim_.Inputs(code_))
            if (in.kind == padsim::InputKind::Touch) touches.push_back(in);
          return touches.size() >= count;
        },
        5s);
    return touches;
  }
  // Presses keys (held in the key state) and hands the first to the window as a key down.
  void Press(OpenWindow& w, std::initializer_list<int> keys) {
    sim_.ClearInputs(code_);
    for (int vk : keys) zu::win::test::SetKeyDown(vk, true);
    w->HandleMappedKey(*keys.begin(), WM_KEYDOWN);
  }
  void Release(OpenWindow& w, std::initializer_list<int> keys) {
    for (int vk : keys) zu::win::test::SetKeyDown(vk, false);
    sim_.ClearInputs(code_);
    for (int vk : keys) w->HandleMappedKey(vk, WM_KEYUP);
    EXPECT_FALSE(Touches(1).empty());
  }

  padsim::Simulator sim_;
  RecordingHandler handler_;
  std::string code_;
};

TEST_F(KeyMappingWindow, HeldKeysTouchTheirPointsInBothOrientations) {
  OpenWindow w(handler_, Pad("KM1"));
  ASSERT_TRUE(Connected(w));
  w->ListKeyMapping(kMapping);
  w->SwitchKeyMapping();
  DuiLib::testing::RunUntilIdle();
  ASSERT_TRUE(w->KeyMappingOn());
  ASSERT_EQ(w->KeyData().Keys().size(), 6u);
  for (int rotation : {0, 1}) {
    SCOPED_TRACE(rotation);
    const bool landscape = rotation == 1;
    ASSERT_TRUE(sim_.SendRotation(code_, rotation));
    ASSERT_TRUE(WaitForVideo(sim_, code_, w, landscape));
    DuiLib::testing::RunUntilIdle();
    const int fw = landscape ? 1280 : 720, fh = landscape ? 720 : 1280;
    // Per mille of the landscape frame: in portrait x runs down the pad, y from its right edge.
    auto expected = [&](int x, int y) {
      return landscape ? std::pair{fw * x / 1000, fh * y / 1000} : std::pair{fw * (1000 - y) / 1000, fh * x / 1000};
    };
    Press(w, {'Q'});
    auto touches = Touches(2);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[1].action, 0);
    ASSERT_EQ(touches[1].points.size(), 1u);
    EXPECT_NEAR(touches[1].points[0].x, expected(250, 750).first, fw / 100);
    EXPECT_NEAR(touches[1].points[0].y, expected(250, 750).second, fh / 100);

    // A second key held: both pointers go down together.
    sim_.ClearInputs(code_);
    zu::win::test::SetKeyDown('E', true);
    w->HandleMappedKey('E', WM_KEYDOWN);
    touches = Touches(3);
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[2].action, 0);
    ASSERT_EQ(touches[2].points.size(), 2u);
    EXPECT_NEAR(touches[2].points[0].x, expected(800, 300).first, fw / 100);  // E (69) before Q (81)
    EXPECT_NEAR(touches[2].points[1].y, expected(250, 750).second, fh / 100);
    Release(w, {'E', 'Q'});
  }
}

TEST_F(KeyMappingWindow, CrossKeyMovesFromItsCentreInEightDirections) {
  OpenWindow w(handler_, Pad("KM2"));
  ASSERT_TRUE(Connected(w));
  w->ListKeyMapping(kMapping);
  w->SwitchKeyMapping();
  DuiLib::testing::RunUntilIdle();
  const struct {
    int rotation;
    std::initializer_list<int> held;
    int dx, dy;  // steps of the radius on the pad's screen
  } cases[] = {
      {1, {'W'}, 0, -1},      {1, {'A'}, -1, 0},      {1, {'S'}, 0, 1},       {1, {'D'}, 1, 0},
      {1, {'W', 'A'}, -1, -1}, {1, {'W', 'D'}, 1, -1}, {1, {'A', 'S'}, -1, 1}, {1, {'S', 'D'}, 1, 1},
      {1, {'W', 'A', 'D'}, 0, -1},
      // A portrait window turns the landscape cross: up goes to the pad's right.
      {0, {'W'}, 1, 0},
  };
  // The pad starts upright; its first frame is painted before it turns (the window takes its
  // orientation from the first frame it paints).
  ASSERT_TRUE(WaitForVideo(sim_, code_, w, false));
  DuiLib::testing::RunUntilIdle();
  int shown = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<int>(c.held)) + " rotation " + std::to_string(c.rotation));
    if (shown != c.rotation) {
      ASSERT_TRUE(sim_.SendRotation(code_, c.rotation));
      ASSERT_TRUE(WaitForVideo(sim_, code_, w, c.rotation == 1));
      DuiLib::testing::RunUntilIdle();
      shown = c.rotation;
    }
    const bool landscape = c.rotation == 1;
    const int fw = landscape ? 1280 : 720, fh = landscape ? 720 : 1280;
    const RECT r = w->Video()->DrawRect();
    const int radius = kRadius * fw / (r.right - r.left);
    Press(w, c.held);
    // The centre goes down, then the direction point moves and goes down.
    const auto touches = Touches(3);
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].action, 0);
    EXPECT_EQ(touches[1].action, 2);
    EXPECT_EQ(touches[2].action, 0);
    ASSERT_FALSE(touches[0].points.empty());
    ASSERT_FALSE(touches[2].points.empty());
    EXPECT_NEAR(touches[0].points[0].x, fw / 2, fw / 100);
    EXPECT_NEAR(touches[0].points[0].y, fh / 2, fh / 100);
    EXPECT_NEAR(touches[2].points[0].x, fw / 2 + c.dx * radius, fw / 100);
    EXPECT_NEAR(touches[2].points[0].y, fh / 2 + c.dy * radius, fh / 100);
    Release(w, {*c.held.begin()});
    for (int vk : c.held) zu::win::test::SetKeyDown(vk, false);
  }
  // W and S cancel: the cross sends nothing.
  Press(w, {'W', 'S'});
  DuiLib::testing::RunUntilIdle();
  EXPECT_TRUE(sim_.WaitForInput(code_, padsim::InputKind::Touch, 300ms) == std::nullopt);
}

}  // namespace
