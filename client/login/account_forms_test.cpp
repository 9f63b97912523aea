// Registration and the forgotten password inside the login window, driven
// through the kit against the demo service: the validation tables, the
// picture code, the 60 s count-down on the manual clock and the hand-over.
#include <filesystem>

#include "MsgBox/MsgTip.h"
#include "wait_until.h"
#include "Util/os_seam.h"
#include "Util/text_convert.h"
#include "login/forget_password_ui.h"
#include "login/login_test_env.h"
#include "login/register_ui.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;

namespace {

using logintest::LoginWindowTest;

constexpr const char* kSmsPath = "/api/v1/auth/valid/code/send";
constexpr const char* kPicturePath = "/api/v1/auth/code/getCode";

class AccountFormsTest : public LoginWindowTest {
 protected:
  void OpenRegistration() {
    ASSERT_TRUE(ui->Click(L"btn_register"));
    ASSERT_TRUE(WaitPicture(L"verifyCode_button"));
  }
  void OpenForgotten() {
    ASSERT_TRUE(ui->Click(L"btn_forget_pwd"));
    ASSERT_TRUE(WaitPicture(L"btn_veryCode_pwd"));
  }
  bool WaitPicture(const wchar_t* button) {
    return zu::testkit::PumpUntil([&] {
      CControlUI* b = ui->Find(button);
      return b && b->IsEnabled() && !b->GetBkImage().IsEmpty();
    });
  }
  size_t Sent(const char* path) { return peer.Service().Requests(path).size(); }
};

TEST_F(AccountFormsTest, RegistrationRefusesBadInputWithOneErrorRow) {
  OpenRegistration();
  EXPECT_FALSE(Visible(L"vlay_login_type"));
  // The picture came from the service and lies in the user folder under the form's name.
  const std::wstring picture = ui->Find(L"verifyCode_button")->GetBkImage().GetData();
  EXPECT_TRUE(std::filesystem::exists(util::os::NativePath(::W2U(picture))));
  EXPECT_TRUE(ui->SavePng(logintest::PngPath("register.png")));

  struct Case {
    std::wstring account, picture, code, password;
    const wchar_t* button;
    const wchar_t* errorLabel;
    const wchar_t* text;
  };
  const Case cases[] = {
      {L"", L"a1b2", L"", L"", L"getSms_button", L"register_label_email_error", L"请输入邮箱"},
      {L"13800138000", L"a1b2", L"", L"", L"getSms_button", L"register_label_email_error", L"请输入正确的邮箱地址"},
      {L"new@corvane.test", L"", L"", L"", L"getSms_button", L"register_label_img_error", L"请输入图形验证码"},
      {L"new@corvane.test", L"a1", L"", L"", L"getSms_button", L"register_label_img_error",
       L"图形验证码为4-6位字母或数字"},
      {L"new@corvane.test", L"a1b2", L"", L"", L"register_button", L"register_label_smscode_error", L"请输入验证码"},
      {L"new@corvane.test", L"a1b2", L"2468", L"", L"register_button", L"register_label_smscode_error",
       L"验证码为6位字母或数字"},
      {L"new@corvane.test", L"a1b2", L"246810", L"", L"register_button", L"register_label_password_error",
       L"请输入密码"},
      {L"new@corvane.test", L"a1b2", L"246810", L"abcdefgh", L"register_button", L"register_label_password_error",
       L"密码为6-32位字符，且不能包含空格"},
  };
  const wchar_t* rows[] = {L"register_hlay_email_error", L"register_hlay_img_error", L"register_hlay_smscode_error",
                           L"register_hlay_password_error"};
  for (const Case& c : cases) {
    Type(L"account_edit", c.account);
    Type(L"verifyCode_edit", c.picture);
    Type(L"SmsVerify_edit", c.code);
    Type(L"passwd_edit", c.password);
    ASSERT_TRUE(ui->Click(c.button));
    int shown = 0;
    for (const wchar_t* row : rows) shown += Visible(row) ? 1 : 0;
    EXPECT_EQ(shown, 1) << ::W2U(c.account) << " " << ::W2U(c.password);
    EXPECT_EQ(TextOf(c.errorLabel), c.text);
  }
  zu::testkit::PumpUntil([] { return false; }, 0.05);
  EXPECT_EQ(Sent(kSmsPath), 0u);
  EXPECT_TRUE(peer.Service().Requests("/api/v1/auth/user/logins").empty());

  // Code edits keep letters and digits only.
  Type(L"verifyCode_edit", L"ab-");
  EXPECT_EQ(TextOf(L"verifyCode_edit"), L"ab");
}

TEST_F(AccountFormsTest, RegistrationCountsDownAndHandsTheAccountBack) {
  OpenRegistration();
  Type(L"account_edit", L"fresh@corvane.test");
  Type(L"verifyCode_edit", L"a1b2");
  ASSERT_TRUE(ui->Click(L"getSms_button"));
  EXPECT_FALSE(ui->Find(L"getSms_button")->IsEnabled());
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return TextOf(L"getSms_button") == L"60s"; }));
  const auto sent = peer.Service().Requests(kSmsPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].params.at("type"), "email");
  EXPECT_EQ(sent[0].params.at("userEmail"), "fresh@corvane.test");
  EXPECT_EQ(sent[0].params.at("validCode"), "a1b2");

  ui_test::AdvanceClock(1000, 100);
  EXPECT_EQ(TextOf(L"getSms_button"), L"59s");
  ui_test::AdvanceClock(58000, 100);
  EXPECT_EQ(TextOf(L"getSms_button"), L"1s");
  EXPECT_FALSE(ui->Find(L"getSms_button")->IsEnabled());
  ui_test::AdvanceClock(1000, 100);
  EXPECT_EQ(TextOf(L"getSms_button"), L"重新获取");
  EXPECT_TRUE(ui->Find(L"getSms_button")->IsEnabled());

  Type(L"SmsVerify_edit", L"246810");
  Type(L"passwd_edit", L"fresh2026ok");
  ui_test::AnswerNextModal(L"yes_button");
  ASSERT_TRUE(ui->Click(L"register_button"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return Visible(L"vlay_login_type"); }));
  EXPECT_TRUE(ui_test::TakeModalErrors().empty());
  EXPECT_EQ(TextOf(L"edit_account"), L"fresh@corvane.test");
  EXPECT_EQ(TextOf(L"edit_password"), L"fresh2026ok");
  EXPECT_TRUE(peer.Service().Model().CheckPassword("fresh@corvane.test", "fresh2026ok"));
  const auto registered = peer.Service().Requests("/api/v1/auth/user/logins");
  ASSERT_EQ(registered.size(), 1u);
  EXPECT_EQ(registered[0].params.at("loginType"), "email");
  EXPECT_EQ(registered[0].params.at("mobileRegion"), "");
  EXPECT_EQ(registered[0].params.count("mac"), 1u);
}

TEST_F(AccountFormsTest, WrongMailedCodeIsATipAndBackToLoginResetsTheForm) {
  OpenRegistration();
  Type(L"account_edit", L"other@corvane.test");
  Type(L"verifyCode_edit", L"a1b2");
  ASSERT_TRUE(ui->Click(L"getSms_button"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return TextOf(L"getSms_button") == L"60s"; }));
  Type(L"SmsVerify_edit", L"999999");
  Type(L"passwd_edit", L"other2026ok");
  const size_t pictures = Sent(kPicturePath);
  const int tips = OpenMsgTipCount();
  ASSERT_TRUE(ui->Click(L"register_button"));
  // The service has spent the picture: a new one is fetched, the message shows beside the code field.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return Sent(kPicturePath) > pictures && OpenMsgTipCount() > tips; }));
  EXPECT_TRUE(ui_test::TakeModalErrors().empty());
  EXPECT_FALSE(peer.Service().Model().FindUserByAccount("other@corvane.test").has_value());

  ASSERT_TRUE(ui->Click(L"btn_back_login"));
  EXPECT_TRUE(Visible(L"vlay_login_type"));
  for (const wchar_t* edit : {L"account_edit", L"verifyCode_edit", L"SmsVerify_edit", L"passwd_edit"})
    EXPECT_EQ(TextOf(edit), L"") << ::W2U(edit);
  EXPECT_EQ(TextOf(L"getSms_button"), L"获取验证码");
  EXPECT_TRUE(ui->Find(L"getSms_button")->IsEnabled());
  EXPECT_EQ(Page()->RegisterPage()->Form().Counter(), 60u);
}

TEST_F(AccountFormsTest, ForgottenPasswordChecksAndResets) {
  OpenForgotten();
  EXPECT_TRUE(ui->SavePng(logintest::PngPath("forget-password.png")));
  // A number longer than a mobile number is refused keystroke by keystroke.
  Type(L"edit_account_pwd", L"1380013800012");
  EXPECT_EQ(TextOf(L"edit_account_pwd"), L"13800138000");

  struct Case {
    std::wstring account, picture, code, password;
    const wchar_t* errorLabel;
    const wchar_t* text;
  };
  const Case cases[] = {
      {L"", L"a1b2", L"246810", L"new2026ok", L"forget_label_email_error", L"请输入手机号"},
      {L"not-an-account", L"a1b2", L"246810", L"new2026ok", L"forget_label_email_error", L"请输入正确的手机号或邮箱"},
      {::Utf8ToWide(shelltest::kAccount), L"", L"246810", L"new2026ok", L"forget_label_img_error", L"请输入图形验证码"},
      {::Utf8ToWide(shelltest::kAccount), L"a1b2", L"", L"new2026ok", L"forget_label_smscode_error", L"请输入验证码"},
      {::Utf8ToWide(shelltest::kAccount), L"a1b2", L"246810", L"", L"forget_label_password_error", L"请输入新密码"},
  };
  for (const Case& c : cases) {
    Type(L"edit_account_pwd", c.account);
    Type(L"edit_code_pwd", c.picture);
    Type(L"edit_SmsVerify_pwd", c.code);
    Type(L"edit_passwd_pwd", c.password);
    ASSERT_TRUE(ui->Click(L"btn_forgetPasswd"));
    EXPECT_EQ(TextOf(c.errorLabel), c.text) << ::W2U(c.account);
  }
  zu::testkit::PumpUntil([] { return false; }, 0.05);
  EXPECT_TRUE(peer.Service().Requests("/api/v1/auth/user/forget-pwd").empty());

  Type(L"edit_account_pwd", ::Utf8ToWide(shelltest::kAccount));
  Type(L"edit_code_pwd", L"a1b2");
  ASSERT_TRUE(ui->Click(L"btn_getSms_pwd"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return TextOf(L"btn_getSms_pwd") == L"60s"; }));
  EXPECT_EQ(peer.Service().Requests(kSmsPath).at(0).params.at("type"), "forget-pwd-email");
  Type(L"edit_SmsVerify_pwd", L"246810");
  Type(L"edit_passwd_pwd", L"renewed2026");
  ui_test::AnswerNextModal(L"yes_button");
  ASSERT_TRUE(ui->Click(L"btn_forgetPasswd"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return TextOf(L"edit_password") == L"renewed2026"; }));
  EXPECT_TRUE(ui_test::TakeModalErrors().empty());
  EXPECT_EQ(TextOf(L"edit_account"), ::Utf8ToWide(shelltest::kAccount));
  EXPECT_TRUE(Visible(L"vlay_login_type"));
  EXPECT_TRUE(peer.Service().Model().CheckPassword(shelltest::kAccount, "renewed2026"));
}

}  // namespace
