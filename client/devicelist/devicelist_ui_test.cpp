// The device area in the main window after sign-in, against the demo service,
// driven through the UI kit's test driver.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "MainUI/MainUI.h"
#include "Module/WndBase/PageManage.h"
#include "MsgBox/MsgTip.h"
#include "NetCore/data_manager.h"
#include "Util/language.h"
#include "Util/message_window.h"
#include "Util/clipboard.h"
#include "Util/text_convert.h"
#include "Util/ui/ui_helpers.h"
#include "app/shell_test_env.h"
#include "controls/control_factory.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "devicelist/PadCenterUI.h"
#include "devicelist/pad_row.h"
#include "devicelist/pad_selection.h"
#include "devicelist/store/pad_data_manager.h"
#include "devicelist/tree_row.h"
#include "duilib/Window/UIMenu.h"
#include "duilib/testing/Driver.h"
#include "login/LoginPage.h"
#include "win/clock.h"
#include "wait_until.h"
#include "win/test.h"

using namespace DuiLib;
namespace dt = DuiLib::testing;

namespace {

class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    zu::win::clock::UseManualClock();
    CMessageWindow::Instance();
    CPaintManagerUI::SetResourceType(UILIB_FILE);
    CPaintManagerUI::SetResourcePath(ZU_SKIN_SOURCE_DIR L"/");
    InstallUiKitLanguageBridge();
    LanguageManager::Instance()->SetLanguage(0);
    RegisterCustomControls();
    RegisterLoginPage();
    RegisterMainPage();
    std::filesystem::create_directories(ZU_PNG_DIR);
  }
  void TearDown() override {
    zu::win::clock::Advance(2000);
    zu::win::clock::UseRealClock();
  }
};
const auto* g_env = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

HWND MainWnd() { return CPageManage::Instance()->GetPageWnd(kPageMain); }
CMainUI* MainPage() { return MainPageAccess::GetMainUI(); }

PadCenterUI* Area() {
  CMainUI* main = MainPage();
  if (!main) return nullptr;
  for (UControlBase* child : main->Children())
    if (auto* area = dynamic_cast<PadCenterUI*>(child)) return area;
  return nullptr;
}

std::wstring Text(CControlUI* c) { return c ? std::wstring(c->GetText().GetData()) : L"<missing>"; }

// Runs the queue and the manual clock until done() or ms of real time pass.
bool Settle(const std::function<bool()>& done, int ms = 8000) {
  return zu::testkit::PumpUntil(
      [&] {
        dt::AdvanceClock(30, 10);
        return done();
      },
      ms / 1000.0);
}

class DeviceAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CDataManager::Instance()->GetSavedLogins(true).clear();
    CDataManager::Instance()->GetSavedLogins(false).clear();
    devlist::CheckedPads::Instance().Clear();
  }
  void TearDown() override {
    CPageManage::Instance()->CloseAllPages();
    dt::RunUntilIdle();
    dt::AdvanceClock(5000, 100);
    zu::testkit::PumpUntil([] { return OpenMsgTipCount() == 0; }, 2);
    dt::ClearModalAnswers();
  }

  // Types the demo account into the login window and signs in.
  void StartSignIn() {
    CPageManage::Instance()->ShowPage(kPageLogin, 0, nullptr);
    dt::Driver login(CPageManage::Instance()->GetPageWnd(kPageLogin));
    EXPECT_TRUE(login.Click(L"opt_pwd_login"));
    login.Find(L"edit_account")->SetText(L"");
    login.Find(L"edit_password")->SetText(L"");
    EXPECT_TRUE(login.TypeText(L"edit_account", ::Utf8ToWide(shelltest::kAccount)));
    EXPECT_TRUE(login.TypeText(L"edit_password", ::Utf8ToWide(shelltest::kPassword)));
    EXPECT_TRUE(login.Click(L"btn_login"));
  }
  // Signs in and waits for the groups and every group's pads.
  PadCenterUI* SignIn() {
    StartSignIn();
    EXPECT_TRUE(Settle([] { return Area() && Area()->OutstandingLists() == 0 && !Area()->DisplayList().empty(); }));
    // These cases look at the list view (tiles are the first view).
    if (Area()) Area()->SetViewMode(1);
    return Area();
  }

  dt::Driver Main() { return dt::Driver(MainWnd()); }
  CListUI* List() { return Main().FindAs<CListUI>(L"vlay_dev_list"); }
  CListContainerElementExUI* Row(int i) {
    CListUI* list = List();
    return list && i < list->GetCount() ? dynamic_cast<CListContainerElementExUI*>(list->GetItemAt(i)) : nullptr;
  }
  CControlUI* InRow(int i, LPCTSTR name) {
    CListContainerElementExUI* row = Row(i);
    return row ? row->GetManager()->FindSubControlByName(row, name) : nullptr;
  }
  void Post(UINT msg, WPARAM wParam, POINT pt) {
    PostMessageW(MainWnd(), msg, wParam, MAKELPARAM(pt.x, pt.y));
    dt::RunUntilIdle();
  }
  int64_t DemoPad(const std::string& name) {
    for (const auto& pad : peer.Service().Model().Pads(peer.DemoUserId()))
      if (pad.padName == name) return pad.padId;
    return -1;
  }

  shelltest::ServicePeer peer;
};

TEST_F(DeviceAreaTest, SignedInUserSeesTheGroupsAndTheFirstPageOfPads) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  // Five groups with their counts, in the service's order.
  const std::pair<int64_t, std::wstring> groups[] = {
      {0, L"默认分组"}, {101, L"Work"}, {102, L"Games"}, {103, L"Lab"}, {104, L"Spare"}};
  const int counts[] = {60, 120, 80, 36, 24};
  for (size_t i = 0; i < 5; ++i) {
    CTreeListUI* node = area->GroupNode(groups[i].first);
    ASSERT_NE(node, nullptr) << i;
    auto* header = node->Header();
    EXPECT_EQ(Text(main.Manager()->FindSubControlByName(header, L"lab_groupName")), groups[i].second);
    EXPECT_EQ(Text(main.Manager()->FindSubControlByName(header, L"lab_amount")),
              L"(" + std::to_wstring(counts[i]) + L")");
  }
  EXPECT_EQ(area->DisplayList().size(), 320u);
  EXPECT_EQ(area->CurrentPage(), PadCenterUI::kPageList);
  // One page of rows fills the list; the pager counts the pages.
  CListUI* list = List();
  const int rows = list->GetCount();
  ASSERT_GT(rows, 3);
  EXPECT_LE(rows * PadCenterUI::kRowHeight, list->GetPos().bottom - list->GetPos().top);
  const int pages = (320 + rows - 1) / rows;
  EXPECT_TRUE(main.Find(L"hlay_list_page")->IsVisible());
  EXPECT_EQ(Text(main.Find(L"lab_l_page")), L"1/" + std::to_wstring(pages));
  EXPECT_FALSE(main.Find(L"btn_l_left")->IsEnabled());
  // The rows of the first page: names, grades, states and their colours.
  EXPECT_EQ(Text(InRow(0, L"lab_name")), L"Demo-0001");
  EXPECT_EQ(Text(InRow(0, L"lab_grade_name")), L"VIP");
  EXPECT_EQ(Text(InRow(1, L"lab_grade_name")), L"");
  EXPECT_EQ(Text(InRow(2, L"lab_grade_name")), L"SVIP");
  EXPECT_EQ(Text(InRow(0, L"lab_state")), L"正常");
  auto* expired = static_cast<CLabelUI*>(InRow(3, L"lab_state"));
  EXPECT_EQ(Text(expired), L"已过期");
  EXPECT_EQ(expired->GetTextColor(), 0xFFFF4D8Cu);
  EXPECT_EQ(Text(InRow(3, L"lab_time")), L"0秒");
  auto* maintained = static_cast<CLabelUI*>(InRow(7, L"lab_state"));
  EXPECT_EQ(Text(maintained), L"维护中");
  EXPECT_EQ(maintained->GetTextColor(), 0xFFFF9929u);
  EXPECT_TRUE(main.SavePng(ZU_PNG_DIR "/device-area.png"));
  // The next page starts where the first ended; the last page holds the rest.
  ASSERT_TRUE(main.Click(L"btn_l_right"));
  ASSERT_TRUE(Settle([&] { return Text(InRow(0, L"lab_name")) != L"Demo-0001"; }));
  EXPECT_EQ(Text(main.Find(L"lab_l_page")), L"2/" + std::to_wstring(pages));
  EXPECT_EQ(W2U(Text(InRow(0, L"lab_name"))), area->DisplayList()[static_cast<size_t>(rows)]->padName);
  ASSERT_TRUE(main.TypeText(L"edit_l_page", L"999"));
  ASSERT_TRUE(main.Click(L"btn_l_skip"));
  ASSERT_TRUE(
      Settle([&] { return Text(main.Find(L"lab_l_page")) == std::to_wstring(pages) + L"/" + std::to_wstring(pages); }));
  EXPECT_EQ(Text(main.Find(L"edit_l_page")), std::to_wstring(pages));
  EXPECT_EQ(List()->GetCount(), 320 - (pages - 1) * rows);
  EXPECT_FALSE(main.Find(L"btn_l_right")->IsEnabled());
  // An empty page number asks for one and stays; 0 goes to the first page.
  main.Find(L"edit_l_page")->SetText(L"");
  dt::AnswerNextModalWithCode(IDOK);
  ASSERT_TRUE(main.Click(L"btn_l_skip"));
  EXPECT_EQ(dt::PendingModalAnswers(), 0);
  EXPECT_EQ(Text(main.Find(L"lab_l_page")), std::to_wstring(pages) + L"/" + std::to_wstring(pages));
  ASSERT_TRUE(main.TypeText(L"edit_l_page", L"0"));
  ASSERT_TRUE(main.Click(L"btn_l_skip"));
  ASSERT_TRUE(Settle([&] { return Text(InRow(0, L"lab_name")) == L"Demo-0001"; }));
  EXPECT_EQ(Text(main.Find(L"lab_l_page")), L"1/" + std::to_wstring(pages));
  EXPECT_TRUE(dt::TakeModalErrors().empty());
}

TEST_F(DeviceAreaTest, HeaderClicksSortTheList) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  struct Case {
    LPCTSTR header;
    int sortType;
    const wchar_t* firstName;
  };
  const Case cases[] = {{L"header_name", 1, L"Demo-0001"},
                        {L"header_name", 0, L"Work-0120"},
                        {L"header_time", 2, nullptr},
                        {L"header_time", 3, nullptr},
                        {L"header_system", 5, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(W2U(c.header) + " " + std::to_string(c.sortType));
    ASSERT_TRUE(main.Click(c.header));
    EXPECT_EQ(area->SortType(), c.sortType);
    const auto& shown = area->DisplayList();
    for (size_t i = 1; i < shown.size(); ++i) {
      ASSERT_FALSE(PadSortLess(c.sortType, *shown[i], *shown[i - 1])) << i;
    }
    ASSERT_TRUE(Settle([&] { return Text(InRow(0, L"lab_name")) == ::Utf8ToWide(shown[0]->padName); }));
    if (c.firstName) {
      EXPECT_EQ(Text(InRow(0, L"lab_name")), c.firstName);
    }
  }
  // Expiry ascending starts with the pads that have run out.
  ASSERT_TRUE(main.Click(L"header_time"));
  ASSERT_TRUE(Settle([&] { return area->SortType() == 2 && Text(InRow(0, L"lab_state")) == L"已过期"; }));
}

TEST_F(DeviceAreaTest, CheckingStopsAtFiveHundredPads) {
  auto& model = peer.Service().Model();
  model.AddPads(peer.DemoUserId(), model.AddGroup(peer.DemoUserId(), "Extra"), 250, "Extra");
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  ASSERT_EQ(area->DisplayList().size(), 570u);
  dt::Driver main = Main();
  const int tips = OpenMsgTipCount();
  ASSERT_TRUE(main.Click(L"opt_sel_all"));
  EXPECT_EQ(area->CheckedCount(), 500);
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return OpenMsgTipCount() > tips; }, 2));
  EXPECT_TRUE(static_cast<COptionUI*>(InRow(0, L"checkbox_sel"))->IsSelected());
  EXPECT_EQ(Text(main.Find(L"lab_sel_count")), L"已选 500 台");
  // The last page holds pads past the limit: their boxes refuse.
  ASSERT_TRUE(main.TypeText(L"edit_l_page", L"999"));
  ASSERT_TRUE(main.Click(L"btn_l_skip"));
  ASSERT_TRUE(Settle([&] { return Row(0) && !devlist::CheckedPads::Instance().IsChecked(Row(0)->PadId()); }));
  ASSERT_TRUE(main.Click(InRow(0, L"checkbox_sel")));
  EXPECT_FALSE(static_cast<COptionUI*>(InRow(0, L"checkbox_sel"))->IsSelected());
  EXPECT_EQ(area->CheckedCount(), 500);
  // The option stays selected at the limit; clicking it clears everything.
  EXPECT_TRUE(static_cast<COptionUI*>(main.Find(L"opt_sel_all"))->IsSelected());
  ASSERT_TRUE(main.Click(L"opt_sel_all"));
  EXPECT_EQ(area->CheckedCount(), 0);
  // A checked row, then the inversion: every other pad up to the limit.
  ASSERT_TRUE(main.Click(InRow(0, L"checkbox_sel")));
  EXPECT_EQ(area->CheckedCount(), 1);
  const int64_t first = Row(0)->PadId();
  ASSERT_TRUE(main.Click(L"opt_revert_sel"));
  EXPECT_EQ(area->CheckedCount(), 500);
  EXPECT_FALSE(devlist::CheckedPads::Instance().IsChecked(first));
  // A group's check-all box checks that group's pads.
  ASSERT_TRUE(main.Click(L"opt_sel_all"));
  ASSERT_EQ(area->CheckedCount(), 0);
  CTreeListUI* lab = area->GroupNode(103);
  ASSERT_NE(lab, nullptr);
  ASSERT_TRUE(main.Click(main.Manager()->FindSubControlByName(lab->Header(), L"check_select_all")));
  EXPECT_EQ(area->CheckedCount(), 36);
}

TEST_F(DeviceAreaTest, AGroupExpandsIntoItsPadRows) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  CTreeListUI* lab = area->GroupNode(103);
  ASSERT_NE(lab, nullptr);
  ASSERT_TRUE(main.Click(main.Manager()->FindSubControlByName(lab->Header(), L"option_root_extend")));
  ASSERT_EQ(lab->RowCount(), 36);
  EXPECT_GT(lab->GetFixedHeight(), CTreeListUI::kHeaderHeight + 36 * CListItemExUI::kRowHeight);
  CListItemExUI* first = lab->RowAt(0);
  EXPECT_EQ(Text(main.Manager()->FindSubControlByName(first, L"lab_name")), L"Lab-0001");
  // A tree row's box checks the pad; the list shows it checked too.
  ASSERT_TRUE(main.Click(main.Manager()->FindSubControlByName(first, L"checkbox_sel")));
  EXPECT_TRUE(devlist::CheckedPads::Instance().IsChecked(first->PadId()));
  ASSERT_TRUE(main.Click(main.Manager()->FindSubControlByName(lab->Header(), L"lab_groupName")));
  EXPECT_EQ(area->CurrentGroup(), 103);
  ASSERT_TRUE(Settle([&] { return Text(InRow(0, L"lab_name")) == L"Lab-0001"; }));
  EXPECT_TRUE(static_cast<COptionUI*>(InRow(0, L"checkbox_sel"))->IsSelected());
  EXPECT_TRUE(main.SavePng(ZU_PNG_DIR "/device-area-group.png"));
  // A double-click plays the pad: it goes to play management, which has no host program to start here.
  PlayWndMgr::Instance()->SetHostProgram("/nonexistent/ZuPlayUI");
  Post(WM_LBUTTONDBLCLK, MK_LBUTTON,
       dt::Driver::CenterOf(main.Manager()->FindSubControlByName(lab->RowAt(1), L"lab_name")));
  Post(WM_LBUTTONUP, 0, dt::Driver::CenterOf(lab->RowAt(1)));
  dt::RunUntilIdle();
  EXPECT_TRUE(dt::TakeModalErrors().empty());
  EXPECT_EQ(PlayWndMgr::Instance()->GetPlayCount(), 0u);
  // A reload keeps the group expanded; collapsing hides the rows.
  const size_t lists = peer.Service().Requests("/api/v1/device/pad/get-groups").size();
  ASSERT_TRUE(main.Click(L"btn_refresh"));
  ASSERT_TRUE(Settle([&] {
    return peer.Service().Requests("/api/v1/device/pad/get-groups").size() == lists + 1 &&
           area->GroupNode(103) != lab && area->OutstandingLists() == 0 && area->GroupNode(103)->RowCount() == 36;
  }));
  lab = area->GroupNode(103);
  EXPECT_TRUE(lab->IsExpanded());
  ASSERT_TRUE(main.Click(main.Manager()->FindSubControlByName(lab->Header(), L"option_root_extend")));
  EXPECT_EQ(lab->GetFixedHeight(), CTreeListUI::kHeaderHeight);
  EXPECT_FALSE(lab->RowAt(0)->IsVisible());
  EXPECT_TRUE(dt::TakeModalErrors().empty());
}

TEST_F(DeviceAreaTest, PadAndGroupAreRenamedInPlace) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  const int64_t padId = Row(0)->PadId();
  ASSERT_TRUE(main.Click(InRow(0, L"padName")));
  ASSERT_TRUE(InRow(0, L"edit_rename")->IsVisible());
  ASSERT_TRUE(main.PressKey(VK_END));
  ASSERT_TRUE(main.Type(L"-renamed"));
  ASSERT_TRUE(main.PressKey(VK_RETURN));
  ASSERT_TRUE(Settle([&] {
    auto pad = peer.Service().Model().FindPad(padId);
    PadInfo held;
    return pad && pad->padName == "Demo-0001-renamed" && PadDataManager::Instance()->GetPadById(held, padId) == 0 &&
           held.padName == "Demo-0001-renamed";
  }));
  EXPECT_EQ(Text(InRow(0, L"lab_name")), L"Demo-0001-renamed");
  EXPECT_FALSE(InRow(0, L"rename_layout")->IsVisible());
  // A refused rename puts the previous name back and says why.
  peer.Service().SetFault("/api/v1/device/pad/update-name", zu::demo::Fault::Error(1106127, "名称不合法"));
  dt::AnswerNextModalWithCode(IDOK);
  ASSERT_TRUE(main.Click(InRow(0, L"padName")));
  ASSERT_TRUE(main.Type(L"x"));
  ASSERT_TRUE(main.PressKey(VK_RETURN));
  ASSERT_TRUE(Settle([&] { return dt::PendingModalAnswers() == 0; }));
  EXPECT_EQ(Text(InRow(0, L"lab_name")), L"Demo-0001-renamed");
  EXPECT_TRUE(dt::TakeModalErrors().empty());

  // A group: a double-click on its header opens the editor.
  CTreeListUI* work = area->GroupNode(101);
  ASSERT_NE(work, nullptr);
  const POINT at = dt::Driver::CenterOf(work->Header());
  Post(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  Post(WM_LBUTTONUP, 0, at);
  CControlUI* edit = main.Manager()->FindSubControlByName(work->Header(), L"edit_group_rename");
  ASSERT_TRUE(edit->IsVisible());
  ASSERT_TRUE(main.PressKey(VK_END));
  ASSERT_TRUE(main.Type(L" team"));
  ASSERT_TRUE(main.PressKey(VK_RETURN));
  ASSERT_TRUE(Settle([&] {
    for (const auto& g : peer.Service().Model().Groups(peer.DemoUserId()))
      if (g.groupId == 101) return g.groupName == "Work team";
    return false;
  }));
  EXPECT_EQ(Text(main.Manager()->FindSubControlByName(work->Header(), L"lab_groupName")), L"Work team");
  std::vector<PadGroupInfo> held;
  PadDataManager::Instance()->GetGroups(held);
  EXPECT_TRUE(std::any_of(held.begin(), held.end(), [](const PadGroupInfo& g) { return g.groupName == "Work team"; }));
}

TEST_F(DeviceAreaTest, NewGroupIsCreatedFromItsNameEditor) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  ASSERT_TRUE(main.Click(L"btn_add_group"));
  ASSERT_TRUE(main.Type(L"Night shift"));
  ASSERT_TRUE(main.PressKey(VK_RETURN));
  int64_t created = -1;
  ASSERT_TRUE(Settle([&] {
    for (const auto& g : peer.Service().Model().Groups(peer.DemoUserId()))
      if (g.groupName == "Night shift") created = g.groupId;
    return created > 0 && area->GroupNode(created) != nullptr;
  }));
  EXPECT_EQ(Text(main.Manager()->FindSubControlByName(area->GroupNode(created)->Header(), L"lab_groupName")),
            L"Night shift");
  EXPECT_EQ(Text(main.Manager()->FindSubControlByName(area->GroupNode(created)->Header(), L"lab_amount")), L"(0)");
  // A new group left without a name is dropped and nothing is sent.
  auto* tree = static_cast<CContainerUI*>(area->GroupNode(created)->GetParent());
  const int nodes = tree->GetCount();
  ASSERT_TRUE(main.Click(L"btn_add_group"));
  EXPECT_EQ(tree->GetCount(), nodes + 1);
  ASSERT_TRUE(main.PressKey(VK_RETURN));
  ASSERT_TRUE(Settle([&] { return tree->GetCount() == nodes; }));
  EXPECT_EQ(peer.Service().Requests("/api/v1/device/pad/create-group").size(), 1u);
}

TEST_F(DeviceAreaTest, AFailedPageOfPadsIsReportedAndTheOtherGroupsShow) {
  peer.Service().SetFault("/api/v1/device/pad/detail-info-list", zu::demo::Fault::Error(1100500, "busy").Times(1));
  dt::AnswerNextModalWithCode(IDOK);
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(dt::PendingModalAnswers(), 0);
  EXPECT_TRUE(dt::TakeModalErrors().empty());
  int emptied = 0;
  for (int64_t id : {0, 101, 102, 103, 104}) {
    CTreeListUI* node = area->GroupNode(id);
    ASSERT_NE(node, nullptr);
    if (Text(Main().Manager()->FindSubControlByName(node->Header(), L"lab_amount")) == L"(0)") ++emptied;
  }
  EXPECT_EQ(emptied, 1);
  EXPECT_GE(area->DisplayList().size(), 320u - 120u);
  EXPECT_LT(area->DisplayList().size(), 320u);
  EXPECT_EQ(area->CurrentPage(), PadCenterUI::kPageList);
}

TEST_F(DeviceAreaTest, UserWithoutPadsSeesTheEmptyPage) {
  ASSERT_TRUE(peer.Service().SetReply("/api/v1/device/pad/get-groups", "[]", true));
  PadCenterUI* area = nullptr;
  StartSignIn();
  ASSERT_TRUE(Settle([&] {
    area = Area();
    return area && peer.Service().Requests("/api/v1/device/pad/get-groups").size() == 1 &&
           area->CurrentPage() == PadCenterUI::kPageEmpty;
  }));
  EXPECT_TRUE(area->DisplayList().empty());
  EXPECT_TRUE(Main().Find(L"vlay_empty")->IsVisible());
  EXPECT_FALSE(List()->IsVisible());
  EXPECT_TRUE(peer.Service().Requests("/api/v1/device/pad/detail-info-list").empty());
}

TEST_F(DeviceAreaTest, GroupsAreReorderedByDraggingAHeader) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  CTreeListUI* lab = area->GroupNode(103);
  CTreeListUI* work = area->GroupNode(101);
  ASSERT_TRUE(lab && work);
  auto* tree = static_cast<CContainerUI*>(lab->GetParent());
  ASSERT_EQ(tree->GetItemIndex(lab), 3);
  // A press and release without moving is a click, not a drop.
  const POINT from = dt::Driver::CenterOf(lab->Header());
  const POINT to = dt::Driver::CenterOf(work->Header());
  Post(WM_LBUTTONDOWN, MK_LBUTTON, from);
  Post(WM_MOUSEMOVE, MK_LBUTTON, POINT{from.x, from.y + 3});
  Post(WM_LBUTTONUP, 0, POINT{from.x, from.y + 3});
  EXPECT_EQ(tree->GetItemIndex(lab), 3);
  EXPECT_TRUE(lab->IsSelectedHeader());
  Post(WM_LBUTTONDOWN, MK_LBUTTON, from);
  Post(WM_MOUSEMOVE, MK_LBUTTON, POINT{from.x, from.y - 20});
  Post(WM_MOUSEMOVE, MK_LBUTTON, to);
  Post(WM_LBUTTONUP, 0, to);
  EXPECT_EQ(tree->GetItemIndex(lab), 1);
  EXPECT_EQ(tree->GetItemIndex(work), 2);
  ASSERT_TRUE(peer.Service().WaitForRequests("/api/v1/device/pad/group-reorder", 1, 5000));
  ASSERT_TRUE(Settle([&] {
    std::vector<PadGroupInfo> held;
    PadDataManager::Instance()->GetGroups(held);
    return held.size() == 5 && held[1].groupId == 103;
  }));
  const auto groups = peer.Service().Model().Groups(peer.DemoUserId());
  ASSERT_EQ(groups.size(), 5u);
  EXPECT_EQ(groups[1].groupId, 103);
  EXPECT_EQ(groups[2].groupId, 101);
  // The drop ended the drag: the header keeps the selection it had.
  EXPECT_TRUE(lab->IsSelectedHeader());
}

TEST_F(DeviceAreaTest, StatusPollingUpdatesARebootingPadsRow) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  const int64_t padId = DemoPad("Demo-0018");  // seeded rebooting
  ASSERT_GT(padId, 0);
  area->ShowGroup(0);
  dt::Driver main = Main();
  while (!area->RowOfPad(padId) && main.Find(L"btn_l_right")->IsEnabled()) {
    const std::wstring page = Text(main.Find(L"lab_l_page"));
    ASSERT_TRUE(main.Click(L"btn_l_right"));
    ASSERT_TRUE(Settle([&] {
      return Text(main.Find(L"lab_l_page")) != page && Row(0) && Text(InRow(0, L"lab_name")) != L"Demo-0001";
    }));
  }
  ASSERT_NE(area->RowOfPad(padId), nullptr);
  auto state = [&] { return Text(main.Manager()->FindSubControlByName(area->RowOfPad(padId), L"lab_state")); };
  EXPECT_EQ(state(), L"重启中");
  auto pad = peer.Service().Model().FindPad(padId);
  pad->taskStatus = 1;
  pad->padStatus = 1;
  peer.Service().Model().UpdatePad(*pad);
  const auto asked = peer.Service().Requests("/api/v1/device/pad/status").size();
  // The poller waits its 20 s on the layer's clock, then asks for the changing pads.
  ASSERT_TRUE(Settle([&] { return state() == L"正常"; }, 15000));
  EXPECT_GT(peer.Service().Requests("/api/v1/device/pad/status").size(), asked);
  // Settled pads are no longer polled: another interval sends nothing for them.
  const auto after = peer.Service().Requests("/api/v1/device/pad/status");
  dt::AdvanceClock(21000, 100);
  zu::testkit::PumpUntil([] { return false; }, 0.2);
  const auto later = peer.Service().Requests("/api/v1/device/pad/status");
  for (size_t i = after.size(); i < later.size(); ++i)
    EXPECT_EQ(later[i].body.find(std::to_string(padId)), std::string::npos);
}

TEST_F(DeviceAreaTest, PlayButtonHandsRunningPadsToPlayManagementAndRefusesExpiredOnes) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  PlayWndMgr::Instance()->SetHostProgram("/nonexistent/ZuPlayUI");  // nothing can be started here
  // A pad that has run out: the box says so.
  dt::AnswerNextModalWithCode(IDOK);
  ASSERT_TRUE(main.Click(InRow(3, L"pad_Btn")));
  EXPECT_TRUE(Settle([] { return dt::PendingModalAnswers() == 0; }));
  EXPECT_TRUE(dt::TakeModalErrors().empty());
  // A running pad goes to play management without a box; its host cannot start, so nothing plays.
  ASSERT_TRUE(main.Click(InRow(0, L"pad_Btn")));
  dt::RunUntilIdle();
  EXPECT_TRUE(dt::TakeModalErrors().empty());
  EXPECT_EQ(PlayWndMgr::Instance()->GetPlayCount(), 0u);
}

TEST_F(DeviceAreaTest, PadMenuCopiesTheCodeAndRebootsUntilThePadSettles) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  CListContainerElementExUI* row = Row(1);
  ASSERT_NE(row, nullptr);
  const int64_t padId = row->PadId();
  const std::string code = row->PadCode();
  auto choose = [&](LPCTSTR entry) {
    const POINT at = dt::Driver::CenterOf(InRow(1, L"lab_time"));
    Post(WM_RBUTTONDOWN, MK_RBUTTON, at);
    Post(WM_RBUTTONUP, 0, at);
    ASSERT_EQ(CMenuWnd::GetOpenMenus().size(), 1u);
    EXPECT_EQ(area->MenuPad(), padId);
    dt::Driver menu(CMenuWnd::GetOpenMenus()[0]->GetHWND());
    ASSERT_TRUE(menu.Click(entry));
    dt::RunUntilIdle();
  };
  choose(L"menu_copy_code");
  EXPECT_EQ(util::ClipBoard::Instance()->GetClipboardText(), ::Utf8ToWide(code));
  // A confirmed reboot: the row says so at once and the poller follows the pad until it runs again.
  auto state = [&] { return Text(InRow(1, L"lab_state")); };
  const size_t asked = peer.Service().Requests("/api/v1/device/pad/status").size();
  dt::AnswerNextModal(L"yes_button");
  choose(L"menu_reboot");
  ASSERT_TRUE(Settle([&] { return state() == L"重启中"; }));
  EXPECT_EQ(peer.Service().Model().FindPad(padId)->taskStatus, 2);
  ASSERT_TRUE(peer.Service().WaitForRequests("/api/v1/device/pad/status", asked + 1, 5000));
  ASSERT_TRUE(Settle([&] { return state() == L"正常"; }, 15000));
  EXPECT_TRUE(dt::TakeModalErrors().empty());
}

}  // namespace
