// Key mapping in a playing window: held keys reach the simulated pad as
// touches at their per-mille points, and the editor edits and saves the keys.
#include <functional>

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>

#include "playkit/KeySettings/key_cover_wnd.h"
#include "playkit/Play/launch_info.h"
#include "playkit/Play/VideoImage/video_image_ui.h"
#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_texts.h"
#include "playkit/Play/play_test_support.h"
#include "playkit/Play/play_ui_wnd.h"
#include "playkit/PlayerManager/yun_player.h"
#include "Util/message_window.h"
#include "duilib/testing/Driver.h"
#include "win/clock.h"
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
  // The window plays its pad with the demo mapping switched on.
  bool MappingOn(OpenWindow& w) {
    if (!Connected(w) || !WaitForVideo(sim_, code_, w, false)) return false;
    w->ListKeyMapping(kMapping);
    w->SwitchKeyMapping();
    DuiLib::testing::RunUntilIdle();
    return w->KeyMappingOn() && w->KeyData().Keys().size() == 6;
  }
  // A key going down or up through the window's keyboard.
  void KeyThroughWindow(OpenWindow& w, int vk, bool down) {
    zu::win::test::SetKeyDown(vk, down);
    PostMessageW(w.Hwnd(), down ? WM_KEYDOWN : WM_KEYUP, vk, down ? 1 : static_cast<LPARAM>(0xC0000001u));
    DuiLib::testing::RunUntilIdle();
  }
  // Waits until the pad has what the window sent so far, then forgets it.
  void Settle(OpenWindow& w) {
    static constexpr char kMark[] = "settled";
    w->SendInputText(kMark, sizeof(kMark) - 1);
    EXPECT_TRUE(sim_.WaitForInput(
        code_, [](const padsim::Input& in) { return in.kind == padsim::InputKind::Text && in.text == kMark; }, 5s));
    sim_.ClearInputs(code_);
  }
  // Waits for a touch of this action (0 down, 1 up) on the pad.
  bool Touched(const std::string& code, int action, std::chrono::milliseconds wait = 5s) {
    return sim_
        .WaitForInput(
            code, [&](const padsim::Input& in) { return in.kind == padsim::InputKind::Touch && in.action == action; },
            wait)
        .has_value();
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
  // Through the window's keyboard: a press of Q is a touch going down at its point and coming up.
  sim_.ClearInputs(code_);
  ASSERT_TRUE(Driver(w.Hwnd()).PressKey('Q'));
  ASSERT_TRUE(sim_.WaitForInput(
      code_, [](const padsim::Input& in) { return in.kind == padsim::InputKind::Touch && in.action == 0; }, 5s));
  EXPECT_TRUE(sim_.WaitForInput(
      code_, [](const padsim::Input& in) { return in.kind == padsim::InputKind::Touch && in.action == 1; }, 5s));
  for (const auto& in : sim_.Inputs(code_)) EXPECT_NE(in.kind, padsim::InputKind::Key);
}

// A numeric-pad key is saved with its own code (the editor captures 101 for numeric-pad 5) and fires as
// saved; the main keyboard's 5 is another key.
TEST_F(KeyMappingWindow, ANumericPadKeyFiresAsSavedAndTheMainKeyboardsDigitDoesNot) {
  OpenWindow w(handler_, Pad("KM9"));
  ASSERT_TRUE(Connected(w) && WaitForVideo(sim_, code_, w, false));
  w->ListKeyMapping(R"({"keys":[{"key":"101","type":1,"coordinates":[{"x":250,"y":750}]}]})");
  w->SwitchKeyMapping();
  DuiLib::testing::RunUntilIdle();
  ASSERT_TRUE(w->KeyMappingOn());
  Settle(w);
  KeyThroughWindow(w, '5', true);
  KeyThroughWindow(w, '5', false);
  EXPECT_FALSE(Touched(code_, 0, 300ms));
  KeyThroughWindow(w, VK_NUMPAD0 + 5, true);
  EXPECT_TRUE(Touched(code_, 0));
  KeyThroughWindow(w, VK_NUMPAD0 + 5, false);
  EXPECT_TRUE(Touched(code_, 1));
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
      {1, {'W'}, 0, -1},
      {1, {'A'}, -1, 0},
      {1, {'S'}, 0, 1},
      {1, {'D'}, 1, 0},
      {1, {'W', 'A'}, -1, -1},
      {1, {'W', 'D'}, 1, -1},
      {1, {'A', 'S'}, -1, 1},
      {1, {'S', 'D'}, 1, 1},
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

TEST_F(KeyMappingWindow, AnUnmappedKeyHeldLeavesClicksWhole) {
  OpenWindow w(handler_, Pad("KM7"));
  ASSERT_TRUE(MappingOn(w));
  const RECT r = w->Video()->DrawRect();
  const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  for (int vk : {int{'Z'}, VK_CONTROL}) {
    SCOPED_TRACE(vk);
    sim_.ClearInputs(code_);
    KeyThroughWindow(w, vk, true);
    // No mapped key is held: the click's pointer goes down and comes up again.
    ASSERT_TRUE(Driver(w.Hwnd()).ClickAt(middle));
    EXPECT_TRUE(Touched(code_, 0));
    EXPECT_TRUE(Touched(code_, 1));
    KeyThroughWindow(w, vk, false);
  }
}

TEST_F(KeyMappingWindow, LosingTheFocusOrTheMappingLiftsEveryHeldKey) {
  const struct {
    const char* pad;
    const char* way;
    std::function<void(OpenWindow&)> end;
  } cases[] = {
      {"KM8", "focus lost", [](OpenWindow& w) { SendMessageW(w.Hwnd(), WM_KILLFOCUS, 0, 0); }},
      {"KM11", "mapping off",
       [](OpenWindow& w) {
         w->SwitchKeyMapping();
         DuiLib::testing::RunUntilIdle();
       }},
      {"KM12", "another mapping",
       [](OpenWindow& w) {
         w->ListKeyMapping(kMapping);
         DuiLib::testing::RunUntilIdle();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    OpenWindow w(handler_, Pad(c.pad));
    ASSERT_TRUE(MappingOn(w));
    KeyThroughWindow(w, 'Q', true);
    KeyThroughWindow(w, 'W', true);
    Settle(w);
    c.end(w);
    // One up for Q, one for the cross key, and nothing goes down again.
    const auto touches = Touches(2);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].action, 1);
    EXPECT_EQ(touches[1].action, 1);
    EXPECT_FALSE(Touched(code_, 0, 300ms));
    KeyThroughWindow(w, 'Q', false);
    KeyThroughWindow(w, 'W', false);
  }
}

TEST_F(KeyMappingWindow, ASwitchToAnotherPadLeavesTheOldPadsKeysBehind) {
  OpenWindow w(handler_, Pad("KM9"));
  w->OpenKeySetting();  // the editor opens with the mapping that arrives
  ASSERT_TRUE(MappingOn(w));
  ASSERT_NE(w->KeyCover(), nullptr);
  ASSERT_TRUE(w->KeyCover()->CoverVisible());
  const std::string old = code_;
  KeyThroughWindow(w, 'Q', true);
  Settle(w);

  const auto next = ReadLaunchText(Pad("KM10"));
  ASSERT_TRUE(next);
  w->SwitchPad(*next);
  // The old pad's pointer comes up, its editor closes unsaved and its keys touch nothing on the new pad.
  EXPECT_TRUE(Touched(old, 1));
  EXPECT_FALSE(w->KeyCover()->CoverVisible());
  EXPECT_TRUE(w->KeyData().Keys().empty());
  EXPECT_EQ(w->KeyData().PadCode(), code_);
  ASSERT_TRUE(Connected(w));
  ASSERT_TRUE(WaitForVideo(sim_, code_, w, false));
  sim_.ClearInputs(code_);
  KeyThroughWindow(w, 'E', true);
  EXPECT_FALSE(Touched(code_, 0, 300ms));
  EXPECT_TRUE(handler_.savedKeys.empty());
}

}  // namespace

namespace {

std::string Label(const CVlayCrossExUI& cross, CVlayCrossExUI::Field f) { return cross.Label(f); }

// The colour of a pixel of a PNG snapshot, 0xRRGGBB.
uint32_t PixelOf(const std::string& png, int x, int y) {
  cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
  uint32_t out = 0;
  if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(shot);
    const auto* row = cairo_image_surface_get_data(shot) + y * cairo_image_surface_get_stride(shot);
    out = reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  }
  cairo_surface_destroy(shot);
  return out;
}

// The play window with the editor's windows over it, as the user sees them.
bool SaveEditorShot(HWND play, const std::vector<HWND>& over, const std::string& path) {
  const std::string base = path + ".window.png";
  if (!Driver(play).SavePng(base)) return false;
  cairo_surface_t* shot = cairo_image_surface_create_from_png(base.c_str());
  cairo_t* cr = cairo_create(shot);
  RECT origin{};
  GetWindowRect(play, &origin);
  for (HWND h : over) {
    const std::string part = path + ".part.png";
    if (!IsWindowVisible(h) || !Driver(h).SavePng(part)) continue;
    RECT r{};
    GetWindowRect(h, &r);
    cairo_surface_t* img = cairo_image_surface_create_from_png(part.c_str());
    cairo_set_source_surface(cr, img, r.left - origin.left, r.top - origin.top);
    cairo_paint(cr);
    cairo_surface_destroy(img);
    std::filesystem::remove(part);
  }
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(shot, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(shot);
  std::filesystem::remove(base);
  return ok;
}

bool Reddish(uint32_t c) { return (c >> 16) > 0xC0 && ((c >> 8) & 0xFF) < 0x40; }

POINT CentreOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Drags a key window by (dx, dy) the way the mouse does.
void Drag(HWND hwnd, int dx, int dy) {
  const POINT start = CentreOf(hwnd);
  RECT r{};
  GetWindowRect(hwnd, &r);
  const LPARAM at = MAKELPARAM(start.x - r.left, start.y - r.top);
  zu::win::test::SetCursorPosition(start.x, start.y);
  PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  DuiLib::testing::RunUntilIdle();
  zu::win::test::SetCursorPosition(start.x + dx, start.y + dy);
  PostMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, at);
  PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
  DuiLib::testing::RunUntilIdle();
}

}  // namespace

namespace {

TEST_F(KeyMappingWindow, EditorEditsTheKeysChecksClashesAndSavesThemBack) {
  OpenWindow w(handler_, Pad("KM3"));
  ASSERT_TRUE(Connected(w));
  ASSERT_TRUE(WaitForVideo(sim_, code_, w, false));
  DuiLib::testing::RunUntilIdle();
  // The editor's save reaches the handler's slot.
  auto saved = [this]() { return handler_.savedKeys.empty() ? std::string() : handler_.savedKeys.back(); };
  w->OpenKeySetting();
  w->ListKeyMapping(kMapping);
  DuiLib::testing::RunUntilIdle();
  KeyCoverWnd* cover = w->KeyCover();
  ASSERT_NE(cover, nullptr);
  EXPECT_TRUE(IsWindowVisible(cover->GetHWND()));
  EXPECT_TRUE(w->Video()->editorOpen);
  ASSERT_EQ(cover->SingleKeys().size(), 2u);
  SingleKeyWnd* q = cover->SingleKeys()[0];
  SingleKeyWnd* e = cover->SingleKeys()[1];
  EXPECT_EQ(q->Label(), "Q");
  EXPECT_EQ(e->Label(), "E");
  ASSERT_NE(cover->CrossKey(), nullptr);
  const CVlayCrossExUI& cross = *cover->CrossKey()->Widget();
  EXPECT_EQ(Label(cross, CVlayCrossExUI::kUp), "W");
  EXPECT_EQ(Label(cross, CVlayCrossExUI::kLeft), "A");
  EXPECT_EQ(Label(cross, CVlayCrossExUI::kDown), "S");
  EXPECT_EQ(Label(cross, CVlayCrossExUI::kRight), "D");
  // Q at (250, 750) per mille of the landscape frame lies on the left, a quarter down the portrait video.
  const RECT video = cover->VideoRect();
  const int vw = video.right - video.left, vh = video.bottom - video.top;
  EXPECT_NEAR(CentreOf(q->GetHWND()).x, video.left + vw / 4, 2);
  EXPECT_NEAR(CentreOf(q->GetHWND()).y, video.top + vh / 4, 2);

  // Added by hand at the cursor, relabelled onto E: both clash and saving stops.
  zu::win::test::SetCursorPosition(video.left + vw / 2 - 50, video.top + 20);
  ASSERT_TRUE(Driver(cover->GetHWND()).Click(L"btn_add_single"));
  ASSERT_EQ(cover->SingleKeys().size(), 3u);
  SingleKeyWnd* added = cover->SingleKeys().back();
  EXPECT_EQ(added->Label(), "");
  ASSERT_TRUE(Driver(added->GetHWND()).PressKey('E'));
  added->FinishEdit();
  EXPECT_TRUE(added->ClashMarked());
  EXPECT_TRUE(e->ClashMarked());
  EXPECT_EQ(added->Edit()->GetBkColor(), kClashColour);
  EXPECT_FALSE(Driver(cover->GetHWND()).Find(L"btn_save")->IsEnabled());
  EXPECT_NE(std::find_if(handler_.reports.begin(), handler_.reports.end(),
                         [](const std::string& r) { return r.rfind("padkeycrash_report", 0) == 0; }),
            handler_.reports.end());
  // What the user sees: the clashing key's ring is red, the others' white; the video is dimmed.
  std::filesystem::create_directories(ZU_PNG_DIR);
  const std::string clashPng = std::string(ZU_PNG_DIR) + "/key_single_clash.png";
  const std::string plainPng = std::string(ZU_PNG_DIR) + "/key_single.png";
  const std::string crossPng = std::string(ZU_PNG_DIR) + "/key_cross.png";
  ASSERT_TRUE(Driver(added->GetHWND()).SavePng(clashPng));
  ASSERT_TRUE(Driver(q->GetHWND()).SavePng(plainPng));
  ASSERT_TRUE(Driver(cover->CrossKey()->GetHWND()).SavePng(crossPng));
  std::vector<HWND> editor = {cover->GetHWND(), cover->CrossKey()->GetHWND()};
  for (SingleKeyWnd* k : cover->SingleKeys()) editor.push_back(k->GetHWND());
  ASSERT_TRUE(SaveEditorShot(w.Hwnd(), editor, std::string(ZU_PNG_DIR) + "/key_editor.png"));
  EXPECT_TRUE(Reddish(PixelOf(clashPng, 20, 0))) << std::hex << PixelOf(clashPng, 20, 0);
  EXPECT_EQ(PixelOf(plainPng, 20, 0) & 0xF0F0F0, 0xF0F0F0u) << std::hex << PixelOf(plainPng, 20, 0);

  // Relabelled again: the marks go and saving is possible.
  ASSERT_TRUE(Driver(added->GetHWND()).PressKey('R'));
  added->FinishEdit();
  EXPECT_FALSE(added->ClashMarked());
  EXPECT_FALSE(e->ClashMarked());
  EXPECT_TRUE(Driver(cover->GetHWND()).Find(L"btn_save")->IsEnabled());
  // A key field captures keys: a right click on it offers no text menu.
  ASSERT_TRUE(Driver(added->GetHWND()).RightClick(L"edit_key"));
  EXPECT_TRUE(DuiLib::CMenuWnd::GetOpenMenus().empty());
  EXPECT_EQ(added->Label(), "R");

  // Moved by the mouse, and kept inside the video however far it is pushed.
  const POINT before = CentreOf(added->GetHWND());
  Drag(added->GetHWND(), 30, 60);
  EXPECT_EQ(CentreOf(added->GetHWND()).x, before.x + 30);
  EXPECT_EQ(CentreOf(added->GetHWND()).y, before.y + 60);
  e->MoveTo(POINT{-5000, 5000});
  RECT er{};
  GetWindowRect(e->GetHWND(), &er);
  EXPECT_EQ(er.left, video.left);
  EXPECT_EQ(er.bottom, video.bottom);
  e->MoveTo(POINT{video.left + vw / 2 - 20, video.top + vh / 2 - 20});

  // The cross key is resized square, within its limits.
  CrossKeyWnd* crossWnd = cover->CrossKey();
  crossWnd->Resize(200);
  EXPECT_EQ(crossWnd->Size(), 200);
  RECT cr{};
  GetWindowRect(crossWnd->GetHWND(), &cr);
  EXPECT_EQ(cr.bottom - cr.top, 200);
  crossWnd->Resize(10);
  EXPECT_EQ(crossWnd->Size(), CrossKeyWnd::kMinSize);
  crossWnd->Resize(180);

  // Q is deleted with its close button.
  ASSERT_TRUE(Driver(q->GetHWND()).Click(L"btn_close"));
  DuiLib::testing::RunUntilIdle();
  ASSERT_EQ(cover->SingleKeys().size(), 2u);

  ASSERT_TRUE(Driver(cover->GetHWND()).Click(L"btn_save"));
  ASSERT_EQ(handler_.savedKeys.size(), 1u);
  const std::vector<KeyEntry> keys = ReadKeyMappingJson(saved());
  ASSERT_EQ(keys.size(), 6u) << saved();
  std::map<int, KeyEntry> byKey;
  for (const KeyEntry& k : keys) byKey[k.key] = k;
  EXPECT_FALSE(byKey.count('Q'));
  ASSERT_TRUE(byKey.count('R'));
  ASSERT_TRUE(byKey.count('E'));
  EXPECT_EQ(byKey['R'].type, kSingleKeyType);
  EXPECT_NEAR(byKey['E'].coordinates[0].x, 500, 3);  // in the middle of the video now
  EXPECT_NEAR(byKey['E'].coordinates[0].y, 500, 3);
  for (int vk : {'W', 'A', 'S', 'D'}) {
    ASSERT_TRUE(byKey.count(vk));
    EXPECT_EQ(byKey[vk].type, kCrossKeyType);
    EXPECT_EQ(byKey[vk].coordinates[0].y, 180);  // its size
    EXPECT_EQ(byKey[vk].coordinates[2].x, 1);    // laid out in landscape
  }
  EXPECT_EQ(byKey['W'].coordinates[2].y, kDirUp);
  EXPECT_EQ(byKey['D'].coordinates[2].y, kDirRight);

  // The service took it: editing ends and the saved keys are the mapping in force.
  w->SaveKeyMapping(0);
  DuiLib::testing::RunUntilIdle();
  EXPECT_FALSE(IsWindowVisible(cover->GetHWND()));
  EXPECT_TRUE(cover->SingleKeys().empty());
  EXPECT_FALSE(w->Video()->editorOpen);
  KeyInfo r;
  w->KeyData().GetKeyInfo('R', r);
  EXPECT_EQ(r.type, kSingleKeyType);
  KeyInfo gone;
  w->KeyData().GetKeyInfo('Q', gone);
  EXPECT_EQ(gone.type, 0);

  // Read back as the service serves it, the editor saves the same JSON again.
  w->OpenKeySetting();
  const std::string first = saved();
  w->ListKeyMapping(first);
  DuiLib::testing::RunUntilIdle();
  ASSERT_TRUE(Driver(w->KeyCover()->GetHWND()).Click(L"btn_save"));
  ASSERT_EQ(handler_.savedKeys.size(), 2u);
  EXPECT_EQ(saved(), first);

  // In group control the multi-window handler takes the save, with the pad's code.
  RecordingSyncHandler group;
  struct GroupMode {
    PlayUIWnd* wnd;
    ~GroupMode() {
      wnd->SetSyncHandler(nullptr);
      DataManager::Instance()->syncMode.store(false);
    }
  } groupMode{w.operator->()};
  w->SetSyncHandler(&group);
  DataManager::Instance()->syncMode.store(true);
  ASSERT_TRUE(Driver(w->KeyCover()->GetHWND()).Click(L"btn_save"));
  ASSERT_EQ(group.savedKeys.size(), 1u);
  EXPECT_EQ(group.savedKeys[0], code_ + " " + first);
  EXPECT_EQ(handler_.savedKeys.size(), 2u);
}

TEST_F(KeyMappingWindow, AtMostThirtySingleKeysAndOneCrossKey) {
  RecordingHandler handler;
  // No session: the editor lies over the video area without a stream.
  OpenWindow w(handler, LaunchText("KM4", ""));
  std::vector<KeyEntry> keys;
  for (int i = 0; i < 31; ++i) keys.push_back({'0' + i, kSingleKeyType, {{30 * i + 20, 500}}});
  keys.push_back({'W', kCrossKeyType, {{40, 150}, {500, 500}, {1, kDirUp}}});
  keys.push_back({38, kCrossKeyType, {{40, 150}, {500, 500}, {1, kDirUp}}});  // the same direction again
  w->OpenKeySetting();
  w->ListKeyMapping(WriteKeyMappingJson(keys));
  DuiLib::testing::RunUntilIdle();
  KeyCoverWnd* cover = w->KeyCover();
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->SingleKeys().size(), 30u);
  Driver panel(cover->GetHWND());
  EXPECT_FALSE(panel.Find(L"btn_add_single")->IsEnabled());
  EXPECT_EQ(cover->AddSingleKeyByHand(false), nullptr);
  // One cross window: the second entry of its direction only relabels it.
  ASSERT_NE(cover->CrossKey(), nullptr);
  EXPECT_EQ(cover->CrossKey()->Widget()->Label(CVlayCrossExUI::kUp), "↑");
  EXPECT_FALSE(panel.Find(L"btn_add_cross")->IsEnabled());
  EXPECT_EQ(cover->AddCrossKeyByHand(), cover->CrossKey());

  ASSERT_TRUE(Driver(cover->SingleKeys()[3]->GetHWND()).Click(L"btn_close"));
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(cover->SingleKeys().size(), 29u);
  EXPECT_TRUE(panel.Find(L"btn_add_single")->IsEnabled());
  EXPECT_NE(cover->AddSingleKeyByHand(false), nullptr);
  EXPECT_EQ(cover->AddSingleKeyByHand(false), nullptr);

  // A key left without a label while the pointer is elsewhere goes away.
  ASSERT_TRUE(Driver(cover->SingleKeys()[0]->GetHWND()).Click(L"btn_close"));
  DuiLib::testing::RunUntilIdle();
  const RECT area = cover->MoveArea();
  zu::win::test::SetCursorPosition((area.left + area.right) / 2, (area.top + area.bottom) / 2);
  SingleKeyWnd* unlabelled = cover->AddSingleKeyByHand(false);
  ASSERT_NE(unlabelled, nullptr);
  zu::win::test::SetCursorPosition(area.left - 100, area.top - 100);
  unlabelled->FinishEdit();
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(cover->SingleKeys().size(), 29u);

  ASSERT_TRUE(Driver(cover->CrossKey()->GetHWND()).Click(L"btn_close_cross"));
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(cover->CrossKey(), nullptr);
  EXPECT_TRUE(panel.Find(L"btn_add_cross")->IsEnabled());

  // Turning twice brings every key back to its place.
  std::vector<POINT> before;
  for (SingleKeyWnd* k : cover->SingleKeys()) before.push_back(CentreOf(k->GetHWND()));
  cover->RecordLayout();
  cover->Relayout(1 - cover->Orientation());
  cover->Relayout(1 - cover->Orientation());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_NEAR(CentreOf(cover->SingleKeys()[i]->GetHWND()).x, before[i].x, 2) << i;
    EXPECT_NEAR(CentreOf(cover->SingleKeys()[i]->GetHWND()).y, before[i].y, 2) << i;
  }

  // The key-setting button, the changes discarded, closes the editor without saving.
  DuiLib::testing::AnswerNextModal(L"btn_cancer");
  w->OpenKeySetting();
  DuiLib::testing::RunUntilIdle();
  EXPECT_FALSE(IsWindowVisible(cover->GetHWND()));
  EXPECT_TRUE(cover->SingleKeys().empty());
}

}  // namespace

namespace {

TEST_F(KeyMappingWindow, MouseJoinsTheHeldKeysAndRightClickAddsAKeyWhileEditing) {
  OpenWindow w(handler_, Pad("KM5"));
  ASSERT_TRUE(Connected(w));
  ASSERT_TRUE(WaitForVideo(sim_, code_, w, false));
  w->ListKeyMapping(kMapping);
  w->SwitchKeyMapping();
  DuiLib::testing::RunUntilIdle();
  const RECT r = w->Video()->DrawRect();
  const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};

  // With Q held a click is one more pointer, and its release lifts nothing.
  Press(w, {'Q'});
  ASSERT_EQ(Touches(2).size(), 2u);
  sim_.ClearInputs(code_);
  ASSERT_TRUE(Driver(w.Hwnd()).ClickAt(middle));
  // The single key is lifted, then Q and the mouse go down together.
  const auto touches = Touches(2);
  ASSERT_GE(touches.size(), 2u);
  EXPECT_EQ(touches[0].action, 1);
  EXPECT_EQ(touches[1].action, 0);
  EXPECT_EQ(touches[1].points.size(), 2u);
  DuiLib::testing::RunUntilIdle();
  // Only the lift before the pointers went down; the button's release sends no up.
  int ups = 0;
  for (const auto& in : sim_.Inputs(code_)) ups += in.kind == padsim::InputKind::Touch && in.action == 1 ? 1 : 0;
  EXPECT_EQ(ups, 1);
  Release(w, {'Q'});

  // Editing: the video takes no touches, a right click adds a key under the cursor.
  w->OpenKeySetting();
  w->ListKeyMapping(kMapping);
  DuiLib::testing::RunUntilIdle();
  ASSERT_NE(w->KeyCover(), nullptr);
  const size_t keys = w->KeyCover()->SingleKeys().size();
  POINT screen = middle;
  ClientToScreen(w.Hwnd(), &screen);
  zu::win::test::SetCursorPosition(screen.x, screen.y);
  sim_.ClearInputs(code_);
  ASSERT_TRUE(Driver(w.Hwnd()).RightClick(L"video_image"));
  DuiLib::testing::RunUntilIdle();
  ASSERT_EQ(w->KeyCover()->SingleKeys().size(), keys + 1);
  EXPECT_NEAR(CentreOf(w->KeyCover()->SingleKeys().back()->GetHWND()).x, screen.x, 2);
  ASSERT_TRUE(Driver(w.Hwnd()).ClickAt(middle));
  EXPECT_EQ(sim_.WaitForInput(code_, padsim::InputKind::Touch, 300ms), std::nullopt);
}

}  // namespace

namespace {

TEST_F(KeyMappingWindow, EditorFollowsTheVideoWhenThePadTurns) {
  OpenWindow w(handler_, Pad("KM6"));
  ASSERT_TRUE(Connected(w));
  ASSERT_TRUE(WaitForVideo(sim_, code_, w, false));
  DuiLib::testing::RunUntilIdle();
  w->OpenKeySetting();
  w->ListKeyMapping(kMapping);
  DuiLib::testing::RunUntilIdle();
  ASSERT_NE(w->KeyCover(), nullptr);
  ASSERT_TRUE(sim_.SendRotation(code_, 1));
  ASSERT_TRUE(WaitForVideo(sim_, code_, w, true));
  DuiLib::testing::RunUntilIdle();
  // Q at (250, 750) of the landscape frame: a quarter across, three quarters down.
  KeyCoverWnd* cover = w->KeyCover();
  ASSERT_TRUE(PumpUntil([&] { return cover->Orientation() == 1; }, 5s));
  RECT video = w->Video()->DrawRect();
  POINT origin{0, 0};
  ClientToScreen(w.Hwnd(), &origin);
  video = RECT{video.left + origin.x, video.top + origin.y, video.right + origin.x, video.bottom + origin.y};
  const POINT q = CentreOf(cover->SingleKeys().at(0)->GetHWND());
  EXPECT_NEAR(q.x, video.left + (video.right - video.left) / 4, 3);
  EXPECT_NEAR(q.y, video.top + (video.bottom - video.top) * 3 / 4, 3);
  EXPECT_EQ(cover->CrossKey()->Widget()->coverOrientation, 1);
}

// The window lays the editor out again a moment after each layout: a key the user dragged meanwhile stays
// where it was put, not where the last layout had it.
TEST_F(KeyMappingWindow, AKeyDraggedBeforeTheEditorIsLaidOutAgainKeepsItsPlace) {
  OpenWindow w(handler_, Pad("KM9"));
  ASSERT_TRUE(Connected(w));
  ASSERT_TRUE(WaitForVideo(sim_, code_, w, false));
  DuiLib::testing::RunUntilIdle();
  w->OpenKeySetting();
  w->ListKeyMapping(kMapping);
  DuiLib::testing::RunUntilIdle();
  ASSERT_NE(w->KeyCover(), nullptr);
  HWND key = w->KeyCover()->SingleKeys().at(1)->GetHWND();
  const POINT before = CentreOf(key);
  Drag(key, 40, 40);
  ASSERT_EQ(CentreOf(key).x, before.x + 40);
  w->RelayoutKeyCover();
  EXPECT_EQ(CentreOf(key).x, before.x + 40);
  EXPECT_EQ(CentreOf(key).y, before.y + 40);
  EXPECT_TRUE(w->KeyCover()->HasChanges());
}

}  // namespace

namespace {

// Pixels of a PNG snapshot inside a rectangle that are light (an icon, not the bar's dark colours).
int LightPixels(const std::string& png, const RECT& r) {
  cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
  int light = 0;
  if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(shot);
    const int width = cairo_image_surface_get_width(shot), height = cairo_image_surface_get_height(shot);
    for (int y = std::max(0, static_cast<int>(r.top)); y < std::min(height, static_cast<int>(r.bottom)); ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(shot) +
                                                          y * cairo_image_surface_get_stride(shot));
      for (int x = std::max(0, static_cast<int>(r.left)); x < std::min(width, static_cast<int>(r.right)); ++x) {
        const uint32_t c = row[x];
        light += ((c >> 16) & 0xFF) > 0xA0 && ((c >> 8) & 0xFF) > 0xA0 && (c & 0xFF) > 0xA0 ? 1 : 0;
      }
    }
  }
  cairo_surface_destroy(shot);
  return light;
}

TEST_F(KeyMappingWindow, TheKeySettingButtonKeepsItsIconAndItsEditorTakesThePlaceOfTheMoreBar) {
  OpenWindow w(handler_, Pad("KM7"));
  ASSERT_TRUE(Connected(w));
  ASSERT_TRUE(WaitForVideo(sim_, code_, w, false));
  w->ShowRightBar(true);
  Driver d(w.Hwnd());
  std::filesystem::create_directories(ZU_PNG_DIR);
  // The icon shows at rest and under the pointer: the hot colour lies behind it, not over it. So do
  // the icons of the pad's navigation keys below it.
  for (const wchar_t* name : {L"btn_key_setting", L"back_btn", L"home", L"task_btn"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
    const RECT button = d.Find(name)->GetPos();
    for (bool hovered : {false, true}) {
      if (hovered) {
        ASSERT_TRUE(d.Hover(name));
      }
      const std::wstring wide(name);
      const std::string png = std::string(ZU_PNG_DIR) + "/right_bar_" + std::string(wide.begin(), wide.end()) +
                              (hovered ? "_hot" : "") + ".png";
      ASSERT_TRUE(d.SavePng(png));
      EXPECT_GT(LightPixels(png, button), 20) << png;
    }
    d.MoveTo(POINT{10, 300});
  }

  // Asked for while the more bar is open, the editor closes the list and shows over the video.
  const HWND more = w->MoreBar()->GetHWND();
  ASSERT_TRUE(d.Click(L"btn_open_more"));
  ASSERT_TRUE(IsWindowVisible(more));
  ASSERT_TRUE(d.Click(L"btn_key_setting"));
  EXPECT_FALSE(IsWindowVisible(more));
  w->ListKeyMapping(kMapping);
  DuiLib::testing::RunUntilIdle();
  KeyCoverWnd* cover = w->KeyCover();
  ASSERT_NE(cover, nullptr);
  EXPECT_TRUE(IsWindowVisible(cover->GetHWND()));
  EXPECT_FALSE(IsWindowVisible(more));
  std::vector<HWND> shown = {more, cover->GetHWND(), cover->CrossKey()->GetHWND()};
  for (SingleKeyWnd* k : cover->SingleKeys()) shown.push_back(k->GetHWND());
  const std::string png = std::string(ZU_PNG_DIR) + "/key_editor_opened.png";
  ASSERT_TRUE(SaveEditorShot(w.Hwnd(), shown, png));
}

// Runs on the UI thread's loop once a message box is up (inside its modal loop); looks every 20 ms
// for five seconds.
void WhenBoxShows(HWND owner, std::function<void(HWND)> then, int tries = 250) {
  CMessageWindow::Instance()->PostDelayedTask(owner, 20, reinterpret_cast<std::uintptr_t>(&WhenBoxShows),
                                              [owner, then, tries] {
                                                HWND box = FindWindowW(L"MsgBoxWnd", nullptr);
                                                if (box && IsWindowVisible(box)) {
                                                  then(box);
                                                } else if (tries > 0) {
                                                  WhenBoxShows(owner, then, tries - 1);
                                                } else if (box) {
                                                  PostMessageW(box, WM_CLOSE, 0, 0);  // never a hang
                                                }
                                              });
}

TEST_F(KeyMappingWindow, LeavingTheEditorWithChangedKeysAsksToSaveOrDiscardThem) {
  OpenWindow w(handler_, Pad("KM8"));
  ASSERT_TRUE(Connected(w));
  ASSERT_TRUE(WaitForVideo(sim_, code_, w, false));
  w->ShowRightBar(true);
  Driver d(w.Hwnd());
  auto open = [&] {
    EXPECT_TRUE(d.Click(L"btn_key_setting"));
    w->ListKeyMapping(kMapping);
    DuiLib::testing::RunUntilIdle();
    return w->KeyCover() && IsWindowVisible(w->KeyCover()->GetHWND());
  };
  auto moveE = [&] { Drag(w->KeyCover()->SingleKeys().at(1)->GetHWND(), 40, 40); };

  // Nothing changed: the button leaves at once.
  ASSERT_TRUE(open());
  ASSERT_TRUE(d.Click(L"btn_key_setting"));
  EXPECT_FALSE(IsWindowVisible(w->KeyCover()->GetHWND()));
  EXPECT_TRUE(DuiLib::testing::TakeModalErrors().empty());

  // A key moved: the box asks; closed with its cross, the editor stays with the change.
  ASSERT_TRUE(open());
  const POINT placed = CentreOf(w->KeyCover()->SingleKeys().at(1)->GetHWND());
  moveE();
  EXPECT_TRUE(w->KeyCover()->HasChanges());
  std::wstring asked, saveText, discardText;
  const std::string boxPng = std::string(ZU_PNG_DIR) + "/key_editor_leave.png";
  std::filesystem::create_directories(ZU_PNG_DIR);
  WhenBoxShows(w.Hwnd(), [&](HWND box) {
    Driver b(box);
    asked = b.Find(L"lab_content")->GetText().GetData();
    saveText = b.Find(L"btn_ok")->GetText().GetData();
    discardText = b.Find(L"btn_cancer")->IsVisible() ? b.Find(L"btn_cancer")->GetText().GetData() : L"";
    EXPECT_TRUE(b.SavePng(boxPng));
    b.Click(L"btn_close");
  });
  DuiLib::testing::AllowUnansweredModals(true);  // the task above answers this one
  ASSERT_TRUE(d.Click(L"btn_key_setting"));
  DuiLib::testing::RunUntilIdle();
  DuiLib::testing::AllowUnansweredModals(false);
  EXPECT_EQ(asked, L"键位已修改，是否保存？");
  EXPECT_EQ(saveText, L"保存");
  EXPECT_EQ(discardText, L"不保存");
  EXPECT_TRUE(IsWindowVisible(w->KeyCover()->GetHWND()));
  EXPECT_TRUE(handler_.savedKeys.empty());

  // Discarded: the editor goes, nothing is saved, and the key is back where it was next time.
  DuiLib::testing::AnswerNextModal(L"btn_cancer");
  ASSERT_TRUE(d.Click(L"btn_key_setting"));
  EXPECT_FALSE(IsWindowVisible(w->KeyCover()->GetHWND()));
  EXPECT_TRUE(handler_.savedKeys.empty());
  ASSERT_TRUE(open());
  EXPECT_NEAR(CentreOf(w->KeyCover()->SingleKeys().at(1)->GetHWND()).x, placed.x, 2);
  EXPECT_NEAR(CentreOf(w->KeyCover()->SingleKeys().at(1)->GetHWND()).y, placed.y, 2);

  // Saved: the moved key goes to the main client; the editor closes once the save is reported.
  moveE();
  DuiLib::testing::AnswerNextModal(L"btn_ok");
  ASSERT_TRUE(d.Click(L"btn_key_setting"));
  ASSERT_EQ(handler_.savedKeys.size(), 1u);
  const std::vector<KeyEntry> saved = ReadKeyMappingJson(handler_.savedKeys[0]);
  const auto movedE = std::find_if(saved.begin(), saved.end(), [](const KeyEntry& k) { return k.key == 'E'; });
  ASSERT_NE(movedE, saved.end());
  EXPECT_GT(movedE->coordinates[0].x, 805);
  EXPECT_TRUE(IsWindowVisible(w->KeyCover()->GetHWND()));
  w->SaveKeyMapping(0);
  DuiLib::testing::RunUntilIdle();
  EXPECT_FALSE(IsWindowVisible(w->KeyCover()->GetHWND()));

  // Closing the window asks too; with the keys to be saved it waits for the save, and a failed save
  // keeps it open with the editor.
  ASSERT_TRUE(open());
  moveE();
  DuiLib::testing::AnswerNextModal(L"btn_ok");
  ASSERT_TRUE(d.Click(L"close_btn"));
  EXPECT_EQ(handler_.savedKeys.size(), 2u);
  w->SaveKeyMapping(1);
  DuiLib::testing::RunUntilIdle();
  ASSERT_TRUE(w.Alive());
  EXPECT_TRUE(IsWindowVisible(w->KeyCover()->GetHWND()));
  DuiLib::testing::AnswerNextModal(L"btn_ok");
  ASSERT_TRUE(d.Click(L"close_btn"));
  EXPECT_EQ(handler_.savedKeys.size(), 3u);
  w->SaveKeyMapping(0);
  EXPECT_TRUE(PumpUntil([&] { return !w.Alive(); }, 5s));
  EXPECT_TRUE(DuiLib::testing::TakeModalErrors().empty());
}

TEST_F(KeyMappingWindow, FullScreensHiddenBarHidesTheEditorAndItComesBackWithItsEdits) {
  OpenWindow w(handler_, Pad("KM9"));
  ASSERT_TRUE(Connected(w));
  ASSERT_TRUE(WaitForVideo(sim_, code_, w, false));
  w->OpenKeySetting();
  w->ListKeyMapping(kMapping);
  DuiLib::testing::RunUntilIdle();
  KeyCoverWnd* cover = w->KeyCover();
  ASSERT_NE(cover, nullptr);
  ASSERT_EQ(cover->SingleKeys().size(), 2u);
  struct RealClockAfter {
    ~RealClockAfter() { zu::win::clock::UseRealClock(); }
  } realClock;
  zu::win::clock::UseManualClock();
  w->SetFullScreen(true);
  DuiLib::testing::RunUntilIdle();
  ASSERT_TRUE(IsWindowVisible(cover->GetHWND()));
  cover->RemoveSingleKey(cover->SingleKeys()[1]);  // an edit not saved yet
  ASSERT_TRUE(cover->HasChanges());
  Driver d(w.Hwnd());
  d.MoveTo(POINT{900, 500});
  DuiLib::testing::AdvanceClock(1000);
  // The bar went, and the editor with it: the video takes touches again.
  EXPECT_FALSE(IsWindowVisible(cover->GetHWND()));
  EXPECT_FALSE(w->Video()->editorOpen);
  // The bar comes back at the screen's edge, and the editor with the edit kept.
  d.MoveTo(POINT{1919, 500});
  ASSERT_EQ(w->KeyCover(), cover);
  EXPECT_TRUE(IsWindowVisible(cover->GetHWND()));
  EXPECT_TRUE(w->Video()->editorOpen);
  EXPECT_EQ(cover->SingleKeys().size(), 1u);
  EXPECT_TRUE(cover->HasChanges());
}

TEST_F(KeyMappingWindow, AFocusedKeyShowsWhatToPressUntilItsTimeTheWindowMovesOrTheButtonsChange) {
  OpenWindow w(handler_, Pad("KM10"));
  ASSERT_TRUE(Connected(w));
  ASSERT_TRUE(WaitForVideo(sim_, code_, w, false));
  struct RealClockAfter {
    ~RealClockAfter() { zu::win::clock::UseRealClock(); }
  } realClock;
  zu::win::clock::UseManualClock();
  w->OpenKeySetting();
  w->ListKeyMapping(kMapping);
  DuiLib::testing::RunUntilIdle();
  KeyCoverWnd* cover = w->KeyCover();
  ASSERT_NE(cover, nullptr);
  ASSERT_EQ(cover->SingleKeys().size(), 2u);
  SingleKeyWnd* q = cover->SingleKeys()[0];
  auto focus = [&] {
    Driver d(q->GetHWND());
    if (DuiLib::CControlUI* edit = d.Find(L"edit_key")) edit->GetManager()->SetFocus(nullptr);  // away first
    DuiLib::testing::RunUntilIdle();
    return d.Click(L"edit_key");
  };
  auto shown = [&] { return cover->Hint() && cover->Hint()->IsShown(); };
  EXPECT_FALSE(shown());
  ASSERT_TRUE(focus());
  ASSERT_TRUE(shown());
  EXPECT_EQ(cover->Hint()->Text(), playkit::PlayText(L"id_text_key_capture_hint"));
  // Below the key, centred on it.
  RECT key{}, hint{};
  GetWindowRect(q->GetHWND(), &key);
  GetWindowRect(cover->Hint()->GetHWND(), &hint);
  EXPECT_GE(hint.top, key.bottom);
  EXPECT_LE(std::abs((hint.left + hint.right) / 2 - (key.left + key.right) / 2), 1);
  std::filesystem::create_directories(ZU_PNG_DIR);
  EXPECT_TRUE(Driver(cover->Hint()->GetHWND()).SavePng(std::string(ZU_PNG_DIR) + "/play_key_hint.png"));
  DuiLib::testing::AdvanceClock(KeyHintPopup::kLifetimeMs);
  EXPECT_FALSE(shown());
  // The play window moves: the hint stays by no key.
  ASSERT_TRUE(focus());
  ASSERT_TRUE(shown());
  RECT r{};
  GetWindowRect(w.Hwnd(), &r);
  SetWindowPos(w.Hwnd(), nullptr, r.left + 30, r.top + 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  DuiLib::testing::RunUntilIdle();
  EXPECT_FALSE(shown());
  // The panel's buttons change.
  ASSERT_TRUE(focus());
  ASSERT_TRUE(shown());
  ASSERT_TRUE(Driver(cover->GetHWND()).Click(L"btn_add_single"));
  EXPECT_FALSE(shown());
}

}  // namespace
