// The settings window driven through the kit: the common page's choices
// written and read back by a new window, the hot keys registered, refused on
// a conflict with the old key kept, changed and shown again, the model name's
// cut and the start with the system.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "NetCore/data_manager.h"
#include "Settings/autostart.h"
#include "Settings/settings_common_ui.h"
#include "Settings/settings_ui.h"
#include "MsgBox/MsgTip.h"
#include "Settings/settings_interface_ui.h"
#include "Settings/tool_order.h"
#include "Util/hot_key.h"
#include "controls/control_factory.h"
#include "controls/edit_controls.h"
#include "Util/language.h"
#include "Util/ui/ui_helpers.h"
#include "Util/message_window.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/text_convert.h"
#include "app/shell_test_env.h"
#include "duilib/Control/UIButton.h"
#include "duilib/testing/Driver.h"
#include "win/clock.h"
#include "win/test.h"
#include "win/window.h"
#include "Util/ui/window_test_env.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;

namespace {

// GoogleTest runs SetUp once before the first test and TearDown once after the last, so the tests
// share one skin and one set of registered controls.
class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    uitest::StartWindowTests({ZU_SKIN_SOURCE_DIR L"/", ZU_PNG_DIR});
    RegisterCustomControls();
  }
  void TearDown() override { uitest::EndWindowTests(); }
};
// The variable exists only to make the call happen during static initialisation, before the tests
// run. GoogleTest takes ownership of the environment and deletes it, so nothing here may delete
// it.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

// Stands for the main window, which the hot keys are registered for.
struct HostWindow : uitest::OwnerWindow {
  HostWindow() : OwnerWindow(900, 700) {}
};

// Gives each test a signed-in user, a host window and no stored settings, hot keys or window data.
// A test opens one settings window at a time; closing it and opening another is how the tests
// prove that a value came from storage and not from memory.
class SettingsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UserRecord user;
    user.userId = 4711;
    user.account = "settings@corvane.test";
    user.session = "s";
    CDataManager::Instance()->SetUserRecord(user);
    // Both ini files and the registry key of the hot keys are removed, so a key that a test finds
    // was written by that test. What one case stores cannot decide the result of the next.
    ini = util::Path::Instance()->GetSystemIniPath();
    util::os::RemoveFile(ini);
    util::os::RemoveFile(util::Path::Instance()->GetWindowsDataIniPath());
    util::os::RegDeleteKeyTree(util::os::Hive::CurrentUser, util::HotKeyManger::UserKey());
    util::HotKeyManger::Instance()->SetMainWindow(host.hwnd);
  }
  // The window goes first, while the host is still there. Then come the things that outlive a
  // test: registered hot keys, occupied combinations, queued modal answers, recorded modal errors
  // and the user data.
  void TearDown() override {
    Close();
    util::HotKeyManger::Instance()->UnregisterAll(host.hwnd);
    // With modifiers 6 this gives back the Ctrl+Shift+C that the conflict test occupies. Doing it
    // here covers a test that stopped early at a failed ASSERT.
    for (UINT mods : {0u, 2u, 6u}) zu::win::test::OccupyHotKey(mods, 'C', false);
    ui_test::ClearModalAnswers();
    ui_test::TakeModalErrors();
    CDataManager::Instance()->Reset();
  }
  // Overwrites the window pointer, so Close has to come before a second Open in the same test. The
  // clock moves by 600 ms because the window's hot-key timer is set to 500 ms.
  CSettingsUI* Open() {
    window = new CSettingsUI(host.hwnd);
    ::ShowWindow(window->GetHWND(), SW_SHOW);
    ui_test::RunUntilIdle();
    // The hot keys load half a second after the window opened.
    ui_test::AdvanceClock(600);
    return window;
  }
  // Destroys the native window and lets the pending messages run before the object is deleted,
  // since those messages may still reach it. Clearing the pointer makes a second call harmless,
  // which TearDown relies on when the test has already closed its window.
  void Close() {
    if (!window) return;
    DestroyWindow(window->GetHWND());
    ui_test::RunUntilIdle();
    delete window;
    window = nullptr;
  }
  std::string Text(ui_test::Driver& ui, const wchar_t* name) { return ::W2U(ui.Find(name)->GetText().GetData()); }
  bool Selected(ui_test::Driver& ui, const wchar_t* name) { return ui.FindAs<COptionUI>(name)->IsSelected(); }
  // The result -99 stands for a key that is not in the file. It differs from the values the pages
  // store, among them the -1 of ViewMode, so a test can show that nothing was written.
  int Ini(const char* section, const char* key) { return util::os::IniGetInt(ini, section, key, -99); }
  // Reads one half of a stored hot key. The boss key keeps its modifiers under index 1 and its key
  // code under 2; the screenshot key uses 3 and 4. An absent value comes back empty and compares
  // unequal to every number.
  std::optional<uint32_t> Stored(int index) {
    return util::os::RegGetDword(util::os::Hive::CurrentUser, util::HotKeyManger::UserKey(),
                                 "GlobalHotKey" + std::to_string(index));
  }
  // Types a combination into a hot-key field as the user does.
  void TypeHotKey(ui_test::Driver& ui, const wchar_t* field, UINT vk, bool ctrl, bool shift, bool alt) {
    // The click puts the focus in the field, so that the key press goes there. A failed ASSERT in
    // this helper leaves only the helper; the calling test goes on to its own checks.
    ASSERT_TRUE(ui.Click(field));
    ASSERT_TRUE(ui.PressKey(vk, ctrl, shift, alt));
  }

  // As a member of the fixture the host outlives TearDown, which still needs its handle to
  // unregister the hot keys.
  HostWindow host;
  CSettingsUI* window = nullptr;
  std::string ini;
};

// The first window changes four choices and saves them. The second must show them without having
// been told, so its state can only come from the settings file.
TEST_F(SettingsWindowTest, CommonChoicesAreWrittenAndReadBackByTheNextWindow) {
  {
    ui_test::Driver ui(Open()->GetHWND());
    // No settings file yet: closing hides to the tray, and the page writes every key at once.
    EXPECT_TRUE(Selected(ui, L"check_donot_exit"));
    // The defaults are in the file before a choice is made or the save button clicked.
    EXPECT_EQ(Ini("System Settings", "ExitProgram"), 0);
    EXPECT_EQ(Ini("System Settings", "ViewMode"), -1);
    EXPECT_EQ(Ini("Camera", "open"), 0);
    EXPECT_EQ(Text(ui, L"label_versions"), "当前版本：1.00.004");

    ASSERT_TRUE(ui.Select(L"check_topmost_yes", 1));
    ASSERT_TRUE(ui.Select(L"opt_flip_mode", 1));
    ASSERT_TRUE(ui.Select(L"check_camera", 1));
    ASSERT_TRUE(ui.Select(L"check_exit", 1));
    ASSERT_TRUE(ui.Click(L"btn_common_save"));
    EXPECT_TRUE(ui.SavePng(std::string(ZU_PNG_DIR) + "/settings-common.png"));
    EXPECT_EQ(Ini("System Settings", "TopMost"), 1);
    EXPECT_EQ(Ini("System Settings", "ViewMode"), 1);
    EXPECT_EQ(Ini("System Settings", "ExitProgram"), 1);
    EXPECT_EQ(Ini("Camera", "open"), 1);
    // The view mode went from -1 to 1 within this window. The second window starts from the stored
    // 1, so there the same question is answered with false.
    EXPECT_TRUE(window->CommonPage()->ViewModeChanged());
    Close();
  }
  ui_test::Driver ui(Open()->GetHWND());
  EXPECT_TRUE(Selected(ui, L"check_topmost_yes"));
  EXPECT_TRUE(Selected(ui, L"opt_flip_mode"));
  EXPECT_FALSE(Selected(ui, L"opt_roll_mode"));
  EXPECT_TRUE(Selected(ui, L"check_exit"));
  EXPECT_FALSE(Selected(ui, L"check_donot_exit"));
  EXPECT_TRUE(Selected(ui, L"check_camera"));
  EXPECT_FALSE(Selected(ui, L"check_microphone"));
  EXPECT_FALSE(window->CommonPage()->ViewModeChanged());
  // Turning the camera off leaves word for its window; the microphone was never on.
  ASSERT_TRUE(ui.Select(L"check_camera", 0));
  // The save button is not clicked in this part: the checks that follow find the camera and
  // view-mode values in the file straight after the selections.
  ASSERT_TRUE(ui.Select(L"opt_roll_mode", 1));
  EXPECT_EQ(Ini("Camera", "open"), 0);
  EXPECT_EQ(Ini("Camera", "close"), 1);
  EXPECT_EQ(Ini("MicroPhone", "close"), -99);
  EXPECT_EQ(Ini("System Settings", "ViewMode"), -1);
  // The about page shows the version too.
  ASSERT_TRUE(ui.Select(L"option_about_us", 1));
  EXPECT_TRUE(ui.Find(L"label_version")->IsVisible());
  EXPECT_EQ(Text(ui, L"label_version"), "当前版本：V1.00.004");
}

// Takes the boss key through three states: a free combination, an occupied one and another free
// one. After each save both the registry and the firing of the key are checked, because a stored
// key need not be a registered one.
TEST_F(SettingsWindowTest, HotKeyRegisteredRefusedOnConflictKeepingTheOldOneThenChanged) {
  ui_test::Driver ui(Open()->GetHWND());
  TypeHotKey(ui, L"hotkey_boss_key", 'B', true, false, true);
  EXPECT_EQ(ui.Find(L"hotkey_boss_key")->GetText(), L"Ctrl + Alt + B");
  ASSERT_TRUE(ui.Click(L"btn_common_save"));
  // Modifiers are a sum of the Windows bits Alt 1, Ctrl 2 and Shift 4. Ctrl+Alt is therefore 3
  // here, and Ctrl+Shift further down is 6.
  EXPECT_EQ(Stored(1), 3u);
  EXPECT_EQ(Stored(2), static_cast<uint32_t>('B'));
  EXPECT_TRUE(zu::win::test::FireHotKey(3, 'B'));

  // Another program holds Ctrl+Shift+C: the page says so, stores nothing and Ctrl+Alt+B still works.
  zu::win::test::OccupyHotKey(6, 'C');
  TypeHotKey(ui, L"hotkey_boss_key", 'C', true, true, false);
  // The answer is queued before the click because the message box opens inside it, and the click
  // would otherwise meet a box that nobody answers. That no modal error was recorded is checked
  // right after.
  ui_test::AnswerNextModalWithCode(1);
  ASSERT_TRUE(ui.Click(L"btn_common_save"));
  EXPECT_TRUE(ui_test::TakeModalErrors().empty());
  EXPECT_TRUE(ui.Find(L"lab_key_failed")->IsVisible());
  // The refused 6 and 'C' must not have reached the registry: the values of the earlier save are
  // still there, and the earlier key still fires.
  EXPECT_EQ(Stored(1), 3u);
  EXPECT_EQ(Stored(2), static_cast<uint32_t>('B'));
  EXPECT_TRUE(zu::win::test::FireHotKey(3, 'B'));
  EXPECT_FALSE(zu::win::test::FireHotKey(6, 'C'));

  // A free combination replaces the old key, and the next window shows it.
  TypeHotKey(ui, L"hotkey_boss_key", 'D', true, true, false);
  // Typing a new combination already takes the failure note away, before anything is saved.
  EXPECT_FALSE(ui.Find(L"lab_key_failed")->IsVisible());
  ASSERT_TRUE(ui.Click(L"btn_common_save"));
  EXPECT_EQ(Stored(1), 6u);
  EXPECT_EQ(Stored(2), static_cast<uint32_t>('D'));
  EXPECT_TRUE(zu::win::test::FireHotKey(6, 'D'));
  // Replacing a key also has to give up the old registration, or both combinations would act.
  EXPECT_FALSE(zu::win::test::FireHotKey(3, 'B'));
  Close();
  ui_test::Driver again(Open()->GetHWND());
  EXPECT_EQ(again.Find(L"hotkey_boss_key")->GetText(), L"Ctrl + Shift + D");
}

// Each round uses a window to store a combination and another to show it again. The registry is
// not emptied between rounds, so from the second round on a save also has to replace the key of
// the round before.
TEST_F(SettingsWindowTest, KeysWithNamesAndLoneKeysAreStoredAsShown) {
  struct Case {
    UINT vk;
    bool ctrl, shift, alt;
    const wchar_t* shown;
    uint32_t modifiers;
  };
  // The last column is the sum of the modifier bits: Ctrl+Shift gives 2 + 4 = 6 and Shift+Alt
  // gives 4 + 1 = 5. The lone 'A' is typed without modifiers, yet 2 is expected in storage, the
  // same as the text shows.
  const Case cases[] = {
      {VK_F1, true, false, false, L"Ctrl + F1", 2},
      {VK_HOME, false, false, true, L"Alt + Home", 1},
      {VK_DELETE, true, true, false, L"Ctrl + Shift + Del", 6},
      {VK_NEXT, false, true, true, L"Shift + Alt + Page Down", 5},
      {'A', false, false, false, L"Ctrl + A", 2},  // a lone key gets Ctrl
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.vk);
    ui_test::Driver ui(Open()->GetHWND());
    TypeHotKey(ui, L"hotkey_screenshot_key", c.vk, c.ctrl, c.shift, c.alt);
    EXPECT_EQ(ui.Find(L"hotkey_screenshot_key")->GetText(), c.shown);
    ASSERT_TRUE(ui.Click(L"btn_common_save"));
    EXPECT_EQ(Stored(3), c.modifiers);
    EXPECT_EQ(Stored(4), c.vk);
    EXPECT_TRUE(zu::win::test::FireHotKey(c.modifiers, c.vk));
    Close();
    ui_test::Driver again(Open()->GetHWND());
    EXPECT_EQ(again.Find(L"hotkey_screenshot_key")->GetText(), c.shown);
    Close();
  }
}

// A name of up to 15 bytes stays whole; a longer one keeps at most 15 bytes and gets three dots.
// The limit counts UTF-8 bytes, not characters, and a character is never split.
TEST(SettingsText, ModelNameIsCutOnACharacterBoundary) {
  const struct {
    std::string name, shown;
  } cases[] = {
      {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},               // 15 bytes: whole
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNO..."},           // 16 bytes
      {"ABCDEFGHIJKLMN\xE4\xB8\xAD", "ABCDEFGHIJKLMN..."},  // the 15th byte starts a character
      {"\xE4\xB8\xAD\xE6\x96\x87\xE7\x94\xB5\xE8\x84\x91\xE5\x9E\x8B\xE5\x8F\xB7",
       "\xE4\xB8\xAD\xE6\x96\x87\xE7\x94\xB5\xE8\x84\x91\xE5\x9E\x8B..."},
  };
  for (const auto& c : cases) EXPECT_EQ(settings::ShortDeviceName(c.name), c.shown) << c.name;
}

// The program path holds a space and a dollar sign on purpose. The entry must quote the path and
// put a backslash before the dollar sign, or the line would name something else than this program.
TEST(SettingsAutostart, EntryStartsExactlyThisProgram) {
  const std::string program = util::os::RootDir() + "/opt/Zu Corvane $HOME/ZuCorvanePro";
  util::os::SetProgramFilePath(program);
  EXPECT_FALSE(settings::IsAutostartSet());
  ASSERT_TRUE(settings::SetAutostart(true));
  EXPECT_TRUE(settings::IsAutostartSet());
  std::ifstream entry(settings::AutostartEntryPath());
  const std::string text((std::istreambuf_iterator<char>(entry)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Exec=\"" + util::os::RootDir() + "/opt/Zu Corvane \\$HOME/ZuCorvanePro\"\n"), std::string::npos);
  // A result of 0 means that the path begins with the test's root folder, so the entry is written
  // inside it and not in the real user's autostart folder.
  EXPECT_EQ(settings::AutostartEntryPath().rfind(util::os::RootDir(), 0), 0u);
  // Another program's path in the entry is not this program's start.
  util::os::SetProgramFilePath(program + "2");
  // The changed path only adds a "2" at the end, so a comparison that accepted a common beginning
  // would wrongly report the entry as this program's.
  EXPECT_FALSE(settings::IsAutostartSet());
  util::os::SetProgramFilePath(program);
  ASSERT_TRUE(settings::SetAutostart(false));
  EXPECT_FALSE(std::filesystem::exists(settings::AutostartEntryPath()));
  EXPECT_FALSE(settings::IsAutostartSet());
  util::os::SetProgramFilePath("");
}

}  // namespace

namespace {

// Checks the limits while typing, then what a save writes with and without a change of the mode,
// and at last what a new window shows.
TEST_F(SettingsWindowTest, SyncPageValuesAreClampedSavedAndReadBack) {
  util::os::IniWrite(ini, "System Settings", "SyncDelay", std::string("0"));  // the file exists
  {
    ui_test::Driver ui(Open()->GetHWND());
    ASSERT_TRUE(ui.Select(L"option_sync", 1));
    ui_test::AdvanceClock(1000);  // the pages slide into place
    EXPECT_TRUE(ui.Find(L"btn_sync_save")->IsVisible());
    EXPECT_TRUE(Selected(ui, L"opt_sel_pop"));  // "PopNew" missing reads as on
    // The tip option depends on delayed sync: it is disabled while that is off and becomes usable
    // as soon as it is selected.
    EXPECT_FALSE(ui.Find(L"opt_cls_show_tip")->IsEnabled());
    ASSERT_TRUE(ui.Select(L"opt_delay_sync", 1));
    EXPECT_TRUE(Selected(ui, L"opt_delay_sync"));
    EXPECT_TRUE(ui.Find(L"opt_cls_show_tip")->IsEnabled());
    ASSERT_TRUE(ui.TypeText(L"edit_sync_delay", L"12345"));
    // 12345 is above the largest delay, so the field itself already shows 9999 before the save.
    EXPECT_EQ(Text(ui, L"edit_sync_delay"), "9999");
    // The row count is held to 1 to 8: 0 becomes 1, 9 becomes 8 and 4 stays. The 4 comes last
    // because the save below is expected to store it.
    const struct {
      const wchar_t* typed;
      const char* shown;
    } rows[] = {{L"0", "1"}, {L"9", "8"}, {L"4", "4"}};
    for (const auto& r : rows) {
      ui.Find(L"edit_rank_row_cnt")->SetText(L"");  // a fresh field: typing adds to what it holds
      ASSERT_TRUE(ui.TypeText(L"edit_rank_row_cnt", r.typed));
      EXPECT_EQ(Text(ui, L"edit_rank_row_cnt"), r.shown) << r.shown;
    }
    // Saving without a mode change writes no group-control answer.
    ASSERT_TRUE(ui.Click(L"btn_sync_save"));
    EXPECT_EQ(Ini("System Settings", "SyncDelay"), 1);
    EXPECT_EQ(Ini("System Settings", "SyncDelayTime"), 9999);
    EXPECT_EQ(Ini("System Settings", "RankRowCnt"), 4);
    // The mode is shown as selected by default but still has no key in the file, so a save does
    // not turn a default into a stored answer.
    EXPECT_EQ(Ini("SyncPop", "PopNew"), -99);
    // Now the mode differs from the one the window opened with, and the same button writes both
    // SyncPop keys.
    ASSERT_TRUE(ui.Select(L"opt_sel_frist", 1));
    ASSERT_TRUE(ui.Click(L"btn_sync_save"));
    EXPECT_EQ(Ini("SyncPop", "PopNew"), 0);
    EXPECT_EQ(Ini("SyncPop", "playType"), 2);
    Close();
  }
  ui_test::Driver ui(Open()->GetHWND());
  ASSERT_TRUE(ui.Select(L"option_sync", 1));
  ui_test::AdvanceClock(1000);
  EXPECT_TRUE(Selected(ui, L"opt_sel_frist"));
  EXPECT_TRUE(Selected(ui, L"opt_delay_sync"));
  EXPECT_EQ(Text(ui, L"edit_sync_delay"), "9999");
  EXPECT_EQ(Text(ui, L"edit_rank_row_cnt"), "4");
}

}  // namespace

namespace {

TEST(SettingsToolOrder, StoredOrdersAreReadLikeThePlayWindowReadsThem) {
  // Joins the indices expected from the text with those expected to be filled in after them.
  auto range = [](std::vector<int> head, std::vector<int> rest) {
    head.insert(head.end(), rest.begin(), rest.end());
    return head;
  };
  // The second 2 ends the reading, so the 5 behind it gets no early place and appears only in the
  // ascending rest. In the next case the 16 ends it in the same way, and the 3 is not taken from
  // the text.
  EXPECT_EQ(settings::ParseToolOrder("2,2,5,"), range({2}, {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  EXPECT_EQ(settings::ParseToolOrder("1,16,3,"), range({1}, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  const std::vector<int> reversed = {14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  EXPECT_EQ(settings::ParseToolOrder(settings::FormatToolOrder(reversed)), reversed);
  // Text that is not a number stops the reading at once, which leaves the plain order 0 to 14 and
  // drops the 3.
  EXPECT_EQ(settings::ParseToolOrder("x,3,"), range({}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  EXPECT_EQ(settings::FormatToolOrder({}), "");
}

TEST_F(SettingsWindowTest, PlayWindowPageWritesWhatTheNextWindowShows) {
  // Quality 7 has to show as check_fast and Screen 5 as check_default_system. The buttons clicked
  // later write 0 and 1 instead, so the final values cannot be left over from here.
  util::os::IniWrite(ini, "System Settings", "Quality", std::string("7"));
  util::os::IniWrite(ini, "System Settings", "Screen", std::string("5"));
  util::os::IniWrite(ini, "System Settings", "ToolBar", std::string("14,13,"));
  {
    ui_test::Driver ui(Open()->GetHWND());
    ASSERT_TRUE(ui.Select(L"option_interface", 1));
    ui_test::AdvanceClock(1000);
    EXPECT_TRUE(Selected(ui, L"check_fast"));
    EXPECT_TRUE(Selected(ui, L"check_default_system"));
    CSettingsInterfaceUI* page = window->InterfacePage();
    ASSERT_NE(page, nullptr);
    const std::vector<int> order = page->CollectToolOrder();
    // Only 14 and 13 were stored; the other thirteen tools are added from 0 upwards, which makes
    // 15 with 0 in third place.
    ASSERT_EQ(order.size(), 15u);
    EXPECT_EQ(order[0], 14);
    EXPECT_EQ(order[1], 13);
    EXPECT_EQ(order[2], 0);
    EXPECT_TRUE(ui.SavePng(std::string(ZU_PNG_DIR) + "/settings-play-window.png"));
    ASSERT_TRUE(ui.Click(L"btn_hd"));
    ASSERT_TRUE(ui.Click(L"btn_default_ver"));
    ASSERT_TRUE(ui.Click(L"btn_save"));
    EXPECT_EQ(Ini("System Settings", "Quality"), 0);
    EXPECT_EQ(Ini("System Settings", "Screen"), 1);
    EXPECT_EQ(util::os::IniGetString(ini, "System Settings", "ToolBar", ""), "14,13,0,1,2,3,4,5,6,7,8,9,10,11,12,");
    // The default order comes back by the tools' names.
    ASSERT_TRUE(ui.Click(L"btn_reset"));
    // The check for an empty list guards the access to its first element in the next line.
    ASSERT_FALSE(page->CollectToolOrder().empty());
    EXPECT_EQ(page->CollectToolOrder()[0], 0);
    Close();
  }
  ui_test::Driver ui(Open()->GetHWND());
  ASSERT_TRUE(ui.Select(L"option_interface", 1));
  ui_test::AdvanceClock(1000);
  EXPECT_TRUE(Selected(ui, L"check_hd"));
  EXPECT_TRUE(Selected(ui, L"check_default_ver"));
  const std::vector<int> order = window->InterfacePage()->CollectToolOrder();
  ASSERT_FALSE(order.empty());
  // The reset in the first window was not followed by a save, so the stored order that begins with
  // 14 must still be there.
  EXPECT_EQ(order[0], 14);
}

// Width and height are tied while locked, and the expected numbers fit a ratio of 9 to 16. 6000 ×
// 16 / 9 is 10666.7 and shows as 10666; 9999 × 9 / 16 is 5624.4 and shows as 5624; 853 × 9 / 16 is
// 479.8 and shows as 480.
TEST_F(SettingsWindowTest, LockedSizeKeepsTheAspectAndItsLimits) {
  ui_test::Driver ui(Open()->GetHWND());
  ASSERT_TRUE(ui.Select(L"option_interface", 1));
  ui_test::AdvanceClock(1000);
  auto* width = ui.FindAs<CResetValueEditUI>(L"record_size_width_edit");
  auto* height = ui.FindAs<CResetValueEditUI>(L"record_size_height_edit");
  ASSERT_TRUE(width && height);
  EXPECT_EQ(width->GetValue(), 480);
  EXPECT_EQ(height->GetValue(), 853);
  width->SetText(L"");
  ASSERT_TRUE(ui.TypeText(L"record_size_width_edit", L"6000"));
  // During typing the other field may pass the limit. Only when the field loses the focus is the
  // height brought down to 9999 and the width worked out again from it.
  EXPECT_EQ(height->GetValue(), 10666);  // while typing
  ASSERT_TRUE(ui.Click(L"btn_reset"));   // leaving the field
  EXPECT_EQ(height->GetValue(), 9999);
  EXPECT_EQ(width->GetValue(), 5624);
  height->SetText(L"");
  ASSERT_TRUE(ui.TypeText(L"record_size_height_edit", L"853"));
  EXPECT_EQ(width->GetValue(), 480);
  // Unlocked, one edit leaves the other alone.
  ASSERT_TRUE(ui.Click(L"record_size_lock_btn"));
  width->SetText(L"");
  ASSERT_TRUE(ui.TypeText(L"record_size_width_edit", L"700"));
  EXPECT_EQ(width->GetValue(), 700);
  EXPECT_EQ(height->GetValue(), 853);
  ASSERT_TRUE(ui.Click(L"btn_save"));
  // The size goes to the window data file, not to System.ini. SizeLock, checked next, is 1 after
  // the lock was switched off.
  EXPECT_EQ(util::os::IniGetInt(util::Path::Instance()->GetWindowsDataIniPath(), "PLAYER_SIZE", "w", 0), 700);
  EXPECT_EQ(Ini("System Settings", "SizeLock"), 1);
}

// A save that cannot write must return false and show a box with the failure text, without adding
// a tip that reports success.
TEST_F(SettingsWindowTest, AFailedWriteIsSaidInsteadOfSaved) {
  ui_test::Driver ui(Open()->GetHWND());
  // The settings file cannot be replaced: it is a folder now.
  ASSERT_TRUE(util::os::RemoveFile(ini));
  // A folder under the file's name makes the write fail without a need for special rights or a
  // full disk.
  ASSERT_TRUE(util::os::CreateDir(ini));
  std::wstring said;
  // Looks into the box while it is open, since its text is gone once it is answered. The callback
  // holds a reference to a local variable, so it is taken off again before the test ends.
  ui_test::WatchModals([&](CWindowWnd* box) {
    if (CControlUI* text = static_cast<WindowImplBase*>(box)->GetPaintManager().FindControl(L"Msg"))
      said = text->GetText().GetData();
  });
  ui_test::AnswerNextModalWithCode(1);
  const int tips = OpenMsgTipCount();
  EXPECT_FALSE(window->InterfacePage()->OnSave());
  ui_test::WatchModals(nullptr);
  EXPECT_NE(said.find(L"保存失败"), std::wstring::npos) << ::W2U(said);
  EXPECT_LE(OpenMsgTipCount(), tips);  // no new tip (earlier cases' tips may end meanwhile)
  Close();
  // The folder is removed with its content, because the next test needs a plain file under this
  // name.
  std::filesystem::remove_all(util::os::NativePath(ini));
}

}  // namespace

namespace {

// The tools lie in rows of seven, so the place in the order is 7 × row + column. Column 2 of the
// lower row is place 9 and column 6 of it is place 13.
TEST_F(SettingsWindowTest, DroppingAToolPutsItInTheCellUnderThePointer) {
  ui_test::Driver ui(Open()->GetHWND());
  ASSERT_TRUE(ui.Select(L"option_interface", 1));
  ui_test::AdvanceClock(1000);
  CSettingsInterfaceUI* page = window->InterfacePage();
  const RECT list = ui.Find(L"list_data")->GetPos();
  auto drop = [&](const wchar_t* tool, int column, bool lowerRow) {
    // Aims 10 pixels inside a cell that is 70 wide and 56 high, behind a left margin of 5. Column
    // 2 of the lower row gives left + 155 and top + 66.
    ui.MoveTo(POINT{list.left + 5 + 70 * column + 10, list.top + (lowerRow ? 56 + 10 : 10)});
    // The button-up notice is sent directly instead of through a real drag; the window's Notify
    // hands it to the page, which goes by the pointer position set just before.
    ui.Manager()->SendNotify(ui.Find(tool), DUI_MSGTYPE_LEFTBUTTONUP);
    return page->CollectToolOrder();
  };
  const struct {
    const wchar_t* tool;
    int index;  // the tool's index
    int column;
    bool lowerRow;
    int place;  // where it ends up
  } cases[] = {{L"btn_tool_0", 0, 2, true, 9}, {L"btn_tool_1", 1, 6, true, 13}, {L"btn_tool_2", 2, 3, false, 3}};
  // The drops build on one another: each starts from the order the previous one left.
  for (const auto& c : cases) {
    const std::vector<int> order = drop(c.tool, c.column, c.lowerRow);
    ASSERT_EQ(order.size(), 15u);
    EXPECT_EQ(order[c.place], c.index) << c.place;
  }
  // Dropped on its own cell, nothing moves.
  const std::vector<int> before = page->CollectToolOrder();
  EXPECT_EQ(drop(L"btn_tool_2", 3, false), before);
}

}  // namespace

namespace {

// The update check against the demo service: an accepted update ends the client through its message loop.
TEST(SettingsUpdateCheck, AnAcceptedUpdateEndsTheClientThroughItsShutDownOrder) {
  // This test does not use the fixture, so it sets up its own service, host and window and has to
  // put back the shell handler and the program path itself.
  shelltest::ServicePeer peer;
  ASSERT_TRUE(peer.Service().SetReply("/qtx/market/post/checkNewVersion",
                                      "{\"versionCode\":\"1.0.5\",\"updateMust\":0,\"versionDesc\":\"新版本\"}"));
  // The updater is put in the folder of the program path set below, and the start request is
  // expected to name it.
  const std::string folder = util::os::RootDir() + "/program";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/Update.exe") << "updater";
  util::os::SetProgramFilePath(folder + "/ZuCorvanePro");
  // Requests left by earlier tests are thrown away, since exactly one is expected below. The
  // handler then reports success without starting anything.
  zu::win::test::TakeShellRequests();
  zu::win::test::SetShellHandler([](const zu::win::test::ShellRequest&) { return true; });
  HostWindow host;
  auto* window = new CSettingsUI(host.hwnd);
  ::ShowWindow(window->GetHWND(), SW_SHOW);
  // The handle is copied because the window is expected to be gone when it is checked at the end.
  const HWND hwnd = window->GetHWND();
  {
    ui_test::Driver ui(hwnd);
    ui_test::AnswerNextModalWithCode(1);  // the update offer, accepted
    ASSERT_TRUE(ui.Click(L"btn_check_new_version"));
  }
  ui_test::RunUntilIdle();
  const auto requests = zu::win::test::TakeShellRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].file.find("Update.exe"), std::string::npos);
  // The window closed and the message loop was asked to end; the process was not cut short.
  EXPECT_FALSE(::IsWindow(hwnd));
  MSG quit{};
  // PM_REMOVE takes the quit message out of the queue; left there, it would end the message loop
  // of the next test.
  EXPECT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  // The update has already destroyed the native window, so only the object is left to delete.
  delete window;
  zu::win::test::SetShellHandler(nullptr);
  util::os::SetProgramFilePath("");
  EXPECT_TRUE(ui_test::TakeModalErrors().empty());
}

}  // namespace

// The new-feature marks: shown by the first window, kept as seen in the user's settings, gone from the next one.
TEST_F(SettingsWindowTest, NewFeatureMarksShowTheFirstTimeAndAreKeptAsSeen) {
  {
    // Visits both marked pages in the order that matters: the play-window page comes first, and
    // the sync page must then find the rank note already seen.
    ui_test::Driver ui(Open()->GetHWND());
    ASSERT_TRUE(ui.Select(L"option_interface", 1));
    ui_test::AdvanceClock(1000);
    EXPECT_TRUE(ui.Find(L"ctr_tip")->IsVisible());
    EXPECT_TRUE(ui.Find(L"ctr_rank_tip")->IsVisible());
    ASSERT_TRUE(ui.Select(L"option_sync", 1));
    ui_test::AdvanceClock(1000);
    // The play-window page marked the rank note seen already.
    EXPECT_FALSE(ui.Find(L"lab_rank_remind")->IsVisible());
    // The button has to be clicked here, because its handler is what stores the play-window page
    // as seen. Destroying the window through Close alone would skip that and leave
    // PalyerUIRedPoint unset.
    ASSERT_TRUE(ui.Click(L"btn_close"));
    ui_test::RunUntilIdle();
    Close();
  }
  for (const char* key : {"PlayerGameKeyRedPoint", "RankWndRedPoint", "PalyerSyncDelayRedPoint", "PalyerUIRedPoint"})
    EXPECT_EQ(Ini("System Settings", key), 1) << key;
  ui_test::Driver ui(Open()->GetHWND());
  ASSERT_TRUE(ui.Select(L"option_interface", 1));
  EXPECT_FALSE(ui.Find(L"ctr_tip")->IsVisible());
  EXPECT_FALSE(ui.Find(L"ctr_rank_tip")->IsVisible());
}
