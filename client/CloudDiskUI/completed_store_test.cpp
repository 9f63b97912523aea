// The finished uploads' file: what goes in comes back, per user, whatever the names hold.
#include "CloudDiskUI/completed_store.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Util/os_seam.h"
#include "Util/text_convert.h"
#include "Util/user_context.h"

namespace clouddisk {
namespace {

// Replaces the signed-in user by a provider of its own, so each test picks whose file it works on.
class CompletedStore : public ::testing::Test {
 protected:
  // The account is captured by value because the provider is called long after this parameter is
  // gone. An empty account stands for nobody signed in; all others share user id 7, so only the
  // account tells them apart.
  void SignIn(const std::string& account) {
    util::SetUserContextProvider([account] {
      util::UserContext user;
      user.userId = account.empty() ? 0 : 7;
      user.userAccount = account;
      return user;
    });
  }
  // The provider is global state and would otherwise carry this test's user into the next one.
  void TearDown() override { util::SetUserContextProvider(nullptr); }
  // Binary mode keeps "\n" as a single byte, and the temporary stream closes at the end of the
  // statement, so the file is complete before it is loaded.
  static void WriteRaw(const std::wstring& path, const std::string& text) {
    std::ofstream(util::os::NativePath(W2U(path)), std::ios::binary) << text;
  }
};

TEST_F(CompletedStore, NamesWithQuotesBackslashesAndLineBreaksSurvive) {
  SignIn("13800000001");
  const std::wstring path = CompletedListPath();
  ASSERT_FALSE(path.empty());
  // 2147483648 is one above the largest 32-bit signed value, so a size narrowed to int would not
  // come back equal. The raw line break in the second name would cut the file short if it were
  // written unescaped.
  const std::vector<CompletedEntry> entries = {
      {true, 10, 1700000000000, "0123456789abcdef0123456789abcdef", L"say \"hi\".apk"},
      {false, 2147483648LL, 1, "fedcba9876543210fedcba9876543210", L"C:\\dir\\a\nb.txt"},
      {true, 0, 0, "00000000000000000000000000000000", L"云盘文件.mp4"},
  };
  ASSERT_TRUE(SaveCompletedList(path, entries));
  const std::vector<CompletedEntry> back = LoadCompletedList(path);
  // Stops the test on a wrong count, since the loop below indexes both vectors by the same i.
  ASSERT_EQ(back.size(), entries.size());
  for (size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].name, entries[i].name);
    EXPECT_EQ(back[i].id, entries[i].id);
    EXPECT_EQ(back[i].size, entries[i].size);
    EXPECT_EQ(back[i].time, entries[i].time);
    EXPECT_EQ(back[i].cloud, entries[i].cloud);
  }
}

TEST_F(CompletedStore, TheFileFormAndWhatIsReadOfIt) {
  SignIn("13800000002");
  const std::wstring path = CompletedListPath();
  EXPECT_EQ(CompletedListText({}), "[]");
  // Pins the exact text: keys in alphabetical order, no spaces, and type 2 for an entry with cloud
  // false.
  EXPECT_EQ(CompletedListText({{false, 3, 4, "ab", L"n"}}), R"([{"id":"ab","name":"n","size":3,"time":4,"type":2}])");
  // Each case gives a raw file text, the number of entries expected from it and the cloud flag of
  // the first one. In the first case the cut at the line end removes "[{broken", which would make
  // the whole text invalid.
  struct Case {
    const char* what;
    std::string text;
    size_t entries;
    bool firstCloud;
  } cases[] = {
      {"a line end and what follows it", "[{\"id\":\"a\",\"type\":1}]\n[{broken", 1, true},
      {"type 3 is not the cloud's", R"([{"id":"a","type":3,"size":"12"}])", 1, false},
      {"elements that are not objects", R"([1,"x",{"id":"a","type":1},null])", 1, true},
      {"not an array", R"({"id":"a"})", 0, false},
      {"not JSON", "[{", 0, false},
      {"empty", "", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRaw(path, c.text);
    const std::vector<CompletedEntry> read = LoadCompletedList(path);
    ASSERT_EQ(read.size(), c.entries);
    if (!read.empty()) {
      EXPECT_EQ(read[0].cloud, c.firstCloud);
      EXPECT_EQ(read[0].size, 0);  // a size that is text is not taken
    }
  }
  EXPECT_TRUE(LoadCompletedList(path + L".missing").empty());
}

// Saving for the second account must leave the first account's file as it was, so the first is
// read again at the end.
TEST_F(CompletedStore, EachUserKeepsTheirOwnList) {
  SignIn("");
  EXPECT_EQ(CompletedListPath(), L"");
  // Without a user the path is empty, and saving reports failure even for an empty list.
  EXPECT_FALSE(SaveCompletedList(CompletedListPath(), {}));
  SignIn("first");
  const std::wstring first = CompletedListPath();
  ASSERT_TRUE(SaveCompletedList(first, {{true, 1, 1, "a", L"first.apk"}}));
  SignIn("second");
  const std::wstring second = CompletedListPath();
  EXPECT_NE(second, first);
  EXPECT_TRUE(LoadCompletedList(second).empty());
  ASSERT_TRUE(SaveCompletedList(second, {{true, 2, 2, "b", L"second.apk"}}));
  ASSERT_EQ(LoadCompletedList(first).size(), 1u);
  EXPECT_EQ(LoadCompletedList(first)[0].name, L"first.apk");
}

}  // namespace
}  // namespace clouddisk
