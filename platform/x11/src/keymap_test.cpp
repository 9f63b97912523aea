#include <gtest/gtest.h>

#include "x11/keymap.h"

#include <X11/keysym.h>

#include "text.h"

namespace zu::x11 {
namespace {

TEST(Keymap, KeysymsMapToVirtualKeysAndBack) {
  struct Case {
    KeySym sym;
    UINT vk;
  } cases[] = {{XK_a, 'A'},
               {XK_z, 'Z'},
               {XK_0, '0'},
               {XK_9, '9'},
               {XK_F1, VK_F1},
               {XK_F4, VK_F4},
               {XK_F12, VK_F12},
               {XK_Return, VK_RETURN},
               {XK_Escape, VK_ESCAPE},
               {XK_BackSpace, VK_BACK},
               {XK_Tab, VK_TAB},
               {XK_space, VK_SPACE},
               {XK_Left, VK_LEFT},
               {XK_Delete, VK_DELETE},
               {XK_Shift_L, VK_SHIFT},
               {XK_Control_L, VK_CONTROL},
               {XK_Alt_L, VK_MENU},
               {XK_KP_0, VK_NUMPAD0},
               {XK_apostrophe, 0xDE},
               {XK_comma, 0xBC}};
  for (const auto& c : cases) {
    EXPECT_EQ(VirtualKeyFromKeysym(c.sym), c.vk) << std::hex << c.sym;
    EXPECT_EQ(VirtualKeyFromKeysym(KeysymFromVirtualKey(c.vk)), c.vk) << std::hex << c.vk;
  }
  EXPECT_EQ(VirtualKeyFromKeysym(XK_A), static_cast<UINT>('A'));  // shifted letters name the same key
  EXPECT_EQ(VirtualKeyFromKeysym(XK_Shift_R), static_cast<UINT>(VK_SHIFT));
  EXPECT_EQ(VirtualKeyFromKeysym(XK_exclam), 0u);
  EXPECT_EQ(KeysymFromVirtualKey(0xFF), static_cast<KeySym>(NoSymbol));
}

// A key event's level-0 keysym and the one its modifiers and locks chose.
TEST(Keymap, NumericPadFollowsNumLockAndOtherKeysTheirLevelZeroKeysym) {
  struct Case {
    KeySym level0;
    KeySym chosen;
    UINT vk;
  } cases[] = {
      {XK_KP_End, XK_KP_1, VK_NUMPAD0 + 1},  // NumLock on
      {XK_KP_End, XK_KP_End, VK_END},        // NumLock off (or Shift with it on)
      {XK_KP_Up, XK_KP_8, VK_NUMPAD0 + 8},
      {XK_KP_Up, XK_KP_Up, VK_UP},
      {XK_KP_Insert, XK_KP_0, VK_NUMPAD0},
      {XK_KP_Prior, XK_KP_9, VK_NUMPAD0 + 9},
      {XK_KP_Begin, XK_KP_5, VK_NUMPAD0 + 5},
      {XK_KP_Begin, XK_KP_Begin, 0x0C},     // VK_CLEAR
      {XK_KP_Delete, XK_KP_Decimal, 0x6E},  // VK_DECIMAL
      {XK_KP_Delete, XK_KP_Delete, VK_DELETE},
      {XK_KP_Add, XK_KP_Add, 0x6B},
      {XK_KP_Enter, XK_KP_Enter, VK_RETURN},
      {XK_a, XK_A, 'A'},  // Shift names the same key
      {XK_1, XK_exclam, '1'},
      {XK_slash, XK_question, 0xBF},
      {XK_exclam, XK_exclam, 0},  // no key of its own
      {NoSymbol, XK_a, 'A'},      // a layout without a level-0 keysym
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VirtualKeyOfKey(c.level0, c.chosen), c.vk) << std::hex << c.level0 << " " << c.chosen;
  }
}

TEST(Text, Utf8RoundTripsAndReplacesBrokenInput) {
  const std::wstring wide = L"a\u00e9\u4e2d\U0001F600";
  EXPECT_EQ(FromUtf8(ToUtf8(wide)), wide);
  EXPECT_EQ(FromUtf8("a\xff"
                     "b"),
            L"a\uFFFD"
            L"b");
  EXPECT_EQ(FromUtf8("\xe4\xb8"), L"\uFFFD");        // cut short: one replacement for the whole prefix
  EXPECT_EQ(FromUtf8("\xc0\xaf"), L"\uFFFD\uFFFD");  // overlong
  EXPECT_EQ(Utf8ToLatin1("\xc3\xa9\xe4\xb8\xad"), "\xe9?");
  EXPECT_EQ(Latin1ToUtf8("\xe9"), "\xc3\xa9");
}

}  // namespace
}  // namespace zu::x11
