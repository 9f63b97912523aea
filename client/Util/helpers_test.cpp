#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "loopback_http_server.h"
#include "apk_info.h"
#include "command_run.h"
#include "file_io.h"
#include "file_kinds.h"
#include "pad_status.h"
#include "size_text.h"
#include "state_texts.h"
#include "text_helpers.h"
#include "util_file.h"
#include "window_messages.h"
#include "os_seam.h"
#include "text_convert.h"

namespace {

namespace fs = std::filesystem;

TEST(CommonUtilTest, SizeTexts) {
  struct {
    long long size;
    const wchar_t* text;
  } cases[] = {
      {0, L"0.00K"},        {-5, L"0.00K"}, {1048575, L"1024.00K"}, {1048576, L"1.00M"}, {(1LL << 30) - 1, L"1024.00M"},
      {1LL << 30, L"1.00G"}};
  for (const auto& c : cases) EXPECT_EQ(CommonUtil::FormatFileSize(c.size), c.text) << c.size;
  EXPECT_EQ(CommonUtil::FormatSizeGbMb(1LL << 30), L"1.00GB");
  EXPECT_EQ(CommonUtil::FormatSizeGbMb(-1048576), L"-1.00MB");
  EXPECT_EQ(CommonUtil::FormatSizeGbMbW(3 * 1048576).second, L"MB");
}

TEST(CommonUtilTest, FileKindsAndIconsAreCaseSensitive) {
  EXPECT_EQ(CommonUtil::GetFileKind(L"a.apk"), 1);
  EXPECT_EQ(CommonUtil::GetFileKind(L"photo.PNG"), 2);
  EXPECT_EQ(CommonUtil::GetFileIconKind(L"photo.PNG"), 7);
  EXPECT_EQ(CommonUtil::GetFileKind(L"v.mkv"), 3);
  EXPECT_EQ(CommonUtil::GetFileKind(L""), 2);
  EXPECT_EQ(CommonUtil::GetFileIconPath(L"C:\\x\\a.aab"), L"Upload/img/file_img/apk.png");
  EXPECT_EQ(CommonUtil::GetFileIconPath(L"dir.v2\\noext"), L"Upload/img/file_img/general.png");
  EXPECT_EQ(CommonUtil::GetFileIconBigPath(L"a.docx"), L"Upload/img/file_img/big/general.png");
  EXPECT_EQ(CommonUtil::GetFileIconBigPath(L"a.gz"), L"Upload/img/file_img/big/zip.png");
  EXPECT_EQ(CommonUtil::GetUploadErrorText(-5), L"id_text_network_upload_failed");
  EXPECT_EQ(CommonUtil::GetInstallStateText(9), L"");
  EXPECT_EQ(CommonUtil::GetVipLevelName("IOS", 9), L"VIP");
  EXPECT_EQ(CommonUtil::GetVipLevelName("Android", 8), L"定制机");
  EXPECT_EQ(CommonUtil::GetVipLevelName("Android", 2), L"");
}

TEST(CommonUtilTest, SmallTextHelpers) {
  EXPECT_EQ(DigitsToInt(L"a1b2c3"), 123);
  EXPECT_EQ(DigitsToInt(nullptr), 0);
  EXPECT_FALSE(CommonUtil::IsNormalChar(L'￥'));
  EXPECT_TRUE(CommonUtil::IsNormalChar(L'a'));
  EXPECT_EQ(CommonUtil::DropLastLine("a\nb\nc"), "a\nb");
  EXPECT_EQ(CommonUtil::DropLastLine("abc"), "abc");
  std::wstring esc;
  EXPECT_EQ(CommonUtil::EscapeBackslashes(esc, L"a\\b"), 0);
  EXPECT_EQ(esc, L"a\\\\b");
  std::vector<std::string> parts;
  EXPECT_EQ(CommonUtil::SplitString(parts, ",a,,b;c,", ",;"), 0);
  EXPECT_EQ(parts, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(CommonUtil::SplitString(parts, "", ","), -1);
  EXPECT_EQ(GetFileNameFromPathW(L"C:\\a\\b.txt"), L"b.txt");
  EXPECT_TRUE(NeedsStatusRefresh(7, 0));
  EXPECT_TRUE(NeedsStatusRefresh(1, 1));
  EXPECT_FALSE(NeedsStatusRefresh(1, 0));
  EXPECT_EQ(CommonUtil::LimitText(std::wstring(30, L'中')), std::wstring(25, L'中'));
  EXPECT_EQ(CommonUtil::LimitText(std::wstring(60, L'a')), std::wstring(50, L'a'));
  EXPECT_EQ(AllowWindowMessage(0x4A, true), 1);
  EXPECT_EQ(AllowWindowMessage(0x4A, false), 1);
}

TEST(CommonUtilTest, FilesAreReadWholeAndReplacedSafely) {
  const std::string dir = util::os::RootDir() + "/files";
  fs::create_directories(dir);
  const std::wstring path = Utf8ToWide(dir + "/exact.bin");
  const std::string block(4096, 'q');
  ASSERT_EQ(CommonUtil::WriteFileViaTemp(block.data(), block.size(), path, L"wb"), 0);
  std::string read;
  ASSERT_EQ(CommonUtil::ReadFileToString(read, path), 0);
  EXPECT_EQ(read, block);
  EXPECT_EQ(CommonUtil::GetFileSize64(path), 4096);
  const std::string shorter = "new";
  ASSERT_EQ(CommonUtil::WriteFileViaTemp(shorter.data(), shorter.size(), path, L"wb"), 0);
  CommonUtil::ReadFileToString(read, path);
  EXPECT_EQ(read, "new");
  EXPECT_FALSE(fs::exists(dir + "/exact.bin.temp"));
  EXPECT_EQ(CommonUtil::WriteFileViaTemp(nullptr, 1, path, L"wb"), -1);
  EXPECT_EQ(CommonUtil::ReadFileToString(read, L""), -1);
  EXPECT_EQ(CommonUtil::GetFileSize64(Utf8ToWide(dir)), 0);
  auto* f = util::util_file::Instance();
  EXPECT_TRUE(f->DeleteFile(dir + "/absent"));
  EXPECT_TRUE(f->IsFileExist(dir + "/exact.bin"));
}

TEST(CommonUtilTest, ApkBadgingPrefersTheChineseLabel) {
  const std::string out =
      "package: name='com.example.app' versionCode='12' versionName='1.2.0' platformBuildVersionName=''\n"
      "application-label:'Example'\napplication-label-zh-CN:'示例'\n";
  std::wstring label;
  std::string pkg, code, name;
  CommonUtil::ParseApkBadging(out, label, pkg, code, name);
  EXPECT_EQ(label, L"示例");
  EXPECT_EQ(pkg, "com.example.app");
  EXPECT_EQ(code, "12");
  EXPECT_EQ(name, "1.2.0");
  EXPECT_EQ(CommonUtil::PareseApkInfo(label, pkg, code, name, L"/nonexistent.apk"), -1);
}

TEST(CommonUtilTest, CommandsRunWithoutAShell) {
  const std::string marker = util::os::RootDir() + "/ran;touch injected";
  EXPECT_EQ(CommonUtil::RunCmdHidden(Utf8ToWide("/c touch \"" + marker + "\"")), 0);
  EXPECT_TRUE(fs::exists(marker));
  EXPECT_FALSE(fs::exists("injected"));
  EXPECT_EQ(CommonUtil::RunCmdHidden(L""), -1);
}

TEST(CommonUtilTest, DownloadToFileFromLoopback) {
  zu::testkit::LoopbackHttpServer server;
  server.SetReply(200, "payload");
  const std::string dir = util::os::RootDir() + "/dl";
  fs::create_directories(dir);
  auto* f = util::util_file::Instance();
  EXPECT_EQ(f->DownloadToFile(dir + "/a.bin", server.BaseUrl() + "/file"), 0);
  std::ifstream in(dir + "/a.bin");
  std::string body;
  std::getline(in, body);
  EXPECT_EQ(body, "payload");
  EXPECT_EQ(f->DownloadToFile(dir + "/a.bin", server.BaseUrl() + "/file"), 0);  // present: no request
  EXPECT_EQ(server.Requests().size(), 1u);
  server.SetReply(404, "missing");
  EXPECT_EQ(f->DownloadToFile(dir + "/b.bin", server.BaseUrl() + "/gone"), -1);
  EXPECT_FALSE(fs::exists(dir + "/b.bin"));
  EXPECT_EQ(f->DownloadToFile("", server.BaseUrl()), -1);
}

}  // namespace
