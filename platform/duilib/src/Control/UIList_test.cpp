// Lists in a window: selection by click, header clicks, a row removed by its
// own button while that button is still handling the click, and the wheel.
#include <gtest/gtest.h>

#include "duilib/testing/Driver.h"
#include "win/clock.h"

using namespace DuiLib;
using DuiLib::testing::Driver;

namespace {

class ListWnd : public WindowImplBase {
 public:
  LPCTSTR GetWindowClassName() const override { return L"DuiListTestWnd"; }
  CDuiString GetSkinFile() override { return CDuiString(L"list.xml"); }
  void Notify(TNotifyUI& msg) override {
    log.push_back(msg.sType.str() + L":" + msg.pSender->GetName().str());
    if (msg.sType == L"click" && msg.pSender->GetName() == L"btn_del") {
      auto* list = static_cast<CListUI*>(m_pm.FindControl(L"list"));
      list->Remove(msg.pSender->GetParent());  // the row of the pressed button
    }
    WindowImplBase::Notify(msg);
  }
  std::vector<std::wstring> log;
};

}  // namespace

TEST(ListWindow, SelectsByClickAndSurvivesARowRemovingItself) {
  zu::win::clock::UseManualClock();
  CPaintManagerUI::SetResourceType(UILIB_FILE);
  CPaintManagerUI::SetResourcePath(ZU_DUILIB_TESTDATA L"/Skin/");
  ListWnd wnd;
  ASSERT_NE(wnd.Create(nullptr, L"list", WS_POPUP | WS_VISIBLE, 0), nullptr);
  Driver d(wnd.GetHWND());
  auto* list = d.FindAs<CListUI>(L"list");
  ASSERT_EQ(list->GetCount(), 4);

  ASSERT_TRUE(d.Select(L"list", 1));
  EXPECT_EQ(list->GetCurSel(), 1);
  EXPECT_NE(std::find(wnd.log.begin(), wnd.log.end(), L"itemclick:row1"), wnd.log.end());
  EXPECT_NE(std::find(wnd.log.begin(), wnd.log.end(), L"itemselect:list"), wnd.log.end());

  ASSERT_TRUE(d.Click(L"header_name"));
  EXPECT_EQ(wnd.log.back(), L"headerclick:header_name");

  CControlUI* del = d.Manager()->FindSubControlByName(list->GetItemAt(0), L"btn_del");
  ASSERT_TRUE(d.Click(del));
  ASSERT_EQ(list->GetCount(), 3);
  EXPECT_EQ(list->GetItemAt(0)->GetName(), L"row1");
  EXPECT_EQ(list->GetCurSel(), 0);  // the selected row moved up

  int before = list->GetScrollPos().cy;
  ASSERT_TRUE(d.Scroll(L"list", 1));
  EXPECT_GT(list->GetScrollPos().cy, before);

  DestroyWindow(wnd.GetHWND());
  DuiLib::testing::RunUntilIdle();
  zu::win::clock::UseRealClock();
}
