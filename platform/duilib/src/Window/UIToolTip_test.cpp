// Tooltip windows: shown after the hover delay, hidden on leave and click.
#include <gtest/gtest.h>

#include "duilib/testing/Driver.h"
#include "win/clock.h"

using namespace DuiLib;
using DuiLib::testing::AdvanceClock;
using DuiLib::testing::Driver;

namespace {

class TipWnd : public WindowImplBase {
 public:
  // WindowImplBase hands this name to the paint manager as well as registering it as the window
  // class.
  LPCTSTR GetWindowClassName() const override { return L"DuiToolTipTestWnd"; }
  // OnCreate passes this string to the dialog builder, so the markup itself is returned and no
  // skin file is needed. "plain" has no tooltip and gives the pointer somewhere to rest without
  // one.
  CDuiString GetSkinFile() override {
    return L"<Window size=\"300,100\"><HorizontalLayout bkcolor=\"#FFFFFFFF\">"
           L"<Button name=\"tipped\" width=\"100\" tooltip=\"保存当前设置\" />"
           L"<Button name=\"long\" width=\"100\" tooltipwidth=\"80\" "
           L"tooltip=\"a rather long tooltip text that has to wrap onto several lines\" />"
           L"<Button name=\"plain\" width=\"100\" /></HorizontalLayout></Window>";
  }
};

class ToolTipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Switched before the window exists, so the hover delay can be stepped through with
    // AdvanceClock.
    zu::win::clock::UseManualClock();
    // The origin (40, 30) is not zero, so a mix-up of client and screen coordinates shows in the
    // position checks.
    ASSERT_NE(wnd.Create(nullptr, L"tips", WS_POPUP | WS_VISIBLE, 0, 40, 30, 300, 100), nullptr);
    DuiLib::testing::RunUntilIdle();
  }
  void TearDown() override {
    // A test may have destroyed its window already.
    if (::IsWindow(wnd.GetHWND())) DestroyWindow(wnd.GetHWND());
    DuiLib::testing::RunUntilIdle();
    zu::win::clock::UseRealClock();
  }
  TipWnd wnd;
};

}  // namespace

TEST_F(ToolTipTest, ShownAfterTheHoverDelayAndHiddenOnLeaveAndClick) {
  CPaintManagerUI& pm = wnd.GetPaintManager();
  Driver d(pm);
  ASSERT_TRUE(d.Hover(L"tipped"));
  AdvanceClock(300);
  EXPECT_EQ(pm.GetToolTipWindow(), nullptr);  // not before the delay
  // 300 + 200 = 500 ms of rest in total, so the delay must end after 300 and by 500 ms.
  AdvanceClock(200);
  HWND tip = pm.GetToolTipWindow();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(::IsWindowVisible(tip));
  EXPECT_NE(::GetForegroundWindow(), tip);  // never activated
  RECT rc{};
  ::GetWindowRect(tip, &rc);
  RECT button = pm.FindControl(L"tipped")->GetPos();
  // Hover rests on the middle of the button. For a button from 0 to 100 the middle is 50, which is
  // 90 on the screen.
  EXPECT_EQ(rc.left, 40 + (button.left + button.right) / 2);  // below the pointer
  EXPECT_GT(rc.top, 30 + (button.top + button.bottom) / 2);
  // Drawn with the kit like every window: the text is on its canvas.
  CPaintManagerUI* tipPm = CPaintManagerUI::FromWindow(tip);
  ASSERT_NE(tipPm, nullptr);
  EXPECT_EQ(tipPm->FindControl(L"tooltip_text")->GetText(), CDuiString(L"保存当前设置"));
  ASSERT_TRUE(tipPm->SaveToPng(::testing::TempDir() + "tooltip.png"));
  EXPECT_EQ(tipPm->GetCanvas()->GetWidth(), rc.right - rc.left);

  ASSERT_TRUE(d.Hover(L"plain"));  // leaving the control hides it; no tooltip there
  // A full delay passes, so a tooltip that was merely late would be caught too.
  AdvanceClock(500);
  EXPECT_EQ(pm.GetToolTipWindow(), nullptr);

  ASSERT_TRUE(d.Hover(L"tipped"));
  AdvanceClock(500);
  ASSERT_NE(pm.GetToolTipWindow(), nullptr);
  ASSERT_TRUE(d.Click(L"tipped"));
  EXPECT_EQ(pm.GetToolTipWindow(), nullptr);

  // The pointer still rests on "tipped" after the click, so it leaves first to begin a new hover.
  ASSERT_TRUE(d.Hover(L"plain"));
  ASSERT_TRUE(d.Hover(L"tipped"));
  AdvanceClock(500);
  ASSERT_NE(pm.GetToolTipWindow(), nullptr);
  ::ShowWindow(wnd.GetHWND(), SW_HIDE);  // nor does it outlive its window being hidden
  EXPECT_EQ(pm.GetToolTipWindow(), nullptr);
}

TEST_F(ToolTipTest, LongTextWrapsAtTheControlsTooltipWidth) {
  CPaintManagerUI& pm = wnd.GetPaintManager();
  Driver d(pm);
  ASSERT_TRUE(d.Hover(L"long"));
  AdvanceClock(500);
  HWND tip = pm.GetToolTipWindow();
  ASSERT_NE(tip, nullptr);
  RECT rc{};
  ::GetWindowRect(tip, &rc);
  // 80 is the tooltipwidth of the button and bounds the whole window, not just its text.
  EXPECT_LE(rc.right - rc.left, 80);
  EXPECT_GT(rc.bottom - rc.top, 3 * 15);  // several lines
  DestroyWindow(wnd.GetHWND());           // the tooltip goes with its window
  DuiLib::testing::RunUntilIdle();
  EXPECT_FALSE(::IsWindow(tip));
}
