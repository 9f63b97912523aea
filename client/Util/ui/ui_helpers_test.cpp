#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "duilib/UIlib.h"
#include "duilib/testing/Driver.h"
#include "../language.h"
#include "lang_list_ui.h"
#include "ui_helpers.h"

using namespace DuiLib;

namespace {

TEST(UiHelpersTest, EditLimitCountsWideCharactersTwice) {
  CEditUI edit;
  edit.SetText(std::wstring(30, L'中').c_str());
  CommonUtil::LimitEditText(&edit);
  EXPECT_EQ(std::wstring(edit.GetText().GetData()), std::wstring(25, L'中'));
  long start = 0, end = 0;
  edit.GetSel(start, end);
  EXPECT_EQ(end, 25);
  edit.SetText(std::wstring(51, L'a').c_str());
  CommonUtil::LimitEditText(&edit);
  EXPECT_EQ(edit.GetText().GetLength(), 50);
}

TEST(UiHelpersTest, LabelWidthIsTextPlusPaddingAndGroupIdRoundTrips) {
  CPaintManagerUI pm;
  CLabelUI label;
  label.SetText(L"Hello world");
  label.SetTextPadding(RECT{4, 0, 6, 0});
  CommonUtil::FitLabelWidth(&pm, &label);
  const int text = CRenderEngine::MeasureTextWidth(pm.GetFontInfo(label.GetFont()), L"Hello world");
  EXPECT_GT(text, 0);
  EXPECT_EQ(label.GetFixedWidth(), text + 10);
  EXPECT_EQ(GetGroupIdAttr(&label), 0);
  SetGroupIdAttr(&label, 9007199254740993LL);
  EXPECT_EQ(GetGroupIdAttr(&label), 9007199254740993LL);
}

TEST(UiHelpersTest, LanguageTextWrapsAtTheLabelWidth) {
  CPaintManagerUI pm;
  CResourceManager::GetInstance()->AddText(L"id_test_long", L"one two three four five six seven eight nine ten");
  CLabelUI narrow, wide;
  narrow.SetFixedWidth(60);
  wide.SetFixedWidth(2000);
  const int tall = SetLangTextFitted(&pm, &narrow, L"id_test_long");
  const int flat = SetLangTextFitted(&pm, &wide, L"id_test_long");
  EXPECT_EQ(std::wstring(narrow.GetText().GetData()), L"one two three four five six seven eight nine ten");
  EXPECT_GT(flat, 0);
  EXPECT_GT(tall, 2 * flat);
  EXPECT_EQ(narrow.GetFixedHeight(), tall);
}

TEST(UiHelpersTest, LanguageBridgeSwitchesTheKit) {
  InstallUiKitLanguageBridge();
  CResourceManager::GetInstance()->AddText(L"id_text_second", L"秒");
  EXPECT_EQ(util::LookupText("id_text_second"), "秒");
  EXPECT_EQ(util::LookupText("id_unknown_here"), "id_unknown_here");
  LanguageManager::Instance()->SetLanguage(1);
  EXPECT_EQ(std::wstring(CResourceManager::GetInstance()->GetLanguage().GetData()), L"zh-TW");
  LanguageManager::Instance()->SetUiSwitch(nullptr);
  util::SetTextLookup(nullptr);
}

TEST(LangListTest, ThreeOfferedLanguagesMakeA184PixelPopupAndAClickChooses) {
  const std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/zu_langlist_skin";
  std::filesystem::create_directories(dir + "/LoginUI");
  std::ofstream(dir + "/LoginUI/LangListUI.xml")
      << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Window size=\"272,112\">\n"
         "<VerticalLayout><List name=\"language_list\"/></VerticalLayout>\n</Window>\n";
  CPaintManagerUI::SetResourcePath((std::filesystem::path(dir).wstring() + L"/").c_str());
  CLangListUI popup(nullptr);
  ASSERT_NE(popup.CreatePopup(), nullptr);
  popup.FillItems({0, 1, 2});
  RECT rc{};
  GetWindowRect(popup.GetHWND(), &rc);
  EXPECT_EQ(rc.right - rc.left, 272);
  EXPECT_EQ(rc.bottom - rc.top, 184);
  popup.ShowAt(100, 50);
  GetWindowRect(popup.GetHWND(), &rc);
  EXPECT_EQ(rc.bottom - rc.top, 184);
  auto* list = static_cast<CListUI*>(popup.GetPaintManager().FindControl(L"language_list"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 3);
  EXPECT_EQ(std::wstring(list->GetItemAt(2)->GetUserData().GetData()), L"2");
  TNotifyUI msg;
  msg.sType = DUI_MSGTYPE_ITEMCLICK;
  msg.pSender = list->GetItemAt(2);
  popup.GetPaintManager().SendNotify(msg);
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(popup.ChosenIndex(), 2);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
