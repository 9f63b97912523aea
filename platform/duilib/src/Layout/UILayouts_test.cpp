// Layout of a reference skin at 100 % and 150 % DPI, without a window.
#include <gtest/gtest.h>

#include "duilib/UIlib.h"

using namespace DuiLib;

namespace {

struct Built {
  CPaintManagerUI pm;
  CControlUI* Pos(LPCTSTR name) { return pm.FindControl(name); }
};

// The DPI is set before the skin is built and laid out, so the expected rectangles are in device
// pixels of that DPI.
std::unique_ptr<Built> BuildAt(int dpi) {
  CPaintManagerUI::SetResourceType(UILIB_FILE);
  CPaintManagerUI::SetResourcePath(ZU_DUILIB_TESTDATA L"/Skin/");
  auto b = std::make_unique<Built>();
  b->pm.SetDPI(dpi);
  CDialogBuilder builder;
  CControlUI* root = builder.Create(L"layout.xml", nullptr, nullptr, &b->pm);
  EXPECT_NE(root, nullptr);
  b->pm.AttachDialog(root);
  b->pm.UpdateLayout();
  return b;
}

void ExpectRect(CControlUI* c, RECT want) {
  // A fatal assertion leaves just this helper, so the calling test goes on with its other
  // rectangles.
  ASSERT_NE(c, nullptr);
  const RECT& r = c->GetPos();
  EXPECT_EQ(r.left, want.left) << c->GetName().GetData();
  EXPECT_EQ(r.top, want.top) << c->GetName().GetData();
  EXPECT_EQ(r.right, want.right) << c->GetName().GetData();
  EXPECT_EQ(r.bottom, want.bottom) << c->GetName().GetData();
}

}  // namespace

TEST(Layout, ReferenceSkinAt100Percent) {
  auto b = BuildAt(96);
  EXPECT_EQ(b->pm.GetClientSize().cx, 400);
  ExpectRect(b->Pos(L"top"), {10, 10, 390, 50});
  // The content runs from 10 to 290, which is 280 high. Heights of 40, 60 and 50 and three gaps of
  // 5 take 165, which leaves 115 for this child.
  ExpectRect(b->Pos(L"middle"), {10, 55, 390, 170});  // stretched: what the fixed ones leave
  ExpectRect(b->Pos(L"box"), {10, 175, 390, 235});
  ExpectRect(b->Pos(L"tiles"), {10, 240, 390, 290});
  ExpectRect(b->Pos(L"fixed"), {12, 13, 112, 47});  // padding 2,3,2,3
  int w = CRenderEngine::GetTextSize(nullptr, &b->pm, L"abc", -1, DT_SINGLELINE).cx;
  ExpectRect(b->Pos(L"auto"), {380 - w, 10, 390, 50});  // text width + text padding
  // Starts at 118, after the fixed child's right edge at 112, its padding of 2 and a gap of 4, and
  // ends one gap before the text at 380 - w.
  ExpectRect(b->Pos(L"stretch"), {118, 10, 376 - w, 50});
  ExpectRect(b->Pos(L"floating"), {30, 185, 80, 215});  // pos inside its parent
  ExpectRect(b->Pos(L"t0"), {10, 240, 132, 260});
  ExpectRect(b->Pos(L"t1"), {138, 240, 260, 260});
  ExpectRect(b->Pos(L"t2"), {266, 240, 388, 260});
  // The fourth tile wraps into the second row: 240 + 20 + 6 = 266.
  ExpectRect(b->Pos(L"t3"), {10, 266, 132, 286});
}

TEST(Layout, ReferenceSkinAt150Percent) {
  auto b = BuildAt(144);
  EXPECT_EQ(b->pm.GetClientSize().cx, 600);
  EXPECT_EQ(b->pm.GetClientSize().cy, 450);
  ExpectRect(b->Pos(L"top"), {15, 15, 585, 75});
  // The gap of 5 scales to 7.5 and rounds to 8, so this starts at 75 + 8 = 83. The fixed heights
  // 60, 90 and 75 and three gaps take 249 of 420, leaving 171.
  ExpectRect(b->Pos(L"middle"), {15, 83, 585, 254});
  ExpectRect(b->Pos(L"box"), {15, 262, 585, 352});
  ExpectRect(b->Pos(L"tiles"), {15, 360, 585, 435});
  ExpectRect(b->Pos(L"fixed"), {18, 20, 168, 70});
  ExpectRect(b->Pos(L"floating"), {45, 277, 120, 322});
  ExpectRect(b->Pos(L"t1"), {208, 360, 392, 390});  // child padding 6 -> 9
  ExpectRect(b->Pos(L"t3"), {15, 399, 199, 429});
  int w = CRenderEngine::GetTextSize(nullptr, &b->pm, L"abc", -1, DT_SINGLELINE).cx;
  ExpectRect(b->Pos(L"auto"), {585 - w - 16, 15, 585, 75});
  // Sizes read back are device pixels; set sizes are skin units.
  CControlUI* fixed = b->Pos(L"fixed");
  EXPECT_EQ(fixed->GetFixedWidth(), 150);
  EXPECT_EQ(b->pm.GetDPIObj()->ScaleBack(fixed->GetFixedWidth()), 100);
  fixed->SetFixedWidth(60);
  b->pm.UpdateLayout();
  // The 60 that was set is in skin units, which makes 90 device pixels at 150 percent.
  EXPECT_EQ(fixed->GetPos().right - fixed->GetPos().left, 90);
}

TEST(Layout, HiddenChildrenGiveUpTheirSpaceAndTabsShowOnePage) {
  auto b = BuildAt(96);
  b->Pos(L"box")->SetVisible(false);
  b->pm.UpdateLayout();
  // The hidden box frees its height of 60 and one gap of 5, so the stretched child grows from 170
  // to 235.
  ExpectRect(b->Pos(L"middle"), {10, 55, 390, 235});

  // This tab layout stands alone without a manager, so selecting changes the index and visibility
  // without focus or notification work.
  CTabLayoutUI tab;
  CControlUI* pages[3];
  for (auto*& p : pages) {
    p = new CControlUI;
    tab.Add(p);
  }
  EXPECT_EQ(tab.GetCurSel(), 0);
  EXPECT_TRUE(pages[0]->IsVisible());
  EXPECT_FALSE(pages[1]->IsVisible());
  EXPECT_TRUE(tab.SelectItem(2));
  EXPECT_EQ(tab.GetCurSel(), 2);
  EXPECT_FALSE(pages[0]->IsVisible());
  EXPECT_TRUE(pages[2]->IsVisible());
  // Index 3 is one past the last page and is refused.
  EXPECT_FALSE(tab.SelectItem(3));
}

TEST(Layout, ScrollingContainerReportsRangeAndNotifies) {
  CPaintManagerUI pm;
  struct Rec : INotifyUI {
    std::vector<std::wstring> types;
    void Notify(TNotifyUI& m) override { types.push_back(m.sType.str()); }
  } rec;
  pm.AddNotifier(&rec);
  pm.SetInitSize(100, 100);
  auto* list = new CVerticalLayoutUI;
  list->EnableScrollBar();
  for (int i = 0; i < 5; ++i) {
    auto* c = new CControlUI;
    c->SetFixedHeight(40);
    list->Add(c);
  }
  pm.AttachDialog(list);
  pm.UpdateLayout();
  // Five rows of 40 need 200, and the view shows 100 of them.
  EXPECT_EQ(list->GetScrollRange().cy, 100);
  list->SetScrollPos(SIZE{0, 30});
  // Scrolling moves the children themselves, so the first row now starts above the view.
  EXPECT_EQ(list->GetItemAt(0)->GetPos().top, -30);
  list->EndDown();
  EXPECT_EQ(list->GetScrollPos().cy, 100);
  list->SetScrollPos(SIZE{0, 100});  // no change, no notification
  // The moves to 30 and to 100 count; the repeated 100 does not.
  EXPECT_EQ(std::count(rec.types.begin(), rec.types.end(), L"scroll"), 2);
}
