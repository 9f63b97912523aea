// What the main window's tests share: the demo service, and a sign-in that lands in the main window.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "MainUI/MainUI.h"
#include "Module/WndBase/PageManage.h"
#include "MsgBox/MsgTip.h"
#include "NetCore/data_manager.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/settings.h"
#include "Util/time_util.h"
#include "demoservice/purchase_store.h"
#include "app/shell_test_env.h"
#include "duilib/testing/Driver.h"
#include "login/LoginPage.h"
#include "login/sign_in_test_helper.h"
#include "wait_until.h"

namespace mainuitest {

inline HWND PageWnd(int id) { return CPageManage::Instance()->GetPageWnd(id); }

// The pop-ups after sign-in as after a first sign-in today: the tour and guide seen, the advert shown
// today, the gift box opened and no notice to pop up; a case that advances the clock meets none.
inline void QuietPopUps(shelltest::ServicePeer& peer) {
  peer.Service().Purchases().SetNotices({});
  peer.Service().Purchases().MarkTreasurePopped(peer.DemoUserId());
}
inline void MarkPopUpsSeen() {
  const std::string ini = util::Path::Instance()->GetSystemIniPath();
  util::os::IniWrite(ini, "System Settings", "ShowVersion4Guide", "1");
  util::os::IniWrite(ini, "System Settings", "RenameGuide", "1");
  util::os::IniWrite(ini, "PopAdTime", "time", std::to_string(util::time::Instance()->FormatDate()));
}

// The service over HTTP, or over HTTPS only with its certificate trusted.
template <bool Https>
class ShellUiFixture : public ::testing::Test {
 protected:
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
    if (quietPopUps) QuietPopUps(peer);
    logintest::StartPasswordSignIn(password);
    DuiLib::testing::Driver login(PageWnd(kPageLogin));
    // Signed in, or the button is back for another try.
    zu::testkit::PumpUntil(
        [&] { return MainPage() != nullptr || (LoginPage() && login.Find(L"btn_login")->IsEnabled()); }, 5);
    // The tour waits on the manual clock: marked seen before it could show.
    if (MainPage() != nullptr && quietPopUps) MarkPopUpsSeen();
    return MainPage() != nullptr;
  }

  shelltest::ServicePeer peer{true, Https};
  bool quietPopUps = true;
};

}  // namespace mainuitest
