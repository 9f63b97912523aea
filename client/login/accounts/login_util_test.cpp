// Saved-account files.
#include <gtest/gtest.h>

#include "Util/algorithm.h"
#include "Util/os_seam.h"
#include "login/accounts/login_util.h"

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
