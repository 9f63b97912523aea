// The animated tab layout: the new page slides in on control timers and ends
// where the plain tab layout puts it.
#include <gtest/gtest.h>

#include "duilib/UIlib.h"
#include "duilib/testing/Driver.h"
#include "win/clock.h"

using namespace DuiLib;

namespace {

class TabWnd : public WindowImplBase {
 public:
  explicit TabWnd(std::wstring direction) : m_direction(std::move(direction)) {}
  LPCTSTR GetWindowClassName() const override { return L"DuiAnimTabTestWnd"; }
  CDuiString GetSkinFile() override {
    return CDuiString(
        L"<Window size=\"200,100\"><VerticalLayout>"
        L"<AnimationTabLayout name=\"anim\" inset=\"10,10,10,10\" animation_direction=\"" +
        m_direction +
        L"\"><Control name=\"p0\" /><Control name=\"p1\" /><Control name=\"p2\" /></AnimationTabLayout>"
        L"</VerticalLayout></Window>");
  }
  void Notify(TNotifyUI& msg) override {
    // Stored as {new index, old index}, the order in which SelectItem passes them to SendNotify.
    if (msg.sType == DUI_MSGTYPE_TABSELECT) tabSelects.push_back({int(msg.wParam), int(msg.lParam)});
    WindowImplBase::Notify(msg);
  }
  std::vector<std::pair<int, int>> tabSelects;

 private:
  std::wstring m_direction;
};

}  // namespace

TEST(AnimationTabLayout, PageSlidesInAndEndsWhereTheInstantSwitchPutsIt) {
  zu::win::clock::UseManualClock();
  struct Case {
    const wchar_t* direction;
    int to, from;
    bool vertical;
    int sign;  // side the page comes from: +1 right/below, -1 left/above
  };
  // Going from page 0 to 2 is a forward move, so the page enters from the right; going from 1 to 0
  // is a backward move, so it enters from above.
  for (Case c : {Case{L"horizontal", 2, 0, false, 1}, Case{L"vertical", 0, 1, true, -1}}) {
    TabWnd w(c.direction);
    ASSERT_NE(w.Create(nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 0, 200, 100), nullptr);
    CPaintManagerUI& pm = w.GetPaintManager();
    auto* tab = static_cast<CAnimationTabLayoutUI*>(pm.FindControl(L"anim"));
    ASSERT_NE(tab, nullptr);
    // Passing false suppresses the notification, so tabSelects stays empty and the size check
    // below counts just the switch under test.
    if (c.from != 0) tab->SelectItem(c.from, false);
    // This preparatory switch animates too, so its slide has to run out before the test can
    // observe a new one.
    DuiLib::testing::AdvanceClock(500);
    ASSERT_FALSE(tab->IsAnimating());
    // The 200 by 100 window less an inset of 10 on each side.
    const RECT final{10, 10, 190, 90};  // where the plain tab layout puts every page

    ASSERT_TRUE(tab->SelectItem(c.to));
    // Selection, visibility and the notification change at once.
    EXPECT_EQ(tab->GetCurSel(), c.to);
    EXPECT_TRUE(tab->GetItemAt(c.to)->IsVisible());
    EXPECT_FALSE(tab->GetItemAt(c.from)->IsVisible());
    ASSERT_EQ(w.tabSelects.size(), 1u);
    EXPECT_EQ(w.tabSelects[0], std::make_pair(c.to, c.from));
    EXPECT_TRUE(tab->IsAnimating());

    // The ticks raise the step but place nothing themselves; the UpdateLayout that follows runs
    // SetPos, which applies the current offset.
    DuiLib::testing::AdvanceClock(CAnimationTabLayoutUI::kAnimationIntervalMs * 3);
    pm.UpdateLayout();
    RECT mid = tab->GetItemAt(c.to)->GetPos();
    int shift = c.vertical ? mid.top - final.top : mid.left - final.left;
    EXPECT_EQ(shift > 0 ? 1 : -1, c.sign) << c.direction;  // still on its way, from the expected side
    // 80 and 180 are the content height and width. The offset equals the full length at step 0
    // alone, so after some ticks it must be smaller.
    EXPECT_LT(std::abs(shift), c.vertical ? 80 : 180) << c.direction;
    EXPECT_EQ(c.vertical ? mid.left : mid.top, c.vertical ? final.left : final.top) << c.direction;

    // A whole slide's worth of intervals on top of the three already spent, so the last step is
    // surely reached.
    DuiLib::testing::AdvanceClock(CAnimationTabLayoutUI::kAnimationIntervalMs * CAnimationTabLayoutUI::kAnimationSteps);
    EXPECT_FALSE(tab->IsAnimating());
    pm.UpdateLayout();
    RECT end = tab->GetItemAt(c.to)->GetPos();
    EXPECT_EQ(end.left, final.left);
    EXPECT_EQ(end.top, final.top);
    EXPECT_EQ(end.right, final.right);
    EXPECT_EQ(end.bottom, final.bottom);
    DestroyWindow(w.GetHWND());
    DuiLib::testing::RunUntilIdle();
  }
  zu::win::clock::UseRealClock();
}

// The manager has no window here, so SelectItem returns true before it reaches SetTimer and the
// page is simply switched.
TEST(AnimationTabLayout, SwitchesAtOnceWithoutAWindow) {
  CPaintManagerUI pm;
  CDialogBuilder builder;
  CControlUI* root = builder.Create(L"<AnimationTabLayout name=\"anim\"><Control /><Control /></AnimationTabLayout>",
                                    nullptr, nullptr, &pm);
  ASSERT_NE(root, nullptr);
  pm.AttachDialog(root);
  auto* tab = static_cast<CAnimationTabLayoutUI*>(pm.FindControl(L"anim"));
  ASSERT_TRUE(tab->SelectItem(1));
  EXPECT_EQ(tab->GetCurSel(), 1);
  EXPECT_FALSE(tab->IsAnimating());
}
