// The main window after sign-in, driven as the user drives it: the play windows that follow it, the
// refreshes and the closing that wait for play and macros, the header's card, links and buttons, the
// group column's fold and the results and notices it takes.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MainUI/MainUI.h"
#include "MainUI/main_window_fixture.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/result_records.h"
#include "PlayerManager/ClipBoard/ClipboardUI.h"
#include "PlayerManager/Macro/macro_run_manager.h"
#include "PlayerManager/PlayShowWnd/PlayShowWnd.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "Module/WndBase/shell_open.h"
#include "Util/clipboard.h"
#include "Util/deployment.h"
#include "Util/hot_key.h"
#include "Util/settings.h"
#include "Util/text_convert.h"
#include "devicelist/PadCenterUI.h"
#include "devicelist/pad_refresh_thread.h"
#include "devicelist/pad_center_messages.h"
#include "PadStore/pad_data_manager.h"
#include "demoservice/accounts.h"
#include "login/old_user_bind_phone_ui.h"
#include "RequestRecord/request_types.h"
#include "duilib/UIlib.h"

using namespace DuiLib;
using mainuitest::PageWnd;
namespace ui_test = DuiLib::testing;

namespace {

using MainWindowTest = mainuitest::ShellUiFixture<false>;

// A pad's play window in this process, as group control makes them, known to play management.
class FakePlayWindow {
 public:
  explicit FakePlayWindow(std::string padCode) : pad_(std::move(padCode)) {
    WNDCLASSEXW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"MainTestPlayWnd";
    // A second window of this kind registers the class again; that call fails, and the first
    // registration goes on serving.
    RegisterClassExW(&wc);
    // The window has no owner, so Windows does not hide it together with the main window. When it
    // follows, the client's own code did it.
    hwnd_ = CreateWindowExW(0, L"MainTestPlayWnd", L"", WS_POPUP, 0, 0, 400, 700, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(hwnd_, SW_SHOW);
    PlayWndMgr::Instance()->OnWndCreate(pad_, hwnd_);
  }
  ~FakePlayWindow() {
    // Taken out of play management first, so that no one is left with a handle to a destroyed
    // window.
    PlayWndMgr::Instance()->RemoveWnd(pad_);
    // The client may have closed the window during the case.
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    ui_test::RunUntilIdle();
  }
  HWND hwnd() const { return hwnd_; }
  const std::string& pad() const { return pad_; }

 private:
  std::string pad_;
  HWND hwnd_ = nullptr;
};

class FakeMacro : public MacroCmd {
 public:
  // There is nothing to stop: the macro counts as running only because the manager holds it.
  void Stop() override {}
};

// A macro running for the case's length.
struct RunningMacro {
  RunningMacro() {
    auto cmd = std::make_shared<FakeMacro>();
    cmd->AddPad("AC-MACRO");
    MacroRunManager::Instance()->AddCmd("main-test-macro", cmd);
  }
  // Running from the destructor, this also happens when an ASSERT leaves the case early, so the
  // macro cannot hold up the close of later cases.
  ~RunningMacro() { MacroRunManager::Instance()->StopCmd("main-test-macro"); }
};

// The close button's setting for the case's length.
struct ExitSetting {
  explicit ExitSetting(int value) { CommonUtil::WriteSettingInt("ExitProgram", value); }
  // -1 is also what the fixture writes back after each case.
  ~ExitSetting() { CommonUtil::WriteSettingInt("ExitProgram", -1); }
};

// Takes everything off the thread's queue without dispatching it, so let the pending messages run
// first. Removing WM_QUIT also keeps it from ending a later message loop.
bool QuitPosted() {
  MSG msg{};
  bool quit = false;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message == WM_QUIT) quit = true;
  return quit;
}

// The text of the next box, read as it opens (it closes after).
struct NextBox {
  // Make this before the action that opens the box, since a modal box blocks until it closes. The
  // handler holds this object's address, so the object must stay where it is until then. The text
  // remains empty when no box came.
  NextBox() {
    ui_test::DriveNextModal([this](HWND box) {
      if (CControlUI* msg = ui_test::Driver(box).Find(L"Msg")) text = msg->GetText().GetData();
    });
  }
  std::wstring text;
};

void Settle(double seconds = 0.3) {
  // The condition is never true, so messages are pumped for the whole time. It is used to let late
  // requests arrive before they are counted.
  zu::testkit::PumpUntil([] { return false; }, seconds);
}

TEST_F(MainWindowTest, PlayWindowsFollowTheTrayIconAndTheBossKeyAndKeepTheClientFromExitingByTheTray) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  HWND main = PageWnd(kPageMain);
  FakePlayWindow play("AC-MAIN-PLAY");

  // The boss key hides the client with its play windows, and brings them back.
  ASSERT_TRUE(util::HotKeyManger::Instance()->RegisterHotKey(main, 1, MOD_CONTROL, 'B'));
  // The message carries the id the manager gave out, which need not be the 1 it was registered
  // under.
  const int boss = util::HotKeyManger::Instance()->GetId(1);
  // The hot key message is posted directly, so the case does not depend on real key presses.
  PostMessageW(main, WM_HOTKEY, boss, 0);
  ui_test::RunUntilIdle();
  EXPECT_FALSE(IsWindowVisible(main));
  EXPECT_FALSE(IsWindowVisible(play.hwnd()));
  PostMessageW(main, WM_HOTKEY, boss, 0);
  ui_test::RunUntilIdle();
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_TRUE(IsWindowVisible(play.hwnd()));

  // Closing to the tray takes the play windows along; the tray icon's click brings them back.
  {
    ExitSetting toTray(0);
    // The stored value alone changes nothing in the open window; this call makes the window take
    // it up.
    MainPage()->ApplySystemSettings();
    ui_test::Driver ui(main);
    ASSERT_TRUE(ui.Click(L"btn_close"));
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_FALSE(IsWindowVisible(play.hwnd()));
    EXPECT_TRUE(MainPage()->HasTrayIcon());
    // A tray icon reports the mouse message in lParam, so this is what a left click on it looks
    // like.
    PostMessageW(main, kMsgTrayIcon, 0, WM_LBUTTONUP);
    ui_test::RunUntilIdle();
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_TRUE(IsWindowVisible(play.hwnd()));
  }
  // The setting went back to -1 at the end of the block; without this call the window would go on
  // closing to the tray.
  MainPage()->ApplySystemSettings();

  // The top-most setting, changed in the settings, reaches the play windows too.
  auto topMost = [](HWND hwnd) { return (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
  // Switching on and then off shows that the top-most style is also taken away again.
  for (int value : {1, 0}) {
    CommonUtil::WriteSettingInt("TopMost", value);
    MainPage()->ApplySystemSettings();
    EXPECT_EQ(topMost(main), value == 1) << value;
    EXPECT_EQ(topMost(play.hwnd()), value == 1) << value;
  }
  CommonUtil::WriteSettingInt("TopMost", -1);
  MainPage()->ApplySystemSettings();

  // The tray's exit waits for the play window.
  {
    // Has to exist before the exit is posted, because the box opens while the messages run.
    NextBox box;
    PostMessageW(main, kMsgTrayIcon, 0, kMsgTrayExit);
    ui_test::RunUntilIdle();
    EXPECT_EQ(box.text, L"请先关闭同步或投屏窗口再退出");
  }
  // The text alone would not prove that the exit was refused: no quit may be queued, and the main
  // window must still be there.
  EXPECT_FALSE(QuitPosted());
  EXPECT_NE(MainPage(), nullptr);
}

TEST_F(MainWindowTest, RefreshMessagesWaitForPlayWindowsAndMacros) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  HWND main = PageWnd(kPageMain);
  auto& service = peer.Service();
  // Sign-in asks for the groups by itself. That request has to be over, or it would be counted as
  // a refresh in the cases below.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !service.Requests(zu::demo::kPathGroups).empty(); }, 5));
  Settle();
  // A new request for the groups stands for a refresh of the device list. For the macro check,
  // lParam selects the text: 1 speaks of new devices, 2 of the remaining time and 3 of the grade.
  const struct {
    UINT msg;
    LPARAM lParam;
    bool macro;
    bool play;
    std::wstring box;  // empty: the device list refreshes
  } cases[] = {
      {kMsgRefreshDeviceList, 0, false, false, L""},
      {kMsgRefreshUnlessPlaying, 0, false, false, L""},
      {kMsgRefreshUnlessPlaying, 0, false, true, L"请先关闭投屏窗口"},
      {kMsgMacroRefreshCheck, 2, false, false, L""},
      {kMsgMacroRefreshCheck, 1, true, false, L"设备正在进行宏命令，请宏命令完成后手动刷新查看新设备"},
      {kMsgMacroRefreshCheck, 2, true, false, L"设备正在进行宏命令，请宏命令完成后手动刷新查看设备时长变化"},
      {kMsgMacroRefreshCheck, 3, true, false, L"设备正在进行宏命令，请宏命令完成后手动刷新查看设备等级"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.msg << "/" << c.lParam << (c.macro ? " macro" : "")
                                      << (c.play ? " play" : ""));
    // The macro and the play window are made for each row and go at its end, so no row is held up
    // by an earlier one.
    std::unique_ptr<RunningMacro> macro = c.macro ? std::make_unique<RunningMacro>() : nullptr;
    std::unique_ptr<FakePlayWindow> play = c.play ? std::make_unique<FakePlayWindow>("AC-MAIN-PLAY") : nullptr;
    // Counted before the message is sent, since the number so far depends on the rows already run.
    const size_t before = service.Requests(zu::demo::kPathGroups).size();
    std::unique_ptr<NextBox> box = c.box.empty() ? nullptr : std::make_unique<NextBox>();
    PostMessageW(main, c.msg, 0, c.lParam);
    ui_test::RunUntilIdle();
    if (box) {
      EXPECT_EQ(box->text, c.box);
      Settle();
      // The wait gives a wrongly sent refresh time to arrive before the count is compared.
      EXPECT_EQ(service.Requests(zu::demo::kPathGroups).size(), before);
    } else {
      EXPECT_TRUE(service.WaitForRequests(zu::demo::kPathGroups, before + 1, 3000));
      // A box that nobody was waiting for would be listed here, so a refresh also has to be
      // silent.
      EXPECT_TRUE(ui_test::TakeModalErrors().empty());
      Settle();
    }
  }
}

TEST_F(MainWindowTest, BackOnTheDeviceTabTheListsAreAskedAgainButNotWhenItIsAlreadyShown) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  auto& service = peer.Service();
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !service.Requests(zu::demo::kPathGroups).empty(); }, 5));
  Settle();
  ui_test::Driver ui(PageWnd(kPageMain));
  const size_t before = service.Requests(zu::demo::kPathGroups).size();
  // This tab is already open, so the click must not send anything.
  ASSERT_TRUE(ui.Click(L"opt_pad"));
  Settle();
  EXPECT_EQ(service.Requests(zu::demo::kPathGroups).size(), before);
  // Leaving for another tab first turns the next click into a real change of tab, and that asks
  // for the lists again.
  ASSERT_TRUE(ui.Click(L"opt_app"));
  ASSERT_TRUE(ui.Click(L"opt_pad"));
  EXPECT_TRUE(service.WaitForRequests(zu::demo::kPathGroups, before + 1, 3000));
  EXPECT_EQ(MainPage()->CurrentTab(), 0);
}

TEST_F(MainWindowTest, MovedPadsAskForTheExpiringPadsAndTheStatisticsAndTheExpiryCheckRunsHourly) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  HWND main = PageWnd(kPageMain);
  auto& service = peer.Service();
  PostMessageW(main, kMsgReloadAfterMove, 0, 0);
  ui_test::RunUntilIdle();
  // Both waits are ASSERTs because the lines after them read the first request of each kind.
  ASSERT_TRUE(service.WaitForRequests(zu::demo::kPathExpirePadList, 1, 3000));
  ASSERT_TRUE(service.WaitForRequests(zu::demo::kPathPadStatistics, 1, 3000));
  EXPECT_EQ(service.Requests(zu::demo::kPathExpirePadList)[0].params["padType"], "ALL");
  const auto statistics = service.Requests(zu::demo::kPathPadStatistics)[0].params;
  EXPECT_EQ(statistics.at("groupId"), "-1");
  EXPECT_EQ(statistics.at("supportKvip"), "true");
  EXPECT_EQ(statistics.at("supportMac"), "true");
  // Only the presence of this parameter is checked, not its value.
  EXPECT_TRUE(statistics.count("supportPadGrades"));
  // That list came a moment ago: the minute's expiry checks of the next hour send nothing.
  Settle(0.5);
  // Two minutes of test time cover more than one of the minute checks, and the count must stay at
  // the one request made above.
  ui_test::AdvanceClock(120000, 1000);
  Settle();
  EXPECT_EQ(service.Requests(zu::demo::kPathExpirePadList).size(), 1u);
}

TEST_F(MainWindowTest, AMinuteAfterSignInTheExpiryCheckAsksForTheExpiringPadsOnce) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  auto& service = peer.Service();
  // Nothing was asked during sign-in, so the request seen below can only come from the minute
  // check.
  EXPECT_TRUE(service.Requests(zu::demo::kPathExpirePadList).empty());
  ui_test::AdvanceClock(60000, 1000);
  ASSERT_TRUE(service.WaitForRequests(zu::demo::kPathExpirePadList, 1, 3000));
  Settle();
  // Another minute passes and the check runs again, but the last answer is too recent for a second
  // request.
  ui_test::AdvanceClock(60000, 1000);
  Settle();
  EXPECT_EQ(service.Requests(zu::demo::kPathExpirePadList).size(), 1u);
  // Minimised, the check stops with the other timers.
  ShowWindow(PageWnd(kPageMain), SW_MINIMIZE);
  ui_test::RunUntilIdle();
  EXPECT_FALSE(MainPage()->TimersStarted());
  ShowWindow(PageWnd(kPageMain), SW_RESTORE);
  // The window is back in its normal state before the fixture closes the pages.
  ui_test::RunUntilIdle();
}

TEST_F(MainWindowTest, ClosingWaitsForARunningMacro) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  ui_test::Driver ui(PageWnd(kPageMain));
  {
    RunningMacro macro;
    // This only says that the button took the click; whether the close was refused is seen from
    // the checks that follow.
    ASSERT_TRUE(ui.Click(L"btn_close"));
    ui_test::RunUntilIdle();
    EXPECT_FALSE(QuitPosted());
    EXPECT_TRUE(IsWindowVisible(PageWnd(kPageMain)));
    // The account button still carries its text, so the refused close has not emptied the window.
    EXPECT_FALSE(ui.Find(L"btn_header")->GetText().IsEmpty());
  }
  // The macro ended with the block above, so the very same click now goes through.
  ASSERT_TRUE(ui.Click(L"btn_close"));
  ui_test::RunUntilIdle();
  // Reading the quit also removes it from the queue, so the fixture's clean-up can still run its
  // messages.
  EXPECT_TRUE(QuitPosted());
}

TEST_F(MainWindowTest, ACopiedTextReachesTheShownClipboardWindowOfAPlayWindow) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  FakePlayWindow play("AC-MAIN-CLIP");
  PlayShowWnd::Instance()->OpenClipboard(play.hwnd(), play.pad(), 4242, 0, false);
  ui_test::RunUntilIdle();
  ClipboardUI* clipboard = PlayShowWnd::Instance()->ClipboardOf(play.pad());
  ASSERT_NE(clipboard, nullptr);
  // The window must be visible, as the case is about a copied text reaching a shown clipboard
  // window.
  ASSERT_TRUE(IsWindowVisible(clipboard->GetHWND()));
  ui_test::Driver d(clipboard->GetHWND());
  auto* list = d.FindAs<CListUI>(L"clipboardList");
  ASSERT_NE(list, nullptr);
  // The list may already hold entries, so the check is for one more and not for a fixed number.
  const int before = list->GetCount();
  ASSERT_TRUE(util::ClipBoard::Instance()->SetClipboardText(nullptr, "  a fresh copy\n"));
  // The new text reaches the list through messages and not within the call, hence the pumping.
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return list->GetCount() == before + 1; }, 3));
  // The clipboard window is closed while the play window it belongs to still exists; that one goes
  // when the case ends.
  PlayShowWnd::Instance()->CloseForPad(play.pad());
  ui_test::RunUntilIdle();
}

TEST_F(MainWindowTest, TheAccountCardIsMadeOnceUnderItsButtonFollowsTheWindowAndHidesWhenThePointerLeaves) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  HWND main = PageWnd(kPageMain);
  ui_test::Driver ui(main);
  ASSERT_TRUE(ui.Click(L"btn_header"));
  // The handle is kept for the end of the case, where it shows that the card was hidden and not
  // made anew.
  HWND card = MainPage()->PersonalDataWindow();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(IsWindowVisible(card));
  // The card lies in screen coordinates and the button in those of the window, so the window's
  // corner is added. With the window at 150 and the button at 900, the card starts at 150 + 900 -
  // 12 = 1038.
  auto expectUnderButton = [&] {
    RECT m{}, c{};
    GetWindowRect(main, &m);
    GetWindowRect(card, &c);
    const RECT button = ui.Find(L"btn_header")->GetPos();
    EXPECT_EQ(c.left, m.left + button.left - 12);
    EXPECT_EQ(c.top, m.top + button.bottom);
    EXPECT_EQ(c.right - c.left, 230);
  };
  expectUnderButton();
  EXPECT_TRUE(ui_test::Driver(card).SavePng(ZU_PNG_DIR "/account-card.png"));

  // Position and size change together, so the card has to follow both the window and a button that
  // moves within it.
  SetWindowPos(main, nullptr, 150, 120, 1100, 720, SWP_NOZORDER);
  ui_test::RunUntilIdle();
  expectUnderButton();

  // The pointer leaving for the rest of the window hides the card; the button shows the same card again.
  RECT m{};
  GetWindowRect(main, &m);
  // The real pointer is moved to the place the message names, so both ways of reading its position
  // agree.
  SetCursorPos(m.left + 300, m.top + 400);
  PostMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(300, 400));
  ui_test::RunUntilIdle();
  EXPECT_FALSE(IsWindowVisible(card));
  ASSERT_TRUE(ui.Click(L"btn_header"));
  // The same handle means that the second click showed the existing card.
  EXPECT_EQ(MainPage()->PersonalDataWindow(), card);
  EXPECT_TRUE(IsWindowVisible(card));
}

TEST_F(MainWindowTest, TheGroupColumnFoldsAndUnfoldsAndTheSettingKeepsIt) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  ui_test::Driver ui(PageWnd(kPageMain));
  ASSERT_TRUE(ui.Find(L"vlay_left")->IsVisible());
  ASSERT_TRUE(ui.Click(L"opt_left_expand"));
  EXPECT_FALSE(ui.Find(L"vlay_left")->IsVisible());
  EXPECT_TRUE(ui.Find(L"lab_center_line1")->IsVisible());
  EXPECT_TRUE(ui.Find(L"lab_center_line2")->IsVisible());
  // The button names what the next click does: a folded column offers to unfold.
  EXPECT_EQ(ui.Find(L"opt_left_expand")->GetText(), L"展开分组");
  EXPECT_TRUE(MainPage()->GroupColumnFolded());
  // 1 stands for folded and 0 for unfolded. The default -1 is neither, so a setting that was not
  // stored fails the check.
  EXPECT_EQ(CommonUtil::ReadSettingInt("PalyerUILeftExpand", -1), 1);
  EXPECT_TRUE(ui.SavePng(ZU_PNG_DIR "/main-folded.png"));
  ASSERT_TRUE(ui.Click(L"opt_left_expand"));
  EXPECT_TRUE(ui.Find(L"vlay_left")->IsVisible());
  EXPECT_FALSE(ui.Find(L"lab_center_line1")->IsVisible());
  EXPECT_EQ(ui.Find(L"opt_left_expand")->GetText(), L"收起分组");
  EXPECT_FALSE(MainPage()->GroupColumnFolded());
  EXPECT_EQ(CommonUtil::ReadSettingInt("PalyerUILeftExpand", -1), 0);
}

TEST_F(MainWindowTest, TheMaximiseButtonSwapsItsPictureAndTheHeaderLinksOpenTheirPages) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  HWND main = PageWnd(kPageMain);
  ui_test::Driver ui(main);
  auto* max = ui.FindAs<CButtonUI>(L"btn_max");
  ASSERT_NE(max, nullptr);
  ASSERT_TRUE(ui.Click(L"btn_max"));
  EXPECT_TRUE(IsZoomed(main));
  // Each state has its own picture text, and the full strings are compared, including the placing
  // of the maximised one.
  EXPECT_EQ(max->GetNormalImage(), L"file='MainUI/img/max-mid.png' dest='4,4,24,24'");
  ui_test::AdvanceClock(100);
  ASSERT_TRUE(ui.Click(L"btn_max"));
  EXPECT_FALSE(IsZoomed(main));
  EXPECT_EQ(max->GetNormalImage(), L"MainUI/img/max.png");

  std::vector<std::wstring> opened;
  // Takes the place of the system's opener, so no browser starts; returning true reports that the
  // page was opened.
  wndbase::SetShellOpener([&opened](const std::wstring& url) {
    opened.push_back(url);
    return true;
  });
  // The marketing button takes its address from the deployment values, so one is set for this case
  // and cleared again below.
  util::deployment::SetValue("marketing_url", "https://promo.example/spring");
  const struct {
    const wchar_t* button;
    const wchar_t* address;
  } links[] = {
      {L"btn_skip_document", L"https://www.zucorvane.example/help/adb.html"},
      {L"btn_marketing", L"https://promo.example/spring"},
  };
  for (const auto& link : links) {
    opened.clear();
    EXPECT_TRUE(ui.Click(link.button));
    // The list is emptied before each click and compared as a whole, so a second page opened by
    // the same click would fail too.
    EXPECT_EQ(opened, std::vector<std::wstring>{link.address}) << ::W2U(link.button);
  }
  util::deployment::ClearValue("marketing_url");
  // The opener refers to a local vector and must be gone before the case returns.
  wndbase::SetShellOpener(nullptr);
}

TEST_F(MainWindowTest, ResultsOfTheBatchOperationAndOfAResetGoWhereTheyBelong) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  // A pad is taken from this list further down, so the case waits until there is one.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !MainPage()->PadCenter()->DisplayList().empty(); }, 5));
  // Hands a result straight to the window's handler. The call is finished when it returns, so the
  // record can be deleted at once, and the window must not keep a pointer to it.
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
  const std::wstring submitted =
      L"批量清理后台已经提交，将在1-2分钟内完成，若未正常执行请进入设备内手动操作’点击确认关闭弹窗";
  {
    // Declared before the delivery, which does not come back until the box has been closed.
    NextBox box;  // no device operations window: a plain box says it
    EXPECT_TRUE(deliver(23, 0));
    EXPECT_EQ(box.text, submitted);
  }
  std::wstring hooked;
  HWND hookedOwner = nullptr;
  SetBatchSuccessBox([&](HWND owner, const std::wstring& text) {
    hookedOwner = owner;
    hooked = text;
  });
  EXPECT_TRUE(deliver(23, 0));
  // Taken out before the checks, because the function writes to locals of this case.
  SetBatchSuccessBox(nullptr);
  EXPECT_EQ(hooked, submitted);
  EXPECT_EQ(hookedOwner, PageWnd(kPageMain));

  // A reset the service took: the pad is marked and followed, and the user told.
  PadInfo pad;
  // 0 means that the pad was found, and the copy gives the id that is reset below.
  ASSERT_EQ(PadDataManager::Instance()->GetPadById(pad, MainPage()->PadCenter()->DisplayList().front()->padId), 0);
  // Noted before the reset, so that any later poll shows as a higher number.
  const int polled = PadRefreshThread::Instance().RequestsSent();
  {
    NextBox box;
    // The first list holds the pads that were reset and the second the failures, so this is a full
    // success.
    EXPECT_TRUE(deliver(44, 0, [&](OPERATION_DATA& r) { r.result = RebootInfo{{pad.padId}, {}}; }));
    EXPECT_FALSE(box.text.empty());
  }
  PadInfo after;
  ASSERT_EQ(PadDataManager::Instance()->GetPadById(after, pad.padId), 0);
  // The status poller asks for the pad at once; its answer may already have cleared the mark.
  EXPECT_TRUE(after.taskStatus == 3 || PadRefreshThread::Instance().RequestsSent() > polled) << after.taskStatus;
  // Whichever way the mark went, the poller must have asked at least once more.
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return PadRefreshThread::Instance().RequestsSent() > polled; }, 5));

  // Once the reset pads are back, the state row's counts are asked for again, once.
  auto& service = peer.Service();
  Settle();
  // Counted after the wait, so requests still on their way from sign-in or the reset are included.
  const size_t counted = service.Requests(zu::demo::kPathPadStatistics).size();
  // One second short of the delay nothing may have been sent; the next two seconds go past it.
  ui_test::AdvanceClock(kPadListAfterRestartMs - 1000, 1000);
  Settle();
  EXPECT_EQ(service.Requests(zu::demo::kPathPadStatistics).size(), counted);
  ui_test::AdvanceClock(2000, 100);
  ASSERT_TRUE(service.WaitForRequests(zu::demo::kPathPadStatistics, counted + 1, 3000));
  // Twice the delay passes without another request, so the timer ran once and was then stopped.
  ui_test::AdvanceClock(kPadListAfterRestartMs * 2, 1000);
  Settle();
  EXPECT_EQ(service.Requests(zu::demo::kPathPadStatistics).size(), counted + 1);
  // A reboot in which every pad failed changes no count.
  {
    NextBox box;
    // With no successful pad neither the watch nor the timer starts. The box is there to answer
    // the message about the failure.
    EXPECT_TRUE(deliver(45, 0, [&](OPERATION_DATA& r) { r.result = RebootInfo{{}, {pad.padId}}; }));
  }
  ui_test::AdvanceClock(kPadListAfterRestartMs * 2, 1000);
  Settle();
  EXPECT_EQ(service.Requests(zu::demo::kPathPadStatistics).size(), counted + 1);
}

TEST_F(MainWindowTest, AnAccountAskedForAPhoneBindsItOverTheMainWindowAfterTheAgreements) {
  // Installed before sign-in, so it is in place by the time the agreement result arrives.
  SetBindPhoneStage(&OldUserBindPhoneUI::ShowBindPhone);
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  // A modal box disables its owner, so an enabled main window means that no box of the sign-in is
  // still open.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return IsWindowEnabled(PageWnd(kPageMain)) != FALSE; }, 3));
  // Marks the account as one that is asked for a phone and has not bound one yet.
  CDataManager::Instance()->UpdateUser([](UserRecord& u) {
    u.bindPhoneShow = true;
    u.bindPhoneDone = false;
  });
  auto deliverAgreements = [&] {
    auto* r = new OPERATION_DATA(PageWnd(kPageMain));
    r->requestType = kReqCheckUserProtocol;
    r->resultCode = 0;
    bool handled = false;
    MainPage()->OperateServiceEvent(kMsgRequestResult, reinterpret_cast<WPARAM>(r), 0, handled);
    delete r;
  };
  HWND shown = nullptr;
  bool closed = false;
  // The whole dialogue has to be driven from this handler, because the delivery below blocks while
  // the window is open.
  ui_test::DriveNextModal([&](HWND window) {
    shown = window;
    ui_test::Driver bind(window);
    EXPECT_TRUE(bind.SavePng(ZU_PNG_DIR "/old-user-bind-phone.png"));
    // Alt+F4 leaves it open.
    SendMessageW(window, WM_SYSKEYDOWN, VK_F4, 0);
    // SendMessageW has returned by now, so the key has been handled and the window is still there.
    EXPECT_TRUE(IsWindow(window));
    ASSERT_TRUE(bind.TypeText(L"edit_phone", L"13900139000"));
    ASSERT_TRUE(bind.TypeText(L"edit_image_code", ::Utf8ToWide(zu::demo::AccountData::kImageCode)));
    ASSERT_TRUE(bind.Click(L"btn_get_code"));
    // The countdown on the button starts once the code was sent, so the code is typed only after
    // that.
    ASSERT_TRUE(zu::testkit::PumpUntil([&] { return bind.Find(L"btn_get_code")->GetText() == L"60s"; }, 3));
    ASSERT_TRUE(bind.TypeText(L"edit_sms_code", L"246810"));
    ASSERT_TRUE(bind.Click(L"btn_bind"));
    // Closing waits for the service's answer to the binding, so it is pumped for and not checked
    // at once.
    closed = zu::testkit::PumpUntil([&] { return !IsWindow(window); }, 5);
  });
  deliverAgreements();
  // An ASSERT inside the handler only leaves the handler. These two checks make the case fail when
  // the window never came or did not close.
  EXPECT_NE(shown, nullptr);
  EXPECT_TRUE(closed);
  const auto sent = peer.Service().Requests(zu::demo::kPathBindPhone);
  // Exactly one request also shows that a single click does not bind twice.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].params.at("realNameMobilePhone"), "13900139000");
  EXPECT_EQ(sent[0].params.at("realNameMobileCode"), "246810");
  EXPECT_FALSE(sent[0].params.at("uuid").empty());
  const auto codes = peer.Service().Requests("/api/v1/auth/valid/code/send");
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.back().params.at("mobile"), "13900139000");
  EXPECT_TRUE(CDataManager::Instance()->CopyUserRecord().bindPhoneDone);

  // Bound: the next agreement check asks nothing.
  ui_test::TakeModalErrors();  // only what the second check opens counts here
  deliverAgreements();
  const auto errors = ui_test::TakeModalErrors();
  // The message is only built when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << ::W2U(errors.front());
  SetBindPhoneStage(nullptr);
}

TEST_F(MainWindowTest, ANoticeSentAsCopyDataReachesThePlayWindowsNotice) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  std::vector<std::string> notices;
  // The sink writes to a local vector and is removed at the end of the case for that reason.
  SetPlayNoticeSink([&](const std::string& text) { notices.push_back(text); });
  const std::wstring text = L"维护通知";
  const struct {
    ULONG_PTR id;
    DWORD bytes;
    LRESULT answer;
    std::vector<std::string> seen;
  } cases[] = {
      {81024, static_cast<DWORD>(text.size() * sizeof(wchar_t)), TRUE, {"维护通知"}},
      {81024, 3, TRUE, {""}},  // less than one whole character
      {7, static_cast<DWORD>(text.size() * sizeof(wchar_t)), FALSE, {}},
  };
  // The first id is taken and answered with TRUE, even when the data holds no whole character and
  // the notice is empty. The other id is answered with FALSE and must not reach the sink.
  for (const auto& c : cases) {
    notices.clear();
    COPYDATASTRUCT data;
    data.dwData = c.id;
    // The size is in bytes and leaves out the terminator, so the receiver has to go by it and not
    // look for a zero.
    data.cbData = c.bytes;
    data.lpData = const_cast<wchar_t*>(text.data());
    // WM_COPYDATA has to be sent, not posted: the structure and its text are only valid during the
    // call.
    EXPECT_EQ(SendMessageW(PageWnd(kPageMain), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), c.answer) << c.id;
    EXPECT_EQ(notices, c.seen) << c.id << "/" << c.bytes;
  }
  SetPlayNoticeSink(nullptr);
}

TEST_F(MainWindowTest, PageAccessReachesTheDeviceListAndAnswersNeutrallyWithoutTheMainWindow) {
  // No one has signed in yet, so there is no main window, and each call has to give its neutral
  // answer: null, -1 or false.
  EXPECT_EQ(MainPageAccess::GetPadCenter(), nullptr);
  EXPECT_EQ(MainPageAccess::GetNextPadInfo(1, true), -1);
  EXPECT_FALSE(MainPageAccess::EndCoverSelection());
  // It returns nothing to check; coming back without a main window is the point.
  MainPageAccess::RestartPreviewShots();

  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  PadCenterUI* area = MainPageAccess::GetPadCenter();
  ASSERT_NE(area, nullptr);
  // Two pads are needed for a first one that has a next and a second one that has a previous.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return area->DisplayList().size() >= 2; }, 5));
  const auto& shown = area->DisplayList();
  // The flag gives the direction, true for the next pad and false for the one before, in the order
  // the list shows.
  EXPECT_EQ(MainPageAccess::GetNextPadInfo(shown[0]->padId, true), shown[1]->padId);
  EXPECT_EQ(MainPageAccess::GetNextPadInfo(shown[1]->padId, false), shown[0]->padId);
  // The order does not wrap round: before the first pad and after the last the answer is -1.
  EXPECT_EQ(MainPageAccess::GetNextPadInfo(shown[0]->padId, false), -1);
  EXPECT_EQ(MainPageAccess::GetNextPadInfo(shown.back()->padId, true), -1);
  EXPECT_FALSE(MainPageAccess::EndCoverSelection());  // no band is drawn
}

}  // namespace
