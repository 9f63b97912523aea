// The login window and the main window end to end against the demo service,
// driven through the UI kit's test driver.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "MainUI/MainUI.h"
#include "MainUI/main_window_fixture.h"
#include "wait_until.h"
#include "Module/WndBase/PageManage.h"
#include "MsgBox/MsgTip.h"
#include "NetCore/data_manager.h"
#include "NetCore/net_env.h"
#include "Module/WndBase/ResetPasswordHelper.h"
#include "Module/WndBase/WndBaseUI.h"
#include "Module/WndBase/shell_open.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/result_records.h"
#include "Util/hot_key.h"
#include "Util/json_text.h"
#include "Util/path.h"
#include "Util/message_window.h"
#include "NetCore/curl_helper.h"
#include "PlayerManager/ClipBoard/ClipboardUI.h"
#include "Util/clipboard.h"
#include "Util/language.h"
#include "Util/os_seam.h"
#include "Util/text_convert.h"
#include "Util/ui/ui_helpers.h"
#include "app/shell_test_env.h"
#include "login/sign_in_test_helper.h"
#include "controls/control_factory.h"
#include "duilib/testing/Driver.h"
#include "duilib/Window/UIMenu.h"
#include "login/LoginPage.h"
#include "SavedAccounts/login_util.h"
#include "win/clock.h"
#include "win/paths.h"
#include "win/test.h"
#include "wait_until.h"

using namespace DuiLib;

namespace {

class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    zu::win::clock::UseManualClock();
    CMessageWindow::Instance();
    CPaintManagerUI::SetResourceType(UILIB_FILE);
    CPaintManagerUI::SetResourcePath(ZU_SKIN_SOURCE_DIR L"/");
    RegisterCustomControls();
    RegisterLoginPage();
    RegisterMainPage();
    std::filesystem::create_directories(ZU_PNG_DIR);
    // The program's folder is read once per process, by whichever case asks first: it holds the
    // shipped font from the start, for every case.
    program_ = std::filesystem::temp_directory_path() / ("zu-mainui-program-" + std::to_string(::getpid()));
    std::filesystem::create_directories(program_ / "html" / "font");
    std::filesystem::copy_file(ZU_PROGRAM_DIR "/html/font/DINCond-Bold.ttf", program_ / "html/font/DINCond-Bold.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    util::os::SetProgramFilePath(zu::win::paths::ToWindowsUtf8((program_ / "ZuCorvanePro").string()));
  }
  // Background reporters still sleeping on the manual clock at exit would wait it out in real time.
  void TearDown() override {
    zu::win::clock::Advance(2000);
    zu::win::clock::UseRealClock();
    std::error_code ec;
    std::filesystem::remove_all(program_, ec);
  }

 private:
  std::filesystem::path program_;
};
const auto* g_env = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

// Top-level windows showing the control: what the user has on screen, not what the page table lists.
int WindowsWith(const wchar_t* control) {
  struct Count {
    const wchar_t* control;
    int n = 0;
  } count{control};
  EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* c = reinterpret_cast<Count*>(param);
        CPaintManagerUI* pm = CPaintManagerUI::FromWindow(hwnd);
        if (pm && pm->FindControl(c->control)) ++c->n;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count.n;
}

// What a session leaves in the data manager, planted by hand so it is there whatever the service answered.
void PlantSessionData() {
  auto* dm = CDataManager::Instance();
  dm->PutScreenshotToken({987654321, "screenshot-token", "https://shot.example/1.png"});
  dm->SetCurPadList(CDataManager::kFault, {{0, {"AC-PLANTED"}}});
}

// Nothing of the signed-out account reaches the next one.
void ExpectSessionDataGone() {
  auto* dm = CDataManager::Instance();
  EXPECT_FALSE(dm->HasScreenshotToken(987654321));
  EXPECT_TRUE(dm->GetCurPadList(CDataManager::kFault).empty());
  EXPECT_TRUE(dm->GetSwitchAccounts().empty());
  const UserRecord user = dm->CopyUserRecord();
  EXPECT_TRUE(user.session.empty());
  EXPECT_TRUE(user.accessToken.empty());
  EXPECT_EQ(user.userId, 0);
}

int WindowsOfClass(const wchar_t* name) {
  struct Count {
    const wchar_t* name;
    int n = 0;
  } count{name};
  EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* c = reinterpret_cast<Count*>(param);
        wchar_t cls[64] = {};
        if (IsWindowVisible(hwnd) && GetClassNameW(hwnd, cls, 64) && std::wstring(cls) == c->name) ++c->n;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count.n;
}

bool OnlyTheLoginWindowIsLeft() { return WindowsWith(L"btn_header") == 0 && WindowsWith(L"btn_login") == 1; }

using mainuitest::PageWnd;
using ShellUiTest = mainuitest::ShellUiFixture<false>;
using ShellUiHttpsTest = mainuitest::ShellUiFixture<true>;

TEST_F(ShellUiHttpsTest, ThePreviousRunsCrashIsReportedAndRemovedWhenTheMainWindowOpens) {
  auto* path = util::Path::Instance();
  // The crash handler wrote the crash's kind into the settings of the user signed in then.
  CDataManager::Instance()->UpdateUser([](UserRecord& u) { u.account = shelltest::kAccount; });
  const std::string ini = path->GetSystemIniPath();
  ASSERT_TRUE(util::os::IniWrite(ini, "CrashInfo", "crashTime", std::string("1767000000")));
  ASSERT_TRUE(util::os::IniWrite(ini, "CrashInfo", "funcType", std::string("11")));
  CDataManager::Instance()->UpdateUser([](UserRecord& u) { u.account.clear(); });
  ASSERT_TRUE(util::os::WriteFileAtomic(path->GetCrashDataPath(), "SystemVersion: Debian\r\nErrorCode: 11\r\n"));
  ASSERT_TRUE(util::os::WriteFileAtomic(path->GetCrashTimePath(), "1767000000"));
  ASSERT_TRUE(util::os::WriteFileAtomic(path->GetMiniDumpPath(), std::string("MDMP\0dump", 9)));

  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  auto& model = peer.Service().Model();
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !model.CrashUploads().empty(); }, 10));
  const auto upload = model.CrashUploads().front();
  EXPECT_EQ(upload.fileName, "qtx_pc.dmp");
  EXPECT_EQ(upload.fileContent, std::string("MDMP\0dump", 9));
  Json::Value event;
  ASSERT_TRUE(util::ParseJson(upload.eventText, event)) << upload.eventText;
  EXPECT_EQ(event["btyp"].asString(), "CRASH_INFO");
  EXPECT_EQ(event["data"]["code"].asString(), "11");
  EXPECT_NE(event["data"]["einf"].asString().find("crashTime: 1767000000"), std::string::npos);
  // The service records the request after it stored the upload.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !peer.Service().Requests(zu::demo::kPathCrash).empty(); }));
  EXPECT_EQ(peer.Service().Requests(zu::demo::kPathCrash).size(), 1u);
  EXPECT_TRUE(zu::testkit::PumpUntil([&] {
    return !util::os::PathExists(path->GetCrashDataPath()) && !util::os::PathExists(path->GetCrashTimePath()) &&
           !util::os::PathExists(path->GetMiniDumpPath());
  }));
}

TEST_F(ShellUiTest, PasswordSignInLandsInTheMainWindowWithTheUserRecord) {
  CPageManage::Instance()->ShowPage(kPageLogin, 0, nullptr);
  ASSERT_NE(LoginPage(), nullptr);
  {
    DuiLib::testing::Driver login(PageWnd(kPageLogin));
    // The window opens on the way the user last signed in (an earlier case may have used the code form).
    ASSERT_TRUE(login.Click(L"opt_pwd_login"));
    ASSERT_TRUE(login.TypeText(L"edit_account", ::Utf8ToWide(shelltest::kAccount)));
    ASSERT_TRUE(login.TypeText(L"edit_password", ::Utf8ToWide(shelltest::kPassword)));
    EXPECT_TRUE(login.SavePng(ZU_PNG_DIR "/login.png"));
    ASSERT_TRUE(login.Click(L"btn_login"));
  }
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return MainPage() != nullptr; }, 5));
  zu::testkit::PumpUntil([&] { return LoginPage() == nullptr; }, 1);
  EXPECT_EQ(LoginPage(), nullptr);
  EXPECT_EQ(net::MainWindow(), PageWnd(kPageMain));
  EXPECT_EQ(CDataManager::Instance()->CopyUserRecord().userId, peer.DemoUserId());
  // Without a nickname the header shows the e-mail address.
  DuiLib::testing::Driver main(PageWnd(kPageMain));
  ASSERT_TRUE(
      zu::testkit::PumpUntil([&] { return peer.Service().Requests("/api/v1/auth/user/get-info").size() == 1; }));
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(main.Find(L"btn_header")->GetText(), ::Utf8ToWide(shelltest::kAccount));
  EXPECT_EQ(main.Find(L"lab_ver")->GetText(), L"v1.00.004");
  EXPECT_TRUE(MainPage()->TimersStarted());
  // Navigation switches the tab area.
  ASSERT_TRUE(main.Click(L"opt_app"));
  EXPECT_EQ(MainPage()->CurrentTab(), 3);
  ASSERT_TRUE(main.Click(L"opt_pad"));
  EXPECT_EQ(MainPage()->CurrentTab(), 0);
  EXPECT_TRUE(main.SavePng(ZU_PNG_DIR "/main.png"));
}

TEST_F(ShellUiTest, ClipboardWindowListsTheSavedHistoryAndClearingKeepsTheLockedEntryInTheFile) {
  ASSERT_TRUE(util::os::WriteFileAtomic(util::Path::Instance()->GetCopyDataNewPath(),
                                        R"({"copydata":[{"data":"kept","lock":1},{"data":"gone","lock":0}]})"));
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  auto window = std::make_unique<ClipboardUI>(PageWnd(kPageMain), "AC1", 11, false);
  const struct Closer {
    HWND hwnd;
    ~Closer() {
      if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
    }
  } closer{window->GetHWND()};
  window->ShowClipboard(0, true);
  DuiLib::testing::Driver d(window->GetHWND());
  auto* list = d.FindAs<CListUI>(L"clipboardList");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 2);

  DuiLib::testing::AnswerNextModal(L"yes_button");
  ASSERT_TRUE(d.Click(L"clean_btn"));
  EXPECT_EQ(list->GetCount(), 1);
  util::ClipBoard::Instance()->ReadClipBoardData();
  EXPECT_EQ(util::ClipBoard::Instance()->GetData(), (util::ClipBoard::Entries{{"kept", 1}}));
  EXPECT_TRUE(DuiLib::testing::TakeModalErrors().empty());

  // What the user copies anywhere joins the history, without its line breaks and outer blanks.
  ASSERT_TRUE(util::ClipBoard::Instance()->SetClipboardText(nullptr, " copied\r\ntext "));
  EXPECT_TRUE(zu::testkit::PumpUntil([] {
    util::ClipBoard::Instance()->ReadClipBoardData();
    return util::ClipBoard::Instance()->GetData() == util::ClipBoard::Entries{{"kept", 1}, {"copiedtext", 0}};
  }));
  window->ShowClipboard(0, true);
  EXPECT_EQ(list->GetCount(), 2);
}

TEST_F(ShellUiTest, WrongPasswordStaysOnTheLoginWindowWithATip) {
  const int tipsBefore = OpenMsgTipCount();
  EXPECT_FALSE(SignIn(L"wrong-password"));
  ASSERT_NE(LoginPage(), nullptr);
  // The tip runs on a thread of its own.
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return OpenMsgTipCount() > tipsBefore; }, 2));
  DuiLib::testing::Driver login(PageWnd(kPageLogin));
  EXPECT_TRUE(login.Find(L"btn_login")->IsEnabled());
  EXPECT_TRUE(CDataManager::Instance()->CopyUserRecord().session.empty());
}

TEST_F(ShellUiTest, ASignInDuringMaintenanceShowsTheServicesNotice) {
  peer.Service().SetFault(zu::demo::kPathLogins,
                          zu::demo::Fault::Maintenance(R"({"hasLink":"0","imageUrl":"https://status.example/p.png",)"
                                                       R"("linkUrl":"https://status.example/",)"
                                                       R"("message":"系统维护至 6:00","linkText":"查看详情"})"));
  std::wstring shownMessage, shownLink;
  DuiLib::testing::Driver(PageWnd(kPageLogin));  // installs the driver's own hook, kept for the tests after this
  const auto driverHook = DuiLib::CWindowWnd::GetModalHook();
  DuiLib::CWindowWnd::SetModalHook([&](DuiLib::CWindowWnd* window) {
    DuiLib::testing::Driver box(window->GetHWND());
    if (auto* msg = box.Find(L"Msg")) shownMessage = msg->GetText().GetData();
    if (auto* link = box.Find(L"download")) shownLink = link->GetText().GetData();
    ::PostMessageW(window->GetHWND(), WM_CLOSE, 0, 0);
  });
  EXPECT_FALSE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  DuiLib::CWindowWnd::SetModalHook(driverHook);
  EXPECT_EQ(shownMessage, L"系统维护至 6:00");
  EXPECT_EQ(shownLink, L"查看详情");
}

TEST_F(ShellUiTest, EmptyAccountShowsTheHintUnderTheInput) {
  CPageManage::Instance()->ShowPage(kPageLogin, 0, nullptr);
  DuiLib::testing::Driver login(PageWnd(kPageLogin));
  ASSERT_TRUE(login.Click(L"opt_pwd_login"));  // the last form used comes back
  ASSERT_TRUE(login.Click(L"btn_login"));
  EXPECT_TRUE(login.Find(L"login_hlay_email_error")->IsVisible());
  EXPECT_EQ(login.Find(L"login_label_email_error")->GetText(), L"请输入邮箱或手机号");
  EXPECT_TRUE(login.SavePng(ZU_PNG_DIR "/login-hint.png"));
}

TEST_F(ShellUiTest, SmsCodeSignInFromThePhoneForm) {
  CPageManage::Instance()->ShowPage(kPageLogin, 0, nullptr);
  {
    DuiLib::testing::Driver login(PageWnd(kPageLogin));
    ASSERT_TRUE(login.Click(L"opt_sms_login"));
    ASSERT_TRUE(login.TypeText(L"edit_phone", ::Utf8ToWide(zu::demo::Model::kDemoMobile)));
    ASSERT_TRUE(login.Click(L"btn_get_sms"));
    ASSERT_TRUE(zu::testkit::PumpUntil([&] { return login.Find(L"btn_get_sms")->GetText() == L"60s"; }, 3));
    ASSERT_TRUE(login.TypeText(L"edit_sms_code", L"246810"));
    ASSERT_TRUE(login.Click(L"btn_login"));
  }
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return MainPage() != nullptr; }, 5));
  EXPECT_EQ(CDataManager::Instance()->CopyUserRecord().userId, peer.DemoUserId());
}

TEST_F(ShellUiTest, SavedAccountDropDownFillsTheForm) {
  SavedAccount first, second;
  first.account = "first@corvane.test";
  first.index = 1;
  second.account = shelltest::kAccount;
  second.password = shelltest::kPassword;
  second.savePassword = true;
  second.index = 2;
  CDataManager::Instance()->GetSavedLogins(true) = {first, second};
  CPageManage::Instance()->ShowPage(kPageLogin, 0, nullptr);
  DuiLib::testing::Driver login(PageWnd(kPageLogin));
  ASSERT_TRUE(login.Click(L"opt_pwd_login"));
  EXPECT_EQ(login.Find(L"edit_account")->GetText(), L"first@corvane.test");
  ASSERT_TRUE(login.Click(L"btn_account_list"));
  ASSERT_EQ(CMenuWnd::GetOpenMenus().size(), 1u);
  {
    DuiLib::testing::Driver menu(CMenuWnd::GetOpenMenus()[0]->GetHWND());
    ASSERT_TRUE(menu.Click(L"saved_account_1"));
  }
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(login.Find(L"edit_account")->GetText(), ::Utf8ToWide(shelltest::kAccount));
  // The saved password signs in without being typed.
  ASSERT_TRUE(login.Click(L"btn_login"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return MainPage() != nullptr; }, 5));
}

TEST_F(ShellUiTest, SavedTokenSignsInByItself) {
  SavedAccount entry;
  entry.account = std::to_string(peer.DemoUserId());
  entry.loginKind = 4;
  entry.autoLogin = true;
  entry.index = 1;
  entry.openId = peer.Service().Model().IssueLoginToken(peer.DemoUserId());
  CDataManager::Instance()->GetSavedLogins(true).push_back(entry);
  LoginUtil::WriteLoginType(true);
  CPageManage::Instance()->ShowPage(kPageLogin, 0, nullptr);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return MainPage() != nullptr; }, 5));
  EXPECT_EQ(CDataManager::Instance()->CopyUserRecord().userId, peer.DemoUserId());
  EXPECT_EQ(peer.Service().Requests("/api/v1/auth/user/logins").size(), 1u);
}

TEST_F(ShellUiTest, LostSessionReturnsToTheLoginWindow) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  PlantSessionData();
  peer.Service().Model().CloseSession(CDataManager::Instance()->CopyUserRecord().session);
  // The next user-information request finds the session gone; the service client posts kMsgSessionInvalid.
  PostMessageW(PageWnd(kPageMain), kMsgReqUserInfo, 0, 0);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return LoginPage() != nullptr && MainPage() == nullptr; }, 5));
  EXPECT_TRUE(zu::testkit::PumpUntil(OnlyTheLoginWindowIsLeft, 5))
      << WindowsWith(L"btn_header") << " main windows, " << WindowsWith(L"btn_login") << " login windows";
  ExpectSessionDataGone();
  EXPECT_EQ(net::MainWindow(), nullptr);
}

TEST_F(ShellUiTest, AMainWindowGoingWhileAReplysBoxIsOpenClosesTheBoxFirst) {
  // The device list's refusal box opens from inside its reply's handler, and the main window goes while it is
  // up: by the lost session's notice, or by the page manager's close once the login window took its place.
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"session lost", [] { PostMessageW(PageWnd(kPageMain), kMsgSessionInvalid, 0, 0); }},
      {"page let go", [] { CPageManage::Instance()->ShowPage(kPageLogin, 1, nullptr); }},
  };
  for (const auto& [name, end] : ways) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
    DuiLib::testing::RunUntilIdle();
    DuiLib::testing::TakeModalErrors();
    peer.Service().SetFault("/api/v1/device/pad/detail-info-list", zu::demo::Fault::Error(1100500, "busy").Times(1));
    int boxes = 0;
    bool boxClosedByTheClose = false;
    bool mainLeftForTheHandler = false;
    const HWND main = PageWnd(kPageMain);
    DuiLib::testing::DriveNextModal([&, end = end](HWND box) {
      ++boxes;
      // Nobody answers the box: the window's close has to end it, and the window stays until the handler that
      // opened the box has returned.
      end();
      // One message at a time, as the box's own loop runs them, which ends with the box.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (IsWindow(box) && std::chrono::steady_clock::now() < deadline) {
        MSG msg{};
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
          continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      boxClosedByTheClose = !IsWindow(box);
      mainLeftForTheHandler = IsWindow(main);
    });
    PostMessageW(PageWnd(kPageMain), kMsgRefreshDeviceList, 0, 0);
    ASSERT_TRUE(zu::testkit::PumpUntil([&] { return LoginPage() != nullptr && MainPage() == nullptr; }, 5));
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(boxClosedByTheClose);
    EXPECT_TRUE(mainLeftForTheHandler);
    EXPECT_TRUE(zu::testkit::PumpUntil(OnlyTheLoginWindowIsLeft, 5))
        << WindowsWith(L"btn_header") << " main windows, " << WindowsWith(L"btn_login") << " login windows";
    EXPECT_TRUE(CPageManage::Instance()->ModalWindows().empty());
  }
}

TEST_F(ShellUiTest, OnlyThisSignInsInvalidSessionReturnsToTheLoginWindow) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  const UserRecord user = CDataManager::Instance()->CopyUserRecord();
  // The service client's notice for the session of an earlier sign-in: nothing happens.
  ResetPasswordHelper::SaveSession(user.userId, "an-earlier-session");
  PostMessageW(PageWnd(kPageMain), kMsgSessionInvalid, 1, 0);
  DuiLib::testing::RunUntilIdle();
  zu::testkit::PumpUntil([] { return false; }, 0.3);
  EXPECT_NE(MainPage(), nullptr);
  EXPECT_EQ(WindowsWith(L"btn_header"), 1);
  // This sign-in's session: the user is told, and the login window comes back.
  ResetPasswordHelper::SaveSession(user.userId, user.session);
  std::wstring told;
  DuiLib::testing::DriveNextModal([&](HWND box) {
    CControlUI* msg = DuiLib::testing::Driver(box).Find(L"Msg");
    told = msg ? msg->GetText().GetData() : L"";
  });
  PostMessageW(PageWnd(kPageMain), kMsgSessionInvalid, 1, 0);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return LoginPage() != nullptr && MainPage() == nullptr; }, 5));
  EXPECT_EQ(told, L"账号密码已失效，请重新登录");
  EXPECT_TRUE(zu::testkit::PumpUntil(OnlyTheLoginWindowIsLeft, 5));
}

TEST_F(ShellUiTest, TwoExpiredSessionRepliesShowOneBoxAndReturnToTheLoginWindow) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  ASSERT_TRUE(
      zu::testkit::PumpUntil([&] { return peer.Service().Requests("/api/v1/auth/user/get-info").size() == 1; }));
  DuiLib::testing::RunUntilIdle();
  peer.Service().SetFault("/api/v1/auth/user/get-info", zu::demo::Fault::Error(120006, "登录已过期").Times(2));
  DuiLib::testing::TakeModalErrors();
  DuiLib::testing::AnswerNextModal(L"yes_button");
  PostMessageW(PageWnd(kPageMain), kMsgReqUserInfo, 0, 0);
  PostMessageW(PageWnd(kPageMain), kMsgReqUserInfo, 0, 0);
  DuiLib::testing::RunUntilIdle();  // sends both requests
  // Both replies reach the main window's queue before it runs again.
  ASSERT_TRUE(peer.Service().WaitForRequests("/api/v1/auth/user/get-info", 3, 3000));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return LoginPage() != nullptr && MainPage() == nullptr; }, 5));
  EXPECT_EQ(DuiLib::testing::PendingModalAnswers(), 0);
  EXPECT_TRUE(DuiLib::testing::TakeModalErrors().empty());
}

TEST_F(ShellUiTest, MainWindowResultsAndTheSharePage) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  DuiLib::testing::Driver main(PageWnd(kPageMain));
  DuiLib::testing::RunUntilIdle();
  auto deliver = [&](int type, int code, const std::function<void(OPERATION_DATA&)>& fill = nullptr) {
    auto* r = new OPERATION_DATA(PageWnd(kPageMain));
    r->requestType = type;
    r->resultCode = code;
    if (fill) fill(*r);
    bool handled = false;
    MainPage()->OperateServiceEvent(kMsgRequestResult, reinterpret_cast<WPARAM>(r), 0, handled);
    delete r;
    return handled;
  };

  // Order deletion: success removes the user's record file.
  const std::string record = util::Path::Instance()->GetNoShowRecordFile();
  ASSERT_TRUE(util::os::WriteFileAtomic(record, "[]"));
  EXPECT_TRUE(deliver(26, 0));
  EXPECT_FALSE(util::os::PathExists(record));

  // Upgrade check answering "1" asks for the preview upgrade of the pad in the first caller text.
  EXPECT_TRUE(deliver(27, 0, [](OPERATION_DATA& r) {
    r.resultText[0] = "1";
    r.ctxText[0] = "AC0009";
  }));
  ASSERT_TRUE(peer.Service().WaitForRequests("/qtx/resource/post/previewUp", 1, 5000));
  EXPECT_EQ(peer.Service().Requests("/qtx/resource/post/previewUp")[0].params["padCode"], "AC0009");

  // A reboot with a failed pad and a maintenance reply with every notice text each show one box.
  for (int i = 0; i < 2; ++i) DuiLib::testing::AnswerNextModalWithCode(1);
  EXPECT_TRUE(deliver(45, 0, [](OPERATION_DATA& r) { r.result = RebootInfo{{1}, {2}}; }));
  EXPECT_TRUE(deliver(0, -8888, [](OPERATION_DATA& r) {
    for (int i = 0; i < 5; ++i) r.resultText[i] = i == 0 ? "0" : "x";
  }));
  EXPECT_EQ(DuiLib::testing::PendingModalAnswers(), 0);
  EXPECT_TRUE(MainPage()->BackToLogin());
  DuiLib::testing::TakeModalErrors();

  // The cloud disk switched off while its tab is shown: the tab goes and the device list comes back.
  MainPage()->SelectTab(2);
  EXPECT_TRUE(deliver(165, 0, [](OPERATION_DATA& r) { r.result = new CloudDiskEntrance(); }));
  EXPECT_EQ(MainPage()->CurrentTab(), 0);
  EXPECT_FALSE(main.Find(L"opt_disk")->IsVisible());
  EXPECT_FALSE(deliver(77, 0));

  // The share button opens its page with the common web-page query.
  std::wstring opened;
  wndbase::SetShellOpener([&opened](const std::wstring& url) {
    opened = url;
    return true;
  });
  auto* share = new CButtonUI();
  share->SetName(L"btn_share");
  share->SetUserData(L"https://share.example/pad");
  share->SetFixedWidth(20);
  share->SetFixedHeight(20);
  ASSERT_TRUE(dynamic_cast<CContainerUI*>(main.Find(L"hlay_header"))->Add(share));
  DuiLib::testing::RunUntilIdle();
  EXPECT_TRUE(main.Click(L"btn_share"));
  wndbase::SetShellOpener(nullptr);
  EXPECT_EQ(opened.rfind(L"https://share.example/pad?accessToken=", 0), 0u) << ::W2U(opened);
  EXPECT_NE(opened.find(L"&cliSign="), std::wstring::npos);
  // With the access token the password sign-in was given.
  const std::string token = CDataManager::Instance()->CopyUserRecord().accessToken;
  EXPECT_FALSE(token.empty());
  EXPECT_NE(opened.find(L"?accessToken=" + ::Utf8ToWide(token) + L"&"), std::wstring::npos) << ::W2U(opened);
}

TEST_F(ShellUiTest, BossKeyHidesAndShowsTheClient) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  HWND main = PageWnd(kPageMain);
  ASSERT_TRUE(util::HotKeyManger::Instance()->RegisterHotKey(main, 1, MOD_CONTROL, 'B'));
  const int id = util::HotKeyManger::Instance()->GetId(1);
  PostMessageW(main, WM_HOTKEY, id, 0);
  DuiLib::testing::RunUntilIdle();
  EXPECT_FALSE(IsWindowVisible(main));
  EXPECT_TRUE(MainPage()->HasTrayIcon());
  PostMessageW(main, WM_HOTKEY, id, 0);
  DuiLib::testing::RunUntilIdle();
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_FALSE(MainPage()->HasTrayIcon());
  // Another hot key changes nothing.
  PostMessageW(main, WM_HOTKEY, id + 1000, 0);
  DuiLib::testing::RunUntilIdle();
  EXPECT_TRUE(IsWindowVisible(main));
}

TEST_F(ShellUiTest, PositionIsKeptAndMinimisingStopsTheTimers) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  HWND main = PageWnd(kPageMain);
  SetWindowPos(main, nullptr, 120, 90, 1000, 700, SWP_NOZORDER);
  DuiLib::testing::RunUntilIdle();
  ShowWindow(main, SW_MINIMIZE);
  DuiLib::testing::RunUntilIdle();
  EXPECT_FALSE(MainPage()->TimersStarted());
  ShowWindow(main, SW_RESTORE);
  DuiLib::testing::RunUntilIdle();
  EXPECT_TRUE(MainPage()->TimersStarted());
  PostMessageW(main, kMsgSignOut, 0, 0);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return LoginPage() != nullptr && MainPage() == nullptr; }, 3));
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  RECT rc{};
  GetWindowRect(PageWnd(kPageMain), &rc);
  EXPECT_EQ(rc.left, 120);
  EXPECT_EQ(rc.top, 90);
  EXPECT_EQ(rc.right - rc.left, 1000);
  EXPECT_EQ(rc.bottom - rc.top, 700);
}

TEST_F(ShellUiTest, TrayMenuRestoresAndExits) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  HWND main = PageWnd(kPageMain);
  ShowWindow(main, SW_HIDE);
  PostMessageW(main, kMsgTrayIcon, 0, WM_RBUTTONUP);
  DuiLib::testing::RunUntilIdle();
  ASSERT_EQ(CMenuWnd::GetOpenMenus().size(), 1u);
  {
    DuiLib::testing::Driver menu(CMenuWnd::GetOpenMenus()[0]->GetHWND());
    ASSERT_TRUE(menu.Click(L"tray_open_main"));
  }
  DuiLib::testing::RunUntilIdle();
  EXPECT_TRUE(IsWindowVisible(main));
  PostMessageW(main, kMsgTrayIcon, 0, WM_RBUTTONUP);
  DuiLib::testing::RunUntilIdle();
  ASSERT_EQ(CMenuWnd::GetOpenMenus().size(), 1u);
  {
    DuiLib::testing::Driver menu(CMenuWnd::GetOpenMenus()[0]->GetHWND());
    ASSERT_TRUE(menu.Click(L"tray_exit"));
  }
  DuiLib::testing::RunUntilIdle();
  MSG msg{};
  bool quit = false;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message == WM_QUIT) quit = true;
  EXPECT_TRUE(quit);
}

TEST_F(ShellUiTest, SignOutMessageReturnsToTheLoginWindow) {
  for (int cycle = 0; cycle < 2; ++cycle) {
    ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
    ASSERT_TRUE(zu::testkit::PumpUntil([] { return WindowsWith(L"btn_header") == 1; }, 5));
    PlantSessionData();
    PostMessageW(PageWnd(kPageMain), kMsgSignOut, 0, 0);
    ASSERT_TRUE(zu::testkit::PumpUntil([&] { return LoginPage() != nullptr && MainPage() == nullptr; }, 3));
    EXPECT_TRUE(zu::testkit::PumpUntil(OnlyTheLoginWindowIsLeft, 5)) << "cycle " << cycle;
    ExpectSessionDataGone();
  }
}

TEST_F(ShellUiTest, HeaderOpensTheAccountWindows) {
  peer.Service().Accounts().AddAgreement(peer.DemoUserId(), {3, "协议更新", "内容"});
  // The agreement messages come up modally over the main window once it opens.
  bool agreementShown = false;
  DuiLib::testing::DriveNextModal([&](HWND agreement) {
    wchar_t cls[64] = {};
    GetClassNameW(agreement, cls, 64);
    agreementShown = std::wstring(cls) == L"CheckUserProtocelUI";
    EXPECT_EQ(GetWindow(agreement, GW_OWNER), PageWnd(kPageMain));
    EXPECT_FALSE(IsWindowEnabled(PageWnd(kPageMain)));
    DuiLib::testing::Driver(agreement).Click(L"btn_agree");
  });
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return agreementShown; }, 5));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return IsWindowEnabled(PageWnd(kPageMain)) != FALSE; }, 3));
  DuiLib::testing::Driver main(PageWnd(kPageMain));
  ASSERT_TRUE(main.Click(L"btn_device_login"));
  ASSERT_TRUE(zu::testkit::PumpUntil([] { return FindWindowW(L"CDeviceLoginManagerUI", nullptr) != nullptr; }, 3));
  {
    DuiLib::testing::Driver devices(FindWindowW(L"CDeviceLoginManagerUI", nullptr));
    auto* list = devices.FindAs<CListUI>(L"DeviceLogin_List");
    // This machine signed in a moment ago.
    ASSERT_TRUE(zu::testkit::PumpUntil([&] { return list->GetCount() == 1; }, 3));
    ASSERT_TRUE(devices.Click(L"btn_close"));
  }
  ASSERT_TRUE(main.Click(L"btn_header"));
  ASSERT_NE(FindWindowW(L"CPersonalDataUI", nullptr), nullptr);
  // A second click brings the same window forward.
  ASSERT_TRUE(main.Click(L"btn_header"));
  EXPECT_EQ(WindowsOfClass(L"CPersonalDataUI"), 1);
  DuiLib::testing::AnswerNextModal(L"yes_button");
  {
    DuiLib::testing::Driver personal(FindWindowW(L"CPersonalDataUI", nullptr));
    ASSERT_TRUE(personal.Click(L"btn_exit_login"));
  }
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return LoginPage() != nullptr && MainPage() == nullptr; }, 3));
  const auto errors = DuiLib::testing::TakeModalErrors();
  EXPECT_TRUE(errors.empty()) << ::W2U(errors.front());
}

TEST_F(ShellUiTest, SettingsButtonOpensTheSettingsWindowWhoseChoicesTakeEffectOnClosing) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  HWND main = PageWnd(kPageMain);
  EXPECT_EQ(GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  bool shown = false;
  DuiLib::testing::DriveNextModal([&](HWND settings) {
    wchar_t cls[64] = {};
    GetClassNameW(settings, cls, 64);
    shown = std::wstring(cls) == L"SettingsUI";
    EXPECT_EQ(GetWindow(settings, GW_OWNER), main);
    DuiLib::testing::Driver ui(settings);
    EXPECT_TRUE(ui.Find(L"option_common")->IsVisible());
    EXPECT_TRUE(ui.Select(L"check_topmost_yes", 1));
    EXPECT_TRUE(ui.Click(L"btn_close"));
  });
  DuiLib::testing::Driver ui(main);
  ASSERT_TRUE(ui.Click(L"btn_setting"));
  EXPECT_TRUE(shown);
  EXPECT_EQ(FindWindowW(L"SettingsUI", nullptr), nullptr);
  EXPECT_NE(GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  const auto errors = DuiLib::testing::TakeModalErrors();
  EXPECT_TRUE(errors.empty()) << ::W2U(errors.front());
}

TEST_F(ShellUiTest, NetworkTestMessageShowsTheConnectionTestOverTheMainWindow) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  HWND main = PageWnd(kPageMain);
  bool shown = false;
  DuiLib::testing::DriveNextModal([&](HWND dialog) {
    wchar_t cls[64] = {};
    GetClassNameW(dialog, cls, 64);
    shown = std::wstring(cls) == L"NetworkTestingUI";
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), main);
    EXPECT_TRUE(DuiLib::testing::Driver(dialog).Click(L"btn_close"));
  });
  SendMessageW(main, kMsgNetworkTest, 0, 0);
  EXPECT_TRUE(shown);
  EXPECT_EQ(FindWindowW(L"NetworkTestingUI", nullptr), nullptr);
}

TEST_F(ShellUiTest, SideBarContactButtonOpensOneContactPopUp) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  DuiLib::testing::Driver main(PageWnd(kPageMain));
  ASSERT_TRUE(main.Hover(L"btn_contactus"));
  ASSERT_TRUE(zu::testkit::PumpUntil([] { return FindWindowW(L"ContactUsUI", nullptr) != nullptr; }, 3));
  ASSERT_TRUE(main.Click(L"btn_contactus"));
  EXPECT_EQ(WindowsOfClass(L"ContactUsUI"), 1);
  HWND contact = FindWindowW(L"ContactUsUI", nullptr);
  EXPECT_TRUE(IsWindowVisible(contact));
  EXPECT_TRUE(DuiLib::testing::Driver(contact).Find(L"btn_kefu")->IsVisible());
  DestroyWindow(contact);
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(FindWindowW(L"ContactUsUI", nullptr), nullptr);
}

TEST_F(ShellUiTest, CloseButtonEndsTheMessageLoop) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  DuiLib::testing::Driver main(PageWnd(kPageMain));
  ASSERT_TRUE(main.Click(L"btn_close"));
  DuiLib::testing::RunUntilIdle();
  MSG msg{};
  bool quit = false;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message == WM_QUIT) quit = true;
  EXPECT_TRUE(quit);
}

}  // namespace

TEST(LanguageTable, TheShippedTableTranslatesTheServiceResultTexts) {
  InstallUiKitLanguageBridge();
  LanguageManager::Instance()->SetLanguage(0);
  for (int code : {0, -1, -2, -3, 3, 4, 120006, 77}) {
    std::string text;
    CurlHelper::ResultCodeText(text, code, 28);
    EXPECT_EQ(text.find("id_"), std::string::npos) << text;
    EXPECT_FALSE(text.empty()) << code;
  }
  std::string refused;
  CurlHelper::ResultCodeText(refused, -2, 60);
  EXPECT_EQ(refused, "连接服务器失败，请检查网络后重试 errorCode: 60");
  // A language without a table of its own falls back to these texts.
  CResourceManager::GetInstance()->ResetTextMap();
  LanguageManager::Instance()->SetLanguage(2);
  EXPECT_EQ(CurlHelper::ResultCodeText(-2, 60), refused);
  LanguageManager::Instance()->SetLanguage(0);
  LanguageManager::Instance()->SetUiSwitch(nullptr);
  util::SetTextLookup(nullptr);
}

TEST(ProgramFont, TextLaidOutWithTheAddedFontUntilItIsRemoved) {
  const wchar_t* text = L"1,234.56 ZU";
  auto width = [text](const wchar_t* family) {
    TFontInfo font;
    font.sFontName = family;
    font.iSize = 20;
    CRenderEngine::RealizeFont(&font, 96);
    const int w = CRenderEngine::MeasureTextWidth(&font, text);
    CRenderEngine::ReleaseFont(&font);
    return w;
  };
  const int bundled = width(L"default");
  ASSERT_GT(bundled, 0);
  EXPECT_EQ(width(L"DINCond-Bold"), bundled);  // not added yet: the bundled family stands in
  {
    util::CAddFont fonts;
    EXPECT_TRUE(fonts.AddFont("DINCond-Bold"));
    EXPECT_TRUE(fonts.AddFont("DINCond-Bold"));
    EXPECT_FALSE(fonts.AddFont("NoSuchFont"));
    EXPECT_NE(width(L"DINCond-Bold"), bundled);
    EXPECT_EQ(width(L"default"), bundled);
  }
  EXPECT_EQ(width(L"DINCond-Bold"), bundled);
}
