// Web-account sign-in: the service's sign-in page in the browser control,
// its answer taken only from the service's own hosts, and the sign-in that
// follows; the page callbacks' rules on their own.
#include "NetCore/data_manager.h"
#include "wait_until.h"
#include "Util/text_convert.h"
#include "controls/browser/url_view.h"
#include "controls/control_factory.h"
#include "login/login_test_env.h"
#include "login/web/third_login_ui.h"
#include "win/clock.h"
#include "win/files.h"
#include "win/ini.h"
#include "x11/display.h"
#include "xvfb_server.h"

namespace ui_test = DuiLib::testing;

namespace {

// The browser bridge reads its allowed origins from the engine's data folder beside the program.
void AllowOrigin(const std::string& origin) {
  wchar_t buffer[1024] = {0};
  const DWORD n = GetModuleFileNameW(nullptr, buffer, 1024);
  std::wstring folder(buffer, n);
  folder = folder.substr(0, folder.find_last_of(L"\\/")) + L"\\tempCef";
  CreateDirectoryW(folder.c_str(), nullptr);
  WritePrivateProfileStringW(L"Bridge", L"AllowedOrigins", ::Utf8ToWide(origin).c_str(),
                             (folder + L"\\webpane.ini").c_str());
}

// The browser engine's threads wait on the clock: this test runs on the real one. Its pages show on
// the test's own X server.
class WebSignInTest : public logintest::LoginWindowTest {
 protected:
  void SetUp() override {
    std::string why;
    auto* xvfb = zu::x11::testing::SharedXvfb(&why);
    ASSERT_NE(xvfb, nullptr) << why;
    setenv("DISPLAY", xvfb->name().c_str(), 1);
    ASSERT_TRUE(zu::x11::StartDisplay(xvfb->name().c_str()));
    zu::win::clock::UseRealClock();
    LoginWindowTest::SetUp();
  }
  void TearDown() override {
    LoginWindowTest::TearDown();
    zu::win::clock::UseManualClock();
    zu::x11::StopDisplay();
  }
};

TEST_F(WebSignInTest, ServicePageSignsInAndForeignPagesAreRefused) {
  AllowOrigin(peer.Service().HttpBaseUrl());
  control_ex::RegisterUrlViewControl();
  RegisterCustomControls();
  ASSERT_TRUE(util::util_cef::Instance()->Init(reinterpret_cast<HINSTANCE>(GetModuleHandleW(nullptr))));
  peer.Service().Accounts().SetWebAccountUser(peer.DemoUserId());

  // A page of another host hands over nothing, however it looks.
  {
    auto* pavo = new CPavoLoginUI(Window());
    const std::string foreign = "http://127.0.0.2:" + std::to_string(peer.Service().HttpPort());
    pavo->OnRedirectUrl(foreign + "/web/pavo/thirdRedirect?code=stolen", "");
    auto* qq = new CQQLoginUI(Window());
    qq->OnPageText(foreign + "/x", R"({"code":0,"msg":"success","response":{"sessionId":"s"}})");
    zu::testkit::PumpUntil([] { return false; }, 0.1);
    EXPECT_TRUE(IsWindow(pavo->GetHWND()));
    EXPECT_TRUE(IsWindow(qq->GetHWND()));
    pavo->Close(0);
    qq->Close(0);
    ui_test::RunUntilIdle();
    EXPECT_TRUE(peer.Service().Requests("/api/v1/auth/user/logins").empty());
  }

  // The service's page redirects to an address with a one-off code; the code signs in.
  ASSERT_TRUE(ui->Click(L"btn_pavo_login"));
  ASSERT_NE(CPavoLoginUI::OpenWindow(), nullptr);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return Page() == nullptr; }, 10));
  EXPECT_EQ(CPavoLoginUI::OpenWindow(), nullptr);
  auto logins = peer.Service().Requests("/api/v1/auth/user/logins");
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].params.at("thirdType"), "4");
  EXPECT_EQ(logins[0].params.at("pavoCode").rfind("wc", 0), 0u);
  EXPECT_EQ(peer.Service().Requests(zu::demo::kPathThirdUrl).at(0).params.at("type"), "4");
  EXPECT_EQ(CDataManager::Instance()->CopyUserRecord().userId, peer.DemoUserId());

  // The other page answers the session as page text, taken as it is.
  CDataManager::Instance()->SetUserRecord(UserRecord{});
  CPageManage::Instance()->ShowPage(kPageLogin, 1, nullptr);
  ASSERT_NE(Page(), nullptr);
  ui = std::make_unique<ui_test::Driver>(Window());
  ASSERT_TRUE(ui->Click(L"btn_qq_login"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return Page() == nullptr; }, 10));
  EXPECT_EQ(CDataManager::Instance()->CopyUserRecord().userId, peer.DemoUserId());
  EXPECT_EQ(CDataManager::Instance()->CopyUserRecord().loginKind, 2);
  EXPECT_FALSE(CDataManager::Instance()->CopyUserRecord().session.empty());
  EXPECT_EQ(peer.Service().Requests("/api/v1/auth/user/logins").size(), 1u);
}

TEST(WebSignInCode, CutAtTheFirstAmpersand) {
  EXPECT_EQ(login::CodeOf("https://h/thirdRedirect?code=abc&state=1"), "abc");
  EXPECT_EQ(login::CodeOf("https://h/thirdRedirect?code=abc"), "abc");
  EXPECT_EQ(login::CodeOf("https://h/thirdRedirect?state=1"), "");
  EXPECT_EQ(login::CodeOf("code=x&y", 1), "");
}

}  // namespace
