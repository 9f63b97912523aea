// The login window's form switch, as the window shows it.
#include <cstdint>

#include "login/login_test_env.h"

using namespace DuiLib;

namespace {

class LoginPageTest : public logintest::LoginWindowTest {
 protected:
  // The colour shown in the underline's row below the centre of an option.
  std::uint32_t UnderlineBelow(const wchar_t* option, int row) {
    CCanvas* canvas = ui->Manager()->Render();
    const RECT r = ui->Find(option)->GetPos();
    const int x = (r.left + r.right) / 2;
    return *reinterpret_cast<const std::uint32_t*>(canvas->GetPixels() + row * canvas->GetStride() + x * 4);
  }
};

TEST_F(LoginPageTest, TheTabUnderlineLiesUnderTheChosenForm) {
  constexpr std::uint32_t kBlue = 0xFF2F6BFFu;
  struct Case {
    const wchar_t* chosen;
    const wchar_t* other;
    const wchar_t* line;
  };
  for (const Case& c : {Case{L"opt_sms_login", L"opt_pwd_login", L"line_sms_login"},
                        Case{L"opt_pwd_login", L"opt_sms_login", L"line_pwd_login"}}) {
    ASSERT_TRUE(Visible(c.chosen)) << c.chosen;
    ASSERT_TRUE(ui->Click(c.chosen));
    ASSERT_TRUE(Visible(c.line)) << c.chosen;
    const int row = (ui->Find(c.line)->GetPos().top + ui->Find(c.line)->GetPos().bottom) / 2;
    EXPECT_EQ(UnderlineBelow(c.chosen, row), kBlue) << c.chosen;
    EXPECT_NE(UnderlineBelow(c.other, row), kBlue) << c.chosen;
  }
  EXPECT_TRUE(ui->SavePng(logintest::PngPath("login-form-tabs.png")));
}

}  // namespace
