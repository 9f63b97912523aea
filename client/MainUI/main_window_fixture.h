// What the main window's tests share: the demo service, and a sign-in that lands in the main window.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "MainUI/MainUI.h"
#include "Module/WndBase/PageManage.h"
#include "MsgBox/MsgTip.h"
#include "NetCore/data_manager.h"
#include "Util/settings.h"
#include "app/shell_test_env.h"
#include "duilib/testing/Driver.h"
#include "login/LoginPage.h"
#include "login/sign_in_test_helper.h"
#include "wait_until.h"

namespace mainuitest {

inline HWND PageWnd(int id) { return CPageManage::Instance()->GetPageWnd(id); }

// The service over HTTP, or over HTTPS only with its certificate trusted.
template <bool Https>
class ShellUiFixture : public ::testing::Test {
 protected:
  // padAppsFolder: where the service writes each pad's installed apps (none: nowhere).
  explicit ShellUiFixture(std::string padAppsFolder = {}) : peer{true, Https, {}, {}, std::move(padAppsFolder)} {}
  void SetUp() override {
    CDataManager::Instance()->GetSavedLogins(true).clear();
    CDataManager::Instance()->GetSavedLogins(false).clear();
    // A box an earlier case left unanswered (its session-lost box, say) is that case's, not this one's.
    DuiLib::testing::ClearModalAnswers();
    DuiLib::testing::TakeModalErrors();
  }
  void TearDown() override {
    // The window settings a case chose are that case's: the user's settings file outlives it.
    for (const char* key : {"TopMost", "NotifyIcon", "SaveWndPos", "ExitProgram"}) CommonUtil::WriteSettingInt(key, -1);
    CPageManage::Instance()->CloseAllPages();
    DuiLib::testing::RunUntilIdle();
    // Tips and toasts of this case end before the next one starts.
    DuiLib::testing::AdvanceClock(5000, 100);
    zu::testkit::PumpUntil([] { return OpenMsgTipCount() == 0; }, 2);
  }
  CLoginPage* LoginPage() { return dynamic_cast<CLoginPage*>(CPageManage::Instance()->GetPage(kPageLogin)); }
  CMainUI* MainPage() { return MainPageAccess::GetMainUI(); }
  bool SignIn(const std::wstring& password) {
    if (quietPopUps) shelltest::QuietPopUps(peer);
    logintest::StartPasswordSignIn(password);
    DuiLib::testing::Driver login(PageWnd(kPageLogin));
    // Signed in, or the button is back for another try.
    zu::testkit::PumpUntil(
        [&] { return MainPage() != nullptr || (LoginPage() && login.Find(L"btn_login")->IsEnabled()); }, 5);
    return MainPage() != nullptr;
  }

  // Opens the cloud-disk tab with its pad buttons on. The tab reads the pad count as it opens, and a pad list
  // read again meanwhile may hold none for a moment: as a user would, this goes back to the device list and in
  // again until the buttons are on.
  bool EnterDiskTabWithPads(DuiLib::testing::Driver& ui) {
    auto entered = [&] {
      if (!ui.Click(L"opt_disk") || MainPage()->CurrentTab() != 2) return false;
      DuiLib::CControlUI* upload = ui.Find(L"upload_file_btn");
      if (upload != nullptr && upload->IsEnabled()) return true;
      ui.Click(L"opt_pad");
      return false;
    };
    return zu::testkit::PumpUntil(entered, 10);
  }

  shelltest::ServicePeer peer;
  bool quietPopUps = true;
};

}  // namespace mainuitest
