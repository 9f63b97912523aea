// Saved-account files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "Log/yx_log.h"

#include "Util/algorithm.h"
#include "Util/os_seam.h"
#include "SavedAccounts/login_util.h"

namespace {

SavedAccount Entry(const std::string& account, int kind, int index) {
  SavedAccount e;
  e.account = account;
  e.loginKind = kind;
  e.index = index;
  e.mobilePhone = "138";
  return e;
}

}  // namespace

TEST(LoginUtil, SavedAccountsRoundTripByKind) {
  std::vector<SavedAccount> list;
  SavedAccount pwd = Entry("alice", 1, 2);
  pwd.savePassword = true;
  pwd.password = "secret";
  pwd.password2 = "second";
  pwd.autoLogin = true;
  SavedAccount emptyPwd = Entry("bob", 1, 1);
  emptyPwd.autoLogin = true;  // no password: comes back without auto login
  SavedAccount token = Entry("10001", 4, 0);
  token.openId = "o";
  token.sessionId = "s";
  token.refreshToken = "r";
  token.accessToken = "a";
  list = {pwd, emptyPwd, token};
  LoginUtil::StoreSavedAccounts(list, true);

  std::vector<SavedAccount> back;
  LoginUtil::LoadSavedAccounts(back, true);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].account, "10001");  // ordered by index
  EXPECT_EQ(back[0].openId, "o");
  EXPECT_EQ(back[0].refreshToken, "r");
  EXPECT_TRUE(back[0].password.empty());
  EXPECT_EQ(back[1].account, "bob");
  EXPECT_FALSE(back[1].autoLogin);
  EXPECT_EQ(back[2].password, "secret");
  EXPECT_EQ(back[2].password2, "second");
  EXPECT_TRUE(back[2].autoLogin);

  std::string value;
  LoginUtil::SerialLocalUserInfo(value, Entry("carol", 1, 0));
  std::string json = util::algorithm::Instance()->Base64Decode(value);
  EXPECT_EQ(json, R"({"AutoLogin":0,"SavePassword":0,"Index":0,"nLoginType":1,"MobilePhone":"138"})");
}

TEST(LoginUtil, LoadsTheTenSmallestKeys) {
  std::vector<SavedAccount> list;
  for (int i = 0; i < 12; ++i) list.push_back(Entry("u" + std::to_string(10 + i), 1, 20 - i));
  LoginUtil::StoreSavedAccounts(list, false);
  std::vector<SavedAccount> back;
  LoginUtil::LoadSavedAccounts(back, false);
  ASSERT_EQ(back.size(), 10u);
  EXPECT_EQ(back.front().account, "u19");  // smallest index among u10..u19
  EXPECT_EQ(back.back().account, "u10");
}

TEST(LoginUtil, UnreadableEntriesAreSkipped) {
  SavedAccount e;
  const std::string deep = R"({"Index":1,"x":)" + std::string(1200, '[') + std::string(1200, ']') + "}";
  for (const std::string& text : {std::string("not json"), std::string("[1]"), deep})
    EXPECT_EQ(LoginUtil::ParseUserInfoFromData(e, text), -1) << text.substr(0, 20);
}

TEST(LoginUtil, SavedAccountsSurviveAKillWhileSavingAndStayPrivate) {
  std::vector<SavedAccount> list;
  for (int i = 0; i < 20; ++i) {
    SavedAccount e = Entry("k" + std::to_string(100 + i), 1, i);
    e.savePassword = true;
    e.password = "pw" + std::to_string(i);
    list.push_back(e);
  }
  LoginUtil::StoreSavedAccounts(list, true);
  const std::string file = util::os::NativePath(LoginUtil::GetAccountFilePath());
  auto entries = [] {
    std::map<std::string, std::string> m;
    LoginUtil::ReadIniSection(m, "UserInfo", true);
    return m.size();
  };
  ASSERT_EQ(entries(), 20u);
  for (int kill = 0; kill < 30; ++kill) {
    const pid_t saver = fork();
    if (saver == 0) {
      for (;;) LoginUtil::StoreSavedAccounts(list, true);
    }
    ASSERT_GT(saver, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(500 + 700 * kill));
    ::kill(saver, SIGKILL);
    ASSERT_EQ(waitpid(saver, nullptr, 0), saver);
    ASSERT_EQ(entries(), 20u) << "after kill " << kill;
  }
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(LoginUtil, AFailedEntryWriteLogsTheAccountButNotItsValue) {
  const std::string file = util::os::NativePath(LoginUtil::GetAccountFilePath());
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);  // nothing can be renamed over a folder
  const std::string value = util::algorithm::Instance()->Base64Encode(R"({"Password":"hunter2"})");
  EXPECT_FALSE(LoginUtil::WriteUserInfo("logmark-account", value, true));
  std::filesystem::remove(file);
  const std::string log = util::os::NativePath(YxLog::Instance()->CurrentFileName());
  std::string text;
  for (int i = 0; i < 1000 && text.find("logmark-account") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(log);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_NE(text.find("logmark-account"), std::string::npos);
  EXPECT_EQ(text.find(value), std::string::npos);
}
