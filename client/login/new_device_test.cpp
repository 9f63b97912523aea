// The new-device check: a password sign-in the service answers with 1102073
// opens the check, which signs in again with the SMS code of the bound phone.
#include "NetCore/data_manager.h"
#include "demoservice/model.h"
#include "wait_until.h"
#include "Util/text_convert.h"
#include "login/login_test_env.h"
#include "login/new_device_verify_ui.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;

namespace {

class NewDeviceTest : public logintest::LoginWindowTest {};

TEST_F(NewDeviceTest, ChallengeCompletedWithTheSmsCode) {
  peer.Service().Accounts().RequireNewDeviceCheck(shelltest::kAccount);
  Type(L"edit_account", ::Utf8ToWide(shelltest::kAccount));
  Type(L"edit_password", ::Utf8ToWide(shelltest::kPassword));
  ASSERT_TRUE(ui->Click(L"btn_login"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return Page()->NewDeviceCheck() != nullptr; }));
  CNewDeviceVerifyUI* check = Page()->NewDeviceCheck();
  ui_test::Driver box(check->GetHWND());
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !box.Find(L"btn_image_code_get")->GetBkImage().IsEmpty(); }));
  EXPECT_EQ(box.Find(L"label_show_bind_phone")->GetText(), L"138****8000");
  EXPECT_EQ(box.Find(L"label_show_phone_msg")->GetText(), L"请发送验证码至绑定手机：");
  EXPECT_TRUE(box.SavePng(logintest::PngPath("new-device.png")));

  // Neither code may be empty; nothing is sent.
  ui_test::AnswerNextModal(L"yes_button");
  ASSERT_TRUE(box.Click(L"btn_phone_code_get"));
  ui_test::AnswerNextModal(L"yes_button");
  ASSERT_TRUE(box.Click(L"btn_ok"));
  EXPECT_TRUE(ui_test::TakeModalErrors().empty());
  EXPECT_EQ(peer.Service().Requests("/api/v1/auth/user/logins").size(), 1u);
  EXPECT_TRUE(peer.Service().Requests("/api/v1/auth/valid/code/send").empty());

  ASSERT_TRUE(box.TypeText(L"edit_image_code", L"a1b2"));
  ASSERT_TRUE(box.Click(L"btn_phone_code_get"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return box.Find(L"btn_phone_code_get")->GetText() == L"60s"; }));
  EXPECT_EQ(box.Find(L"label_show_phone_msg")->GetText(), L"已发送验证码至绑定手机：");
  const auto sent = peer.Service().Requests("/api/v1/auth/valid/code/send");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].params.at("mobile"), "13800138000");
  EXPECT_EQ(sent[0].params.at("validCode"), "a1b2");

  ASSERT_TRUE(box.TypeText(L"edit_phone_code", L"246810"));
  const HWND checkWindow = box.Window();  // the driver's manager goes with the window
  ASSERT_TRUE(box.Click(L"btn_ok"));
  // Signed in: the check and the login window are gone and the user record is filled.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return Page() == nullptr; }));
  EXPECT_EQ(CDataManager::Instance()->CopyUserRecord().userId, peer.DemoUserId());
  EXPECT_FALSE(IsWindow(checkWindow));
}

TEST_F(NewDeviceTest, FromThePhoneFormTheRetryCarriesTheBoundPhonesCode) {
  peer.Service().Accounts().RequireNewDeviceCheck(shelltest::kAccount);
  ASSERT_TRUE(ui->Click(L"opt_sms_login"));
  Type(L"edit_phone", ::Utf8ToWide(zu::demo::Model::kDemoMobile));
  ASSERT_TRUE(ui->Click(L"btn_get_sms"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return TextOf(L"btn_get_sms") == L"60s"; }, 3));
  Type(L"edit_sms_code", L"246810");
  ASSERT_TRUE(ui->Click(L"btn_login"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return Page()->NewDeviceCheck() != nullptr; }));
  ui_test::Driver box(Page()->NewDeviceCheck()->GetHWND());
  ASSERT_TRUE(box.TypeText(L"edit_image_code", L"a1b2"));
  ASSERT_TRUE(box.Click(L"btn_phone_code_get"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return box.Find(L"btn_phone_code_get")->GetText() == L"60s"; }));
  ASSERT_TRUE(box.TypeText(L"edit_phone_code", L"246810"));
  ASSERT_TRUE(box.Click(L"btn_ok"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return Page() == nullptr; }));
  const auto logins = peer.Service().Requests("/api/v1/auth/user/logins");
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins[0].params.count("riskSmsCode"), 0u);
  EXPECT_EQ(logins[1].params.at("validCode"), "246810");
  EXPECT_EQ(logins[1].params.at("riskSmsCode"), "246810");
  EXPECT_EQ(CDataManager::Instance()->CopyUserRecord().userId, peer.DemoUserId());
}

TEST_F(NewDeviceTest, AFailureWithoutAMessageIsShownOverTheCheck) {
  peer.Service().Accounts().RequireNewDeviceCheck(shelltest::kAccount);
  Type(L"edit_account", ::Utf8ToWide(shelltest::kAccount));
  Type(L"edit_password", ::Utf8ToWide(shelltest::kPassword));
  ASSERT_TRUE(ui->Click(L"btn_login"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return Page()->NewDeviceCheck() != nullptr; }));
  const HWND check = Page()->NewDeviceCheck()->GetHWND();
  ui_test::Driver box(check);
  ASSERT_TRUE(box.TypeText(L"edit_phone_code", L"246810"));
  peer.Service().SetFault("/api/v1/auth/user/logins", zu::demo::Fault::Error(1100001, ""));
  HWND owner = nullptr;
  std::wstring text;
  ui_test::DriveNextModal([&](HWND shown) {
    owner = GetWindow(shown, GW_OWNER);
    if (DuiLib::CControlUI* msg = ui_test::Driver(shown).Find(L"Msg")) text = msg->GetText().GetData();
  });
  ASSERT_TRUE(box.Click(L"btn_ok"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return ui_test::PendingModalAnswers() == 0; }, 5));
  EXPECT_EQ(owner, check);
  EXPECT_EQ(text, L"登录失败，请稍后重试");
}

TEST(NewDevicePhone, MaskedAsFarAsTheNumberReaches) {
  EXPECT_EQ(CNewDeviceVerifyUI::MaskPhone("13800138000"), "138****8000");
  EXPECT_EQ(CNewDeviceVerifyUI::MaskPhone("12345"), "123**");
  EXPECT_EQ(CNewDeviceVerifyUI::MaskPhone("12"), "12");
}

}  // namespace
