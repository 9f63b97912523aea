/*
 * Checks the text and path helpers and the launch text reader against fixed inputs, with the edge
 * cases next to the normal ones. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "playkit/Play/launch_info.h"
#include "Util/algorithm.h"
#include "playkit/Util/tool_path.h"
#include "playkit/Util/tool_string.h"

TEST(PlayTools, MaskSplitAndFileNames) {
  EXPECT_EQ(Tool::StringU::MaskText("abcdefgh"), "abcd****efgh");
  EXPECT_EQ(Tool::StringU::MaskText("session-1234567"), "sess****4567");
  EXPECT_EQ(Tool::StringU::MaskText("abc"), "***");
  EXPECT_EQ(Tool::StringU::MaskText(""), "");
  // The empty part between two separators must be kept.
  EXPECT_EQ(Tool::StringU::Split("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(Tool::StringU::IsDigits("0123"));
  EXPECT_FALSE(Tool::StringU::IsDigits("12a"));
  EXPECT_FALSE(Tool::StringU::IsDigits(""));
  EXPECT_EQ(Tool::Path::MakeValidFileName("a\\b/c:d*e?f\"g<h>i|j"), "a_b_c_d_e_f_g_h_i_j");
  // The folder depends on where the test runs, so only the file name is checked.
  EXPECT_NE(Tool::Path::Instance()->GetPlayDumpPath().find("play.dmp"), std::string::npos);
}

TEST(PlayTools, LaunchTextIsReadOrRefused) {
  auto* b64 = util::algorithm::Instance();
  auto info =
      ReadLaunchText(b64->Base64Encode("{\"padCode\":\"AC1\",\"padName\":\"n\",\"mainWnd\":77,\"bSyncMode\":1}\n"));
  // ASSERT ends the test here, since the lines below dereference info.
  ASSERT_TRUE(info);
  EXPECT_EQ(info->padCode, "AC1");
  EXPECT_EQ(info->mainWnd, 77);
  EXPECT_TRUE(info->syncMode);
  // Three refusals: text that is not Base64, JSON that is not an object, and a pad code that is
  // not a string.
  EXPECT_FALSE(ReadLaunchText("not base64 !!"));
  EXPECT_FALSE(ReadLaunchText(b64->Base64Encode("[1,2]")));
  EXPECT_FALSE(ReadLaunchText(b64->Base64Encode("{\"padCode\":5}")));
}

TEST(PlayTools, Utf8CutNeverSplitsACharacter) {
  const std::string han = "\xE4\xB8\xAD\xE6\x96\x87";  // two 3-byte characters
  const std::string emoji = "a\xF0\x9F\x98\x80";       // 1 + 4 bytes
  struct Case {
    std::string text;
    size_t limit;
    std::string expected;
  };
  // The limits fall before, inside and right after a character. In the row of 0x80 bytes, three
  // steps back from 5 reach 2, still a continuation byte, so the cut stays at 5.
  const Case cases[] = {
      {"abc", 2, "ab"},
      {"abc", 3, "abc"},
      {"a\xC3\xA9", 2, "a"},
      {"a\xC3\xA9", 3, "a\xC3\xA9"},
      {han, 4, "\xE4\xB8\xAD"},
      {han, 5, "\xE4\xB8\xAD"},
      {han, 2, ""},
      {emoji, 4, "a"},
      {emoji, 5, emoji},
      {"ab\x80\x80\x80\x80\x80", 5, "ab\x80\x80\x80"},  // not UTF-8: cut where asked
      {std::string(4096, 'x'), 4096, std::string(4096, 'x')},
      {std::string(4097, 'x'), 4096, std::string(4096, 'x')},
      {std::string(4095, 'x') + han, 4096, std::string(4095, 'x')},
  };
  // The text size and limit in the message identify the failing row.
  for (const auto& c : cases)
    EXPECT_EQ(Tool::StringU::CutUtf8(c.text, c.limit), c.expected) << c.text.size() << " " << c.limit;
}
