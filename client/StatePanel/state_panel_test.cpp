// The state row, panel and filter against the demo service's pad statistics,
// and the group-order menu with its stored order.
#include <chrono>

#include <gtest/gtest.h>

#include "NetCore/data_manager.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "NetCore/service_data_manage.h"
#include "StatePanel/dev_state_handler.h"
#include "StatePanel/pop_group_sort_wnd.h"
#include "StatePanel/state_panel_wnd.h"
#include "Util/message_window.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/text_convert.h"
#include "Util/ui/ui_helpers.h"
#include "app/shell_test_env.h"
#include "demoservice/support_desk.h"
#include "duilib/Layout/UILayouts.h"
#include "duilib/testing/Driver.h"
#include "wait_until.h"
#include "win/window.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;

namespace {

int64_t InAnHour() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
             .count() +
         3600 * 1000;
}

// The device list as the state row sees it: records what it was asked.
struct FakeList : statepanel::StateFilterHost {
  DevStateHandler* handler = nullptr;
  std::string filter;
  int drops = 0;
  int sorted = -1;
  std::vector<std::string> warned;
  bool MayChangeView() override { return true; }
  std::string StateFilter() const override { return filter; }
  void DropStateFilter() override {
    filter.clear();
    ++drops;
    if (handler) handler->ClearStateHighlight();
  }
  bool EnterStateFilterMode() override { return true; }
  void ApplyStateFilter(const std::string& kind) override { filter = kind; }
  void ShowGroupWarnings(const std::vector<std::string>& groups) override { warned = groups; }
  void SortGroups(int sortType) override { sorted = sortType; }
  bool StateBackVisible() const override { return false; }
};

// A window holding the row as the device list's page does.
class PageWindow : public WndBaseUI {
 public:
  PageWindow()
      : WndBaseUI(nullptr, L"MainUI/xml/PopGroupSortWnd.xml", L"StateRowTestPage", WaitingRect{}, WS_POPUP, 0) {
    auto* layout = new CVerticalLayoutUI;
    auto* row = new CHorizontalLayoutUI;
    row->SetName(L"hlay_state");
    row->SetFixedHeight(40);
    layout->Add(row);
    page = layout;
    static_cast<CContainerUI*>(m_pm.GetRoot())->Add(page);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 400, 200, SWP_NOZORDER);
    ::ShowWindow(m_hWnd, SW_SHOW);
  }
  ~PageWindow() override {
    if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  }
  CControlUI* page = nullptr;
};

class StatePanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CMessageWindow::Instance();
    CPaintManagerUI::SetResourceType(UILIB_FILE);
    CPaintManagerUI::SetResourcePath(ZU_SKIN_SOURCE_DIR L"/");
    InstallUiKitLanguageBridge();
    session = peer.SignInDemoUser();
  }
  void TearDown() override {
    ui_test::RunUntilIdle();
    CDataManager::Instance()->Reset();
  }
  // Marks the first `fault` pads in fault, the next `maint` under maintenance, the next `expiring` about to expire.
  void SetStates(int fault, int maint, int expiring) {
    auto pads = peer.Service().Model().Pads(peer.DemoUserId());
    ASSERT_GE(static_cast<int>(pads.size()), fault + maint + expiring);
    for (size_t i = 0; i < pads.size(); ++i) {
      Pad& p = pads[i];
      const int n = static_cast<int>(i);
      p.faultStatus = n < fault ? 1 : 0;
      p.maintStatus = n >= fault && n < fault + maint ? 1 : 0;
      // The others run for another month: neither expiring nor expired.
      p.expireTime = n >= fault + maint && n < fault + maint + expiring ? InAnHour() : InAnHour() + 30LL * 86400000;
      p.padStatus = 1;
      ASSERT_TRUE(peer.Service().Model().UpdatePad(p));
    }
  }
  // Request 89 as the device list sends it, handed to the row.
  bool Statistics(DevStateHandler& handler) {
    OPERATION_DATA record(nullptr);
    record.requestType = kReqPadStatistic;
    CServiceDataManage::Instance()->SyncReq(&record);
    EXPECT_EQ(record.resultCode, 0) << record.message;
    return handler.OnStatisticsResult(&record);
  }
  using Pad = zu::demo::Pad;
  shelltest::ServicePeer peer;
  zu::demo::Session session;
};

std::wstring Text(CControlUI* c) { return c ? std::wstring(c->GetText().GetData()) : L"(none)"; }

TEST_F(StatePanelTest, RowCountsMatchThePadListAndFilterByState) {
  SetStates(3, 1, 0);
  PageWindow window;
  FakeList list;
  DevStateHandler handler(&window.GetPaintManager(), window.page, &list, window.GetHWND());
  list.handler = &handler;
  ASSERT_TRUE(Statistics(handler));
  ui_test::Driver ui(window.GetHWND());
  auto* row = static_cast<CContainerUI*>(ui.Find(L"hlay_state"));
  ASSERT_EQ(row->GetCount(), 3);
  EXPECT_EQ(Text(row->GetItemAt(0)), L"故障状态(3)");
  EXPECT_EQ(Text(row->GetItemAt(1)), L"维护状态(1)");
  EXPECT_EQ(row->GetItemAt(2)->GetName(), L"btn_expand_state");
  EXPECT_EQ(handler.Panel(), nullptr);  // two kinds: no panel of its own accord

  // A state filters; clicking it again lifts the filter and the highlight.
  ASSERT_TRUE(ui.Click(row->GetItemAt(0)));
  EXPECT_EQ(list.filter, "2");
  EXPECT_EQ(row->GetItemAt(0)->GetBkColor(), 0xFFE7E7E7u);
  ASSERT_TRUE(ui.Click(row->GetItemAt(0)));
  EXPECT_EQ(list.filter, "");
  EXPECT_EQ(list.drops, 1);
  EXPECT_EQ(row->GetItemAt(0)->GetBkColor(), 0xFFFFFFFFu);

  // The panel shows all six counts; online is every other pad of the list.
  ASSERT_TRUE(ui.Click(L"btn_expand_state"));
  ASSERT_NE(handler.Panel(), nullptr);
  EXPECT_TRUE(IsWindowVisible(handler.Panel()->GetHWND()));
  ui_test::Driver panel(handler.Panel()->GetHWND());
  const int pads = static_cast<int>(peer.Service().Model().Pads(peer.DemoUserId()).size());
  EXPECT_EQ(Text(panel.Find(L"btn_online_cnt")), L"在线状态(" + std::to_wstring(pads - 4) + L")");
  EXPECT_EQ(Text(panel.Find(L"btn_fault_cnt")), L"故障状态(3)");
  EXPECT_EQ(Text(panel.Find(L"btn_expire_cnt")), L"即将到期(0)");
  // A state of the panel with no pads still filters.
  ASSERT_TRUE(panel.Click(L"btn_speed_cnt"));
  EXPECT_EQ(list.filter, "8");
  EXPECT_EQ(handler.Panel()->HighlightedKind(), 8);
  ASSERT_TRUE(panel.Click(L"btn_close1"));
  EXPECT_FALSE(IsWindowVisible(handler.Panel()->GetHWND()));
}

TEST_F(StatePanelTest, ThreeKindsWithPadsOpenThePanelByItself) {
  SetStates(1, 1, 1);
  PageWindow window;
  FakeList list;
  DevStateHandler handler(&window.GetPaintManager(), window.page, &list, window.GetHWND());
  ASSERT_TRUE(Statistics(handler));
  ASSERT_NE(handler.Panel(), nullptr);
  EXPECT_TRUE(IsWindowVisible(handler.Panel()->GetHWND()));
  // The row keeps the first two kinds and the expand button.
  auto* row = static_cast<CContainerUI*>(ui_test::Driver(window.GetHWND()).Find(L"hlay_state"));
  ASSERT_EQ(row->GetCount(), 3);
  EXPECT_EQ(Text(row->GetItemAt(0)), L"故障状态(1)");
  EXPECT_EQ(Text(row->GetItemAt(1)), L"维护状态(1)");
  EXPECT_EQ(Text(ui_test::Driver(handler.Panel()->GetHWND()).Find(L"btn_expire_cnt")), L"即将到期(1)");
  // Another tab hides it without remembering; a remembered hide comes back.
  handler.ShowStatePanel(false, true);
  EXPECT_FALSE(IsWindowVisible(handler.Panel()->GetHWND()));
  handler.ShowStatePanel(true, true);
  EXPECT_TRUE(IsWindowVisible(handler.Panel()->GetHWND()));
  // Other results are left to the list.
  OPERATION_DATA other(nullptr);
  other.requestType = kReqLoginMachines;
  EXPECT_FALSE(handler.OnStatisticsResult(&other));
}

TEST_F(StatePanelTest, GroupSortMenuStoresTheChosenOrder) {
  const std::string ini = util::Path::Instance()->GetSystemIniPath();
  util::os::IniWrite(ini, "System Settings", "GroupSortType", std::string("7"));
  EXPECT_EQ(statepanel::ReadGroupSortType(), 4);
  PageWindow owner;
  FakeList list;
  auto* menu = new PopGroupSortWnd(owner.GetHWND(), &list);
  ui_test::Driver ui(menu->GetHWND());
  for (const wchar_t* name : {L"opt_sort_name_up", L"opt_sort_name_down", L"opt_sort_time_up", L"opt_sort_time_down"})
    EXPECT_FALSE(ui.FindAs<COptionUI>(name)->IsSelected()) << ::W2U(name);
  menu->ShowAt(nullptr);
  ASSERT_TRUE(ui.Click(L"opt_sort_name_down"));
  EXPECT_EQ(list.sorted, 1);
  EXPECT_EQ(statepanel::ReadGroupSortType(), 1);
  EXPECT_FALSE(IsWindowVisible(menu->GetHWND()));
  DestroyWindow(menu->GetHWND());
  ui_test::RunUntilIdle();
  delete menu;
  auto* again = new PopGroupSortWnd(owner.GetHWND(), &list);
  EXPECT_TRUE(ui_test::Driver(again->GetHWND()).FindAs<COptionUI>(L"opt_sort_name_down")->IsSelected());
  DestroyWindow(again->GetHWND());
  ui_test::RunUntilIdle();
  delete again;
}

}  // namespace
