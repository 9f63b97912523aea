/*
 * Checks the path from mapping JSON to key data, then the touch points, the window geometry, the
 * circle intersection and the labels of captured keys, mostly through tables of inputs and
 * expected results. Key state is set through the zu::win::test helpers and outlives a single call,
 * so the tests that press keys also reset it. The game-key test works on the ini file that Init
 * reads, and therefore deletes it before and after use.
 */
#include <gtest/gtest.h>

#include "playkit/KeySettings/key_data_manager.h"
#include "playkit/KeySettings/key_geometry.h"
#include "playkit/KeySettings/key_widgets.h"
#include "playkit/KeySettings/key_windows.h"
#include "playkit/KeySettings/mapped_key_touches.h"
#include "playkit/Util/tool_path.h"
#include "win/files.h"
#include "win/ini.h"
#include "win/test.h"

namespace {

constexpr int kW = 'W', kA = 'A', kS = 'S', kD = 'D';

// Holds the given keys down for as long as the object lives. The destructor does the reset, so it
// also happens when a failed assertion leaves the test early.
class HeldKeys {
 public:
  explicit HeldKeys(std::initializer_list<int> keys) {
    for (int vk : keys) zu::win::test::SetKeyDown(vk, true);
  }
  ~HeldKeys() { zu::win::test::ResetKeyState(); }
};

// Builds a manager with W, A, S and D on one cross of radius 50 around (500,500). Init reads the
// pad's ini section during this call, so a setting has to be written before it.
KeyDataManager WasdOn(const std::string& pad) {
  KeyDataManager m;
  m.Init(pad);
  m.AddCrossKey(kW, 50, 1, kDirUp, {500, 500});
  m.AddCrossKey(kA, 50, 1, kDirLeft, {500, 500});
  m.AddCrossKey(kS, 50, 1, kDirDown, {500, 500});
  m.AddCrossKey(kD, 50, 1, kDirRight, {500, 500});
  return m;
}

// The first case carries two points for a single key and expects just the first. The last three
// cover text that does not parse, "keys" that is no array, and a root that is no object; all must
// give an empty list rather than throw.
TEST(KeyMappingJson, ReadsTheEntriesItCanUse) {
  const struct {
    const char* json;
    std::vector<KeyEntry> expected;
  } cases[] = {
      {R"({"keys":[{"key":"81","type":1,"coordinates":[{"x":250,"y":750},{"x":1,"y":2}]}]})", {{81, 1, {{250, 750}}}}},
      {R"({"keys":[{"key":"87","type":2,"coordinates":[{"x":50,"y":160},{"x":200,"y":700},{"x":1,"y":3}]}]})",
       {{87, 2, {{50, 160}, {200, 700}, {1, 3}}}}},
      // Cross entries need exactly three coordinates; coordinates must be a non-empty array.
      {R"({"keys":[{"key":"87","type":2,"coordinates":[{"x":50,"y":160},{"x":1,"y":3}]}]})", {}},
      {R"({"keys":[{"key":"81","type":1,"coordinates":[]},{"key":"81","type":1}]})", {}},
      {R"({"keys":[{"key":"81","type":1,"coordinates":{"x":1,"y":2}}]})", {}},
      {R"({"keys":[{"key":"81","type":3,"coordinates":[{"x":1,"y":2}]}]})", {}},
      // The key is read as atoi reads it.
      {R"({"keys":[{"key":"12ab","type":1,"coordinates":[{"x":1,"y":2}]},{"key":"x","type":1,"coordinates":[{"x":3,"y":4}]}]})",
       {{12, 1, {{1, 2}}}, {0, 1, {{3, 4}}}}},
      {"not json", {}},
      {R"({"keys":"none"})", {}},
      {"[1,2]", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadKeyMappingJson(c.json), c.expected) << c.json;
}

// Uses a single key, a cross key and the range ends 0 and 1000, so a loss in either direction of
// the conversion shows up as an unequal entry.
TEST(KeyMappingJson, WrittenKeysReadBackTheSame) {
  const std::vector<KeyEntry> keys = {
      {81, 1, {{250, 750}}}, {87, 2, {{53, 160}, {200, 700}, {1, 3}}}, {112, 1, {{0, 1000}}}};
  const std::string json = WriteKeyMappingJson(keys);
  EXPECT_EQ(ReadKeyMappingJson(json), keys);
  // The code has to be written as quoted text, not as a number, to keep the form of the mapping
  // JSON; the round trip alone would not pin that down.
  EXPECT_NE(json.find(R"("key":"87")"), std::string::npos) << json;
}

TEST(KeyData, FirstEntryOfAKeyStaysAndLabels) {
  KeyDataManager m;
  m.Init("PAD");
  for (
      const KeyEntry& e : ReadKeyMappingJson(
          R"({"keys":[{"key":"81","type":1,"coordinates":[{"x":1,"y":2}]},{"key":"81","type":1,"coordinates":[{"x":9,"y":9}]},
               {"key":"87","type":2,"coordinates":[{"x":40,"y":0},{"x":5,"y":6},{"x":0,"y":3}]}]})"))
    m.AddEntry(e);
  KeyInfo q;
  m.GetKeyInfo(81, q);
  EXPECT_EQ(q.type, kSingleKeyType);
  // The second entry for 81, at (9,9), must not have replaced the first.
  EXPECT_EQ(q.pos, (KeyPoint{1, 2}));
  KeyInfo w;
  m.GetKeyInfo(87, w);
  EXPECT_EQ(w.type, kCrossKeyType);
  EXPECT_EQ(w.radius, 40);
  EXPECT_EQ(w.center, (KeyPoint{5, 6}));
  EXPECT_EQ(w.orientation, 0);
  EXPECT_EQ(w.direction, kDirUp);
  // Key 81 is a single key and stays out of the cross map, which leaves 87 alone in it.
  EXPECT_EQ(m.CrossKeys().size(), 1u);
  KeyInfo none;
  // A value that differs from the default 0 shows that looking up the unmapped code 90 writes
  // nothing.
  none.radius = 7;
  m.GetKeyInfo(90, none);
  EXPECT_EQ(none.radius, 7);
  const std::pair<int, const char*> labels[] = {{112, "F1"}, {123, "F12"}, {65, "A"}, {49, "1"},
                                                {38, "↑"},   {40, "↓"},    {37, "←"}, {39, "→"}};
  for (const auto& [vk, text] : labels) EXPECT_EQ(m.GetKeyText(vk), text) << vk;
}

TEST(KeyData, GameKeySettingTurnsGameKeysOn) {
  const std::string ini = Tool::Path::Instance()->GetKeySettingIniPath();
  // A file left from an earlier run would spoil the case without a file.
  DeleteFileA(ini.c_str());
  EXPECT_FALSE(WasdOn("NOFILE").GameKeyOn());
  WritePrivateProfileStringA("ON1", "GameKeySetting", "1", ini.c_str());
  WritePrivateProfileStringA("ON5", "GameKeySetting", "5", ini.c_str());
  WritePrivateProfileStringA("OFF0", "GameKeySetting", "0", ini.c_str());
  WritePrivateProfileStringA("NEG", "GameKeySetting", "-1", ini.c_str());
  const std::pair<const char*, bool> cases[] = {
      {"ON1", true}, {"ON5", true}, {"OFF0", false}, {"NEG", false}, {"MISSING", false}};
  // W is held throughout, so IsAnyMappedKeyDown can differ between the pads only through the
  // setting.
  HeldKeys held{kW};
  for (const auto& [pad, on] : cases) {
    const KeyDataManager m = WasdOn(pad);
    EXPECT_EQ(m.GameKeyOn(), on) << pad;
    // Off, nothing counts as held however the keys are.
    EXPECT_EQ(m.IsAnyMappedKeyDown(), on) << pad;
  }
  DeleteFileA(ini.c_str());
}

TEST(KeyData, CrossDirectionOfTheHeldKeys) {
  // One manager serves all cases, since the held keys are read afresh on each call.
  const KeyDataManager m = WasdOn("PAD");
  const struct {
    std::vector<int> held;
    int code;
    const char* letter;
  } cases[] = {
      {{}, 0, "-"},       {{kW, kS}, 0, "-"},     {{kA, kD}, 0, "-"}, {{kW, kA, kS, kD}, 0, "-"},
      {{kA}, 1, "A"},     {{kW, kA, kS}, 1, "A"}, {{kD}, 2, "D"},     {{kW, kS, kD}, 2, "D"},
      {{kW}, 3, "W"},     {{kW, kA, kD}, 3, "W"}, {{kS}, 4, "S"},     {{kA, kS, kD}, 4, "S"},
      {{kW, kA}, 5, "-"}, {{kW, kD}, 6, "-"},     {{kA, kS}, 7, "-"}, {{kS, kD}, 8, "-"},
  };
  for (const auto& c : cases) {
    zu::win::test::ResetKeyState();
    for (int vk : c.held) zu::win::test::SetKeyDown(vk, true);
    // "-" is a marker: codes 0 and 5 to 8 must leave it standing, and 1 to 4 must overwrite it.
    std::string letter = "-";
    EXPECT_EQ(m.GetCrossKeyPt(letter), c.code) << ::testing::PrintToString(c.held);
    EXPECT_EQ(letter, c.letter) << ::testing::PrintToString(c.held);
  }
  // No HeldKeys object is used here, so the last case's keys have to be released by hand.
  zu::win::test::ResetKeyState();
}

TEST(KeyTouches, DirectionPointsForEachOrientation) {
  const TouchPt c{100, 100};
  const int r = 10;
  // Per code: the point with matching orientations, in a portrait window, in a landscape window.
  const struct {
    int code;
    TouchPt same, portrait, landscape;
  } cases[] = {
      {3, {100, 90}, {110, 100}, {90, 100}},   {1, {90, 100}, {100, 90}, {100, 110}},
      {4, {100, 110}, {90, 100}, {110, 100}},  {2, {110, 100}, {100, 110}, {100, 90}},
      {5, {90, 90}, {110, 90}, {90, 110}},     {6, {110, 90}, {110, 110}, {90, 90}},
      {7, {90, 110}, {90, 90}, {110, 110}},    {8, {110, 110}, {90, 110}, {110, 90}},
      {0, {100, 100}, {100, 100}, {100, 100}},
  };
  // Against the first column, the portrait one is turned a quarter clockwise and the landscape one
  // a quarter anticlockwise: up goes from (100,90) to (110,100) or (90,100). Diagonals move the
  // full radius on both axes, so code 5 gives (90,90).
  for (const auto& k : cases) {
    const TouchPt got[] = {TransferWASDPoint(k.code, "", c, r, 1, 1, 400, 300),
                           TransferWASDPoint(k.code, "", c, r, 1, 0, 400, 300),
                           TransferWASDPoint(k.code, "", c, r, 0, 1, 400, 300)};
    const TouchPt want[] = {k.same, k.portrait, k.landscape};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(got[i].x, want[i].x) << k.code << " column " << i;
      EXPECT_EQ(got[i].y, want[i].y) << k.code << " column " << i;
    }
  }
  // Kept inside the video.
  const TouchPt corner = TransferWASDPoint(5, "", {3, 4}, 10, 1, 1, 400, 300);
  // Unclamped, the point would be (3-10, 4-10) = (-7,-6).
  EXPECT_EQ(corner.x, 0);
  EXPECT_EQ(corner.y, 0);
  // Per mille of the landscape frame: (1000, 0) is the bottom-right corner of a portrait video.
  const TouchPt p = ScaleKeyPoint({1000, 0}, 300, 500, 0);
  EXPECT_EQ(p.x, 300);
  EXPECT_EQ(p.y, 500);
}

TEST(KeyGeometry, PointsRoundTripAndRotationsReturn) {
  const RECT cover{100, 50, 500, 275};  // 400 x 225
  for (int orientation : {0, 1}) {
    for (const KeyPoint p : {KeyPoint{0, 0}, KeyPoint{250, 750}, KeyPoint{1000, 1000}, KeyPoint{333, 10}}) {
      const KeyPoint back = ScreenToPerMille(PerMilleToScreen(p, cover, orientation), cover, orientation);
      // Whole pixels limit the precision: on the 225-pixel side one pixel is about 4.4 per mille,
      // so y 10 in orientation 1 becomes pixel 2 and returns as 9.
      EXPECT_NEAR(back.x, p.x, 5) << orientation;
      EXPECT_NEAR(back.y, p.y, 5) << orientation;
    }
  }
  const RECT landscape{0, 0, 800, 450}, portrait{0, 0, 450, 800};
  for (const POINT c : {POINT{10, 20}, POINT{400, 225}, POINT{790, 440}}) {
    const POINT turned = RelayoutCentre(c, landscape, portrait, true, 0);
    const POINT back = RelayoutCentre(turned, portrait, landscape, true, 1);
    // Both areas have the same side lengths, so the turn loses nothing to rounding: (10,20) goes
    // to (430,10) and returns exactly.
    EXPECT_EQ(back.x, c.x);
    EXPECT_EQ(back.y, c.y);
  }
  // Same orientation: scaled; a recorded area of no size moves nothing.
  const POINT scaled = RelayoutCentre({400, 225}, landscape, RECT{0, 0, 400, 225}, false, 1);
  EXPECT_EQ(scaled.x, 200);
  // 225 * 225 / 450 is 112.5, and halves round away from zero.
  EXPECT_EQ(scaled.y, 113);
  EXPECT_EQ(RelayoutCentre({5, 6}, RECT{}, landscape, false, 1).x, 5);
  // The second argument is half the window's side: -20 is raised to the left edge 100, and below,
  // 980 is lowered to 275 - 40 = 235.
  EXPECT_EQ(PlaceAround({0, 0}, 20, cover).x, 100);
  EXPECT_EQ(PlaceAround({1000, 1000}, 20, cover).y, 235);
}

TEST(KeyWidgets, LineThatMissesTheCircleHasNoIntersection) {
  double out[2][2];
  ASSERT_TRUE(CalculateIntersection(0, 0, 10, -20, 0, 20, 0, out));
  // The line runs through the centre and meets the circle at x = -10 and x = 10; abs leaves open
  // which comes first.
  EXPECT_DOUBLE_EQ(std::abs(out[0][0]), 10);
  EXPECT_FALSE(CalculateIntersection(0, 0, 10, -20, 30, 20, 30, out));
}

}  // namespace

namespace {

// A captured key is labelled with what it types now, upper-cased; arrows and F-keys by name. Without a
// display the layer types as a US keyboard.
TEST(KeyCapture, AKeyIsLabelledWithWhatItTypesNow) {
  struct Case {
    int vk;
    bool shift;
    const char* label;
  } cases[] = {{'Q', false, "Q"}, {'1', false, "1"},  {'1', true, "!"},   {0xBA, false, ";"},
               {0xBA, true, ":"}, {0x65, false, "5"}, {0x6B, false, "+"}, {37, false, "←"},
               {40, true, "↓"},   {113, false, "F2"}, {0x10, false, ""},  {0x2D, false, ""}};
  for (const Case& c : cases) {
    // Set in every case, also to false, so that shift does not carry over from the case before.
    zu::win::test::SetKeyDown(VK_SHIFT, c.shift);
    EXPECT_EQ(CaptureKeyLabel(c.vk), c.label) << c.vk << (c.shift ? " with shift" : "");
  }
  zu::win::test::ResetKeyState();
}

}  // namespace
