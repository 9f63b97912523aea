// Binding a phone at sign-in when the reminder asks for it, before the main window.
#include "NetCore/data_manager.h"
#include "wait_until.h"
#include "Util/text_convert.h"
#include "login/login_params.h"
#include "login/login_test_env.h"

namespace ui_test = DuiLib::testing;

namespace {

class BindPhoneTest : public logintest::LoginWindowTest {};

TEST_F(BindPhoneTest, ReminderOpensTheBindingAndBindingGoesOn) {
  peer.Service().Accounts().RequirePhoneBinding(peer.DemoUserId());
  // A saved web account signs in by itself; the reminder follows such a sign-in.
  LoginParams saved;
  saved.kind = 4;
  saved.account = std::to_string(peer.DemoUserId());
  saved.openId = peer.Service().Model().IssueLoginToken(peer.DemoUserId());
  saved.automatic = true;
  ASSERT_TRUE(Page()->Login().StartLogin(saved));
  ASSERT_TRUE(zu::testkit::PumpUntil([] { return FindWindowW(L"LoginBindPhoneUI", nullptr) != nullptr; }));
  EXPECT_NE(Page(), nullptr);  // the main window waits for the binding
  ui_test::Driver bind(FindWindowW(L"LoginBindPhoneUI", nullptr));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !bind.Find(L"btn_bind_img")->GetBkImage().IsEmpty(); }));
  const auto picture = peer.Service().Requests(zu::demo::kPathImageCode).back();
  EXPECT_EQ(picture.params.at("type"), "7");
  EXPECT_TRUE(bind.SavePng(logintest::PngPath("bind-phone.png")));

  ASSERT_TRUE(bind.TypeText(L"edit_bind_phone", L"13900139000"));
  ASSERT_TRUE(bind.TypeText(L"edit_bind_img", L"a1b2"));
  ASSERT_TRUE(bind.Click(L"btn_bind_sms"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return bind.Find(L"btn_bind_sms")->GetText() == L"60s"; }));
  ASSERT_TRUE(bind.TypeText(L"edit_bind_sms", L"246810"));
  ASSERT_TRUE(bind.Click(L"btn_bind_ok"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return Page() == nullptr; }));
  const auto bound = peer.Service().Requests(zu::demo::kPathBindPhone);
  ASSERT_EQ(bound.size(), 1u);
  EXPECT_EQ(bound[0].params.at("smsCode"), "246810");
  EXPECT_EQ(peer.Service().Model().FindUser(peer.DemoUserId())->mobile, "13900139000");
}

}  // namespace
