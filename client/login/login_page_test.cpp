// The login window's form switch and its language row, as the window shows them.
#include <cstdint>

#include "Util/language.h"
#include "login/login_test_env.h"

using namespace DuiLib;

namespace {

class LoginPageTest : public logintest::LoginWindowTest {
 protected:
  // The colour shown in the underline's row below the centre of an option.
  std::uint32_t UnderlineBelow(const wchar_t* option, int row) {
    // Draws the window as it is now, so the colour read below belongs to the current choice.
    CCanvas* canvas = ui->Manager()->Render();
    const RECT r = ui->Find(option)->GetPos();
    const int x = (r.left + r.right) / 2;
    // A pixel takes 4 bytes and a row takes the stride: with a stride of 400, row 2 and x 10 lie
    // at byte 840.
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
  // Both cases run in the same window, so the second also proves that the line leaves the form
  // chosen before.
  for (const Case& c : {Case{L"opt_sms_login", L"opt_pwd_login", L"line_sms_login"},
                        Case{L"opt_pwd_login", L"opt_sms_login", L"line_pwd_login"}}) {
    ASSERT_TRUE(Visible(c.chosen)) << c.chosen;
    ASSERT_TRUE(ui->Click(c.chosen));
    ASSERT_TRUE(Visible(c.line)) << c.chosen;
    // The middle of the chosen line serves for both options: blue must be found below the chosen
    // one and not below the other at the same height.
    const int row = (ui->Find(c.line)->GetPos().top + ui->Find(c.line)->GetPos().bottom) / 2;
    EXPECT_EQ(UnderlineBelow(c.chosen, row), kBlue) << c.chosen;
    EXPECT_NE(UnderlineBelow(c.other, row), kBlue) << c.chosen;
  }
  EXPECT_TRUE(ui->SavePng(logintest::PngPath("login-form-tabs.png")));
}

TEST_F(LoginPageTest, TheLanguageRowOffersTheLanguagesAndShowsTheChosenOne) {
  LanguageManager::Instance()->Init();
  LanguageManager::Instance()->SetLanguage(0);
  // The page is closed and shown again so that it is built with the language just set.
  CPageManage::Instance()->CloseAllPages();
  DuiLib::testing::RunUntilIdle();
  CPageManage::Instance()->ShowPage(kPageLogin, 0, nullptr);
  // The old driver belongs to the closed window, so a new one is needed for the new window.
  ui = std::make_unique<DuiLib::testing::Driver>(Window());
  EXPECT_EQ(TextOf(L"btn_set_lang_text"), L"简体中文");
  EXPECT_EQ(TextOf(L"label_intro_title"), L"柯万专业版");
  EXPECT_EQ(TextOf(L"label_intro_detail"), L"云手机，随时随地在线");
  EXPECT_TRUE(ui->FindAs<COptionUI>(L"opt_set_lang")->IsSelected());

  int offered = 0;
  std::wstring chosenText;
  // Registered before the click, because the list is modal and has to be operated while the click
  // is still being handled.
  DuiLib::testing::DriveNextModal([&](HWND popup) {
    DuiLib::testing::Driver list(popup);
    auto* languages = list.FindAs<CListUI>(L"language_list");
    ASSERT_NE(languages, nullptr);
    offered = languages->GetCount();
    // A failed ASSERT leaves only this lambda, not the test, which is why the count is checked
    // again after the click.
    ASSERT_EQ(offered, 3);
    EXPECT_TRUE(list.SavePng(logintest::PngPath("language-list.png")));
    // Item 2 is the third row; the index and the English text expected below follow from it.
    list.Click(languages->GetItemAt(2));
  });
  ASSERT_TRUE(ui->Click(L"btn_set_lang_text"));
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(offered, 3);
  EXPECT_EQ(LanguageManager::Instance()->GetCurrentIndex(), 2);
  EXPECT_EQ(TextOf(L"btn_set_lang_text"), L"English");
  EXPECT_TRUE(ui->FindAs<COptionUI>(L"opt_set_lang")->IsSelected());
  // The language manager is a single shared instance, so the choice would otherwise carry over
  // into later tests.
  LanguageManager::Instance()->SetLanguage(0);
}

}  // namespace
