// The account endpoints: picture codes, registration and reset, the new-device check, signed-in devices
// and agreement messages.
#include "test_client.h"

namespace zu::demo::test {
namespace {

class AccountEndpointsTest : public ServiceTest {
 protected:
  int Code(const GatewayCall& call) { return call.Send(svc).Json().value()["code"].asInt(); }
};

TEST_F(AccountEndpointsTest, PictureCodesAreRawPngOnGet) {
  for (const char* path : {kPathImageCode, kPathLoginImage, kPathRiskImageCode}) {
    GatewayCall call = Call(path, {{"type", "email"}});
    call.post = false;
    const HttpResult r = call.Send(svc);
    EXPECT_EQ(r.status, 200) << path;
    EXPECT_EQ(r.body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << path;
  }
}

TEST_F(AccountEndpointsTest, RegisterAndResetCheckTheirCodes) {
  const std::string code = svc.Options().smsCode;
  auto reg = [&](const std::string& email, const std::string& valid) {
    return Code(
        Call(kPathLogins, {{"loginType", "email"}, {"userEmail", email}, {"pwd", "abcd1234"}, {"validCode", valid}}));
  };
  EXPECT_EQ(reg("new@example.com", "000000"), 1102026);
  EXPECT_EQ(reg("new@example.com", code), kCodeOk);
  EXPECT_EQ(reg("new@example.com", code), 1102027);
  EXPECT_TRUE(svc.Model().CheckPassword("new@example.com", "abcd1234"));

  auto reset = [&](const std::string& valid) {
    return Code(Call(
        kPathForgetPassword,
        {{"type", "forget-pwd-email"}, {"userEmail", "new@example.com"}, {"validCode", valid}, {"pwd", "newpass99"}}));
  };
  EXPECT_EQ(reset("111111"), 1102026);
  EXPECT_EQ(reset(code), kCodeOk);
  EXPECT_TRUE(svc.Model().CheckPassword("new@example.com", "newpass99"));

  EXPECT_EQ(Code(Call(kPathSmsSend, {{"type", "email"}, {"userEmail", "a@b.cn"}, {"validCode", "zzzz"}})),
            kCodeWrongImageCode);
  EXPECT_EQ(
      Code(Call(kPathSmsSend, {{"type", "email"}, {"userEmail", "a@b.cn"}, {"validCode", AccountData::kImageCode}})),
      kCodeOk);
}

TEST_F(AccountEndpointsTest, DevicesAndAgreements) {
  svc.Accounts().AddMachine(user, {"m-1", "office", "2026-01-01 10:00:00", "pc"});
  svc.Accounts().AddMachine(user, {"m-2", "home", "2026-01-02 10:00:00", "pc"});
  auto list = Call(kPathLoginMachines, {{"pageNo", "1"}, {"pageSize", "200"}}).Send(svc).Json().value();
  ASSERT_EQ(list["data"].size(), 2u);
  EXPECT_EQ(Code(Call(kPathDeleteLoginMachine, {{"machineUnique", "m-1"}})), kCodeOk);
  EXPECT_EQ(Code(Call(kPathDeleteLoginMachine, {{"machineUnique", "m-1"}})), kCodeBadParameter);
  EXPECT_EQ(svc.Accounts().Machines(user).size(), 1u);

  svc.Accounts().AddAgreement(user, {7, "t7", "c7"});
  svc.Accounts().AddAgreement(user, {8, "t8", "c8"});
  for (const char* bad : {"", "7,,8", "7;8", "x"})
    EXPECT_EQ(Code(Call(kPathAgreementsRead, {{"messageIds", bad}})), kCodeBadParameter) << bad;
  EXPECT_EQ(Code(Call(kPathAgreementsRead, {{"messageIds", "7"}})), kCodeOk);
  auto unread = Call(kPathAgreements).Send(svc).Json().value();
  ASSERT_EQ(unread["data"].size(), 1u);
  EXPECT_EQ(unread["data"][0]["messageId"].asInt64(), 8);
}

}  // namespace
}  // namespace zu::demo::test
