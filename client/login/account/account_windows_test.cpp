// The account windows against the demo service, driven through the kit:
// signed-in devices listed and one removed after the confirm box, agreement
// pages read and marked, personal data and signing out.
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "Module/WndBase/shell_open.h"
#include "Util/window_messages.h"
#include "RequestRecord/request_types.h"
#include "wait_until.h"
#include "NetCore/data_manager.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/service_data_manage.h"
#include "Util/language.h"
#include "Util/message_window.h"
#include "Util/sys_info.h"
#include "Util/text_convert.h"
#include "app/shell_test_env.h"
#include "duilib/testing/Driver.h"
#include "login/account/device_login_manager_ui.h"
#include "login/account/personal_data_ui.h"
#include "login/account/user_protocol_ui.h"
#include "win/clock.h"
#include "win/window.h"
#include "Util/ui/window_test_env.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;

namespace {

class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { uitest::StartWindowTests({ZU_SKIN_SOURCE_DIR L"/", ZU_PNG_DIR, false}); }
  void TearDown() override { uitest::EndWindowTests(); }
};
const auto* g_env = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

std::string Png(const char* name) { return std::string(ZU_PNG_DIR) + "/" + name; }

// Stands for the main window: opens the agreement window from request 74 and counts sign-out requests.
struct HostWindow {
  static inline int signOuts = 0;
  static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kMsgRequestResult) {
      auto* r = reinterpret_cast<OPERATION_DATA*>(wParam);
      if (r && r->requestType == kReqCheckUserProtocol) CheckUserProtocelUI::ShowFor(hwnd, r);
      ReleaseRecord(r);
      return 0;
    }
    if (msg == kPersonalSignOutMessage) ++signOuts;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  HostWindow() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = L"AccountTestHost";
    RegisterClassExW(&wc);
    hwnd = CreateWindowExW(0, L"AccountTestHost", L"host", 0, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
  }
  ~HostWindow() { DestroyWindow(hwnd); }
  HWND hwnd = nullptr;
};

// Top-level window of a class, or null.
HWND FindByClass(const wchar_t* name) { return FindWindowW(name, nullptr); }

class AccountWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = peer.Service().Model().OpenSession(peer.DemoUserId());
    UserRecord user;
    user.userId = peer.DemoUserId();
    user.session = session.sessionId;
    user.userName = "Demo";
    user.email = shelltest::kAccount;
    CDataManager::Instance()->SetUserRecord(user);
    CDataManager::Instance()->SetSecret(session.secret);
  }
  void TearDown() override {
    for (const wchar_t* name : {L"CDeviceLoginManagerUI", L"CheckUserProtocelUI", L"CPersonalDataUI"})
      if (HWND w = FindByClass(name)) DestroyWindow(w);
    ui_test::RunUntilIdle();
    ui_test::ClearModalAnswers();
    ui_test::TakeModalErrors();
  }

  shelltest::ServicePeer peer;
  zu::demo::Session session;
  HostWindow host;
};

TEST_F(AccountWindowsTest, DevicesListedAndOneRemovedAfterTheConfirmBox) {
  const std::string self = util::CSysInfo::Instance()->GetMachineId();
  peer.Service().Accounts().AddMachine(peer.DemoUserId(), {self, "desk", "2026-12-30 09:00:00", "pc"});
  peer.Service().Accounts().AddMachine(peer.DemoUserId(), {"m-other", "laptop", "2026-12-29 20:15:00", "pc"});
  auto* window = new CDeviceLoginManagerUI(host.hwnd);
  window->Start();
  ui_test::Driver ui(window->GetHWND());
  auto* list = ui.FindAs<CListUI>(L"DeviceLogin_List");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return list->GetCount() == 2; }));
  const auto request = peer.Service().Requests(zu::demo::kPathLoginMachines).at(0);
  EXPECT_EQ(request.params.at("pageNo"), "1");
  EXPECT_EQ(request.params.at("pageSize"), "200");
  auto rowText = [&](int row, const wchar_t* control) {
    return std::wstring(ui.Manager()->FindSubControlByName(list->GetItemAt(row), control)->GetText().GetData());
  };
  EXPECT_EQ(rowText(0, L"label_device_name"), L"desk(本机)");
  EXPECT_EQ(rowText(1, L"label_device_name"), L"laptop");
  EXPECT_EQ(rowText(1, L"label_login_time"), L"2026-12-29 20:15:00");
  EXPECT_TRUE(ui.SavePng(Png("login-devices.png")));

  CControlUI* remove = ui.Manager()->FindSubControlByName(list->GetItemAt(1), L"btn_delete_device");
  // Cancelled: nothing is sent.
  ui_test::AnswerNextModal(L"btn_cancel");
  ASSERT_TRUE(ui.Click(remove));
  EXPECT_TRUE(peer.Service().Requests(zu::demo::kPathDeleteLoginMachine).empty());
  // Confirmed: the device goes, and the list shows what the service has left.
  ui_test::AnswerNextModal(L"btn_ok");
  ASSERT_TRUE(ui.Click(remove));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return list->GetCount() == 1; }));
  EXPECT_TRUE(ui_test::TakeModalErrors().empty());
  EXPECT_EQ(peer.Service().Requests(zu::demo::kPathDeleteLoginMachine).at(0).params.at("machineUnique"), "m-other");
  EXPECT_EQ(peer.Service().Accounts().Machines(peer.DemoUserId()).size(), 1u);
  EXPECT_EQ(rowText(0, L"label_device_name"), L"desk(本机)");
}

TEST_F(AccountWindowsTest, AgreementPagesReadAndMarked) {
  peer.Service().Accounts().AddAgreement(peer.DemoUserId(), {7, "服务条款更新", "第一页内容"});
  peer.Service().Accounts().AddAgreement(peer.DemoUserId(), {8, "隐私政策更新", "第二页内容"});
  // The window is modal: the test drives it from inside its loop, over a disabled owner.
  bool driven = false;
  ui_test::DriveNextModal([&](HWND agreement) {
    driven = true;
    EXPECT_EQ(GetWindow(agreement, GW_OWNER), host.hwnd);
    EXPECT_FALSE(IsWindowEnabled(host.hwnd));
    ui_test::Driver ui(agreement);
    EXPECT_EQ(ui.Find(L"lab_title")->GetText(), L"服务条款更新");
    EXPECT_EQ(ui.Find(L"lab_page")->GetText(), L"1/2");
    EXPECT_TRUE(ui.SavePng(Png("agreement.png")));
    ASSERT_TRUE(ui.Click(L"btn_page_right"));
    EXPECT_EQ(ui.Find(L"lab_title")->GetText(), L"隐私政策更新");
    EXPECT_EQ(ui.Find(L"text_content")->GetText(), L"第二页内容");
    EXPECT_EQ(ui.Find(L"lab_page")->GetText(), L"2/2");
    EXPECT_FALSE(ui.Find(L"btn_page_right")->IsEnabled());
    ASSERT_TRUE(ui.Click(L"btn_page_left"));
    EXPECT_EQ(ui.Find(L"lab_page")->GetText(), L"1/2");

    // Links of the content reach the shell only as web addresses.
    std::vector<std::wstring> opened;
    wndbase::SetShellOpener([&](const std::wstring& url) {
      opened.push_back(url);
      return true;
    });
    for (const wchar_t* link : {L"https://www.zucorvane.example/terms", L"file:///etc/passwd", L"cmd.exe /c calc"}) {
      CDuiString text = link;
      ui.Manager()->SendNotify(ui.Find(L"text_content"), DUI_MSGTYPE_LINK, 0, reinterpret_cast<LPARAM>(&text));
    }
    wndbase::SetShellOpener(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], L"https://www.zucorvane.example/terms");

    EXPECT_TRUE(ui.Click(L"btn_agree"));
  });
  CheckUserProtocelUI::Request(host.hwnd);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !peer.Service().Requests(zu::demo::kPathAgreementsRead).empty(); }));
  EXPECT_TRUE(driven);
  EXPECT_TRUE(IsWindowEnabled(host.hwnd));
  EXPECT_EQ(peer.Service().Requests(zu::demo::kPathAgreementsRead)[0].params.at("messageIds"), "7,8");
  ASSERT_TRUE(
      zu::testkit::PumpUntil([&] { return peer.Service().Accounts().UnreadAgreements(peer.DemoUserId()).empty(); }));
  EXPECT_EQ(FindByClass(L"CheckUserProtocelUI"), nullptr);
  EXPECT_FALSE(CheckUserProtocelUI::SendRead({}));
}

TEST_F(AccountWindowsTest, PersonalDataSignsOutThroughTheMainWindow) {
  CPersonalDataUI* window = CPersonalDataUI::Create(host.hwnd);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsWindowVisible(window->GetHWND()));  // the main window places it first
  window->ShowWindow(true, false);
  ui_test::Driver ui(window->GetHWND());
  EXPECT_EQ(ui.Find(L"lab_user_name")->GetText(), L"Demo");
  EXPECT_EQ(ui.Find(L"lab_user_account")->GetText(), ::Utf8ToWide(shelltest::kAccount));
  EXPECT_TRUE(ui.SavePng(Png("personal-data.png")));
  const int before = HostWindow::signOuts;
  ASSERT_TRUE(ui.Click(L"btn_exit_login"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return HostWindow::signOuts == before + 1; }));
  // Hidden, kept for the main window's next showing; the main window closes it with itself.
  ASSERT_EQ(FindByClass(L"CPersonalDataUI"), window->GetHWND());
  EXPECT_FALSE(IsWindowVisible(window->GetHWND()));
}

}  // namespace
