#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <json/json.h>

#include "Module/WndBase/ContainerBase.h"
#include "Module/WndBase/PageBaseUI.h"
#include "Module/WndBase/shell_open.h"
#include "NetCore/data_manager.h"
#include "NetCore/net_env.h"
#include "Module/WndBase/ResetPasswordHelper.h"
#include "Module/WndBase/PageManage.h"
#include "Module/WndBase/RegistryKeyUtil.h"
#include "Module/WndBase/WndBaseUI.h"
#include "MsgBox/MsgBox.h"
#include "MsgBox/MsgTip.h"
#include "RequestRecord/operation_data.h"
#include "Util/process_mutex.h"
#include "Util/message_window.h"
#include "controls/control_factory.h"
#include "duilib/testing/Driver.h"
#include "duilib/Control/UIButton.h"
#include "win/clock.h"
#include "win/test.h"

using namespace DuiLib;
using DuiLib::testing::AnswerNextModal;
using DuiLib::testing::AnswerNextModalWithCode;

namespace {

class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    zu::win::clock::UseManualClock();
    CMessageWindow::Instance();
    // The skins plus stand-ins for the login and main window skins of later subsystems.
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("zu_wndbase_skin_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::copy(ZU_SKIN_SOURCE_DIR_NARROW, dir, fs::copy_options::recursive);
    for (const char* page : {"LoginUI/LoginUI.xml", "MainUI/xml/MainUI.xml"}) {
      fs::create_directories((dir / page).parent_path());
      std::ofstream(dir / page) << "<Window size=\"400,300\"><VerticalLayout bkcolor=\"#FFFFFFFF\" /></Window>";
    }
    CPaintManagerUI::SetResourceType(UILIB_FILE);
    CPaintManagerUI::SetResourcePath((dir.wstring() + L"/").c_str());
    RegisterCustomControls();
  }
  void TearDown() override {
    zu::win::clock::UseRealClock();
    std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                ("zu_wndbase_skin_" + std::to_string(getpid())));
  }
};
const auto* g_env = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

class TestPage : public CPageBaseUI {
 public:
  void OperateServiceEvent(UINT, WPARAM, LPARAM, bool& handled) override {
    ++seen;
    handled = consume;
  }
  void InitPage(int kind, void*) override { initKind = kind; }
  int seen = 0;
  bool consume = false;
  int initKind = -1;
};

class Panel : public UControlBase {
 public:
  Panel(CPaintManagerUI* pm, bool consume) : UControlBase(pm, nullptr, CDuiString()), consume_(consume) {}
  void InitControl() override {}
  void OnNotify(TNotifyUI&) override {}
  void HandleMessage(UINT, WPARAM, LPARAM) override {}
  void OperateServiceEvent(UINT, WPARAM, LPARAM, bool& handled) override {
    ++seen;
    handled = consume_;
    if (throws) Json::Value("reply").asInt();
  }
  int seen = 0;
  bool throws = false;

 private:
  bool consume_;
};

std::vector<HWND> g_closedPopups;

class Popup : public WndBaseUI {
 public:
  explicit Popup(WaitingRect waiting = {})
      : WndBaseUI(nullptr, L"Module/MessageBox/MsgBoxWnd.xml", L"TestPopup", waiting, WS_POPUP, 0) {}
  void OnFinalMessage(HWND hwnd) override {
    g_closedPopups.push_back(hwnd);
    WndBaseUI::OnFinalMessage(hwnd);
    delete this;
  }
};

}  // namespace

TEST(PageManager, ShowPageSwitchesAndClosesPages) {
  CPageManage* pm = CPageManage::Instance();
  // Both test pages use the login page's skin, which later subsystems supply; the box skin stands in.
  pm->SetPageCreator(1, [] { return new TestPage(); });
  pm->SetPageCreator(4, [] { return new TestPage(); });
  pm->ShowPage(1, 0, nullptr);
  CPageBaseUI* login = pm->GetPage(1);
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(static_cast<TestPage*>(login)->initKind, 0);
  pm->ShowPage(1, 0, nullptr);  // shown pages are not shown again
  EXPECT_EQ(pm->GetPage(1), login);

  HWND popup = (new Popup())->GetHWND();
  pm->ShowPage(4, 0, nullptr);
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(pm->GetPage(1), nullptr);
  EXPECT_EQ(pm->GetPreviousPageId(), 1);
  EXPECT_EQ(pm->GetCurrentPageId(), 4);
  ASSERT_NE(pm->GetPageWnd(4), nullptr);
  EXPECT_EQ(pm->GetCurrentPageWnd(), pm->GetPageWnd(4));

  pm->AddModalWindow(reinterpret_cast<HWND>(0x1234));
  pm->ShowPage(1, 1, nullptr);
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(pm->GetPage(4), nullptr);
  EXPECT_TRUE(pm->OpenWindows().empty());
  EXPECT_EQ(pm->ModalWindows().size(), 1u);
  pm->RemoveModalWindow(reinterpret_cast<HWND>(0x1234));
  EXPECT_EQ(static_cast<TestPage*>(pm->GetPage(1))->initKind, 1);
  SendMessageW(popup, WM_CLOSE, 0, 0);
  pm->ClosePage(1);
  DuiLib::testing::RunUntilIdle();
}

TEST(PageManager, RequestResultsGoToPanelsFirst) {
  CPageManage* pm = CPageManage::Instance();
  pm->SetPageCreator(4, [] { return new TestPage(); });
  pm->ShowPage(4, 0, nullptr);
  auto* page = static_cast<TestPage*>(pm->GetPage(4));
  ASSERT_NE(page, nullptr);
  auto* consumer = new Panel(&page->GetPaintManager(), true);
  page->AddChildControl(_T("root_missing"), consumer);  // no such container: not listed
  EXPECT_TRUE(page->Children().empty());
  delete consumer;
  CControlUI* root = page->GetPaintManager().GetRoot();
  ASSERT_NE(root, nullptr);
  root->SetName(_T("page_root"));
  auto* first = new Panel(&page->GetPaintManager(), true);
  page->AddChildControl(_T("page_root"), first);
  page->AddChildControl(_T("page_root"), first);
  EXPECT_EQ(page->Children().size(), 1u);
  SendMessageW(page->GetHWND(), kMsgRequestResult, reinterpret_cast<WPARAM>(new OPERATION_DATA()), 0);
  EXPECT_EQ(first->seen, 1);
  EXPECT_EQ(page->seen, 0);
  // A panel that throws on a hostile reply has not handled it; the page still sees it.
  first->throws = true;
  auto* record = new OPERATION_DATA();
  SendMessageW(page->GetHWND(), kMsgRequestResult, reinterpret_cast<WPARAM>(record), 0);
  EXPECT_EQ(first->seen, 2);
  EXPECT_EQ(page->seen, 1);
  delete record;
  pm->ClosePage(4);
  DuiLib::testing::RunUntilIdle();
}

TEST(PageManager, WindowListsAndHideOrCloseOrder) {
  CPageManage* pm = CPageManage::Instance();
  auto* a = new Popup();
  auto* b = new Popup();
  HWND ha = a->GetHWND(), hb = b->GetHWND();
  size_t before = pm->OpenWindows().size();
  pm->AddWindow(ha);
  pm->AddWindow(nullptr);
  EXPECT_EQ(pm->OpenWindows().size(), before);
  ShowWindow(ha, SW_SHOW);
  ShowWindow(hb, SW_SHOW);
  pm->HideOrCloseWindows(true);
  EXPECT_FALSE(IsWindowVisible(ha));
  EXPECT_FALSE(IsWindowVisible(hb));
  ShowWindow(ha, SW_SHOW);
  ShowWindow(hb, SW_SHOW);
  g_closedPopups.clear();
  pm->HideOrCloseWindows(false);
  EXPECT_EQ(g_closedPopups, (std::vector<HWND>{hb, ha}));  // the most recent first
  std::vector<HWND> open = pm->OpenWindows();
  EXPECT_TRUE(std::find(open.begin(), open.end(), ha) == open.end());
  EXPECT_FALSE(pm->FlashMainWindow());
}

TEST(PopupBase, WaitingAnimationAndCloseButton) {
  auto* none = new Popup(WaitingRect{10, 40, 300, 0});
  EXPECT_EQ(none->GetWaiting(), nullptr);
  SendMessageW(none->GetHWND(), WM_CLOSE, 0, 0);

  auto* popup = new Popup(WaitingRect{0, 40, 300, 200});
  ASSERT_NE(popup->GetWaiting(), nullptr);
  HWND hwnd = popup->GetHWND();
  SendMessageW(hwnd, kMsgShowWaiting, 1, 0);
  EXPECT_TRUE(popup->GetWaiting()->IsShown());
  DuiLib::testing::AdvanceClock(200 * 13);
  EXPECT_EQ(popup->GetWaiting()->GetFrameLabel()->GetBkImage(), CDuiString(_T("Waiting/00.png")));
  SendMessageW(hwnd, kMsgShowWaiting, 2, 0);
  EXPECT_FALSE(popup->GetWaiting()->IsShown());
  popup->GetWaiting()->SetInterval(0);
  popup->GetWaiting()->SetInterval(-5);
  EXPECT_EQ(popup->GetWaiting()->GetInterval(), 200);

  // A record nobody marks handled stays with the message.
  auto* record = new OPERATION_DATA();
  SendMessageW(hwnd, kMsgRequestResult, reinterpret_cast<WPARAM>(record), 0);
  delete record;

  auto* modal = new Popup();
  DuiLib::testing::AnswerNextModal(_T("btn_close"));
  EXPECT_EQ(modal->ShowModal(), 0u);

  // The animation deletes itself with its window; its owner no longer reaches it.
  DestroyWindow(popup->GetWaiting()->GetHWND());
  EXPECT_EQ(popup->GetWaiting(), nullptr);
  SendMessageW(hwnd, WM_MOVE, 0, 0);
  SendMessageW(hwnd, kMsgShowWaiting, 1, 0);
  SendMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST(MessageBoxes, ResultCodesAndSizes) {
  MsgBoxParams p;
  EXPECT_FALSE(ShowMsgBox(p));  // empty text: no box
  p.text = L"确定要重启这台云手机吗？";
  p.kind = 4;
  p.width = 200;
  p.height = 100;
  AnswerNextModal(_T("yes_button"));
  EXPECT_TRUE(ShowMsgBox(p));
  AnswerNextModal(_T("cancel_button"));
  EXPECT_FALSE(ShowMsgBox(p));
  AnswerNextModalWithCode(0);  // Alt+F4 / system menu: not confirmed
  EXPECT_FALSE(ShowMsgBox(p));
  EXPECT_TRUE(DuiLib::testing::TakeModalErrors().empty());
}

TEST(MessageBoxes, SavesPictures) {
  CMsgBox box;
  box.Create(nullptr, L"", WS_POPUP, 0, 0, 0, 360, 168);
  box.ShowWindow(true, false);
  box.GetPaintManager().FindControl(_T("Msg"))->SetText(L"确定要重启这台云手机吗？重启后正在运行的应用将被关闭。");
  box.GetPaintManager().FindControl(_T("cancel_button"))->SetVisible(true);
  DuiLib::testing::RunUntilIdle();
  EXPECT_TRUE(box.GetPaintManager().SaveToPng(std::string(ZU_PNG_DIR) + "/msgbox.png"));
  DestroyWindow(box.GetHWND());

  HWND toast = ShowToast(nullptr, true, 2, L"设置已保存", 0, 0, 2000, -1, -1);
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(CPaintManagerUI::FromWindow(toast)->SaveToPng(std::string(ZU_PNG_DIR) + "/toast.png"));
  DuiLib::testing::AdvanceClock(1900);
  EXPECT_TRUE(IsWindow(toast));
  DuiLib::testing::AdvanceClock(300);
  EXPECT_FALSE(IsWindow(toast));
}

TEST(PageManager, PageWhoseWindowFailsIsNotListed) {
  CPageManage* pm = CPageManage::Instance();
  pm->SetPageCreator(2, [] { return new TestPage(); });  // id 2 has no skin
  pm->ShowPage(2, 0, nullptr);
  EXPECT_EQ(pm->GetPage(2), nullptr);
  EXPECT_EQ(pm->GetCurrentPageId(), 2);
}

TEST(SessionWatch, ClosesTheSessionsWindowsOnlyForTheCurrentSession) {
  CPageManage* pm = CPageManage::Instance();
  pm->SetPageCreator(4, [] { return new TestPage(); });
  pm->ShowPage(4, 0, nullptr);
  HWND mainWnd = pm->GetPageWnd(4);
  ASSERT_NE(mainWnd, nullptr);
  net::SetMainWindow(mainWnd);
  UserRecord user;
  user.userId = 42;
  user.session = "session-a";
  CDataManager::Instance()->SetUserRecord(user);
  ResetPasswordHelper::SaveSession(42, "session-old");

  HWND popup = (new Popup())->GetHWND();
  EXPECT_FALSE(ResetPasswordHelper::Instance()->OnSessionInvalid());  // an earlier sign-in's session
  EXPECT_TRUE(IsWindow(popup));

  ResetPasswordHelper::SaveSession(42, "session-a");
  AnswerNextModal(_T("yes_button"));
  EXPECT_TRUE(ResetPasswordHelper::Instance()->OnSessionInvalid());
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_TRUE(IsWindow(mainWnd));  // the main window itself stays
  EXPECT_EQ(ResetPasswordHelper::Instance()->PopWindow(), nullptr);

  user.userId = 0;
  CDataManager::Instance()->SetUserRecord(user);
  ResetPasswordHelper::SaveSession(0, "session-a");
  EXPECT_FALSE(ResetPasswordHelper::Instance()->OnSessionInvalid());

  pm->ShowPage(1, 1, nullptr);  // login page: nothing happens there
  user.userId = 42;
  CDataManager::Instance()->SetUserRecord(user);
  ResetPasswordHelper::SaveSession(42, "session-a");
  EXPECT_FALSE(ResetPasswordHelper::Instance()->OnSessionInvalid());
  pm->ClosePage(1);
  DuiLib::testing::RunUntilIdle();
  net::SetMainWindow(nullptr);
}

// The service client reaches the session watch only through the page
// manager's registration: a sign-in recorded by the data manager is the one
// whose windows an invalid session closes.
TEST(SessionWatch, SignInOfTheDataManagerIsTheWatchedSession) {
  CPageManage* pm = CPageManage::Instance();
  pm->SetPageCreator(4, [] { return new TestPage(); });
  pm->ShowPage(4, 0, nullptr);
  HWND mainWnd = pm->GetPageWnd(4);
  ASSERT_NE(mainWnd, nullptr);
  net::SetMainWindow(mainWnd);
  UserRecord user;
  user.userId = 43;
  user.session = "session-signed-in";
  CDataManager::Instance()->SetUserRecord(user);
  CDataManager::Instance()->UpdateSwitchAccount(SwitchAccountEntry{});

  HWND popup = (new Popup())->GetHWND();
  AnswerNextModal(_T("yes_button"));
  EXPECT_TRUE(ResetPasswordHelper::Instance()->OnSessionInvalid());
  EXPECT_FALSE(IsWindow(popup));
  net::SetMainWindow(nullptr);
}

TEST(Containers, MessageFiltersSeeResultsInOrder) {
  class Filter : public ContainerBase {
   public:
    Filter(CPaintManagerUI* pm, bool consume) : ContainerBase(pm, CDuiString()), consume_(consume) {}
    void OperateServiceEvent(OPERATION_DATA*, bool& handled) override {
      ++seen;
      handled = consume_;
    }
    int seen = 0;

   private:
    bool consume_;
  };
  auto* popup = new Popup();
  CPaintManagerUI& pm = popup->GetPaintManager();
  {
    Filter off(&pm, true), first(&pm, true), second(&pm, true);
    first.EnableMessageFilter();
    second.EnableMessageFilter();
    SendMessageW(popup->GetHWND(), kMsgRequestResult, reinterpret_cast<WPARAM>(new OPERATION_DATA()), 0);
    EXPECT_EQ(off.seen, 0);  // filter not enabled
    EXPECT_EQ(first.seen, 1);
    EXPECT_EQ(second.seen, 0);
    bool handled = true;
    EXPECT_EQ(second.MessageHandler(kMsgRequestResult, 1, 0, handled), 0);  // already handled: untouched
    EXPECT_EQ(second.seen, 0);
    EXPECT_EQ(first.GetPaintWindow(), popup->GetHWND());

    ContainerBaseUI empty(&pm, nullptr, L"Module/MessageBox/MsgBoxWnd.xml");  // no owner: stays empty
    EXPECT_EQ(empty.GetCount(), 0);
    int owner = 0;
    ContainerBaseUI page(&pm, &owner, L"Module/MessageBox/MsgBoxWnd.xml");
    EXPECT_EQ(page.GetCount(), 1);
    page.Activate();
    EXPECT_TRUE(page.IsActive());
    page.Deactivate();
    EXPECT_FALSE(page.IsActive());
  }
  SendMessageW(popup->GetHWND(), WM_CLOSE, 0, 0);
}

TEST(PageManager, SkinLoadFailuresBecomeTelemetry) {
  CPageManage* pm = CPageManage::Instance();
  std::vector<std::pair<std::string, std::string>> sent;
  pm->SetStatSink([&](const std::string& k, const std::string& p) { sent.emplace_back(k, p); });
  pm->OnXmlLoad(false, L"Style/Style.xml");
  pm->OnXmlLoad(true, L"MainUI\\xml\\MainUI.xml");
  pm->OnXmlLoad(false, L"");
  EXPECT_TRUE(sent.empty());
  pm->OnXmlLoad(false, L"MainUI\\xml\\MainUI.xml");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].first, "loadpageerror_report");
  EXPECT_EQ(sent[0].second, "{\"pageName\":\"MainUI\\\\xml\\\\MainUI.xml\"}");
  EXPECT_EQ(sent[1].first, "Toc_XML/load");
  pm->OnViewShowResult(L"homepopdialog_show", L"");
  pm->OnViewShowResult(L"homepopdialog_show", L"{}");
  EXPECT_EQ(sent.size(), 3u);
  pm->SetStatSink(nullptr);
}

TEST(PageManager, ForcedUpdateStartsTheUpdaterOnlyWhenItExists) {
  CPageManage* pm = CPageManage::Instance();
  pm->SetPageCreator(4, [] { return new TestPage(); });
  pm->ShowPage(4, 0, nullptr);
  HWND page = pm->GetPageWnd(4);
  std::vector<std::wstring> started;
  wndbase::SetProgramStarter([&](const std::wstring& path, const std::wstring& params) {
    started.push_back(path + L" " + params);
    return true;
  });
  ASSERT_TRUE(CreateClientMutex());
  auto* record = new OPERATION_DATA();
  record->resultCode = -7777;
  record->message = "请升级到最新版本";
  AnswerNextModal(_T("yes_button"));
  SendMessageW(page, kMsgRequestResult, reinterpret_cast<WPARAM>(record), 0);
  delete record;
  // No updater is installed in the test folders: the page stays, and the client holds its mutex again.
  EXPECT_TRUE(started.empty());
  EXPECT_TRUE(IsWindowVisible(page));
  EXPECT_TRUE(util::NamedMutexExists("ZuCorvanePro-Client"));
  ReleaseClientMutex();
  wndbase::SetProgramStarter(nullptr);
  pm->ClosePage(4);
  DuiLib::testing::RunUntilIdle();
}

TEST(RegistryKeys, CreateAndFind) {
  const std::string key = "Software\\ZuCorvanePro\\WndBaseTest" + std::to_string(getpid());
  EXPECT_FALSE(RegistryKeyUtil::Instance()->KeyExists(key));
  EXPECT_TRUE(RegistryKeyUtil::Instance()->CreateKey(key));
  EXPECT_TRUE(RegistryKeyUtil::Instance()->KeyExists(key));
}
