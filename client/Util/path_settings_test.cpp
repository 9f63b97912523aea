// Folders, settings files, registry flags and hot keys on the stand-in stores.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "hot_key.h"
#include "win/error.h"
#include "win/hotkey.h"
#include "language.h"
#include "os_seam.h"
#include "path.h"
#include "process_mutex.h"
#include "settings.h"
#include "text_convert.h"
#include "time_util.h"
#include "user_context.h"

namespace {

namespace fs = std::filesystem;

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUser(0, ""); }
  void TearDown() override {
    util::os::RegDeleteKeyTree(util::os::Hive::LocalMachine, util::Path::UninstallKey());
    SetUser(0, "");
  }
  static void SetUser(std::int64_t id, const std::string& account) {
    util::SetUserContextProvider([id, account] {
      util::UserContext u;
      u.userId = id;
      u.userAccount = account;
      u.sessionId = "sess";
      return u;
    });
  }
  static std::string Native(const std::string& p) { return util::os::NativePath(p); }
};

TEST_F(StoreTest, DataFolderFollowsTheUninstallEntryOrTheProgram) {
  {
    util::Path p;  // a fresh instance looks the folders up again
    const std::string data = p.GetAppCachePath();
    EXPECT_EQ(data, util::os::RootDir() + "/program\\zucorvaneprodata\\");
    EXPECT_TRUE(fs::is_directory(Native(data)));
  }
  const std::string key = util::Path::UninstallKey();
  EXPECT_NE(key.find("WOW6432Node"), std::string::npos);
  ASSERT_TRUE(util::os::RegSetString(util::os::Hive::LocalMachine, key, "InstallLocation", "D:\\Apps\\Client"));
  {
    util::Path p;
    std::string install;
    ASSERT_TRUE(p.GetInstallDirPath(install));
    EXPECT_EQ(install, "D:\\Apps\\Client\\");
    EXPECT_EQ(p.GetAppCachePath(), "D:\\Apps\\Client\\zucorvaneprodata\\");
  }
  util::os::RegSetString(util::os::Hive::LocalMachine, key, "InstallLocation", "D:\\Apps\\Other/");
  util::Path p;
  EXPECT_EQ(p.GetAppCachePath(), "D:\\Apps\\Other/zucorvaneprodata\\");
}

TEST_F(StoreTest, UserFolderFilesAndSpecialCharacters) {
  util::Path p;
  const std::string data = p.GetAppCachePath();
  EXPECT_EQ(p.GetUserFolderPath(), data);  // no account yet
  EXPECT_EQ(p.GetSystemIniPath(), data + "System.ini");
  EXPECT_EQ(p.GetPadMsgIdIniPath(), data + "pad-msgid-.ini");
  EXPECT_EQ(p.GetCrashDataPath(), data + "Crash.data");
  EXPECT_EQ(p.GetCrashTimePath(), data + "CrashTime.data");
  EXPECT_EQ(p.GetMiniDumpPath(), data + "minidump.dmp");
  EXPECT_EQ(p.GetNoShowRecordFile(), "");
  SetUser(1234, "alice");
  EXPECT_EQ(p.GetUserFolderPath(), data + "alice\\");
  EXPECT_TRUE(fs::is_directory(Native(data + "alice\\")));
  EXPECT_EQ(p.GetSystemIniPath(), data + "alice\\System.ini");
  EXPECT_EQ(p.GetVideoPath(), data + "alice\\video\\");
  EXPECT_EQ(p.CreateUserPath("cache"), data + "alice\\cache\\");
  EXPECT_EQ(p.GetNoShowRecordFile(), data + "AD\\1234_NoShowRecord.txt");
  EXPECT_EQ(p.GetSwitchAccountPath(), data + "switchAcount");
  std::wstring exe;
  EXPECT_FALSE(p.GetPlayUIExePath(exe));
  EXPECT_TRUE(exe.empty());
  EXPECT_EQ(util::Path::ReplaceSpecialChars("Pad 01: test（1）"), "Pad_01__test_1_");
  EXPECT_EQ(util::Path::ReplaceSpecialChars("a-b_c"), "a-b_c");
}

// The host and aapt are found beside the program under the names the build gives them.
TEST_F(StoreTest, HelperProgramsAreFoundBesideTheProgram) {
  const std::string folder = util::os::RootDir() + "/helpers";
  fs::create_directories(folder);
  const std::string previous = util::os::ProgramFilePath();
  util::os::SetProgramFilePath(folder + "/ZuCorvanePro");
  util::Path p;
  struct Case {
    const char* file;
    bool (util::Path::*find)(std::wstring&);
  };
  for (const Case& c : {Case{"ZuPlayUI", &util::Path::GetPlayUIExePath}, Case{"aapt", &util::Path::GetAaptExePath}}) {
    std::wstring found = L"stale";
    EXPECT_FALSE((p.*c.find)(found)) << c.file;
    EXPECT_TRUE(found.empty()) << c.file;
    std::ofstream(folder + "/" + c.file) << "program";
    ASSERT_TRUE((p.*c.find)(found)) << c.file;
    EXPECT_EQ(Native(W2U(found)), folder + "/" + c.file);
  }
  util::os::SetProgramFilePath(previous);
}

TEST_F(StoreTest, ProfileFilesHaveWindowsSemantics) {
  const std::string ini = util::os::RootDir() + "/profile.ini";
  EXPECT_EQ(util::os::IniGetInt(ini, "S", "k", -1), -1);
  ASSERT_TRUE(util::os::IniWrite(ini, "System Settings", "TopMost", std::string("1")));
  util::os::IniWrite(ini, "system settings", "ToolBar", std::string("1,2,3,"));
  util::os::IniWrite(ini, "Other", "x", std::string("7"));
  EXPECT_EQ(util::os::IniGetInt(ini, "SYSTEM SETTINGS", "topmost", -1), 1);
  EXPECT_EQ(util::os::IniGetString(ini, "System Settings", "ToolBar", ""), "1,2,3,");
  EXPECT_EQ(util::os::IniGetSection(ini, "System Settings").size(), 2u);
  util::os::IniWrite(ini, "System Settings", "TopMost", std::nullopt);
  EXPECT_EQ(util::os::IniGetInt(ini, "System Settings", "TopMost", -1), -1);
  EXPECT_EQ(util::os::IniGetInt(ini, "Other", "x", -1), 7);
}

TEST_F(StoreTest, OneShotMarksAndQuality) {
  SetUser(7, "bob");
  const std::string ini = util::Path::Instance()->GetSystemIniPath();
  util::os::RemoveFile(ini);
  EXPECT_TRUE(CommonUtil::GetRenameGuide());
  CommonUtil::SetRenameGuideShown();
  EXPECT_FALSE(CommonUtil::GetRenameGuide());
  util::os::IniWrite(ini, "System Settings", "RenameGuide", std::string("0"));
  EXPECT_TRUE(CommonUtil::GetRenameGuide());
  EXPECT_TRUE(CommonUtil::GetShowVersion4Guide());
  struct {
    const char* value;
    int quality;
  } cases[] = {{"7", 2}, {nullptr, 2}, {"0", 0}, {"4", 4}, {"-1", 2}};
  for (const auto& c : cases) {
    util::os::IniWrite(ini, "System Settings", "Quality", c.value ? std::optional<std::string>(c.value) : std::nullopt);
    EXPECT_EQ(CommonUtil::GetDefaultQuality(), c.quality);
  }
  CommonUtil::SetPopAdTime();
  EXPECT_EQ(CommonUtil::GetPopAdTime(), util::time::Instance()->FormatDate());
  EXPECT_FALSE(IsViewModeUsed());
  int refreshed = 0;
  SetViewModeRefreshHook([&] { ++refreshed; });
  MarkViewModeUsed();
  MarkViewModeUsed();
  EXPECT_TRUE(IsViewModeUsed());
  EXPECT_EQ(refreshed, 1);
  SetViewModeRefreshHook(nullptr);
}

TEST_F(StoreTest, LongSettingsAreCutBeforeACharacter) {
  SetUser(8, "carol");
  auto repeat = [](const std::wstring& unit, int n) {
    std::wstring s;
    for (int i = 0; i < n; ++i) s += unit;
    return s;
  };
  struct {
    std::wstring value;
    std::wstring want;  // 511 bytes at most, whole characters only
  } cases[] = {
      {repeat(L"a", 600), repeat(L"a", 511)},
      {repeat(L"\u4e2d", 600), repeat(L"\u4e2d", 170)},
      {L"a" + repeat(L"\u4e2d", 300), L"a" + repeat(L"\u4e2d", 170)},
      {repeat(L"\U0001F600", 200), repeat(L"\U0001F600", 127)},
  };
  for (const auto& c : cases) {
    CommonUtil::WriteSettingString(c.value, L"LongText");
    EXPECT_EQ(CommonUtil::ReadSettingString(L"LongText"), c.want) << c.want.size();
  }
  struct stat st {};
  ASSERT_EQ(stat(Native(util::Path::Instance()->GetSystemIniPath()).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // the user's settings are the user's alone
}

TEST_F(StoreTest, InstallFlagsAndChannel) {
  auto* reg = util::regedit::Instance();
  const std::string machineIni = util::Path::Instance()->GetAppCachePath() + "System.ini";
  util::os::IniWrite(machineIni, "System Settings", "InstallWay", std::string("1"));
  EXPECT_EQ(reg->GetInstallWay(), "1");
  EXPECT_TRUE(reg->TakeInstallFlag());
  EXPECT_FALSE(reg->TakeInstallFlag());
  util::os::IniWrite(machineIni, "System Settings", "InstallWay", std::nullopt);
  reg->ResetInstallWay();
  EXPECT_EQ(reg->GetInstallWay(), "0");
  EXPECT_EQ(reg->GetIsNewClient(), "-1");
  reg->InitChannel();
  EXPECT_EQ(reg->GetChannelId(), "com.corvane.business");
  util::os::RegSetString(util::os::Hive::LocalMachine, util::Path::UninstallKey(), "_PROCESS_CHANNEL_", "ch.42");
  reg->InitChannel();
  EXPECT_EQ(reg->GetChannelId(), "ch.42");
  EXPECT_EQ(reg->GetChannelName(), "官方渠道");
}

TEST_F(StoreTest, NewFunctionMarkAndUserQuery) {
  auto* svc = svc::version::registry::NewfunctionUsedSvcImpl::Instance();
  EXPECT_TRUE(svc->isUsed("Other"));
  EXPECT_FALSE(svc->setUsed("Other"));
  util::os::RegDeleteKeyTree(util::os::Hive::CurrentUser, "Software\\ZuCorvanePro\\NewFunctonUsed-For-RemoteView");
  svc->ForgetCacheForTest();
  EXPECT_FALSE(svc->isUsed());
  EXPECT_TRUE(svc->setUsed("RemoteView"));
  svc->ForgetCacheForTest();
  EXPECT_TRUE(svc->isUsed());
  SetUser(99, "carol");
  const std::string a = CommonUtil::AppendUserQuery("https://h/p", false, nullptr, false);
  EXPECT_EQ(a.rfind("https://h/p?msg=%26userId%3D99%26sessionId%3Dsess", 0), 0u);
  EXPECT_NE(CommonUtil::AppendUserQuery("https://h/p?x=1", false, nullptr, false).find("?x=1&msg="), std::string::npos);
  CommonUtil::AdvertInfo ad;
  ad.pictureId = 5;
  EXPECT_NE(CommonUtil::AppendUserQuery("u", true, &ad, true).find("poc%3DHomeFloat"), std::string::npos);
}

TEST_F(StoreTest, HotKeysRegisterSaveLoadAndCollectConflicts) {
  SetUser(55, "dave");
  auto* hk = util::HotKeyManger::Instance();
  HWND main = reinterpret_cast<HWND>(0x1001);
  hk->SetMainWindow(main);
  EXPECT_EQ(hk->FormatHotKey(2, 38), "Ctrl+Up");
  EXPECT_EQ(hk->FormatHotKey(6, 0x41), "Ctrl+Shift+A");
  EXPECT_EQ(hk->FormatHotKey(0, 0xE9), "0xE9");
  // Another program owns Ctrl+Up and Ctrl+Down while `taken` is set.
  bool taken = true;
  util::HotKeySystem sys;
  sys.registerKey = [&](HWND, int, UINT mods, UINT key) -> DWORD {
    return taken && mods == 2 && (key == 38 || key == 40) ? 1409 : 0;
  };
  sys.unregisterKey = [](HWND, int) {};
  sys.keyName = [](UINT key) { return key == 0x41 ? std::string("A") : std::string(); };
  hk->SetSystem(sys);
  EXPECT_TRUE(hk->RegisterHotKey(main, 1, 1, 0x41));
  const int idMain = hk->GetId(1);
  EXPECT_NE(idMain, -1);
  EXPECT_TRUE(hk->RegisterHotKey(main, 1, 2, 0x41));  // has an id already: nothing changes
  EXPECT_EQ(hk->GetKeyText(1), "Alt+A");
  hk->UnregisterAll(main);
  EXPECT_EQ(hk->GetId(1), -1);
  const std::string userKey = util::HotKeyManger::UserKey();
  util::os::RegDeleteKeyTree(util::os::Hive::CurrentUser, userKey);
  ASSERT_TRUE(hk->SaveHotKey(1, 0, 0));  // kinds 1 and 3 only
  ASSERT_TRUE(hk->SaveHotKey(3, 0, 0));
  // Kinds 5 and 7 get the defaults written and registered, which conflict.
  hk->LoadUserHotKeys();
  EXPECT_EQ(util::os::RegGetDword(util::os::Hive::CurrentUser, userKey, "GlobalHotKey5").value_or(0), 2u);
  EXPECT_EQ(util::os::RegGetDword(util::os::Hive::CurrentUser, userKey, "GlobalHotKey8").value_or(0), 40u);
  EXPECT_EQ(hk->GetConflictText(), "上一台：Ctrl+Up\n下一台：Ctrl+Down");
  EXPECT_EQ(hk->LastError(5), 1409);
  EXPECT_EQ(hk->GetId(5), -1);
  hk->UnregisterAll(main);
  EXPECT_EQ(hk->GetConflictText(), "");
  taken = false;
  hk->LoadUserHotKeys();
  EXPECT_EQ(hk->GetKeyText(5), "Ctrl+Up");
  hk->UnregisterAll(main);
  hk->SetSystem(util::HotKeyManger::LocalSystem());
  // Through the Windows layer: key names, and a combination another owner holds.
  EXPECT_EQ(hk->FormatHotKey(6, 0x41), "Ctrl+Shift+A");
  ASSERT_TRUE(hk->RegisterHotKey(nullptr, 3, 5, 'Q'));
  EXPECT_FALSE(::RegisterHotKey(nullptr, 0x7000, 5, 'Q'));
  EXPECT_EQ(GetLastError(), 1409u);
  hk->UnregisterAll(nullptr);
  EXPECT_TRUE(::RegisterHotKey(nullptr, 0x7000, 5, 'Q'));
  ::UnregisterHotKey(nullptr, 0x7000);
}

TEST_F(StoreTest, NamedMutexesAndLanguages) {
  EXPECT_FALSE(IsInstallerRunning());
  EXPECT_TRUE(CreateClientMutex());
  EXPECT_TRUE(util::NamedMutexExists("ZuCorvanePro-Client"));
  ReleaseClientMutex();
  ReleaseClientMutex();
  EXPECT_FALSE(util::NamedMutexExists("ZuCorvanePro-Client"));
  SetUser(8, "erin");
  CommonUtil::WriteSettingInt("Language", 4);
  std::string switched;
  LanguageManager::Instance()->SetUiSwitch(
      [&](const std::string& code, const std::string& table) { switched = code + "|" + table; });
  LanguageManager::Instance()->Init();
  EXPECT_EQ(LanguageManager::Instance()->GetCurrentIndex(), 0);
  EXPECT_EQ(switched, "zh-CN|Language\\zh-CN.xml");
  EXPECT_EQ(CommonUtil::ReadSettingInt("Language", -1), 0);
  LanguageManager::Instance()->SetLanguage(2);
  EXPECT_EQ(GetCurrentLanguageCode(), "en_US");
  EXPECT_EQ(LanguageManager::Instance()->GetCurrentDisplayName(), "English");
  LanguageManager::Instance()->SetUiSwitch(nullptr);
}

}  // namespace

namespace {
TEST_F(StoreTest, RemovingADirectoryTakesOnlyAnEmptyOne) {
  const std::string data = util::Path().GetAppCachePath();
  const fs::path full = Native(data + "full_dir"), empty = Native(data + "empty_dir"), file = Native(data + "a_file");
  fs::create_directories(full);
  std::ofstream(full / "kept.txt") << "x";
  fs::create_directories(empty);
  std::ofstream(file) << "x";
  EXPECT_FALSE(RemoveDirIfDir(data + "full_dir"));
  EXPECT_TRUE(fs::exists(full / "kept.txt"));
  EXPECT_FALSE(RemoveDirIfDir(data + "a_file"));
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(RemoveDirIfDir(data + "empty_dir"));
  EXPECT_FALSE(fs::exists(empty));
  EXPECT_FALSE(RemoveDirIfDir(data + "never_there"));
  fs::remove_all(full);
  fs::remove(file);
}
}  // namespace
