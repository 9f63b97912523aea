// Scrolling a laid-out list moves its rows instead of laying them out again,
// and shaped text is reused: what is painted must not change by a pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "duilib/UIlib.h"

using namespace DuiLib;

namespace {

// Builds a list of 120 rows that mix fixed, stretched, floating and marked-up children. The name
// of row 0 is a parameter so that a test can build a list that has a given text from the start.
std::wstring ListSkin(const std::wstring& firstName) {
  std::wstring s =
      L"<?xml version=\"1.0\" encoding=\"utf-8\"?><Window size=\"420,300\">"
      L"<Font id=\"4\" name=\"ui\" size=\"12\"/><Font id=\"5\" name=\"ui\" size=\"14\" bold=\"true\"/>"
      L"<VerticalLayout name=\"list\" vscrollbar=\"true\" inset=\"3,5,3,5\" childpadding=\"2\" bkcolor=\"#FFFFFFFF\">";
  for (int i = 0; i < 120; ++i) {
    const std::wstring name = i == 0 ? firstName : L"设备 Pad " + std::to_wstring(i);
    // Heights cycle through 26, 30 and 34, so a shift by a wrong number of rows cannot go
    // unnoticed. The rows alone need 40 * 90 = 3600, far more than the 300 of the window.
    s += L"<HorizontalLayout height=\"" + std::to_wstring(26 + i % 3 * 4) +
         L"\" childpadding=\"4\" childvalign=\"vcenter\" bkcolor=\"#FFF5F5F6\">"
         L"<Option width=\"18\" height=\"18\" group=\"rows\" bordersize=\"1\" bordercolor=\"#FF939399\"/>"
         L"<Label name=\"name" +
         std::to_wstring(i) + L"\" width=\"150\" font=\"4\" textcolor=\"#FF14141A\" endellipsis=\"true\" text=\"" +
         name +
         L"\"/>"
         L"<Label font=\"5\" showhtml=\"true\" text=\"{c #FFFF015B}" +
         std::to_wstring(i * 7) +
         L"{/c} min\"/>"
         L"<Button width=\"60\" height=\"22\" text=\"删除\" bkcolor=\"#FFFF015B\" textcolor=\"#FFFFFFFF\"/>"
         L"<Control float=\"true\" pos=\"0,0,3,0\" bkcolor=\"#FF0080FF\"/>"
         L"</HorizontalLayout>";
  }
  return s + L"</VerticalLayout></Window>";
}

struct List {
  CPaintManagerUI pm;
  CContainerUI* list = nullptr;
  explicit List(const std::wstring& firstName = L"设备 Pad 0") {
    CDialogBuilder builder;
    CControlUI* root = builder.Create(ListSkin(firstName).c_str(), nullptr, nullptr, &pm);
    EXPECT_NE(root, nullptr);
    pm.AttachDialog(root);
    // The builder returns the skin's outermost layout, which is the scrolling list itself.
    list = static_cast<CContainerUI*>(root);
  }
  // Renders and reduces the picture to one number, so two lists can be compared without keeping
  // their pixels.
  std::uint64_t Snapshot() {
    CCanvas* canvas = pm.Render();
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a over every pixel row
    for (int y = 0; y < canvas->GetHeight(); ++y) {
      const std::uint8_t* row = canvas->GetPixels() + static_cast<size_t>(y) * canvas->GetStride();
      // Covers four bytes per pixel and stops at the visible width, so padding bytes at the end of
      // a row do not enter the hash.
      for (int x = 0; x < canvas->GetWidth() * 4; ++x) h = (h ^ row[x]) * 1099511628211ull;
    }
    return h;
  }
};

// Drives two equal lists to the same offsets, one by shifting its rows and one by a full layout,
// and compares positions and pixels after each move.
TEST(ScrolledList, ShiftedRowsPaintLikeRowsLaidOutAgain) {
  List shifted, laidOut;
  const std::uint64_t first = shifted.Snapshot();  // text shaped for the first time
  // Marks the whole list as dirty, so that the next snapshot really paints again.
  shifted.pm.GetRoot()->Invalidate();
  EXPECT_EQ(shifted.Snapshot(), first);  // the same text drawn from the cache
  EXPECT_EQ(laidOut.Snapshot(), first);
  const int range = shifted.list->GetScrollRange().cy;
  ASSERT_GT(range, 1000);
  // Mixes small steps, long jumps, the end of the range and the way back to 0, so an error that
  // builds up over several shifts would show.
  for (int pos : {7, 40, 41, 300, range / 2, range - 3, range, 120, 0}) {
    shifted.list->SetScrollPos(SIZE{0, pos});
    // Must come before SetScrollPos, which would otherwise find no pending update and shift the
    // rows as in the other list.
    laidOut.pm.NeedUpdate();  // a pending change: the list is laid out again from the new offset
    laidOut.list->SetScrollPos(SIZE{0, pos});
    ASSERT_EQ(shifted.list->GetScrollPos().cy, laidOut.list->GetScrollPos().cy);
    // The first and last rows and two between them, most of them outside the view at any one
    // offset, since hidden rows must move too.
    for (int row : {0, 3, 60, 119}) {
      CControlUI* a = shifted.pm.FindControl((L"name" + std::to_wstring(row)).c_str());
      CControlUI* b = laidOut.pm.FindControl((L"name" + std::to_wstring(row)).c_str());
      ASSERT_TRUE(a && b);
      EXPECT_EQ(a->GetPos().top, b->GetPos().top) << "row " << row << " at " << pos;
      EXPECT_EQ(a->GetPos().left, b->GetPos().left) << "row " << row << " at " << pos;
    }
    EXPECT_EQ(shifted.Snapshot(), laidOut.Snapshot()) << "scrolled to " << pos;
  }
}

TEST(ScrolledList, ChangedTextIsShapedAgain) {
  List list;
  list.Snapshot();
  list.pm.FindControl(L"name0")->SetText(L"另一个名字 with a much longer text than the box");
  // This list has had the long text from the start, so equal pictures show that nothing of the old
  // text's shape was kept.
  List fresh(L"另一个名字 with a much longer text than the box");
  EXPECT_EQ(list.Snapshot(), fresh.Snapshot());
}

}  // namespace
