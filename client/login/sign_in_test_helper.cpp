#include "login/sign_in_test_helper.h"

#include <gtest/gtest.h>

#include "Module/WndBase/PageManage.h"
#include "Util/text_convert.h"
#include "app/shell_test_env.h"
#include "duilib/testing/Driver.h"

namespace logintest {

void StartPasswordSignIn(const std::wstring& password) {
  CPageManage::Instance()->ShowPage(kPageLogin, 0, nullptr);
  DuiLib::testing::Driver login(CPageManage::Instance()->GetPageWnd(kPageLogin));
  // The last form used comes back; a saved account may have filled it already.
  EXPECT_TRUE(login.Click(L"opt_pwd_login"));
  login.Find(L"edit_account")->SetText(L"");
  login.Find(L"edit_password")->SetText(L"");
  EXPECT_TRUE(login.TypeText(L"edit_account", ::Utf8ToWide(shelltest::kAccount)));
  EXPECT_TRUE(login.TypeText(L"edit_password", password));
  EXPECT_TRUE(login.Click(L"btn_login"));
}

void StartPasswordSignIn() { StartPasswordSignIn(::Utf8ToWide(shelltest::kPassword)); }

}  // namespace logintest
