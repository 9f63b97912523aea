/*
 * Checks the key table row by row, then the translation of single messages, the key slot updates
 * and the reading of modifiers. The translation cases run through Outputs, which flattens a result
 * into a short string so that order, kind and code are compared at once. Slot updates are not part
 * of that string and have their own test. Only the modifier test touches the simulated key state;
 * the others pass the context in.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "playkit/KeyInput/key_code_table.h"
#include "playkit/KeyInput/key_translation.h"
#include "win/input.h"
#include "win/test.h"

namespace {

using PlayKeys::KeyContext;
using PlayKeys::KeyOutputKind;

// The rows are written out as numbers instead of being built by loops as in the table, so a slip
// in a loop or an array there shows up here.
TEST(KeyCodeTable, HoldsExactlyTheSixtyEightRows) {
  const std::vector<std::pair<int, int>> rows = {
      {48, 11},  {49, 2},   {50, 3},   {51, 4},   {52, 5},   {53, 6},   {54, 7},   {55, 8},    {56, 9},   {57, 10},
      {65, 30},  {66, 48},  {67, 46},  {68, 32},  {69, 18},  {70, 33},  {71, 34},  {72, 35},   {73, 23},  {74, 36},
      {75, 37},  {76, 38},  {77, 50},  {78, 49},  {79, 24},  {80, 25},  {81, 16},  {82, 19},   {83, 31},  {84, 20},
      {85, 22},  {86, 47},  {87, 17},  {88, 45},  {89, 21},  {90, 44},  {32, 57},  {9, 15},    {20, 58},  {13, 28},
      {8, 14},   {16, 42},  {160, 42}, {161, 54}, {162, 29}, {163, 97}, {164, 56}, {165, 100}, {219, 26}, {221, 27},
      {186, 39}, {222, 40}, {220, 43}, {188, 51}, {190, 52}, {191, 53}, {192, 41}, {187, 13},  {189, 12}, {38, 103},
      {40, 108}, {39, 106}, {37, 105}, {107, 78}, {106, 55}, {111, 98}, {109, 74}, {110, 83}};
  const auto& map = PlayKeys::VkToLinuxKeyMap();
  // Building a map drops repeated keys, so the size check below also proves that the 68 rows have
  // distinct virtual keys: 10 digits, 26 letters and 32 others.
  EXPECT_EQ(map, (std::map<int, int>(rows.begin(), rows.end())));
  EXPECT_EQ(map.size(), 68u);
  // Generic control and alt, escape, F1..F12, numeric-pad digits, insert, delete, home, end, page keys.
  for (int vk : {17, 18, 27, 112, 123, 96, 105, 45, 46, 36, 35, 33, 34})
    EXPECT_EQ(PlayKeys::VkToLinuxKey(vk), -1) << vk;
}

// "d30" key down code 30, "u42" key up, "t:a" text, "m65" to key mapping, "copy" the shortcut.
std::string Outputs(unsigned message, int vk, const KeyContext& context) {
  // An empty string means no output at all, as for a lone shift; the shortcut returns its own word
  // first because its output list is empty too.
  const auto result = PlayKeys::TranslateKey(message, vk, context);
  if (result.copyPasteShortcut) return "copy";
  std::string text;
  for (const auto& out : result.outputs) {
    if (!text.empty()) text += ' ';
    switch (out.kind) {
      // Any action other than 1 reads as "u", so a complete press would look like a key up here.
      case KeyOutputKind::Key: text += (out.action == 1 ? "d" : "u") + std::to_string(out.code); break;
      case KeyOutputKind::Text: text += "t:" + out.text; break;
      case KeyOutputKind::KeyMapping: text += "m" + std::to_string(out.code); break;
    }
  }
  return text;
}

TEST(KeyTranslation, MessagesBecomeTheKeysTextOrMappingThePadExpects) {
  const KeyContext plain;
  KeyContext shift, control, input, inputCaps, mapping, mappingInput;
  shift.modifiers.shift = true;
  control.modifiers.control = true;
  input.padInputActive = true;
  // Copied after the text field flag is set, so this context differs from the plain text field one
  // by caps lock alone.
  inputCaps = input;
  inputCaps.modifiers.capsLock = true;
  mapping.keyMappingActive = true;
  mappingInput = mapping;
  mappingInput.padInputActive = true;
  struct Case {
    const char* what;
    unsigned message;
    int vk;
    KeyContext context;
    const char* expected;
  };
  // The cases pin the order of the rules as well as the codes. Numeric-pad minus gives 12 alone,
  // since it is folded from 109 to 189, but 74 with shift, where folding is skipped. Numeric-pad
  // plus with mapping sends 42 and 13 before the mapping output, and an active text field wins
  // over mapping.
  const Case cases[] = {
      {"C alone", WM_KEYDOWN, 'C', plain, "d46"},
      {"V up alone", WM_KEYUP, 'V', plain, "u47"},
      {"Ctrl+C", WM_KEYDOWN, 'C', control, "copy"},
      {"Ctrl+V up", WM_KEYUP, 'V', control, "copy"},
      {"Ctrl+A is a key", WM_KEYDOWN, 'A', control, "d30"},
      {"lone shift", WM_KEYDOWN, 16, shift, ""},
      {"shift+a down", WM_KEYDOWN, 'A', shift, "d42 d30"},
      {"shift+a up", WM_KEYUP, 'A', shift, "u30 u42"},
      {"shift+system key down", WM_SYSKEYDOWN, '1', shift, "d42 d2"},
      {"shift+numeric-pad minus", WM_KEYDOWN, 109, shift, "d42 d74"},
      {"numeric-pad 5", WM_KEYDOWN, 101, plain, "d6"},
      {"numeric-pad 0 up", WM_KEYUP, 96, plain, "u11"},
      {"numeric-pad plus", WM_KEYDOWN, 107, plain, "d42 d13 d78"},
      {"numeric-pad plus up", WM_KEYUP, 107, plain, "u42 u13 u78"},
      {"numeric-pad minus", WM_KEYDOWN, 109, plain, "d12"},
      {"numeric-pad dot", WM_KEYDOWN, 110, plain, "d52"},
      {"numeric-pad slash", WM_KEYDOWN, 111, plain, "d53"},
      {"numeric-pad star", WM_KEYDOWN, 106, plain, "d55"},
      {"escape", WM_KEYDOWN, 27, plain, "d-1"},
      {"F1", WM_KEYDOWN, 112, plain, "d-1"},
      {"F12 up", WM_KEYUP, 123, plain, "u-1"},
      {"delete", WM_KEYDOWN, 46, plain, "d-1"},
      {"home", WM_KEYDOWN, 36, plain, "d-1"},
      {"system key up", WM_SYSKEYUP, 164, plain, "u56"},
      {"text field: A", WM_KEYDOWN, 'A', input, "t:a"},
      {"text field: A with caps lock", WM_KEYDOWN, 'A', inputCaps, "t:A"},
      {"text field: 7", WM_KEYDOWN, '7', input, "t:7"},
      {"text field: numeric-pad 7", WM_KEYDOWN, 103, input, "t:7"},
      {"text field: A up", WM_KEYUP, 'A', input, "u30"},
      {"text field: arrow", WM_KEYDOWN, 38, input, "d103"},
      {"text field: shift+a", WM_KEYDOWN, 'A',
       [] {
         // Text field and shift together: the shift rule comes first, so key events are expected
         // and no character.
         KeyContext c;
         c.padInputActive = c.modifiers.shift = true;
         return c;
       }(),
       "d42 d30"},
      {"mapping", WM_KEYDOWN, 'W', mapping, "m87"},
      {"mapping numeric-pad 1", WM_KEYDOWN, 97, mapping, "m97"},  // as the editor captured it
      {"mapping digit 1", WM_KEYDOWN, '1', mapping, "m49"},
      {"mapping numeric-pad plus", WM_KEYUP, 107, mapping, "u42 u13 m107"},
      {"mapping with a text field", WM_KEYDOWN, 'W', mappingInput, "t:w"},
  };
  // The case name is printed on a mismatch, since all cases share this one line.
  for (const auto& c : cases) EXPECT_EQ(Outputs(c.message, c.vk, c.context), c.expected) << c.what;
}

// A plain down stores the folded key and a plain up stores -1. With shift the key stays in the
// slot on both, and only the held flag changes.
TEST(KeyTranslation, KeySlotsFollowDownAndUp) {
  const auto down = PlayKeys::TranslateKey(WM_KEYDOWN, 101, {});
  // 101 is five past numeric-pad 0, so it becomes 48 + 5 = 53.
  EXPECT_EQ(down.lastKey, 53);  // folded onto "5"
  EXPECT_EQ(down.keyHeld, true);
  EXPECT_TRUE(down.clearSecondKey);
  const auto up = PlayKeys::TranslateKey(WM_KEYUP, 'A', {});
  EXPECT_EQ(up.lastKey, -1);
  EXPECT_EQ(up.keyHeld, false);
  KeyContext shift;
  shift.modifiers.shift = true;
  const auto shiftedDown = PlayKeys::TranslateKey(WM_KEYDOWN, 'A', shift);
  EXPECT_EQ(shiftedDown.lastKey, 'A');
  EXPECT_EQ(shiftedDown.keyHeld, true);
  const auto shifted = PlayKeys::TranslateKey(WM_KEYUP, 'A', shift);
  EXPECT_EQ(shifted.lastKey, 'A');
  EXPECT_EQ(shifted.keyHeld, false);
  // The shift branch returns before the second slot is touched.
  EXPECT_FALSE(shifted.clearSecondKey);
  const auto copy = PlayKeys::TranslateKey(WM_KEYDOWN, 'C', [] {
    KeyContext c;
    c.modifiers.control = true;
    return c;
  }());
  // Unset is not the same as -1: it tells the window to leave its slot as it is.
  EXPECT_FALSE(copy.lastKey.has_value());
}

// The key state outlives a single call, so it is reset before the first check and again at the end
// to leave nothing held for other tests.
TEST(KeyTranslation, ModifiersComeFromTheLayersKeyState) {
  zu::win::test::ResetKeyState();
  EXPECT_FALSE(PlayKeys::CurrentKeyModifiers().control);
  // Only the right-hand control and left-hand shift go down, which shows that one side is enough
  // for the general flags.
  zu::win::test::SetKeyDown(VK_RCONTROL, true);
  zu::win::test::SetKeyDown(VK_LSHIFT, true);
  zu::win::test::SetKeyDown(VK_CAPITAL, true);
  // Released again on purpose: caps lock must count as on through its toggle, not through being
  // held.
  zu::win::test::SetKeyDown(VK_CAPITAL, false);
  const auto held = PlayKeys::CurrentKeyModifiers();
  EXPECT_TRUE(held.control);
  EXPECT_TRUE(held.shift);
  EXPECT_TRUE(held.capsLock);
  zu::win::test::ResetKeyState();
  EXPECT_FALSE(PlayKeys::CurrentKeyModifiers().shift);
}

}  // namespace
