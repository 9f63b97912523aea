// The start-up locale prompt: when it comes, what its buttons report, and the
// not-again mark it keeps.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "NetCore/data_manager.h"
#include "RegionPrompt/area_language_setting_wnd.h"
#include "Util/message_window.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/sys_info.h"
#include "Util/ui/ui_helpers.h"
#include "app/shell_test_env.h"
#include "duilib/testing/Driver.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;

namespace {

class RegionPromptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CMessageWindow::Instance();
    CPaintManagerUI::SetResourceType(UILIB_FILE);
    CPaintManagerUI::SetResourcePath(ZU_SKIN_SOURCE_DIR L"/");
    InstallUiKitLanguageBridge();
    CDataManager::Instance()->Reset();  // before sign-in: the data folder's own System.ini
    ini = util::Path::Instance()->GetSystemIniPath();
    util::os::RemoveFile(ini);
    // The locale is handed in: the environment cannot change while the client's threads read it.
    util::CSysInfo::SetLocaleVariables(std::map<std::string, std::string>{});
  }
  void TearDown() override {
    ui_test::ClearModalAnswers();
    ui_test::TakeModalErrors();
    util::CSysInfo::SetLocaleVariables(std::nullopt);
  }
  static void SetLocale(const char* lang) {
    util::CSysInfo::SetLocaleVariables(std::map<std::string, std::string>{{"LANG", lang}});
  }
  // Runs the check; the prompt, when it comes, is driven by `drive`. True when it came.
  bool Check(std::function<void(ui_test::Driver&)> drive) {
    bool shown = false;
    ui_test::DriveNextModal([&](HWND window) {
      shown = true;
      ui_test::Driver ui(window);
      drive(ui);
    });
    CheckAreaLanguageSetting();
    if (!shown) ui_test::ClearModalAnswers();
    return shown;
  }
  std::string ini;
};

TEST_F(RegionPromptTest, TheEnvironmentsLocaleDecides) {
  const struct {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    bool prompt;
  } cases[] = {
      {nullptr, nullptr, "zh_CN.UTF-8", false},
      {nullptr, nullptr, "zh_CN", false},
      {nullptr, nullptr, "zh_TW.UTF-8", true},
      {nullptr, nullptr, "en_US.UTF-8", true},
      {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", false},
      {"en_US.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", true},
      {nullptr, nullptr, "zh_CN.GB18030@euro", false},
      {nullptr, nullptr, nullptr, true},
      {nullptr, nullptr, "zh-cn", true},
  };
  for (const auto& c : cases) {
    std::map<std::string, std::string> variables;
    for (auto [name, value] : {std::pair{"LC_ALL", c.lcAll}, {"LC_CTYPE", c.lcCtype}, {"LANG", c.lang}})
      if (value) variables[name] = value;
    util::CSysInfo::SetLocaleVariables(variables);
    EXPECT_EQ(util::CSysInfo::Instance()->NeedsAreaPrompt(), c.prompt)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " " << (c.lang ? c.lang : "-");
  }
}

TEST_F(RegionPromptTest, NotAgainIsKeptHoweverThePromptCloses) {
  SetLocale("en_US.UTF-8");
  // The set button keeps the window open (nothing to open here); closing without the box writes 0.
  EXPECT_TRUE(Check([](ui_test::Driver& ui) {
    EXPECT_TRUE(ui.Click(L"btn_ok"));
    EXPECT_TRUE(ui.Click(L"btn_ok"));
    EXPECT_TRUE(ui.Find(L"btn_cancer")->IsVisible());
    EXPECT_TRUE(ui.Click(L"btn_close1"));
  }));
  EXPECT_EQ(util::os::IniGetInt(ini, "System Settings", "AreaSettingNotPopTip", -1), 0);
  // With the box ticked the mark becomes 1 and the next start shows nothing.
  EXPECT_TRUE(Check([](ui_test::Driver& ui) {
    EXPECT_TRUE(ui.Select(L"opt_sel", 1));
    EXPECT_TRUE(ui.Click(L"btn_cancer"));
  }));
  EXPECT_EQ(util::os::IniGetInt(ini, "System Settings", "AreaSettingNotPopTip", -1), 1);
  EXPECT_FALSE(Check([](ui_test::Driver&) {}));
  // Simplified Chinese needs no prompt at all.
  util::os::RemoveFile(ini);
  SetLocale("zh_CN.UTF-8");
  EXPECT_FALSE(Check([](ui_test::Driver&) {}));
  EXPECT_FALSE(util::os::PathExists(ini));
}

}  // namespace
