// Hot-key texts read back into the registration flags and key for every key
// the field can show, and the flags carried between the field and storage.
#include <gtest/gtest.h>

#include "Settings/hot_key_text.h"
#include "Util/text_convert.h"
#include "duilib/Control/UIHotKey.h"

namespace {

using settings::ParseHotKeyText;

TEST(HotKeyText, ReadsTheFieldsTexts) {
  struct Case {
    const char* text;
    UINT modifiers, key;
    bool readable;
  };
  const Case cases[] = {
      {"Ctrl + A", 2, 'A', true},
      {"Ctrl + Alt + A", 3, 'A', true},
      {"ctrl+shift+f1", 6, VK_F1, true},
      {"Ctrl + F12", 2, VK_F12, true},
      {"Alt + Home", 1, VK_HOME, true},
      {"Ctrl + Del", 2, VK_DELETE, true},
      {"Ctrl + Page Down", 2, VK_NEXT, true},
      {"Shift + Num 5", 4, VK_NUMPAD0 + 5, true},
      {"Ctrl + 0x91", 2, 0x91, true},
      {" Win \t+ Up ", 8, VK_UP, true},
      {"Ctrl + F13", 2, 0, false},  // no such name: refused, not stored as key 0
      {"Ctrl + Bogus", 2, 0, false},
      {"", 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = ParseHotKeyText(c.text);
    EXPECT_EQ(parsed.modifiers, c.modifiers);
    EXPECT_EQ(parsed.key, c.key);
    EXPECT_EQ(parsed.readable, c.readable);
  }
}

// Whatever the field shows for a key is read back as that key with the same modifiers.
TEST(HotKeyText, EveryFieldTextRoundTrips) {
  std::vector<WORD> keys = {VK_SPACE, VK_TAB,  VK_RETURN, VK_BACK, VK_DELETE, VK_INSERT, VK_HOME, VK_END, VK_PRIOR,
                            VK_NEXT,  VK_LEFT, VK_RIGHT,  VK_UP,   VK_DOWN,   VK_PAUSE,  0x91,    0xBA};
  for (WORD k = 'A'; k <= 'Z'; ++k) keys.push_back(k);
  for (WORD k = '0'; k <= '9'; ++k) keys.push_back(k);
  for (WORD k = VK_F1; k <= VK_F12; ++k) keys.push_back(k);
  for (WORD k = VK_NUMPAD0; k <= VK_NUMPAD0 + 9; ++k) keys.push_back(k);
  for (WORD flags = 1; flags <= 7; ++flags)
    for (WORD key : keys) {
      const std::string text = ::W2U(DuiLib::CHotKeyUI::HotKeyText(key, flags).GetData());
      SCOPED_TRACE(text);
      const auto parsed = ParseHotKeyText(text);
      EXPECT_TRUE(parsed.readable);
      EXPECT_EQ(parsed.key, key);
      EXPECT_EQ(parsed.modifiers, settings::FieldFlagsToRegister(flags));
    }
}

TEST(HotKeyText, FlagsMoveBitByBitBetweenStorageAndField) {
  struct Case {
    UINT stored;  // Alt 1, Ctrl 2, Shift 4, Win 8
    WORD field;   // Shift 1, Ctrl 2, Alt 4
  };
  const Case cases[] = {{1, HOTKEYF_ALT},
                        {2, HOTKEYF_CONTROL},
                        {3, HOTKEYF_ALT | HOTKEYF_CONTROL},
                        {4, HOTKEYF_SHIFT},
                        {5, HOTKEYF_ALT | HOTKEYF_SHIFT},
                        {6, HOTKEYF_CONTROL | HOTKEYF_SHIFT},
                        {7, HOTKEYF_ALT | HOTKEYF_CONTROL | HOTKEYF_SHIFT},
                        {9, HOTKEYF_ALT},  // Win has no flag in the field; Alt stays Alt
                        {14, HOTKEYF_CONTROL | HOTKEYF_SHIFT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(settings::RegisterFlagsToField(c.stored), c.field);
    EXPECT_EQ(settings::FieldFlagsToRegister(c.field), c.stored & 7u);
  }
}

}  // namespace
