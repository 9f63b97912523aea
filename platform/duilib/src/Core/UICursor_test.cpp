// The pointer's shape and the system caret follow the controls.
#include <gtest/gtest.h>

#include "duilib/testing/Driver.h"

using namespace DuiLib;
using DuiLib::testing::Driver;

namespace {

// The skin gives "inner" no cursor of its own, so its shape has to come from "row", its parent.
// "field" names none either and depends on the rule for edits, and "plain" has neither and falls
// back to the arrow.
class CursorWnd : public WindowImplBase {
 public:
  LPCTSTR GetWindowClassName() const override { return L"DuiCursorTestWnd"; }
  CDuiString GetSkinFile() override {
    return L"<Window size=\"400,60\"><HorizontalLayout bkcolor=\"#FFFFFFFF\">"
           L"<Button name=\"link\" width=\"100\" cursor=\"hand\" />"
           L"<Edit name=\"field\" width=\"100\" />"
           L"<HorizontalLayout name=\"row\" width=\"100\" cursor=\"sizewe\"><Label name=\"inner\" /></HorizontalLayout>"
           L"<Label name=\"plain\" width=\"100\" /></HorizontalLayout></Window>";
  }
};

}  // namespace

TEST(CursorTest, ShapeFollowsTheControlUnderThePointer) {
  CursorWnd wnd;
  ASSERT_NE(wnd.Create(nullptr, L"cursor", WS_POPUP | WS_VISIBLE, 0, 0, 0, 400, 60), nullptr);
  DuiLib::testing::RunUntilIdle();
  Driver d(wnd.GetPaintManager());
  const struct {
    const wchar_t* control;
    LPCWSTR shape;
  } cases[] = {{L"link", IDC_HAND}, {L"field", IDC_IBEAM}, {L"inner", IDC_SIZEWE}, {L"plain", IDC_ARROW}};
  for (const auto& c : cases) {
    ASSERT_TRUE(d.Hover(c.control)) << c.control;
    // Comparing handles relies on LoadCursorW returning the same shared handle for a stock cursor
    // on repeated calls.
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, c.shape)) << c.control;
  }
  DestroyWindow(wnd.GetHWND());
  DuiLib::testing::RunUntilIdle();
}

TEST(CursorTest, SystemCaretFollowsTheFocusedEdit) {
  CursorWnd wnd;
  ASSERT_NE(wnd.Create(nullptr, L"caret", WS_POPUP | WS_VISIBLE, 0, 0, 0, 400, 60), nullptr);
  DuiLib::testing::RunUntilIdle();
  Driver d(wnd.GetPaintManager());
  // The click gives the edit the focus, which must come before the caret position is read.
  ASSERT_TRUE(d.Click(L"field"));
  ASSERT_TRUE(d.TypeText(L"field", L"ab"));
  DuiLib::testing::RunUntilIdle();
  RECT field = wnd.GetPaintManager().FindControl(L"field")->GetPos();
  POINT after2{};
  ASSERT_TRUE(::GetCaretPos(&after2));
  // The caret position and GetPos both count from the client area's corner, so they compare
  // without conversion.
  EXPECT_GT(after2.x, field.left);
  EXPECT_LT(after2.x, field.right);
  d.PressKey(VK_HOME);
  DuiLib::testing::RunUntilIdle();
  POINT home{};
  ASSERT_TRUE(::GetCaretPos(&home));
  // Comparing two caret positions keeps the test independent of glyph widths.
  EXPECT_LT(home.x, after2.x);
  DestroyWindow(wnd.GetHWND());
  DuiLib::testing::RunUntilIdle();
}
