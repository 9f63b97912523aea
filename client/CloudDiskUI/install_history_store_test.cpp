// The completed transfers' file: what goes in comes back, only installed reports are read, and the file is
// the signed-in user's at each use.
#include "CloudDiskUI/install_history_store.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Util/os_seam.h"
#include "Util/text_convert.h"
#include "Util/user_context.h"

namespace clouddisk {
namespace {

class InstallHistoryStore : public ::testing::Test {
 protected:
  void SignIn(const std::string& account, int64_t userId) {
    util::SetUserContextProvider([account, userId] {
      util::UserContext user;
      user.userId = userId;
      user.userAccount = account;
      return user;
    });
  }
  void TearDown() override { util::SetUserContextProvider(nullptr); }
  static void WriteRaw(const std::wstring& path, const std::string& text) {
    std::ofstream(util::os::NativePath(W2U(path)), std::ios::binary) << text;
  }
};

TEST_F(InstallHistoryStore, RecordsComeBackAndOtherStatesAreDropped) {
  SignIn("13800000011", 11);
  const std::wstring path = InstallHistoryPath();
  ASSERT_FALSE(path.empty());
  TaskStateReport a;
  a.state = kPadInstalled;
  a.uploadId = 9007199254740993LL;
  a.path = L"say \"hi\"\n\\云.apk";
  a.fileSize = 2147483648LL;
  a.finishTime = 1767225600123LL;
  ASSERT_TRUE(SaveInstallHistory(path, {a}));
  const auto back = LoadInstallHistory(path);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].path, a.path);
  EXPECT_EQ(back[0].uploadId, a.uploadId);
  EXPECT_EQ(back[0].fileSize, a.fileSize);
  EXPECT_EQ(back[0].finishTime, a.finishTime);
  EXPECT_EQ(InstallHistoryText({a}).back(), '\n');

  struct Case {
    const char* what;
    std::string text;
    size_t records;
  } cases[] = {
      {"a failed entry is skipped", "[{\"state\":40,\"uploadId\":1},{\"state\":38,\"uploadId\":2}]\n", 1},
      {"no line end: nothing", "[{\"state\":38,\"uploadId\":2}]", 0},
      {"what follows the last line end is cut", "[{\"state\":38}]\n[", 1},
      {"not an array", "{\"state\":38}\n", 0},
      {"broken", "[{\"state\":38\n", 0},
      {"non-objects skipped", "[1,\"x\",null,{\"state\":38,\"file\":5}]\n", 1},
  };
  for (const Case& c : cases) {
    WriteRaw(path, c.text);
    EXPECT_EQ(LoadInstallHistory(path).size(), c.records) << c.what;
  }
}

TEST_F(InstallHistoryStore, TheFileIsTheSignedInUsers) {
  SignIn("13800000012", 12);
  const std::wstring first = InstallHistoryPath();
  SignIn("13800000013", 13);
  const std::wstring second = InstallHistoryPath();
  EXPECT_NE(first, second);
  SignIn("", 0);
  EXPECT_TRUE(InstallHistoryPath().empty());
  EXPECT_FALSE(SaveInstallHistory(InstallHistoryPath(), {}));
}

}  // namespace
}  // namespace clouddisk
