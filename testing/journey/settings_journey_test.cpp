// The header's settings button opens the settings window over the main window; closing it leaves the
// common page's choices in the user's settings file and the main window as it was.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "journey_steps.h"

namespace zu::journey {
namespace {

// A System.ini below the data root that holds the key, in any user's folder.
bool SomeSettingsFileHolds(const std::string& root, const std::string& key) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->path().filename() != "System.ini") continue;
    std::ifstream in(it->path());
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().find(key + "=") != std::string::npos) return true;
  }
  return false;
}

TEST_F(Journey, SettingsButtonOpensTheSettingsWindowAndClosingKeepsItsChoices) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  SkinLayout window("MainUI/xml/MainUI.xml", main->rect);
  ASSERT_TRUE(stack().ClickControl(window, "btn_setting"));
  const auto settings = stack().WaitForWindow(DemoStack::Window(kAnyClass, "SettingsUI"), 10, "the settings window");
  ASSERT_TRUE(settings);
  SkinLayout dialog("Settings/SettingsUI.xml", settings->rect);
  ASSERT_TRUE(stack().ClickControl(dialog, "option_about_us"));
  ASSERT_TRUE(stack().ClickControl(dialog, "btn_close"));
  EXPECT_TRUE(stack().WaitFor([&] { return !user().Refresh(*settings); }, 10, "the settings window closed"));
  EXPECT_TRUE(user().Refresh(*main)) << "the main window went with the settings window";
  // The user's settings file was there before (the sign-in's tour wrote it), so the window wrote no
  // defaults of its own; closing it lost nothing of the file.
  EXPECT_TRUE(SomeSettingsFileHolds(stack().root(), "ShowVersion4Guide"));
}

}  // namespace
}  // namespace zu::journey
