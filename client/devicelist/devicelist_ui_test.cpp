// The device area in the main window after sign-in, against the demo service,
// driven through the UI kit's test driver.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "MainUI/MainUI.h"
#include "MainUI/main_records.h"
#include "Module/WndBase/PageManage.h"
#include "MsgBox/MsgTip.h"
#include "NetCore/data_manager.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/deployment.h"
#include "Util/language.h"
#include "Util/message_window.h"
#include "Util/clipboard.h"
#include "Util/text_convert.h"
#include "Util/ui/ui_helpers.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "win/ini.h"
#include "app/shell_test_env.h"
#include "login/sign_in_test_helper.h"
#include "controls/control_factory.h"
#include "PlayerManager/Macro/macro_run_manager.h"
#include "PlayerManager/play_wnd_hooks.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "StatePanel/pop_group_sort_wnd.h"
#include "controls/download_img_manager.h"
#include "controls/url_controls.h"
#include "devicelist/PadCenterUI.h"
#include "devicelist/PopTemplateMenuUI.h"
#include "PadStore/pad_info.h"
#include "devicelist/pad_center_messages.h"
#include "devicelist/pad_marks.h"
#include "devicelist/pad_row.h"
#include "devicelist/pad_selection.h"
#include "devicelist/play_hooks.h"
#include "PadStore/pad_data_manager.h"
#include "devicelist/row_highlights.h"
#include "devicelist/tree_row.h"
#include "devicelist/view_item_manager.h"
#include "duilib/Window/UIMenu.h"
#include "duilib/testing/Driver.h"
#include "login/LoginPage.h"
#include "win/clock.h"
#include "wait_until.h"
#include "win/test.h"
#include "Util/ui/window_test_env.h"

using namespace DuiLib;
namespace dt = DuiLib::testing;

namespace {

class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    uitest::StartWindowTests({ZU_SKIN_SOURCE_DIR L"/", ZU_PNG_DIR});
    RegisterCustomControls();
    RegisterLoginPage();
    RegisterMainPage();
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

// Folds a group opened by a case again when the case ends, whatever its end.
struct FoldOnExit {
  int64_t groupId;
  ~FoldOnExit() {
    if (CTreeListUI* node = Area() ? Area()->GroupNode(groupId) : nullptr) node->Expand(false);
  }
};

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

// Pixels of a window's picture inside rc that are dark enough to be text (every channel below 0x90).
int DarkPixels(const dt::Driver& window, const RECT& rc) {
  CCanvas* canvas = window.Manager()->Render();
  if (!canvas) return -1;
  int dark = 0;
  for (int y = std::max<int>(rc.top, 0); y < std::min<int>(rc.bottom, canvas->GetHeight()); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(canvas->GetPixels() + y * canvas->GetStride());
    for (int x = std::max<int>(rc.left, 0); x < std::min<int>(rc.right, canvas->GetWidth()); ++x) {
      const std::uint32_t p = row[x];
      if (((p >> 16) & 0xFF) < 0x90 && ((p >> 8) & 0xFF) < 0x90 && (p & 0xFF) < 0x90 && (p >> 24) > 0xC0) ++dark;
    }
  }
  return dark;
}

class DeviceAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CDataManager::Instance()->GetSavedLogins(true).clear();
    CDataManager::Instance()->GetSavedLogins(false).clear();
    devlist::CheckedPads::Instance().Clear();
    SaveView("1");
    // These cases page the list; no checks or open groups come back from an earlier case's close.
    WritePrivateProfileStringA("System Settings", "ViewMode", "1", SystemIni().c_str());
    WritePrivateProfileStringA("System Settings", "GroupSortType", "4", SystemIni().c_str());
    util::os::RemoveFile(UserFile("selnew"));
    // No recent searches of an earlier case: their list would float over the search board's filters.
    util::os::RemoveFile(UserFile("SearchHistory.json"));
  }
  static std::string UserFile(const char* name) {
    const std::string folder = util::Path::Instance()->GetAppCachePath() + shelltest::kAccount + "\\";
    util::os::CreateDir(folder);
    return folder + name;
  }
  // The demo user's saved view mode ("1" list, "-1" tiles; empty removes the file).
  static std::string SystemIni() {
    const std::string folder = util::Path::Instance()->GetAppCachePath() + shelltest::kAccount + "\\";
    util::os::CreateDir(folder);
    return folder + "System.ini";
  }
  static void SaveView(const char* mode) {
    if (!*mode) {
      util::os::RemoveFile(SystemIni());
      return;
    }
    WritePrivateProfileStringA("ViewOrList", "mode", mode, SystemIni().c_str());
  }
  void TearDown() override {
    CPageManage::Instance()->CloseAllPages();
    dt::RunUntilIdle();
    dt::AdvanceClock(5000, 100);
    zu::testkit::PumpUntil([] { return OpenMsgTipCount() == 0; }, 2);
    dt::ClearModalAnswers();
    // A box this case left unanswered is this case's, not the next one's.
    dt::TakeModalErrors();
  }

  // Types the demo account into the login window and signs in.
  void StartSignIn() {
    shelltest::QuietPopUps(peer);
    logintest::StartPasswordSignIn();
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
  // The picture downloader runs as in the client, which starts it before any window.
  DownloadImgManager::Instance()->Start();
  struct StopDownloads {
    ~StopDownloads() { DownloadImgManager::Instance()->Stop(); }
  } stopDownloads;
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
  // The grade icons' addresses come from the service after the list: a VIP row then shows its picture, a row
  // of no grade none.
  ASSERT_TRUE(Settle([&] {
    auto* icon = dynamic_cast<CUrlLabelUI*>(InRow(0, L"lab_ico"));
    return icon && !icon->GetUrlKey().empty() && !icon->GetBkImage().IsEmpty();
  }));
  auto* none = dynamic_cast<CUrlLabelUI*>(InRow(1, L"lab_ico"));
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->GetUrlKey().empty());
  EXPECT_TRUE(main.SavePng(ZU_PNG_DIR "/device-area.png"));
  // The next page starts where the first ended; the last page holds the rest.
  ASSERT_TRUE(main.Click(L"btn_l_right"));
  ASSERT_TRUE(Settle([&] { return Text(InRow(0, L"lab_name")) != L"Demo-0001"; }));
  EXPECT_EQ(Text(main.Find(L"lab_l_page")), L"2/" + std::to_wstring(pages));
  EXPECT_EQ(W2U(Text(InRow(0, L"lab_name"))), area->DisplayList()[static_cast<size_t>(rows)]->padName);
  ASSERT_TRUE(main.TypeText(L"edit_l_page", L"999"));
  ASSERT_TRUE(main.Click(L"btn_l_skip"));
  // The pager's label changes at once, the rows with the redraw after it.
  ASSERT_TRUE(Settle([&] {
    return Text(main.Find(L"lab_l_page")) == std::to_wstring(pages) + L"/" + std::to_wstring(pages) &&
           W2U(Text(InRow(0, L"lab_name"))) == area->DisplayList()[static_cast<size_t>((pages - 1) * rows)]->padName;
  }));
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
  // The name column's title carries the refresh arrow just right of its text.
  const std::wstring arrow = main.Find(L"header_name")->GetBkImage().GetData();
  EXPECT_EQ(arrow.rfind(L"file='MainUI/img/ico-name-refesh.png'", 0), 0u) << arrow;
  int from = 0, to = 0;
  ASSERT_EQ(swscanf(arrow.c_str() + arrow.find(L"dest='") + 6, L"%d,15,%d,27", &from, &to), 2) << arrow;
  EXPECT_GT(from, 2);
  EXPECT_EQ(to - from, 12);
  EXPECT_LT(to, main.Find(L"header_name")->GetFixedWidth());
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
    // A play window's next pad follows the new order.
    PadInfo next;
    ASSERT_TRUE(devlist::ShownPadOrder::Instance().Neighbour(shown[0]->padCode, true, next));
    EXPECT_EQ(next.padCode, shown[1]->padCode);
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
  // Some of the group's pads checked: its box is half-checked; none again: plain.
  auto* groupBox = static_cast<COptionUI*>(main.Manager()->FindSubControlByName(lab->Header(), L"check_select_all"));
  EXPECT_FALSE(groupBox->IsSelected());
  EXPECT_EQ(std::wstring(groupBox->GetNormalImage().GetData()), L"Style/img/opt-half.png");
  ASSERT_TRUE(main.Click(main.Manager()->FindSubControlByName(first, L"checkbox_sel")));
  EXPECT_EQ(std::wstring(groupBox->GetNormalImage().GetData()), L"Style/img/opt.png");
  ASSERT_TRUE(main.Click(main.Manager()->FindSubControlByName(first, L"checkbox_sel")));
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
  // A right click opens the pad's menu, as on a list row.
  const POINT rowAt = dt::Driver::CenterOf(lab->RowAt(2));
  Post(WM_RBUTTONDOWN, MK_RBUTTON, rowAt);
  Post(WM_RBUTTONUP, 0, rowAt);
  ASSERT_EQ(CMenuWnd::GetOpenMenus().size(), 1u);
  EXPECT_EQ(area->MenuPad(), lab->RowAt(2)->PadId());
  ::DestroyWindow(CMenuWnd::GetOpenMenus()[0]->GetHWND());
  dt::RunUntilIdle();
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
  // A character names may not hold is taken back as it is typed.
  ASSERT_TRUE(main.Click(InRow(0, L"padName")));
  ASSERT_TRUE(main.PressKey(VK_END));
  ASSERT_TRUE(main.Type(L"?"));
  EXPECT_EQ(Text(InRow(0, L"edit_rename")), L"Demo-0001-renamed");
  ASSERT_TRUE(main.PressKey(VK_ESCAPE));
  ASSERT_TRUE(main.PressKey(VK_RETURN));
  dt::RunUntilIdle();
  EXPECT_FALSE(InRow(0, L"rename_layout")->IsVisible());
  // In group control no pad is renamed: the editor does not open.
  ViewItemManager::SetGroupControlMode(true);
  ASSERT_TRUE(main.Click(InRow(0, L"padName")));
  EXPECT_FALSE(InRow(0, L"rename_layout")->IsVisible());
  ViewItemManager::SetGroupControlMode(false);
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
  // The service and then the client's store, which takes the name once the reply is in.
  ASSERT_TRUE(Settle([&] {
    bool renamed = false;
    for (const auto& g : peer.Service().Model().Groups(peer.DemoUserId()))
      if (g.groupId == 101) renamed = g.groupName == "Work team";
    std::vector<PadGroupInfo> held;
    PadDataManager::Instance()->GetGroups(held);
    return renamed &&
           std::any_of(held.begin(), held.end(), [](const PadGroupInfo& g) { return g.groupName == "Work team"; });
  }));
  EXPECT_EQ(Text(main.Manager()->FindSubControlByName(work->Header(), L"lab_groupName")), L"Work team");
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

TEST_F(DeviceAreaTest, TheGroupMenuRenamesAndDeletesAGroupOnceNothingPlays) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  auto openMenu = [&](int64_t groupId) {
    const POINT at = dt::Driver::CenterOf(area->GroupNode(groupId)->Header());
    Post(WM_RBUTTONDOWN, MK_RBUTTON, at);
    Post(WM_RBUTTONUP, 0, at);
  };
  auto choose = [&](LPCTSTR entry) {
    ASSERT_EQ(CMenuWnd::GetOpenMenus().size(), 1u);
    ASSERT_TRUE(dt::Driver(CMenuWnd::GetOpenMenus()[0]->GetHWND()).Click(entry));
    dt::RunUntilIdle();
  };
  // The default group keeps its place: it has no menu.
  ASSERT_NE(area->GroupNode(0), nullptr);
  openMenu(0);
  EXPECT_TRUE(CMenuWnd::GetOpenMenus().empty());

  // Rename opens the header's editor.
  openMenu(101);
  choose(L"rename");
  EXPECT_TRUE(main.Manager()->FindSubControlByName(area->GroupNode(101)->Header(), L"edit_group_rename")->IsVisible());
  ASSERT_TRUE(main.PressKey(VK_RETURN));
  dt::RunUntilIdle();

  const auto deletes = [&] { return peer.Service().Requests("/api/v1/device/pad/delete-group").size(); };
  // A play window open: it is asked to close and the user to wait; nothing is deleted.
  PlayWndMgr::Instance()->OnWndCreate("AC-PLAYING", MainWnd());
  std::wstring boxText;
  dt::DriveNextModal([&](HWND box) { boxText = Text(dt::Driver(box).Find(L"Msg")); });
  openMenu(101);
  choose(L"del_group");
  EXPECT_EQ(boxText, L"正在结束投屏，请稍候");
  PlayWndMgr::Instance()->RemoveWnd("AC-PLAYING");
  // The question declined: nothing is sent.
  std::wstring title;
  dt::DriveNextModal([&](HWND box) {
    dt::Driver question(box);
    title = Text(question.Find(L"title"));
    boxText = Text(question.Find(L"Msg"));
    question.Click(L"cancel_button");
  });
  openMenu(101);
  choose(L"del_group");
  EXPECT_EQ(title, L"删除分组");
  EXPECT_EQ(boxText, L"确定要删除该分组吗？分组内的设备将移到默认分组");
  EXPECT_EQ(deletes(), 0u);

  // Confirmed: the service deletes it, its node goes and its pads show in the default group.
  const int defaultPads = area->GroupNode(0)->PadCount();
  const int workPads = area->GroupNode(101)->PadCount();
  ASSERT_GT(workPads, 0);
  dt::AnswerNextModal(L"yes_button");
  openMenu(101);
  choose(L"del_group");
  ASSERT_TRUE(Settle([&] {
    return area->GroupNode(101) == nullptr && area->OutstandingLists() == 0 && area->GroupNode(0) &&
           area->GroupNode(0)->PadCount() == defaultPads + workPads;
  }));
  ASSERT_EQ(deletes(), 1u);
  EXPECT_EQ(peer.Service().Requests("/api/v1/device/pad/delete-group")[0].params.at("groupId"), "101");
  for (const auto& g : peer.Service().Model().Groups(peer.DemoUserId())) EXPECT_NE(g.groupId, 101);
  EXPECT_TRUE(dt::TakeModalErrors().empty());
}

TEST_F(DeviceAreaTest, AFailedPageOfPadsIsReportedAndTheOtherGroupsShow) {
  util::deployment::SetValue(util::deployment::kMetricsBaseUrl, peer.Service().HttpBaseUrl());
  struct Unset {
    ~Unset() { util::deployment::ClearValue(util::deployment::kMetricsBaseUrl); }
  } unset;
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
  // The failed page is counted as the pad list's failure metric.
  EXPECT_TRUE(zu::testkit::PumpUntil(
      [&] {
        zu::win::clock::Advance(100);
        for (const auto& m : peer.Service().Model().Metrics())
          if (m.body.find("Toc_Pad") != std::string::npos && m.body.find("pad_list") != std::string::npos &&
              m.body.find("1100500") != std::string::npos)
            return true;
        return false;
      },
      10));
}

TEST_F(DeviceAreaTest, UserWithoutPadsSeesTheEmptyPage) {
  ASSERT_TRUE(peer.Service().SetReply("/api/v1/device/pad/get-groups", "[]", true));
  PadCenterUI* area = nullptr;
  StartSignIn();
  ASSERT_TRUE(Settle([&] {
    area = Area();
    // The cloud disk's pages answering at sign-in may have the list read again (21141).
    return area && !peer.Service().Requests("/api/v1/device/pad/get-groups").empty() &&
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

TEST_F(DeviceAreaTest, APlayWindowsPadStateMessageCarriesThePadIdItself) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  area->ShowGroup(0);
  ASSERT_NE(Row(0), nullptr);
  const int64_t padId = Row(0)->PadId();
  PadInfo rebooting;
  ASSERT_EQ(PadDataManager::Instance()->GetPadById(rebooting, DemoPad("Demo-0018")), 0);  // seeded rebooting
  ASSERT_TRUE(PadDataManager::Instance()->UpdatePadStatus(
      padId, {rebooting.faultStatus, rebooting.maintStatus, rebooting.taskStatus, rebooting.padState}));
  // A play host in another process can pass no text: it posts the id's number, which is never freed.
  PostMessageW(MainWnd(), kMsgPadStateChanged, 1, static_cast<LPARAM>(padId));
  dt::RunUntilIdle();
  EXPECT_EQ(Text(InRow(0, L"lab_state")), L"重启中");
  // Nor is any other number that is no text of this process.
  PostMessageW(MainWnd(), kMsgPadStateChanged, 1, static_cast<LPARAM>(0x7FFF12345678));
  dt::RunUntilIdle();
  EXPECT_EQ(Text(InRow(0, L"lab_state")), L"重启中");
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
  // A running pad goes to play management without a box; its host cannot start, so nothing plays and the row
  // is not marked.
  ASSERT_TRUE(main.Click(InRow(0, L"pad_Btn")));
  dt::RunUntilIdle();
  EXPECT_TRUE(dt::TakeModalErrors().empty());
  EXPECT_EQ(PlayWndMgr::Instance()->GetPlayCount(), 0u);
  EXPECT_FALSE(InRow(0, L"lab_list_connect")->IsVisible()) << ::W2U(Text(InRow(0, L"lab_list_connect")));
  // A pad whose window is open: play management brings the window up and the row says it is being previewed.
  const std::string code = Row(0)->PadCode();
  PlayWndMgr::Instance()->OnWndCreate(code, MainWnd());
  ASSERT_TRUE(main.Click(InRow(0, L"pad_Btn")));
  // The pad's connection information is asked for first; it plays with the answer.
  ASSERT_TRUE(Settle([&] { return InRow(0, L"lab_list_connect")->IsVisible(); }));
  EXPECT_EQ(Text(InRow(0, L"lab_list_connect")), L"预览中");
  PlayWndMgr::Instance()->RemoveWnd(code);
}

// Group control as play management sees it, stopping a session: nothing new may start meanwhile.
class StoppingGroup : public play::GroupPlayControl {
 public:
  bool IsBusy() override { return true; }
  bool IsSyncMode() override { return false; }
  void PlayInGroup(const PadInfo&) override { ++played; }
  void OnPlaySessionStarted() override {}
  std::string MainPadCode() override { return {}; }
  void SendClipboardText(const std::string&, const std::string&) override {}
  void SendVideo(const std::string&, int, const char*, int) override {}
  void SendAudio(const std::string&, int, const char*, int) override {}
  void ShowShutcutWaiting() override {}
  int played = 0;
};

TEST_F(DeviceAreaTest, APlayWhilePlayManagementIsBusyIsRefusedWithTheMainWindowsTip) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  auto* mgr = PlayWndMgr::Instance();
  StoppingGroup stopping;
  struct Restore {
    ~Restore() { PlayWndMgr::Instance()->SetGroupControl(before); }
    play::GroupPlayControl* before;
  } restore{mgr->Group()};
  mgr->SetGroupControl(&stopping);
  PlayWndMgr::Instance()->SetHostProgram("/nonexistent/ZuPlayUI");
  const size_t nodesAsked = peer.Service().Requests(zu::demo::kPathConnectInfo).size();
  const int tips = OpenMsgTipCount();
  ASSERT_TRUE(Main().Click(InRow(0, L"pad_Btn")));
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return OpenMsgTipCount() > tips; }, 2));
  // Refused before anything is asked or handed over.
  EXPECT_EQ(peer.Service().Requests(zu::demo::kPathConnectInfo).size(), nodesAsked);
  EXPECT_EQ(stopping.played, 0);
  EXPECT_EQ(mgr->GetPlayCount(), 0u);
  EXPECT_FALSE(InRow(0, L"lab_list_connect")->IsVisible());
  EXPECT_TRUE(dt::TakeModalErrors().empty());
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
  // A confirmed reboot (the reboot question comes once the service said whether a deep restart is offered):
  // the row says so at once and the poller follows the pad until it runs again.
  auto state = [&] { return Text(InRow(1, L"lab_state")); };
  const size_t asked = peer.Service().Requests("/api/v1/device/pad/status").size();
  dt::AnswerNextModal(L"reboot_btn");
  choose(L"menu_reboot");
  ASSERT_TRUE(Settle([&] { return state() == L"重启中"; }));
  EXPECT_EQ(peer.Service().Model().FindPad(padId)->taskStatus, 2);
  ASSERT_TRUE(peer.Service().WaitForRequests("/api/v1/device/pad/status", asked + 1, 5000));
  ASSERT_TRUE(Settle([&] { return state() == L"正常"; }, 15000));
  EXPECT_TRUE(dt::TakeModalErrors().empty());
}

// A running macro on a pad, as the macro commands keep it.
class StandInMacro : public MacroCmd {
 public:
  void Stop() override {}
};

// The progress dialog of an operation as the area sees it.
class RecordedProgress : public devlist::DeviceProgressView {
 public:
  void ShowText(const std::wstring& text) override { texts.push_back(text); }
  void SetProgress(int value) override { values.push_back(value); }
  std::vector<std::wstring> texts;
  std::vector<int> values;
};

// The other windows' entries the area calls, recorded.
struct RecordedHooks {
  RecordedHooks() {
    devlist::DeviceAreaHooks hooks;
    hooks.openBatch = [this](CControlUI* anchor, const std::vector<int64_t>& ids) {
      batch.push_back(ids);
      batchAnchor = anchor;
    };
    hooks.installApps = [this](const std::vector<int64_t>& ids) { installs.push_back(ids); };
    hooks.openChangeLocation = [this](const std::vector<int64_t>& ids) { locations.push_back(ids); };
    hooks.openTasks = [this](POINT at) { tasksAt.push_back(at); };
    hooks.padOnline = [this](const std::string& code) { online.push_back(code); };
    devlist::SetDeviceAreaHooks(hooks);
  }
  ~RecordedHooks() { devlist::SetDeviceAreaHooks({}); }
  std::vector<std::vector<int64_t>> batch, installs, locations;
  CControlUI* batchAnchor = nullptr;
  std::vector<POINT> tasksAt;
  std::vector<std::string> online;
};

TEST_F(DeviceAreaTest, MessagesForTheAreaReachItsRowsTheProgressDialogAndTheOtherWindows) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  RecordedHooks hooks;
  dt::Driver main = Main();
  auto post = [](UINT msg, WPARAM w, LPARAM l) {
    PostMessageW(MainWnd(), msg, w, l);
    dt::RunUntilIdle();
  };
  // Progress: text and value reach the open dialog; once it closed nothing does.
  RecordedProgress progress;
  area->SetProgressView(&progress);
  post(kMsgProgressText, MakeMessageText("3/10 done"), 0);
  post(kMsgProgressValue, 30, 0);
  post(kMsgProgressClosed, 0, 0);
  post(kMsgProgressValue, 40, 0);
  post(kMsgProgressText, MakeMessageText("late"), 0);
  EXPECT_EQ(progress.texts, std::vector<std::wstring>{L"3/10 done"});
  EXPECT_EQ(progress.values, std::vector<int>{30});

  // Checking through the message: a pad id as text and the check flag in the high word.
  const int64_t first = Row(0)->PadId(), second = Row(1)->PadId();
  struct CheckCase {
    const char* what;
    std::string idText;
    LPARAM flags;
    int64_t pad;
    bool checked;
  };
  const CheckCase checks[] = {
      {"check", std::to_string(first), MAKELPARAM(1, 1), first, true},
      {"check another", std::to_string(second), MAKELPARAM(1, 1), second, true},
      {"uncheck", std::to_string(first), MAKELPARAM(1, 0), first, false},
      {"no flags: only a re-count", std::to_string(first), 0, first, false},
      {"not a number", std::to_string(second) + "x", MAKELPARAM(1, 0), second, true},
  };
  for (const CheckCase& c : checks) {
    SCOPED_TRACE(c.what);
    post(kMsgCheckChanged, MakeMessageText(c.idText), c.flags);
    EXPECT_EQ(devlist::CheckedPads::Instance().IsChecked(c.pad), c.checked);
    CListContainerElementExUI* row = area->RowOfPad(c.pad);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->IsChecked(), c.checked);
  }
  EXPECT_EQ(Text(main.Find(L"lab_sel_count")), L"已选 1 台");

  // The checked pads' change-location window.
  post(kMsgChangeLocation, 0, 0);
  ASSERT_EQ(hooks.locations.size(), 1u);
  EXPECT_EQ(hooks.locations[0], std::vector<int64_t>{second});

  // A pad online again: its list row says so, its rows in every expanded group too, and the main window hears.
  CTreeListUI* work = area->GroupNode(101);
  ASSERT_NE(work, nullptr);
  // The tree remembers expanded groups for the whole process: the cases after this one find it folded.
  FoldOnExit fold{101};
  ASSERT_TRUE(main.Click(main.Manager()->FindSubControlByName(work->Header(), L"option_root_extend")));
  ASSERT_GT(work->RowCount(), 0);
  const std::string code = work->RowAt(0)->PadCode();
  post(kMsgPadOnline, 0, static_cast<LPARAM>(MakeMessageText(code)));
  EXPECT_EQ(hooks.online, std::vector<std::string>{code});
  EXPECT_EQ(std::wstring(main.Manager()->FindSubControlByName(work->RowAt(0), L"lab_state")->GetToolTip().GetData()),
            L"在线");

  // A click in the window closes an open pad menu.
  const POINT at = dt::Driver::CenterOf(InRow(2, L"lab_time"));
  Post(WM_RBUTTONDOWN, MK_RBUTTON, at);
  Post(WM_RBUTTONUP, 0, at);
  ASSERT_EQ(CMenuWnd::GetOpenMenus().size(), 1u);
  post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_TRUE(Settle([] { return CMenuWnd::GetOpenMenus().empty(); }, 2000));
  area->SetProgressView(nullptr);
}

TEST_F(DeviceAreaTest, TheBarsHandOverButtonsWantCheckedPadsAndNoRunningMacro) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  RecordedHooks hooks;
  dt::Driver main = Main();
  // Nothing checked: a tip says why and no window opens.
  int tips = OpenMsgTipCount();
  ASSERT_TRUE(main.Click(L"btn_menu_batch"));
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return OpenMsgTipCount() > tips; }, 2));
  tips = OpenMsgTipCount();
  ASSERT_TRUE(main.Click(L"btn_app_install"));
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return OpenMsgTipCount() > tips; }, 2));
  EXPECT_TRUE(hooks.batch.empty());
  EXPECT_TRUE(hooks.installs.empty());
  // With pads checked both hand them over.
  ASSERT_TRUE(main.Click(InRow(0, L"checkbox_sel")));
  ASSERT_TRUE(main.Click(InRow(2, L"checkbox_sel")));
  const std::vector<int64_t> checked = devlist::CheckedPads::Instance().Ids();
  ASSERT_EQ(checked.size(), 2u);
  ASSERT_TRUE(main.Click(L"btn_menu_batch"));
  ASSERT_TRUE(main.Click(L"btn_app_install"));
  ASSERT_EQ(hooks.batch.size(), 1u);
  EXPECT_EQ(hooks.batch[0], checked);
  EXPECT_EQ(hooks.batchAnchor, main.Find(L"btn_menu_batch"));
  ASSERT_EQ(hooks.installs.size(), 1u);
  EXPECT_EQ(hooks.installs[0], checked);
  // A running macro stops both.
  MacroRunManager::Instance()->AddCmd("bar-test", std::make_shared<StandInMacro>());
  ASSERT_TRUE(main.Click(L"btn_menu_batch"));
  ASSERT_TRUE(main.Click(L"btn_app_install"));
  MacroRunManager::Instance()->StopCmd("bar-test");
  EXPECT_EQ(hooks.batch.size(), 1u);
  EXPECT_EQ(hooks.installs.size(), 1u);
  // The group-order menu opens beside its button.
  ASSERT_TRUE(main.Click(L"btn_group_dev_sort"));
  ASSERT_NE(area->StateRow().SortMenu(), nullptr);
  EXPECT_TRUE(::IsWindowVisible(area->StateRow().SortMenu()->GetHWND()));
  ::ShowWindow(area->StateRow().SortMenu()->GetHWND(), SW_HIDE);
  // The view bar's task button opens the task window at the button.
  ASSERT_TRUE(main.Click(L"pad_task_btn"));
  ASSERT_EQ(hooks.tasksAt.size(), 1u);
  POINT button{main.Find(L"pad_task_btn")->GetPos().left, main.Find(L"pad_task_btn")->GetPos().top};
  ::ClientToScreen(MainWnd(), &button);
  EXPECT_EQ(hooks.tasksAt[0].x, button.x);
  EXPECT_EQ(hooks.tasksAt[0].y, button.y);
  // The group's select-all checks every pad of the group shown.
  devlist::CheckedPads::Instance().Clear();
  area->ShowGroup(101);
  dt::RunUntilIdle();
  ASSERT_TRUE(main.Click(L"btn_grp_sel_all"));
  std::vector<PadInfo> work;
  PadDataManager::Instance()->GetGroupPads(work, 101);
  ASSERT_FALSE(work.empty());
  EXPECT_EQ(devlist::CheckedPads::Instance().Count(), static_cast<int>(work.size()));
  dt::RunUntilIdle();
}

TEST_F(DeviceAreaTest, PadTaskRepliesTipOnFailureAndTellTheRenewalQueueOnSuccess) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  std::vector<std::string> queue;
  devlist::DeviceAreaHooks hooks;
  hooks.renewalQueued = [&](int32_t key, int64_t value, int64_t extra, const std::string& text) {
    queue.push_back("add " + std::to_string(key) + " " + std::to_string(value) + " " + std::to_string(extra) + " " +
                    text);
  };
  hooks.renewalCancelled = [&](int32_t key) { queue.push_back("remove " + std::to_string(key)); };
  devlist::SetDeviceAreaHooks(hooks);
  struct Unhook {
    ~Unhook() { devlist::SetDeviceAreaHooks({}); }
  } unhook;
  struct Case {
    const char* what;
    int type;
    int code;
    int tips;
    const char* queued;
  };
  const Case cases[] = {
      {"cancel refused: its own text", kReqLosslessRenewalCancel, 1106226, 1, ""},
      {"cancel in a state that cannot", kReqLosslessRenewalCancel, 1106225, 1, ""},
      {"cancel done", kReqLosslessRenewalCancel, 0, 0, "remove 7"},
      {"retry refused", kReqLosslessRenewalRetry, 1106000, 1, ""},
      {"retry done", kReqLosslessRenewalRetry, 0, 0, "add 7 3 9 AC1"},
      {"template stop refused", kReqStopMakePadTemplate, 1106000, 1, ""},
      {"template stopped already", kReqStopMakePadTemplate, 1106241, 0, ""},
      {"restart refused", kReqPadReboot, 1106000, 1, ""},
      {"restart sent", kReqPadReboot, 0, 0, ""},
      {"deep-restart check refused", kReqCheckDepthRestart, 1106000, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    queue.clear();
    OPERATION_DATA r(MainWnd());
    r.requestType = c.type;
    r.resultCode = c.code;
    r.message = "refused";
    r.ctx[0] = 3;
    r.ctx[1] = (int64_t{5} << 32) | 7;  // the key is the low word
    r.ctx[2] = 9;
    r.ctxText[0] = "AC1";
    const int tips = OpenMsgTipCount();
    bool handled = false;
    area->OperateServiceEvent(kMsgRequestResult, reinterpret_cast<WPARAM>(&r), 0, handled);
    EXPECT_TRUE(handled);
    if (c.tips > 0) {
      EXPECT_TRUE(zu::testkit::PumpUntil([&] { return OpenMsgTipCount() >= tips + c.tips; }, 2));
    }
    dt::RunUntilIdle();
    EXPECT_EQ(OpenMsgTipCount(), tips + c.tips);
    EXPECT_EQ(queue.empty() ? std::string() : queue[0], c.queued);
    EXPECT_LE(queue.size(), 1u);
  }
  EXPECT_TRUE(dt::TakeModalErrors().empty());
}

TEST_F(DeviceAreaTest, GroupControlsConnectionStatesMarkThePadsRowAndTile) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  const std::string code = Row(1)->PadCode();
  auto rowMark = [&] { return std::wstring(InRow(1, L"lab_list_connect")->GetBkImage().GetData()); };
  // Nothing plays: a connection state marks nothing.
  area->SetSyncMode(true);
  struct SyncOff {
    ~SyncOff() {
      if (Area()) Area()->SetSyncMode(false);
      PlayWndMgr::Instance()->RemoveWnd("AC-MARKS");
      dt::RunUntilIdle();
    }
  } off;
  area->OnConnectState(code, 1, 0);
  dt::RunUntilIdle();
  EXPECT_FALSE(InRow(1, L"lab_list_connect")->IsVisible());
  // A play window open: an unticked pad's row takes no mark.
  PlayWndMgr::Instance()->OnWndCreate("AC-MARKS", MainWnd());
  area->OnConnectState(code, 1, 0);
  dt::RunUntilIdle();
  EXPECT_FALSE(InRow(1, L"lab_list_connect")->IsVisible());
  // Ticked, as the group's pads are: a lost connection marks the row failed, a new one marks it connected.
  ASSERT_TRUE(main.Click(InRow(1, L"checkbox_sel")));
  area->OnConnectState(code, 1, 0);
  ASSERT_TRUE(Settle([&] { return rowMark().find(L"p-sync-failed-max.png") != std::wstring::npos; }, 3000));
  EXPECT_TRUE(InRow(1, L"lab_list_connect")->IsVisible());
  EXPECT_EQ(Text(InRow(1, L"lab_list_connect")), L"被控");
  EXPECT_EQ(InRow(1, L"lab_list_connect")->GetFixedWidth(), 78);
  area->OnConnectState(code, 0, 0);
  ASSERT_TRUE(Settle([&] { return rowMark().find(L"p-sync-succ-max.png") != std::wstring::npos; }, 3000));
  // A macro on the pad shows the macro's mark, wider and without the controlled text.
  MacroRunManager::Instance()->AddCmd("mark-test", [&] {
    auto macro = std::make_shared<StandInMacro>();
    macro->AddPad(code);
    return macro;
  }());
  area->SetPadMark(code, devlist::kMarkSuccess, false, false);
  EXPECT_NE(rowMark().find(L"list-macro-succ.png"), std::wstring::npos);
  EXPECT_EQ(InRow(1, L"lab_list_connect")->GetFixedWidth(), 90);
  EXPECT_EQ(Text(InRow(1, L"lab_list_connect")), L"");
  MacroRunManager::Instance()->StopCmd("mark-test");
  // A restarting pad's mark is narrower.
  area->SetPadMark(code, devlist::kMarkRestarting, false, false);
  EXPECT_NE(rowMark().find(L"list-ios-reboot.png"), std::wstring::npos);
  EXPECT_EQ(InRow(1, L"lab_list_connect")->GetFixedWidth(), 66);
  area->OnConnectState(code, 0, 0);
  ASSERT_TRUE(Settle([&] { return rowMark().find(L"p-sync-succ-max.png") != std::wstring::npos; }, 3000));
  // The tiles show the same mark, kept across the redraw.
  area->SetViewMode(0);
  ViewItemManager* tile = nullptr;
  for (int i = 0; i < area->TileCount() && !tile; ++i)
    if (area->TileAt(i)->PadCode() == code) tile = area->TileAt(i);
  ASSERT_NE(tile, nullptr);
  CControlUI* tileMark = main.Manager()->FindSubControlByName(tile, L"lab_state");
  EXPECT_TRUE(tileMark->IsVisible());
  EXPECT_NE(std::wstring(tileMark->GetBkImage().GetData()).find(L"p-sync-succ-"), std::wstring::npos);
  // Outside group control a sync mark goes.
  area->SetSyncMode(false);
  area->SetPadMark(code, devlist::kMarkFailed, false, true);
  EXPECT_FALSE(tileMark->IsVisible());
  EXPECT_EQ(area->PadMarkOf(code), devlist::kMarkNone);
  area->SetViewMode(1);
}

TEST_F(DeviceAreaTest, ARestartingIosPadShowsItsMarksAndAControlledRowOffersTheSecondSwitch) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  struct Restore {
    int64_t padId;
    ~Restore() {
      CDataManager::Instance()->SetRebootingIosPad(padId, false);
      if (Area()) Area()->SetSyncMode(false);
      for (const char* code : {"AC-SECOND-1", "AC-SECOND-2"}) PlayWndMgr::Instance()->RemoveWnd(code);
      dt::RunUntilIdle();
    }
  } restore{Row(1)->PadId()};
  ASSERT_TRUE(main.Click(InRow(1, L"checkbox_sel")));
  // An iOS pad that restarts: the restart mark and the root mark, drawn as the rows are filled again.
  area->DisplayList()[1]->padType = "IOS";
  CDataManager::Instance()->SetRebootingIosPad(restore.padId, true);
  area->Redraw(true);
  dt::RunUntilIdle();
  ASSERT_EQ(Row(1)->PadId(), restore.padId);
  EXPECT_TRUE(InRow(1, L"lab_ico_root")->IsVisible());
  EXPECT_TRUE(InRow(1, L"lab_list_connect")->IsVisible());
  EXPECT_NE(std::wstring(InRow(1, L"lab_list_connect")->GetBkImage().GetData()).find(L"list-ios-reboot.png"),
            std::wstring::npos);
  EXPECT_EQ(InRow(1, L"lab_list_connect")->GetFixedWidth(), 66);
  CDataManager::Instance()->SetRebootingIosPad(restore.padId, false);
  area->Redraw(true);
  dt::RunUntilIdle();
  EXPECT_FALSE(InRow(1, L"lab_ico_root")->IsVisible());
  EXPECT_FALSE(InRow(1, L"lab_list_connect")->IsVisible());

  // In group control, with two windows open, the pointer over a ticked row that is neither window's pad offers
  // the switch to the second window; an unticked row offers its rename instead.
  area->SetSyncMode(true);
  PlayWndMgr::Instance()->OnWndCreate("AC-SECOND-1", MainWnd());
  auto hover = [&](int row) {
    main.MoveTo(POINT{0, 0});
    main.Manager()->UpdateLayout();
    main.MoveTo(dt::Driver::CenterOf(InRow(row, L"lab_time")));
  };
  hover(1);
  EXPECT_FALSE(InRow(1, L"lab_second_switch")->IsVisible()) << "one window";
  PlayWndMgr::Instance()->OnWndCreate("AC-SECOND-2", MainWnd());
  hover(1);
  EXPECT_TRUE(InRow(1, L"lab_second_switch")->IsVisible());
  hover(2);
  EXPECT_FALSE(InRow(1, L"lab_second_switch")->IsVisible()) << "the pointer left";
  EXPECT_FALSE(InRow(2, L"lab_second_switch")->IsVisible()) << "unticked";
}

TEST_F(DeviceAreaTest, NoPadIsExchangedWhileAMacroRunsOrAPlayWindowIsOpen) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  const size_t asked = peer.Service().Requests("/vanelogin/pad/renewalPad.html").size();
  auto renew = [&] {
    const POINT at = dt::Driver::CenterOf(InRow(1, L"lab_time"));
    Post(WM_RBUTTONDOWN, MK_RBUTTON, at);
    Post(WM_RBUTTONUP, 0, at);
    ASSERT_EQ(CMenuWnd::GetOpenMenus().size(), 1u);
    ASSERT_TRUE(dt::Driver(CMenuWnd::GetOpenMenus()[0]->GetHWND()).Click(L"menu_renew"));
    dt::RunUntilIdle();
  };
  // A play window of any pad: the box says why, and no exchange is asked for.
  PlayWndMgr::Instance()->OnWndCreate("AC-PLAYING", MainWnd());
  std::wstring boxText;
  dt::DriveNextModal([&](HWND box) { boxText = Text(dt::Driver(box).Find(L"Msg")); });
  renew();
  EXPECT_EQ(boxText, L"在控制云手机时不能进行更换操作！");
  PlayWndMgr::Instance()->RemoveWnd("AC-PLAYING");
  // A running macro: a tip, and no box at all.
  MacroRunManager::Instance()->AddCmd("exchange-test", std::make_shared<StandInMacro>());
  const int tips = OpenMsgTipCount();
  renew();
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return OpenMsgTipCount() > tips; }, 2));
  MacroRunManager::Instance()->StopCmd("exchange-test");
  dt::RunUntilIdle();
  EXPECT_TRUE(dt::TakeModalErrors().empty());
  EXPECT_EQ(peer.Service().Requests("/vanelogin/pad/renewalPad.html").size(), asked);
}

// ---- search board, filter pop-ups, view bar, move-to-group, template menu ----

// The pads of the demo user that a test's terms should find.
size_t CountDemoPads(shelltest::ServicePeer& peer, const std::function<bool(const zu::demo::Pad&)>& match) {
  const auto pads = peer.Service().Model().Pads(peer.DemoUserId());
  return static_cast<size_t>(std::count_if(pads.begin(), pads.end(), match));
}

// Ticks options of a filter pop-up and lets it lose the focus, as a click elsewhere does.
void ChooseFilters(PopListUI* pop, std::initializer_list<int> options) {
  ASSERT_NE(pop, nullptr);
  ASSERT_TRUE(::IsWindowVisible(pop->GetHWND()));
  dt::Driver driver(pop->GetHWND());
  auto* list = driver.FindAs<CContainerUI>(L"vlay_list");
  ASSERT_NE(list, nullptr);
  for (int i : options) ASSERT_TRUE(driver.Click(list->GetItemAt(i)));
  ::SetFocus(MainWnd());
  dt::RunUntilIdle();
  EXPECT_FALSE(::IsWindowVisible(pop->GetHWND()));
}

// The search fields take the clipboard's text and give theirs to it, by the keys a user presses.
TEST_F(DeviceAreaTest, SearchFieldsCutCopyAndPasteWithTheKeys) {
  ASSERT_NE(SignIn(), nullptr);
  dt::Driver main = Main();
  ASSERT_TRUE(main.Click(L"btn_open_search"));
  ASSERT_TRUE(util::ClipBoard::Instance()->SetClipboardText(L"Work-00"));
  ASSERT_TRUE(main.Click(L"edit_pad_name"));
  ASSERT_TRUE(main.PressKey('V', true));
  EXPECT_EQ(Text(main.Find(L"edit_pad_name")), L"Work-00");
  EXPECT_TRUE(main.Find(L"btn_reset_search")->IsEnabled());  // the form heard of the change

  ASSERT_TRUE(main.PressKey('A', true));
  ASSERT_TRUE(main.PressKey('X', true));
  EXPECT_EQ(Text(main.Find(L"edit_pad_name")), L"");
  EXPECT_EQ(util::ClipBoard::Instance()->GetClipboardText(), L"Work-00");
  ASSERT_TRUE(main.PressKey('V', true));
  ASSERT_TRUE(main.PressKey(VK_LEFT, false, true));
  ASSERT_TRUE(main.PressKey('C', true));
  EXPECT_EQ(util::ClipBoard::Instance()->GetClipboardText(), L"0");
  EXPECT_EQ(Text(main.Find(L"edit_pad_name")), L"Work-00");
}

TEST_F(DeviceAreaTest, SearchBoardFindsPadsByNameAndFiltersAndLeavesAgain) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  ASSERT_TRUE(main.Click(L"btn_open_search"));
  EXPECT_FALSE(main.Find(L"vlay_group")->IsVisible());
  EXPECT_FALSE(main.Find(L"btn_reset_search")->IsEnabled());
  ASSERT_TRUE(main.TypeText(L"edit_pad_name", L"Work-00"));
  EXPECT_TRUE(main.Find(L"btn_reset_search")->IsEnabled());
  // State: faulty; system: both, which filters nothing.
  ASSERT_TRUE(main.Click(L"btn_sel_state"));
  ChooseFilters(area->SearchBoard()->FilterPopup(L"btn_sel_state"), {0});
  EXPECT_EQ(Text(main.Find(L"btn_sel_state")), L"故障");
  EXPECT_EQ(std::wstring(main.Find(L"btn_sel_state")->GetUserData().GetData()), L"2");
  ASSERT_TRUE(main.Click(L"btn_sel_system"));
  ChooseFilters(area->SearchBoard()->FilterPopup(L"btn_sel_system"), {0, 1});
  EXPECT_EQ(Text(main.Find(L"btn_sel_system")), L"系统");
  EXPECT_EQ(std::wstring(main.Find(L"btn_sel_system")->GetUserData().GetData()), L"ANDROID,IOS");
  EXPECT_FALSE(main.Find(L"btn_sel_grade")->IsEnabled());  // a system choice other than IOS alone

  ASSERT_TRUE(main.Click(L"btn_search"));
  // The found groups have come (the default group has no hit) and their pads with them.
  ASSERT_TRUE(Settle([&] { return area->GroupNode(0) == nullptr && area->OutstandingLists() == 0; }));
  const auto sent = peer.Service().Requests(zu::demo::kPathGroups).back().params;
  EXPECT_EQ(sent.at("padNameOrCode"), "Work-00");
  EXPECT_EQ(sent.at("padState"), "2");
  EXPECT_EQ(sent.count("padType"), 0u);
  const size_t expected = CountDemoPads(
      peer, [](const auto& p) { return p.faultStatus != 0 && p.padName.find("Work-00") != std::string::npos; });
  ASSERT_GT(expected, 1u);
  EXPECT_EQ(area->DisplayList().size(), expected);
  for (const auto& pad : area->DisplayList()) EXPECT_NE(pad->faultStatus, 0) << pad->padName;
  EXPECT_EQ(area->GroupNode(0), nullptr);  // groups without a found pad are left out
  ASSERT_NE(area->GroupNode(101), nullptr);
  EXPECT_EQ(area->CurrentPage(), PadCenterUI::kPageList);
  EXPECT_EQ(Text(main.Find(L"btn_grp_view_all")), L"全部结果");
  EXPECT_TRUE(main.SavePng(ZU_PNG_DIR "/search-board.png"));

  // The pop-up opens again with its ticks, until the board is reset.
  ASSERT_TRUE(main.Click(L"btn_sel_state"));
  PopListUI* states = area->SearchBoard()->FilterPopup(L"btn_sel_state");
  dt::Driver pop(states->GetHWND());
  auto* options = pop.FindAs<CContainerUI>(L"vlay_list");
  ASSERT_EQ(options->GetCount(), 5);
  EXPECT_TRUE(static_cast<COptionUI*>(options->GetItemAt(0))->IsSelected());
  EXPECT_FALSE(static_cast<COptionUI*>(options->GetItemAt(1))->IsSelected());
  EXPECT_TRUE(pop.SavePng(ZU_PNG_DIR "/search-filter-popup.png"));
  ::SetFocus(MainWnd());
  dt::RunUntilIdle();
  ASSERT_TRUE(main.Click(L"btn_reset_search"));
  EXPECT_EQ(Text(main.Find(L"btn_sel_state")), L"状态");
  EXPECT_EQ(Text(main.Find(L"edit_pad_name")), L"");
  EXPECT_FALSE(main.Find(L"btn_reset_search")->IsEnabled());
  EXPECT_TRUE(main.Find(L"btn_sel_grade")->IsEnabled());
  ASSERT_TRUE(main.Click(L"btn_sel_state"));
  EXPECT_FALSE(static_cast<COptionUI*>(options->GetItemAt(0))->IsSelected());
  ::SetFocus(MainWnd());
  dt::RunUntilIdle();

  // Grades go with IOS alone: chosen there, and dropped when the system changes.
  ASSERT_TRUE(main.Click(L"btn_sel_system"));
  ChooseFilters(area->SearchBoard()->FilterPopup(L"btn_sel_system"), {1});
  ASSERT_TRUE(main.Find(L"btn_sel_grade")->IsEnabled());
  ASSERT_TRUE(main.Click(L"btn_sel_grade"));
  ChooseFilters(area->SearchBoard()->FilterPopup(L"btn_sel_grade"), {1, 3});
  EXPECT_EQ(Text(main.Find(L"btn_sel_grade")), L"GVIP/XVIP");
  EXPECT_EQ(std::wstring(main.Find(L"btn_sel_grade")->GetUserData().GetData()), L"5,7");
  ASSERT_TRUE(main.Click(L"btn_sel_system"));
  ChooseFilters(area->SearchBoard()->FilterPopup(L"btn_sel_system"), {0, 1});  // ANDROID alone now
  EXPECT_EQ(Text(main.Find(L"btn_sel_system")), L"ANDROID");
  EXPECT_EQ(Text(main.Find(L"btn_sel_grade")), L"等级");
  EXPECT_TRUE(main.Find(L"btn_sel_grade")->GetUserData().IsEmpty());
  EXPECT_FALSE(main.Find(L"btn_sel_grade")->IsEnabled());

  // Nothing found: the no-result page, and its button leads back to every pad.
  ASSERT_TRUE(main.TypeText(L"edit_pad_name", L"no-such-pad"));
  ASSERT_TRUE(main.Click(L"btn_search"));
  ASSERT_TRUE(
      Settle([&] { return area->OutstandingLists() == 0 && area->CurrentPage() == PadCenterUI::kPageNoResult; }));
  ASSERT_TRUE(main.Click(L"btn_cls_search_empty"));
  ASSERT_TRUE(Settle([&] { return area->OutstandingLists() == 0 && area->DisplayList().size() == 320u; }));
  EXPECT_EQ(area->SearchMode(), 0);
  EXPECT_TRUE(main.Find(L"vlay_group")->IsVisible());
  EXPECT_FALSE(area->SearchBoard()->IsOpen());
  EXPECT_EQ(area->CurrentPage(), PadCenterUI::kPageList);
}

TEST_F(DeviceAreaTest, BatchSearchKeeps500LinesAndSendsTheirNames) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  ASSERT_TRUE(main.Click(L"btn_open_search"));
  ASSERT_TRUE(main.Click(L"btn_go_search_batch"));
  // An empty batch only tells what is missing.
  const int tips = OpenMsgTipCount();
  ASSERT_TRUE(main.Click(L"btn_search_all"));
  EXPECT_EQ(area->SearchMode(), 0);
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return OpenMsgTipCount() > tips; }, 5));
  // 501 lines: 40 pad names, then names of no pad; the last line is one more pad.
  std::wstring text;
  for (int i = 1; i <= 501; ++i) {
    wchar_t name[32];
    if (i <= 40 || i == 501)
      swprintf(name, 32, L"Work-%04d", i <= 40 ? i : 41);
    else
      swprintf(name, 32, L"missing-%d", i);
    text += std::wstring(name) + (i < 501 ? L"\r\n" : L"");
  }
  CControlUI* content = main.Find(L"edit_content");
  ASSERT_TRUE(main.TypeText(L"edit_content", L"x"));  // focus and a first change
  content->SetText(text.c_str());
  main.Manager()->SendNotify(content, DUI_MSGTYPE_TEXTCHANGED);
  dt::RunUntilIdle();
  const std::wstring kept = content->GetText().GetData();
  EXPECT_EQ(std::count(kept.begin(), kept.end(), L'\n'), 499);
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return OpenMsgTipCount() > tips + 1; }, 5));  // the 500-line tip
  ASSERT_TRUE(main.Click(L"btn_search_all"));
  ASSERT_EQ(area->SearchBoard()->BatchNames().size(), 500u);
  EXPECT_EQ(area->SearchBoard()->BatchNames().back(), "missing-500");
  ASSERT_TRUE(Settle([&] { return area->GroupNode(0) == nullptr && area->OutstandingLists() == 0; }));
  const auto sent = peer.Service().Requests(zu::demo::kPathGroups).back().params;
  EXPECT_EQ(std::count(sent.at("padCodes").begin(), sent.at("padCodes").end(), ','), 499);
  EXPECT_EQ(area->DisplayList().size(), 40u);
  for (const auto& pad : area->DisplayList()) EXPECT_NE(pad->padName, "Work-0041");
}

// A play window of this process that play management knows, for the case's length.
struct ShownPlayWindow {
  explicit ShownPlayWindow(const char* padCode) : pad(padCode) {
    WNDCLASSEXW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"AreaTestPlayWnd";
    RegisterClassExW(&wc);  // an existing class is reused
    hwnd = CreateWindowExW(0, L"AreaTestPlayWnd", L"", WS_POPUP, 0, 0, 300, 500, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(hwnd, SW_SHOWNA);
    PlayWndMgr::Instance()->OnWndCreate(pad, hwnd);
  }
  ~ShownPlayWindow() {
    PlayWndMgr::Instance()->RemoveWnd(pad);
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
  }
  ShownPlayWindow(const ShownPlayWindow&) = delete;
  ShownPlayWindow& operator=(const ShownPlayWindow&) = delete;
  std::string pad;
  HWND hwnd = nullptr;
};

// True when `upper` stands above `lower` among this process's windows.
bool StandsAbove(HWND upper, HWND lower) {
  for (HWND w = GetWindow(lower, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
    if (w == upper) return true;
  return false;
}

TEST_F(DeviceAreaTest, PlayWindowsInFrontOfTheMainWindowStayOverTheViewSizePopup) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  PadCenterMenu* bar = area->ViewMenu();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(main.Click(L"btn_switch_view_mode"));
  ASSERT_EQ(bar->ViewMode(), PadCenterMenu::kTilesMode);
  ::MoveWindow(MainWnd(), 0, 0, 1900, 900, TRUE);  // room for the size button
  dt::RunUntilIdle();
  ShownPlayWindow behind("AC-BEHIND"), front("AC-FRONT");
  SetWindowPos(behind.hwnd, MainWnd(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowPos(front.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_TRUE(StandsAbove(MainWnd(), behind.hwnd));
  ASSERT_TRUE(StandsAbove(front.hwnd, MainWnd()));

  // The pop-up opens over the main window; the play windows come back over it, the one behind as well,
  // and the pop-up keeps the focus (it closes when it loses it).
  ASSERT_TRUE(main.Click(L"btn_swich_view_size"));
  ASSERT_NE(bar->SizePopup(), nullptr);
  const HWND sizes = bar->SizePopup()->GetHWND();
  ASSERT_TRUE(IsWindowVisible(sizes));
  EXPECT_TRUE(StandsAbove(front.hwnd, sizes));
  EXPECT_TRUE(StandsAbove(behind.hwnd, sizes));
  EXPECT_TRUE(StandsAbove(front.hwnd, behind.hwnd));  // their own order is kept
  EXPECT_NE(GetForegroundWindow(), front.hwnd);
  EXPECT_NE(GetForegroundWindow(), behind.hwnd);

  // A window that covers them meanwhile is passed over once more by the follow-up.
  SetWindowPos(MainWnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_TRUE(StandsAbove(MainWnd(), front.hwnd));
  dt::AdvanceClock(PlayWndMgr::kKeepOnTopFollowUpMs + 100, 50);
  EXPECT_TRUE(Settle([&] { return StandsAbove(front.hwnd, MainWnd()) && StandsAbove(behind.hwnd, MainWnd()); }));
  EXPECT_TRUE(IsWindowVisible(sizes));

  // Play windows all behind the main window stay behind it.
  bar->SizePopup()->ShowWindow(false, false);
  for (HWND w : {front.hwnd, behind.hwnd})
    SetWindowPos(w, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_TRUE(main.Click(L"btn_swich_view_size"));
  ASSERT_TRUE(IsWindowVisible(sizes));
  dt::AdvanceClock(PlayWndMgr::kKeepOnTopFollowUpMs + 100, 50);
  dt::RunUntilIdle();
  EXPECT_TRUE(StandsAbove(MainWnd(), front.hwnd));
  EXPECT_TRUE(StandsAbove(MainWnd(), behind.hwnd));
  EXPECT_TRUE(StandsAbove(sizes, front.hwnd));
}

TEST_F(DeviceAreaTest, ViewBarFitsItsButtonsToTheWidthAndKeepsTheViewInSystemIni) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  PadCenterMenu* bar = area->ViewMenu();
  ASSERT_NE(bar, nullptr);
  // List mode (the saved view): the mode button alone.
  EXPECT_TRUE(main.Find(L"btn_switch_view_mode")->IsVisible());
  EXPECT_FALSE(main.Find(L"btn_swich_view_size")->IsVisible());
  EXPECT_FALSE(main.Find(L"more_btn")->IsVisible());
  ASSERT_TRUE(main.Click(L"btn_switch_view_mode"));
  EXPECT_EQ(bar->ViewMode(), PadCenterMenu::kTilesMode);
  EXPECT_EQ(area->CurrentPage(), PadCenterUI::kPageTiles);

  auto need = [&](LPCTSTR name) {
    CControlUI* c = main.Find(name);
    return c->GetFixedWidth() + c->GetPadding().left + c->GetPadding().right;
  };
  const int task = need(L"pad_task_btn_layout");
  const int three = need(L"btn_switch_view_mode") + need(L"btn_view_direct") + need(L"btn_swich_view_size");
  const int sizeAndDirection = need(L"more_btn") + need(L"btn_swich_view_size") + need(L"btn_view_direct");
  const struct {
    int width;
    bool more, size, mode, direction, row;
    int menuItems;  // what the "more" menu offers
  } cases[] = {
      {task + three + need(L"hlay_opt_view"), false, true, true, true, true, 0},
      {task + three + need(L"hlay_opt_view") - 1, false, true, true, true, false, 0},
      {task + three, false, true, true, true, false, 0},
      {task + sizeAndDirection, true, true, false, true, false, 1},
      {task + need(L"more_btn") + need(L"btn_swich_view_size"), true, true, false, false, false, 2},
      {task + need(L"more_btn"), true, false, false, false, false, 3},
  };
  CControlUI* left = main.Find(L"ctrl_left_space");
  CControlUI* right = main.Find(L"ctrl_right_space");
  // Found once: finding lays the window out, which fits the bar to its real width again.
  CControlUI* more = main.Find(L"more_btn");
  CControlUI* size = main.Find(L"btn_swich_view_size");
  CControlUI* mode = main.Find(L"btn_switch_view_mode");
  CControlUI* direct = main.Find(L"btn_view_direct");
  CControlUI* row = main.Find(L"hlay_opt_view");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    bar->LayOut(c.width, left, right);
    EXPECT_EQ(more->IsVisible(), c.more);
    EXPECT_EQ(size->IsVisible(), c.size);
    EXPECT_EQ(mode->IsVisible(), c.mode);
    EXPECT_EQ(direct->IsVisible(), c.direction);
    EXPECT_EQ(row->IsVisible(), c.row);
    if (!c.more) continue;
    bar->OpenMoreMenu();
    ASSERT_NE(bar->MoreMenu(), nullptr);
    EXPECT_EQ(bar->MoreMenu()->ShownItems(), c.menuItems);
    bar->MoreMenu()->Hide();
  }
  // Room for size and direction: the menu's one item opens the view-mode choices; the list is chosen.
  bar->LayOut(task + sizeAndDirection, left, right);
  bar->OpenMoreMenu();
  dt::Driver menu(bar->MoreMenu()->GetHWND());
  ASSERT_TRUE(menu.Click(L"pad_rig_menu_view_item"));
  PadPopSubMenuUI* sub = bar->MoreMenu()->SubMenu();
  ASSERT_NE(sub, nullptr);
  dt::Driver subMenu(sub->GetHWND());
  auto* rows = subMenu.FindAs<CContainerUI>(L"main_layout");
  ASSERT_EQ(rows->GetCount(), 2);
  CControlUI* listEntry = subMenu.Manager()->FindSubControlByName(rows->GetItemAt(1), L"item_btn");
  EXPECT_EQ(Text(listEntry), L"列表模式");
  ASSERT_TRUE(subMenu.Click(listEntry));
  EXPECT_EQ(bar->ViewMode(), PadCenterMenu::kListMode);
  EXPECT_EQ(area->CurrentPage(), PadCenterUI::kPageList);
  EXPECT_GT(List()->GetCount(), 3);  // filled at the list's own height
  EXPECT_FALSE(::IsWindowVisible(bar->MoreMenu()->GetHWND()));

  // Tiles at 50 %, landscape: saved, and read back by the next sign-in.
  ASSERT_TRUE(main.Click(L"btn_switch_view_mode"));
  // A wide window: the bar fits itself with the option row.
  ::MoveWindow(MainWnd(), 0, 0, 1900, 900, TRUE);
  dt::RunUntilIdle();
  ASSERT_TRUE(main.Find(L"hlay_opt_view")->IsVisible());
  ASSERT_TRUE(main.Click(L"opt_view_50"));
  EXPECT_EQ(bar->SizeIndex(), 3);
  EXPECT_EQ(area->TileSizeIndex(), 4);  // the tiles count their sizes from 1
  // The size button's pop-up: four choices beside the option row; 60 % sizes the tiles.
  ASSERT_TRUE(main.Click(L"btn_swich_view_size"));
  ASSERT_NE(bar->SizePopup(), nullptr);
  const HWND sizes = bar->SizePopup()->GetHWND();
  EXPECT_TRUE(::IsWindowVisible(sizes));
  EXPECT_EQ(bar->SizePopup()->Choices(), 4);
  dt::Driver popup(sizes);
  auto* choices = popup.FindAs<CContainerUI>(L"vlay_main");
  CControlUI* sixty = nullptr;
  for (int i = 0; i < choices->GetCount(); ++i)
    if (choices->GetItemAt(i)->GetTag() == 60) sixty = choices->GetItemAt(i);
  ASSERT_NE(sixty, nullptr);
  EXPECT_TRUE(static_cast<COptionUI*>(choices->GetItemAt(3))->IsSelected());  // 50 %, the current size
  ASSERT_TRUE(popup.Click(sixty));
  EXPECT_FALSE(::IsWindowVisible(sizes));
  EXPECT_EQ(bar->SizeIndex(), 2);
  EXPECT_EQ(area->TileSizeIndex(), 3);
  EXPECT_EQ(Text(main.Find(L"btn_swich_view_size")), L"60%");
  ASSERT_TRUE(main.Click(L"opt_view_50"));
  EXPECT_EQ(Text(main.Find(L"btn_swich_view_size")), L"50%");
  // Resting on the size button opens its pop-up; moving away from both closes it.
  ASSERT_TRUE(main.Hover(L"btn_swich_view_size"));
  EXPECT_NE(std::wstring(main.Find(L"btn_swich_view_size")->GetBkImage().GetData()).find(L"tree-b-hor.png"),
            std::wstring::npos);
  EXPECT_TRUE(::IsWindowVisible(sizes));
  ASSERT_TRUE(main.Hover(L"pad_task_btn"));
  EXPECT_NE(std::wstring(main.Find(L"btn_swich_view_size")->GetBkImage().GetData()).find(L"tree-b.png"),
            std::wstring::npos);
  EXPECT_FALSE(::IsWindowVisible(sizes));
  ASSERT_TRUE(main.Click(L"btn_view_direct"));
  EXPECT_EQ(bar->Direction(), PadCenterMenu::kLandscape);
  bar->SaveView();
  const std::string ini = SystemIni();
  EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("ViewOrList", "mode", 0, ini.c_str())), -1);
  EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("DeviceImageSizeOption", "Index", 0, ini.c_str())), 3);
  EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("DeviceImageSizeOption", "Direct", 9, ini.c_str())), 0);

  const struct {
    const char* mode;
    const char* index;
    const char* direct;
    int viewMode, sizeIndex, direction;
    const wchar_t* sizeText;
  } saved[] = {
      {"1", "4", "0", PadCenterMenu::kListMode, 4, PadCenterMenu::kLandscape, L"40%"},
      {nullptr, "9", nullptr, PadCenterMenu::kTilesMode, 0, PadCenterMenu::kPortrait, L"100%"},
      {"-1", "-3", "1", PadCenterMenu::kTilesMode, 0, PadCenterMenu::kPortrait, L"100%"},
  };
  for (const auto& c : saved) {
    SCOPED_TRACE(c.index);
    CPageManage::Instance()->CloseAllPages();
    dt::RunUntilIdle();
    SaveView("");
    WritePrivateProfileStringA("ViewOrList", "mode", c.mode, SystemIni().c_str());
    WritePrivateProfileStringA("DeviceImageSizeOption", "Index", c.index, SystemIni().c_str());
    WritePrivateProfileStringA("DeviceImageSizeOption", "Direct", c.direct, SystemIni().c_str());
    StartSignIn();
    ASSERT_TRUE(Settle([] { return Area() && Area()->OutstandingLists() == 0 && !Area()->DisplayList().empty(); }));
    PadCenterMenu* restored = Area()->ViewMenu();
    EXPECT_EQ(restored->ViewMode(), c.viewMode);
    EXPECT_EQ(restored->SizeIndex(), c.sizeIndex);
    EXPECT_EQ(restored->Direction(), c.direction);
    EXPECT_EQ(Text(Main().Find(L"btn_swich_view_size")), c.sizeText);
    EXPECT_EQ(Area()->TileSizeIndex(), c.sizeIndex + 1);
    EXPECT_EQ(Area()->CurrentPage(),
              c.viewMode == PadCenterMenu::kListMode ? PadCenterUI::kPageList : PadCenterUI::kPageTiles);
  }
}

TEST_F(DeviceAreaTest, MoveToGroupReachesTheServiceAndTheTree) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  // Two pads of the default group and one already in "Work" are checked.
  const int64_t first = DemoPad("Demo-0001"), second = DemoPad("Demo-0002"), work = DemoPad("Work-0001");
  ASSERT_TRUE(area->CheckPad(first, 0, true) && area->CheckPad(second, 0, true) && area->CheckPad(work, 101, true));
  // Moved from a search's result, which the move ends.
  ASSERT_TRUE(main.Click(L"btn_open_search"));
  ASSERT_TRUE(main.TypeText(L"edit_pad_name", L"Demo-000"));
  ASSERT_TRUE(main.Click(L"btn_search"));
  ASSERT_TRUE(Settle([&] { return area->GroupNode(101) == nullptr && area->OutstandingLists() == 0; }));
  ASSERT_EQ(W2U(Text(InRow(0, L"lab_name"))), "Demo-0001");
  const POINT at = dt::Driver::CenterOf(InRow(0, L"lab_time"));
  Post(WM_RBUTTONDOWN, MK_RBUTTON, at);
  Post(WM_RBUTTONUP, 0, at);
  ASSERT_EQ(CMenuWnd::GetOpenMenus().size(), 1u);
  dt::Driver menu(CMenuWnd::GetOpenMenus()[0]->GetHWND());
  ASSERT_TRUE(menu.Click(L"menu_move_group"));
  dt::RunUntilIdle();
  PopGroupListUI* pop = area->GroupListPopup();
  ASSERT_NE(pop, nullptr);
  ASSERT_TRUE(pop->IsShown());
  ASSERT_EQ(pop->RowCount(), 5);
  dt::Driver groups(pop->GetHWND());
  auto* rows = groups.FindAs<CContainerUI>(L"vlay_list");
  EXPECT_EQ(Text(rows->GetItemAt(1)), L"Work");
  EXPECT_TRUE(groups.SavePng(ZU_PNG_DIR "/move-to-group-popup.png"));
  const size_t moves = peer.Service().Requests("/api/v1/device/pad/move-to-group").size();
  ASSERT_TRUE(groups.Click(rows->GetItemAt(1)));
  EXPECT_FALSE(pop->IsShown());
  ASSERT_TRUE(peer.Service().WaitForRequests("/api/v1/device/pad/move-to-group", moves + 1, 5000));
  // Only the pads not yet in the group were sent.
  const auto sent = peer.Service().Requests("/api/v1/device/pad/move-to-group").back().params;
  EXPECT_EQ(sent.at("groupId"), "101");
  EXPECT_EQ(sent.at("padIds"), std::to_string(std::min(first, second)) + "," + std::to_string(std::max(first, second)));
  ASSERT_TRUE(Settle([&] {
    CTreeListUI* node = area->GroupNode(101);
    return area->OutstandingLists() == 0 && node && node->PadCount() == 122;
  }));
  EXPECT_EQ(peer.Service().Model().FindPad(first)->groupId, 101);
  EXPECT_EQ(area->SearchMode(), 0);
  EXPECT_FALSE(area->SearchBoard()->IsOpen());
  EXPECT_EQ(area->DisplayList().size(), 320u);
  EXPECT_EQ(area->GroupNode(0)->PadCount(), 58);
  EXPECT_EQ(Text(main.Manager()->FindSubControlByName(area->GroupNode(101)->Header(), L"lab_amount")), L"(122)");
  EXPECT_TRUE(devlist::CheckedPads::Instance().IsChecked(first));

  // Nothing to move: the user is told to check pads.
  pop->SetPads({});
  dt::AnswerNextModalWithCode(IDOK);
  pop->Move(101);
  EXPECT_EQ(dt::PendingModalAnswers(), 0);
  EXPECT_EQ(peer.Service().Requests("/api/v1/device/pad/move-to-group").size(), moves + 1);
  EXPECT_TRUE(dt::TakeModalErrors().empty());
}

class TemplateChoices : public PopTemplateMenuEvent {
 public:
  void OnTemplateChosen(UINT_PTR tag, const std::string& data) override { chosen.emplace_back(tag, data); }
  void OnTemplateMenuEntered() override { ++entered; }
  void OnTemplateMenuLeft() override { ++left; }
  std::vector<std::pair<UINT_PTR, std::string>> chosen;
  int entered = 0, left = 0;
};

TEST(TemplateMenu, ShowsUsableTemplatesAtMostFourRowsHighAndReportsTheChoice) {
  TemplateChoices events;
  PopTemplateMenuUI menu(nullptr, &events);
  ASSERT_NE(menu.GetHWND(), nullptr);
  EXPECT_TRUE(menu.IsEmpty());
  std::vector<PadTemplateInfo> templates;
  for (int i = 0; i < 8; ++i) {
    PadTemplateInfo t;
    t.id = 10 + i;
    t.status = i == 2 ? 4 : i == 5 ? 5 : 0;
    t.name = "template-" + std::to_string(i);
    templates.push_back(t);
  }
  menu.Fill(templates);
  EXPECT_FALSE(menu.IsEmpty());
  ASSERT_EQ(menu.RowCount(), 6);
  dt::Driver driver(menu.GetHWND());
  auto* list = driver.FindAs<CContainerUI>(L"list");
  const RECT inset = list->GetInset();
  menu.ShowAt(400, 300);
  RECT rc{};
  GetWindowRect(menu.GetHWND(), &rc);
  EXPECT_EQ(rc.bottom - rc.top, 4 * PopTemplateMenuUI::kShownRowHeight + inset.top + inset.bottom);
  EXPECT_EQ(rc.left, 410);
  EXPECT_EQ(rc.right - rc.left, PopTemplateMenuUI::kWidth);
  for (int i = 0; i < list->GetCount(); ++i)
    EXPECT_EQ(Text(driver.Manager()->FindSubControlByName(list->GetItemAt(i), L"name_label")).find(L"template-2"),
              std::wstring::npos);
  // The second row is "template-1".
  ASSERT_TRUE(driver.Click(driver.Manager()->FindSubControlByName(list->GetItemAt(1), L"item_btn")));
  ASSERT_EQ(events.chosen.size(), 1u);
  EXPECT_EQ(events.chosen[0].first, 11u);
  EXPECT_EQ(events.chosen[0].second, "template-1");
  EXPECT_FALSE(::IsWindowVisible(menu.GetHWND()));
  // None usable: the empty row, one row high.
  menu.Fill({templates[2], templates[5]});
  EXPECT_TRUE(menu.IsEmpty());
  EXPECT_EQ(menu.RowCount(), 1);
  menu.ShowAt(400, 300);
  GetWindowRect(menu.GetHWND(), &rc);
  EXPECT_EQ(rc.bottom - rc.top, PopTemplateMenuUI::kShownRowHeight + inset.top + inset.bottom);
  EXPECT_EQ(rc.top, 300 - (rc.bottom - rc.top) / 2);
  ::DestroyWindow(menu.GetHWND());
}

TEST_F(DeviceAreaTest, TheNameBoxOffersTheRecentSearchesWhileItHasTheFocus) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  mainui::ClearSearchHistory();  // earlier cases searched as the same user
  dt::Driver main = Main();
  SearchManager* board = area->SearchBoard();
  ASSERT_TRUE(main.Click(L"btn_open_search"));
  ASSERT_TRUE(main.Click(L"edit_pad_name"));
  EXPECT_FALSE(board->HistoryShown());  // nothing searched yet
  for (const wchar_t* name : {L"Work-00", L"Demo-0001"}) {
    main.Find(L"edit_pad_name")->SetText(L"");
    ASSERT_TRUE(main.TypeText(L"edit_pad_name", name));
    ASSERT_TRUE(main.Click(L"btn_search"));
    ASSERT_TRUE(Settle([&] { return area->SearchMode() == 2 && area->OutstandingLists() == 0; }));
  }
  EXPECT_FALSE(board->HistoryShown());  // the search button took the focus
  main.Manager()->UpdateLayout();
  const RECT filters = main.Find(L"btn_sel_state")->GetPos();
  const RECT search = main.Find(L"btn_search")->GetPos();
  ASSERT_TRUE(main.Click(L"edit_pad_name"));
  ASSERT_TRUE(board->HistoryShown());
  main.Manager()->UpdateLayout();
  auto* list = main.FindAs<CContainerUI>(L"vlay_search_history");
  ASSERT_EQ(list->GetCount(), 2);
  EXPECT_EQ(Text(list->GetItemAt(0)), L"Demo-0001");  // newest first
  EXPECT_EQ(Text(list->GetItemAt(1)), L"Work-00");
  // Under the name box, over the filters, which stay where they were.
  EXPECT_EQ(list->GetPos().top, main.Find(L"edit_pad_name")->GetPos().bottom);
  EXPECT_GT(list->GetPos().bottom, filters.top);
  EXPECT_EQ(main.Find(L"btn_sel_state")->GetPos().top, filters.top);
  EXPECT_EQ(main.Find(L"btn_search")->GetPos().top, search.top);
  // The entries are drawn over the filter buttons.
  RECT overFilters = list->GetItemAt(1)->GetPos();
  overFilters.top = std::max(overFilters.top, filters.top);
  EXPECT_GT(DarkPixels(main, overFilters), 20);
  EXPECT_TRUE(main.SavePng(ZU_PNG_DIR "/search-history.png"));
  // A press on an entry keeps the list for its click, which fills the box.
  ASSERT_TRUE(main.Click(list->GetItemAt(1)));
  EXPECT_EQ(Text(main.Find(L"edit_pad_name")), L"Work-00");
  EXPECT_FALSE(board->HistoryShown());
  // With the list open, the first click on the search button searches.
  ASSERT_TRUE(main.Click(L"edit_pad_name"));
  ASSERT_TRUE(board->HistoryShown());
  const size_t searches = peer.Service().Requests(zu::demo::kPathGroups).size();
  ASSERT_TRUE(main.Click(L"btn_search"));
  EXPECT_FALSE(board->HistoryShown());
  ASSERT_TRUE(Settle([&] { return peer.Service().Requests(zu::demo::kPathGroups).size() > searches; }));
  EXPECT_EQ(peer.Service().Requests(zu::demo::kPathGroups).back().params.at("padNameOrCode"), "Work-00");
  ASSERT_TRUE(Settle([&] { return area->OutstandingLists() == 0; }));
  // Enter in the name box searches too.
  main.Find(L"edit_pad_name")->SetText(L"");
  ASSERT_TRUE(main.TypeText(L"edit_pad_name", L"Demo-0002"));
  ASSERT_TRUE(main.PressKey(VK_RETURN));
  EXPECT_FALSE(board->HistoryShown());
  ASSERT_TRUE(Settle([&] {
    return peer.Service().Requests(zu::demo::kPathGroups).back().params.count("padNameOrCode") &&
           peer.Service().Requests(zu::demo::kPathGroups).back().params.at("padNameOrCode") == "Demo-0002";
  }));
  ASSERT_TRUE(Settle([&] { return area->OutstandingLists() == 0 && area->DisplayList().size() == 1u; }));
  // Kept for the next sign-in.
  ASSERT_TRUE(mainui::InitSearchHistory());
  ASSERT_EQ(mainui::SearchHistory().size(), 3u);
  EXPECT_EQ(mainui::SearchHistory().front(), "Demo-0002");
  mainui::ClearSearchHistory();
}

TEST_F(DeviceAreaTest, ThePadMenuOpensTheServicesUsableTemplates) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  const size_t asked = peer.Service().Requests("/qtx/pad/post/padTemplateList").size();
  const POINT at = dt::Driver::CenterOf(InRow(0, L"lab_time"));
  Post(WM_RBUTTONDOWN, MK_RBUTTON, at);
  Post(WM_RBUTTONUP, 0, at);
  ASSERT_EQ(CMenuWnd::GetOpenMenus().size(), 1u);
  dt::Driver menu(CMenuWnd::GetOpenMenus()[0]->GetHWND());
  ASSERT_TRUE(menu.Click(L"menu_template"));
  dt::RunUntilIdle();
  PopTemplateMenuUI* templates = area->TemplateMenu();
  ASSERT_NE(templates, nullptr);
  EXPECT_TRUE(::IsWindowVisible(templates->GetHWND()));
  dt::Driver rows(templates->GetHWND());
  auto* list = rows.FindAs<CContainerUI>(L"list");
  ASSERT_NE(list, nullptr);
  // The menu opens with the templates the store holds (the template poller may have read them at
  // sign-in) and fills again with its own answer: the rows clicked are those of the answer.
  ASSERT_GT(list->GetCount(), 0);
  ASSERT_TRUE(peer.Service().WaitForRequests("/qtx/pad/post/padTemplateList", asked + 1, 5000));
  // Six templates of the demo user, two of them in states that are not offered.
  ASSERT_TRUE(
      Settle([&] { return templates->FillCount() >= 2 && !templates->IsEmpty() && templates->RowCount() == 4; }));
  EXPECT_TRUE(::IsWindowVisible(templates->GetHWND()));
  EXPECT_NE(Text(rows.Manager()->FindSubControlByName(list->GetItemAt(1), L"name_label")).find(L"模板 2"),
            std::wstring::npos);
  EXPECT_TRUE(rows.SavePng(ZU_PNG_DIR "/template-menu.png"));
  ASSERT_TRUE(rows.Click(rows.Manager()->FindSubControlByName(list->GetItemAt(1), L"item_btn")));
  EXPECT_EQ(area->ChosenTemplate(), 7002);
  EXPECT_FALSE(::IsWindowVisible(templates->GetHWND()));
}

}  // namespace

TEST_F(DeviceAreaTest, TheTaskButtonStaysInTheBarInBothViews) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  PadCenterMenu* bar = area->ViewMenu();
  // The button lies inside the bar, which cuts off what it cannot hold, and its title is drawn.
  auto taskShown = [&] {
    main.Manager()->UpdateLayout();
    const RECT task = main.Find(L"pad_task_btn")->GetPos();
    const RECT in = bar->GetPos();
    EXPECT_GE(task.left, in.left);
    EXPECT_LE(task.right, in.right);
    EXPECT_GT(DarkPixels(main, task), 20);
  };
  ASSERT_EQ(bar->ViewMode(), PadCenterMenu::kListMode);
  // The window's size and the view are kept for the next sign-in: the cases after this one start from the
  // list at the usual size.
  RECT usual{};
  ::GetWindowRect(MainWnd(), &usual);
  struct Restore {
    dt::Driver& main;
    PadCenterMenu* bar;
    RECT rect;
    ~Restore() {
      ::MoveWindow(MainWnd(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
      if (bar->ViewMode() != PadCenterMenu::kListMode) main.Click(L"btn_switch_view_mode");
      dt::RunUntilIdle();
    }
  } restore{main, bar, usual};
  taskShown();
  ASSERT_TRUE(main.Click(L"btn_switch_view_mode"));
  ASSERT_EQ(bar->ViewMode(), PadCenterMenu::kTilesMode);
  taskShown();
  // A wide window holds every button; the list again.
  ::MoveWindow(MainWnd(), 0, 0, 1900, 900, TRUE);
  dt::RunUntilIdle();
  taskShown();
  ASSERT_TRUE(main.Click(L"btn_switch_view_mode"));
  ASSERT_EQ(bar->ViewMode(), PadCenterMenu::kListMode);
  taskShown();
  ASSERT_TRUE(main.Click(L"btn_switch_view_mode"));
  taskShown();
}

TEST_F(DeviceAreaTest, AFailedGroupListSaysWhyInItsBoxAndOnThePageWithoutClaimingThereAreNoPads) {
  // Texts of the message boxes as the user reads them; each is answered with its button.
  std::vector<std::wstring> boxes;
  struct Unwatch {
    ~Unwatch() { dt::WatchModals(nullptr); }
  } unwatch;
  dt::WatchModals([&](CWindowWnd* box) {
    auto* pm = CPaintManagerUI::FromWindow(box->GetHWND());
    if (!pm) return;
    pm->UpdateLayout();
    if (CControlUI* msg = pm->FindControl(L"Msg"); msg && msg->IsVisible()) boxes.push_back(msg->GetText().GetData());
  });
  SaveView("");  // a new user: the tiles
  util::deployment::SetValue(util::deployment::kMetricsBaseUrl, peer.Service().HttpBaseUrl());
  struct Unset {
    ~Unset() { util::deployment::ClearValue(util::deployment::kMetricsBaseUrl); }
  } unset;
  const std::string groups = "/api/v1/device/pad/get-groups";
  const struct {
    const char* what;
    std::function<void()> fail;
    std::wstring reason;
  } cases[] = {
      // The service calls it a success but its data is no list: its "success" text is no reason.
      {"unreadable data", [&] { peer.Service().SetReply(groups, "{}", true); }, L"数据解析错误！"},
      {"service error", [&] { peer.Service().SetFault(groups, zu::demo::Fault::Error(1100500, "分组服务繁忙")); },
       L"分组服务繁忙"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.fail();
    boxes.clear();
    // A box for each read of the list: the first, and those the cloud disk's answers may bring.
    for (int i = 0; i < 8; ++i) dt::AnswerNextModal(L"yes_button");
    StartSignIn();
    const std::wstring failure = L"刷新分组列表失败! " + c.reason;
    ASSERT_TRUE(Settle([&] {
      CControlUI* shown = Area() ? Main().Find(L"lab_empty") : nullptr;
      return !boxes.empty() && shown && shown->IsVisible() && Text(shown) == failure;
    }));
    // Each read says why in its box: the cloud disk's pages answering at sign-in may have the list read again.
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), failure), static_cast<std::ptrdiff_t>(boxes.size()));
    // The page under the box gives the same reason and not the text for a user without pads.
    PadCenterUI* area = Area();
    EXPECT_EQ(area->CurrentPage(), PadCenterUI::kPageEmpty);
    CControlUI* text = Main().Find(L"lab_empty");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->IsVisible());
    EXPECT_EQ(Text(text), failure);
    // The failure is counted as the group list's metric.
    EXPECT_TRUE(zu::testkit::PumpUntil(
        [&] {
          zu::win::clock::Advance(100);
          for (const auto& m : peer.Service().Model().Metrics())
            if (m.body.find("pad_group_list") != std::string::npos) return true;
          return false;
        },
        10));
    // Once the service answers again a refresh shows the pads.
    peer.Service().ClearReply(groups);
    peer.Service().ClearFaults();
    ASSERT_TRUE(Main().Click(L"btn_refresh"));
    ASSERT_TRUE(Settle([&] { return area->OutstandingLists() == 0 && area->DisplayList().size() == 320u; }));
    EXPECT_EQ(area->CurrentPage(), PadCenterUI::kPageTiles);
    CPageManage::Instance()->CloseAllPages();
    dt::RunUntilIdle();
    dt::ClearModalAnswers();
    EXPECT_TRUE(dt::TakeModalErrors().empty());
  }
  // A user who really has no pads still reads the empty-list text, and no box.
  boxes.clear();
  ASSERT_TRUE(peer.Service().SetReply(groups, "[]", true));
  StartSignIn();
  ASSERT_TRUE(Settle([] { return Area() && Area()->CurrentPage() == PadCenterUI::kPageEmpty; }));
  EXPECT_EQ(Text(Main().Find(L"lab_empty")), L"还没有云手机，购买后会显示在这里");
  EXPECT_TRUE(boxes.empty());
}

// The state row above the list: its counts are the service's, a state filters the list, and leaving the
// filter shows every pad again.
TEST_F(DeviceAreaTest, TheStateRowCountsThePadsAndAStateFiltersTheList) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  const auto pads = peer.Service().Model().Pads(peer.DemoUserId());
  const auto faulty = std::count_if(pads.begin(), pads.end(), [](const auto& p) { return p.faultStatus != 0; });
  const auto maintained = std::count_if(pads.begin(), pads.end(), [](const auto& p) { return p.maintStatus != 0; });
  ASSERT_GT(faulty, 0);
  ASSERT_TRUE(Settle([&] { return main.Find(L"btn_fault_cnt") != nullptr; }));
  EXPECT_EQ(Text(main.Find(L"btn_fault_cnt")), L"故障状态(" + std::to_wstring(faulty) + L")");
  EXPECT_EQ(Text(main.Find(L"btn_maintain_cnt")), L"维护状态(" + std::to_wstring(maintained) + L")");
  EXPECT_NE(main.Find(L"btn_expand_state"), nullptr);
  EXPECT_FALSE(main.Find(L"hlay_state_back")->IsVisible());

  // The faulty pads alone, asked of the service by their state.
  ASSERT_TRUE(main.Click(L"btn_fault_cnt"));
  ASSERT_TRUE(Settle([&] {
    return area->OutstandingLists() == 0 && area->DisplayList().size() == static_cast<size_t>(faulty) &&
           List()->GetCount() > 0 && W2U(Text(InRow(0, L"lab_name"))) == area->DisplayList()[0]->padName;
  }));
  EXPECT_EQ(peer.Service().Requests(zu::demo::kPathPadList).back().params.at("padState"), "2");
  for (const auto& shown : area->DisplayList()) {
    PadInfo pad;
    ASSERT_EQ(PadDataManager::Instance()->GetPadById(pad, shown->padId), 0);
    EXPECT_NE(pad.faultStatus, 0) << pad.padName;
  }
  EXPECT_TRUE(main.Find(L"hlay_state_back")->IsVisible());
  EXPECT_EQ(main.Find(L"btn_fault_cnt")->GetBkColor(), 0xFFE7E7E7u);

  // Back to every pad: the filter, its highlight and the back button go.
  ASSERT_TRUE(main.Click(L"btn_back_list_by_state"));
  ASSERT_TRUE(Settle([&] { return area->OutstandingLists() == 0 && area->DisplayList().size() == pads.size(); }));
  EXPECT_EQ(peer.Service().Requests(zu::demo::kPathPadList).back().params.count("padState"), 0u);
  EXPECT_FALSE(main.Find(L"hlay_state_back")->IsVisible());
  EXPECT_EQ(main.Find(L"btn_fault_cnt")->GetBkColor(), 0xFFFFFFFFu);

  // Another state lists as many pads as its count says; a second click on it shows every pad again.
  ASSERT_TRUE(main.Click(L"btn_maintain_cnt"));
  ASSERT_TRUE(Settle(
      [&] { return area->OutstandingLists() == 0 && area->DisplayList().size() == static_cast<size_t>(maintained); }));
  ASSERT_TRUE(main.Click(L"btn_maintain_cnt"));
  ASSERT_TRUE(Settle([&] { return area->OutstandingLists() == 0 && area->DisplayList().size() == pads.size(); }));
  EXPECT_FALSE(main.Find(L"hlay_state_back")->IsVisible());
}

// The group order chosen in its menu orders the list and each open group's rows, and a new window starts with it.
TEST_F(DeviceAreaTest, AGroupOrderChosenInItsMenuSortsTheRowsAndIsKeptForTheNextWindow) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  auto descending = [](const std::vector<std::string>& names) {
    return !names.empty() && std::is_sorted(names.rbegin(), names.rend());
  };
  auto shownNames = [&] {
    std::vector<std::string> names;
    for (const auto& pad : Area()->DisplayList()) names.push_back(pad->padName);
    return names;
  };
  ASSERT_FALSE(descending(shownNames()));
  CTreeListUI* work = area->GroupNode(101);
  ASSERT_NE(work, nullptr);
  FoldOnExit fold{101};
  ASSERT_TRUE(main.Click(main.Manager()->FindSubControlByName(work->Header(), L"option_root_extend")));
  ASSERT_GT(work->RowCount(), 1);

  ASSERT_TRUE(main.Click(L"btn_group_dev_sort"));
  PopGroupSortWnd* menu = area->StateRow().SortMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(dt::Driver(menu->GetHWND()).Click(L"opt_sort_name_down"));
  EXPECT_FALSE(::IsWindowVisible(menu->GetHWND()));
  ASSERT_TRUE(Settle([&] {
    return descending(shownNames()) && W2U(Text(InRow(0, L"lab_name"))) == Area()->DisplayList()[0]->padName;
  }));
  std::vector<std::string> rows;
  for (int i = 0; i < work->RowCount(); ++i) {
    PadInfo pad;
    ASSERT_EQ(PadDataManager::Instance()->GetPadById(pad, work->RowAt(i)->PadId()), 0);
    rows.push_back(pad.padName);
  }
  EXPECT_TRUE(descending(rows));

  // A new main window sorts its first load the same way, and its menu shows the order chosen.
  CPageManage::Instance()->CloseAllPages();
  dt::RunUntilIdle();
  area = SignIn();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->GroupSortType(), 1);
  EXPECT_TRUE(descending(shownNames()));
  ASSERT_TRUE(Main().Click(L"btn_group_dev_sort"));
  ASSERT_NE(area->StateRow().SortMenu(), nullptr);
  EXPECT_TRUE(
      dt::Driver(area->StateRow().SortMenu()->GetHWND()).FindAs<COptionUI>(L"opt_sort_name_down")->IsSelected());
}

// The checked pads and open groups of a closed window come back in the next one; page or scroll mode follows the
// settings when they change.
TEST_F(DeviceAreaTest, ChecksAndOpenGroupsComeBackAfterARestartAndTheViewModeFollowsTheSettings) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  ASSERT_TRUE(main.Click(InRow(0, L"checkbox_sel")));
  ASSERT_TRUE(main.Click(InRow(2, L"checkbox_sel")));
  const std::vector<int64_t> checked = devlist::CheckedPads::Instance().Ids();
  ASSERT_EQ(checked.size(), 2u);
  CTreeListUI* lab = area->GroupNode(103);
  ASSERT_NE(lab, nullptr);
  // The groups it opens (the open one and the checked pads' one) are folded again for the cases after it.
  struct Fold {
    ~Fold() {
      for (int64_t group : {0, 103})
        if (CTreeListUI* node = Area() ? Area()->GroupNode(group) : nullptr) node->Expand(false);
    }
  } fold;
  ASSERT_TRUE(main.Click(main.Manager()->FindSubControlByName(lab->Header(), L"option_root_extend")));
  ASSERT_TRUE(lab->IsExpanded());
  CPageManage::Instance()->CloseAllPages();
  dt::RunUntilIdle();
  // The file names the open group and the checked pads by group.
  const auto saved = util::os::ReadWholeFile(UserFile("selnew"));
  ASSERT_TRUE(saved.has_value());
  EXPECT_NE(saved->find("\"view\":{\"103\":["), std::string::npos) << *saved;
  for (int64_t id : checked) EXPECT_NE(saved->find(std::to_string(id)), std::string::npos) << *saved;

  devlist::CheckedPads::Instance().Clear();
  area = SignIn();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(devlist::CheckedPads::Instance().Ids(), checked);
  EXPECT_EQ(Text(Main().Find(L"lab_sel_count")), L"已选 2 台");
  ASSERT_NE(area->GroupNode(103), nullptr);
  EXPECT_TRUE(area->GroupNode(103)->IsExpanded());
  EXPECT_FALSE(util::os::PathExists(UserFile("selnew")));

  // Scroll mode from the settings: every pad is a row and the pager goes.
  ASSERT_TRUE(area->ListPaging());
  WritePrivateProfileStringA("System Settings", "ViewMode", "-1", SystemIni().c_str());
  area->ReapplyViewSettings();
  EXPECT_FALSE(area->ListPaging());
  EXPECT_FALSE(Main().Find(L"hlay_list_page")->IsVisible());
  EXPECT_EQ(List()->GetCount(), 320);
}

// Scrolling the tree to a group puts its header at the top of the tree (the expanded group makes it long enough).
TEST_F(DeviceAreaTest, ScrollingToAGroupBringsItsHeaderToTheTopOfTheTree) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  CTreeListUI* work = area->GroupNode(101);
  ASSERT_NE(work, nullptr);
  FoldOnExit fold{101};
  ASSERT_TRUE(main.Click(main.Manager()->FindSubControlByName(work->Header(), L"option_root_extend")));
  dt::RunUntilIdle();
  CVerticalLayoutUI* tree = area->Groups().Container();
  ASSERT_NE(tree, nullptr);
  for (int64_t group : {101, 0}) {
    SCOPED_TRACE(group);
    area->Groups().ScrollToGroup(group);
    main.Manager()->UpdateLayout();
    EXPECT_EQ(area->GroupNode(group)->GetPos().top, tree->GetPos().top + tree->GetInset().top);
  }
}

// A click on a group's header highlights all its pad rows, and the next one takes every highlight away.
TEST_F(DeviceAreaTest, AHeaderClickHighlightsEveryRowOfItsGroup) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  CTreeListUI* work = area->GroupNode(101);
  ASSERT_NE(work, nullptr);
  FoldOnExit fold{101};
  ASSERT_TRUE(main.Click(main.Manager()->FindSubControlByName(work->Header(), L"option_root_extend")));
  ASSERT_GT(work->RowCount(), 2);
  EXPECT_EQ(work->HighlightedCount(), 0);
  auto highlightedRows = [&] {
    int n = 0;
    for (int i = 0; i < work->RowCount(); ++i) n += work->RowAt(i)->Highlighted() ? 1 : 0;
    return n;
  };
  auto clickHeader = [&] {
    const POINT at = dt::Driver::CenterOf(work->Header());
    Post(WM_LBUTTONDOWN, MK_LBUTTON, at);
    Post(WM_LBUTTONUP, 0, at);
  };
  clickHeader();
  ASSERT_TRUE(work->IsSelectedHeader());
  EXPECT_EQ(work->HighlightedCount(), work->RowCount());
  EXPECT_EQ(highlightedRows(), work->RowCount());
  EXPECT_EQ(devlist::RowHighlights::Instance().Ids().size(), static_cast<size_t>(work->RowCount()));
  EXPECT_EQ(work->RowAt(0)->GetBkColor(), 0xFFF5F5F6u);
  // A row's own click takes its highlight away; the rows filled again under the selected header are all
  // highlighted.
  ASSERT_TRUE(main.Click(main.Manager()->FindSubControlByName(work->RowAt(1), L"lab_time")));
  EXPECT_FALSE(work->RowAt(1)->Highlighted());
  EXPECT_EQ(work->HighlightedCount(), work->RowCount() - 1);
  area->Groups().FillExpanded();
  EXPECT_EQ(work->HighlightedCount(), work->RowCount());
  EXPECT_EQ(highlightedRows(), work->RowCount());
  clickHeader();
  EXPECT_FALSE(work->IsSelectedHeader());
  EXPECT_EQ(work->HighlightedCount(), 0);
  EXPECT_EQ(highlightedRows(), 0);
  EXPECT_TRUE(devlist::RowHighlights::Instance().Ids().empty());
}

// A click on a tree row highlights it until the next click; the highlight outlives the pointer and a rebuilt row.
TEST_F(DeviceAreaTest, AClickHighlightsATreeRowUntilTheNextClick) {
  PadCenterUI* area = SignIn();
  ASSERT_NE(area, nullptr);
  dt::Driver main = Main();
  CTreeListUI* work = area->GroupNode(101);
  ASSERT_NE(work, nullptr);
  FoldOnExit fold{101};
  ASSERT_TRUE(main.Click(main.Manager()->FindSubControlByName(work->Header(), L"option_root_extend")));
  ASSERT_GT(work->RowCount(), 1);
  CListItemExUI* row = work->RowAt(1);
  const int64_t pad = row->PadId();
  auto away = [&] {
    Post(WM_MOUSEMOVE, 0, POINT{2, 2});
    return row->GetBkColor();
  };
  ASSERT_TRUE(main.Click(main.Manager()->FindSubControlByName(row, L"lab_time")));
  EXPECT_TRUE(row->Highlighted());
  EXPECT_EQ(away(), 0xFFF5F5F6u);
  EXPECT_EQ(devlist::RowHighlights::Instance().Ids(), std::vector<int64_t>{pad});
  // The rows filled again keep it.
  area->Groups().FillExpanded();
  ASSERT_NE(work->RowAt(1), nullptr);
  row = work->RowAt(1);
  EXPECT_TRUE(row->Highlighted());
  ASSERT_TRUE(main.Click(main.Manager()->FindSubControlByName(row, L"lab_time")));
  EXPECT_FALSE(row->Highlighted());
  EXPECT_EQ(away(), 0u);
  EXPECT_TRUE(devlist::RowHighlights::Instance().Ids().empty());
}
