#include <gtest/gtest.h>

#include "Play/launch_info.h"
#include "Util/algorithm.h"
#include "Util/tool_path.h"
#include "Util/tool_string.h"

TEST(PlayTools, MaskSplitAndFileNames) {
  EXPECT_EQ(Tool::StringU::MaskText("abcdefgh"), "abcd****efgh");
  EXPECT_EQ(Tool::StringU::MaskText("session-1234567"), "sess****4567");
  EXPECT_EQ(Tool::StringU::MaskText("abc"), "***");
  EXPECT_EQ(Tool::StringU::MaskText(""), "");
  EXPECT_EQ(Tool::StringU::Split("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(Tool::StringU::IsDigits("0123"));
  EXPECT_FALSE(Tool::StringU::IsDigits("12a"));
  EXPECT_FALSE(Tool::StringU::IsDigits(""));
  EXPECT_EQ(Tool::Path::MakeValidFileName("a\\b/c:d*e?f\"g<h>i|j"), "a_b_c_d_e_f_g_h_i_j");
  EXPECT_NE(Tool::Path::Instance()->GetPlayDumpPath().find("play.dmp"), std::string::npos);
}

TEST(PlayTools, LaunchTextIsReadOrRefused) {
  auto* b64 = util::algorithm::Instance();
  auto info = ReadLaunchText(b64->Base64Encode("{\"padCode\":\"AC1\",\"padName\":\"n\",\"mainWnd\":77,\"bSyncMode\":1}\n"));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->padCode, "AC1");
  EXPECT_EQ(info->mainWnd, 77);
  EXPECT_TRUE(info->syncMode);
  EXPECT_FALSE(ReadLaunchText("not base64 !!"));
  EXPECT_FALSE(ReadLaunchText(b64->Base64Encode("[1,2]")));
  EXPECT_FALSE(ReadLaunchText(b64->Base64Encode("{\"padCode\":5}")));
}
