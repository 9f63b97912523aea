// What a window's canvas holds after painting.
#include <cairo.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "duilib/testing/Driver.h"
#include "win/clock.h"

using namespace DuiLib;

namespace {

// The skin is handed over as markup text instead of a file name, so each test can spell out its
// whole layout in the constructor argument.
class SkinWnd : public WindowImplBase {
 public:
  explicit SkinWnd(std::wstring xml) : m_xml(std::move(xml)) {}
  LPCTSTR GetWindowClassName() const override { return L"DuiPaintTestWnd"; }
  CDuiString GetSkinFile() override { return CDuiString(m_xml); }

 private:
  std::wstring m_xml;
};

// Premultiplied ARGB of one canvas pixel.
std::uint32_t PixelAt(CPaintManagerUI& pm, int x, int y) {
  CCanvas* c = pm.GetCanvas();
  // Drawing that cairo still holds back must reach the pixel memory before it is read directly.
  cairo_surface_flush(c->GetSurface());
  // The stride is the length of a row in bytes and a pixel takes 4, so pixel (192, 20) sits at 20
  // * stride + 768. Nothing checks the range: x and y must lie inside the canvas.
  return *reinterpret_cast<const std::uint32_t*>(c->GetPixels() + static_cast<size_t>(y) * c->GetStride() + x * 4);
}

class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process-wide, hence the switch back to the real clock in TearDown.
    zu::win::clock::UseManualClock();
    // The process id keeps test processes running side by side out of each other's folder.
    m_dir = std::filesystem::temp_directory_path() / ("zu_duilib_paint_" + std::to_string(getpid()));
    std::filesystem::create_directories(m_dir / "img");
    // A 16 x 16 picture: opaque black square inside a transparent frame.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
    cairo_t* cr = cairo_create(s);
    // A new ARGB32 surface is fully transparent and a new context draws in opaque black, so only
    // pixels 4 to 11 in both directions get colour.
    cairo_rectangle(cr, 4, 4, 8, 8);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, (m_dir / "img" / "close.png").c_str());
    cairo_surface_destroy(s);
    CPaintManagerUI::SetResourceType(UILIB_FILE);
    // Relative names in a skin, such as img/close.png, are looked up under this folder.
    CPaintManagerUI::SetResourcePath((m_dir.wstring() + L"/").c_str());
  }
  void TearDown() override {
    // Work still queued runs while the pictures and the manual clock are in place.
    DuiLib::testing::RunUntilIdle();
    std::filesystem::remove_all(m_dir);
    zu::win::clock::UseRealClock();
  }
  std::filesystem::path m_dir;
};

}  // namespace

TEST_F(PaintTest, ImageOnlyButtonIsPaintedInTheFirstWindowAfterATextChange) {
  // Shown first, text changed afterwards: the order that once seemed to lose the button.
  SkinWnd w(
      L"<Window size=\"200,80\"><VerticalLayout bkcolor=\"#FFFFFFFF\">"
      L"<HorizontalLayout height=\"40\"><Label name=\"title\" text=\"t\" />"
      L"<Button name=\"close\" width=\"16\" height=\"16\" padding=\"0,12,0,0\" normalimage=\"img/close.png\" />"
      L"</HorizontalLayout><Label name=\"msg\" wordbreak=\"true\" /></VerticalLayout></Window>");
  ASSERT_NE(w.Create(nullptr, L"", WS_POPUP, 0, 0, 0, 200, 80), nullptr);
  w.ShowWindow(true, false);
  w.GetPaintManager().FindControl(L"msg")->SetText(L"两行的提示文字，两行的提示文字，两行的提示文字");
  DuiLib::testing::RunUntilIdle();
  CPaintManagerUI& pm = w.GetPaintManager();
  // PixelAt dereferences the canvas unchecked, so a null one has to end the test here.
  ASSERT_NE(pm.GetCanvas(), nullptr);
  RECT b = pm.FindControl(L"close")->GetPos();
  // The title label takes the width left over, which pushes the button to the right edge: 200 - 16
  // = 184.
  EXPECT_EQ(b.left, 184);
  // The picture is drawn at its own size, so offset 8 falls within the square's 4 to 11 and offset
  // 1 within the frame.
  EXPECT_EQ(PixelAt(pm, b.left + 8, b.top + 8), 0xFF000000u);  // the picture's square
  EXPECT_EQ(PixelAt(pm, b.left + 1, b.top + 1), 0xFFFFFFFFu);  // its transparent frame shows the background
  DestroyWindow(w.GetHWND());
}

TEST_F(PaintTest, ARowAddedToAShownListIsPaintedWithoutAnythingElseAskingForAPaint) {
  SkinWnd w(
      L"<Window size=\"120,80\"><TabLayout name=\"tabs\" bkcolor=\"#FFFFFFFF\"><VerticalLayout />"
      L"<VerticalLayout name=\"rows\" vscrollbar=\"true\" /></TabLayout></Window>");
  ASSERT_NE(w.Create(nullptr, L"", WS_POPUP, 0, 0, 0, 120, 80), nullptr);
  w.ShowWindow(true, false);
  CPaintManagerUI& pm = w.GetPaintManager();
  // Pages count from 0, so this leaves the empty first page for the list.
  static_cast<CTabLayoutUI*>(pm.FindControl(L"tabs"))->SelectItem(1);
  DuiLib::testing::RunUntilIdle();
  // White here proves that the list was painted while empty; the colour found later can then come
  // only from the new row.
  ASSERT_EQ(PixelAt(pm, 20, 10), 0xFFFFFFFFu);
  // A reply's row arrives once the list is shown and painted.
  auto* row = new CControlUI;
  row->SetFixedHeight(24);
  row->SetBkColor(0xFF2050A0);
  // The container takes the row over, so the test doesn't delete it. No repaint is requested here
  // either, since that is what the test is about.
  static_cast<CContainerUI*>(pm.FindControl(L"rows"))->Add(row);
  DuiLib::testing::RunUntilIdle();
  // The row is 24 high and covers y 0 to 23: y 10 hits it, y 40 lies below it.
  EXPECT_EQ(PixelAt(pm, 20, 10), 0xFF2050A0u);
  EXPECT_EQ(PixelAt(pm, 20, 40), 0xFFFFFFFFu);
  DestroyWindow(w.GetHWND());
}

TEST_F(PaintTest, RoundCornersOfAnOpaqueWindowAreTransparent) {
  // The second value is the counter-check: without rounding the same corner pixels must carry the
  // background colour.
  for (const wchar_t* round : {L"16,16", L"0,0"}) {
    SkinWnd w(std::wstring(L"<Window size=\"100,60\" roundcorner=\"") + round +
              L"\"><VerticalLayout bkcolor=\"#FF2050A0\" /></Window>");
    ASSERT_NE(w.Create(nullptr, L"", WS_POPUP, 0, 0, 0, 100, 60), nullptr);
    w.ShowWindow(true, false);
    DuiLib::testing::RunUntilIdle();
    CPaintManagerUI& pm = w.GetPaintManager();
    ASSERT_NE(pm.GetCanvas(), nullptr);
    // Looks at the first character only, which is enough to tell these two strings apart.
    bool rounded = round[0] != L'0';
    // The window is 100 x 60, so its last column is 99 and its last row 59.
    for (POINT corner : {POINT{0, 0}, POINT{99, 0}, POINT{0, 59}, POINT{99, 59}})
      EXPECT_EQ(PixelAt(pm, corner.x, corner.y), rounded ? 0u : 0xFF2050A0u) << round;
    EXPECT_EQ(PixelAt(pm, 50, 0), 0xFF2050A0u) << round;  // edges between the corners stay
    EXPECT_EQ(PixelAt(pm, 50, 30), 0xFF2050A0u) << round;
    DestroyWindow(w.GetHWND());
  }
}

// The order is the point here: remove a subtree, destroy the window, then delete the object. Apart
// from the two setup steps nothing is asserted; the test passes by getting through the teardown.
TEST(PaintManagerLifetime, ControlsWaitingForCleanupOutliveTheWindowSafely) {
  // Allocated on the heap so that the test decides when the object goes, separately from its
  // window.
  auto* wnd = new SkinWnd(
      L"<Window size=\"200,100\"><VerticalLayout name=\"box\"><Button name=\"b\" height=\"30\" />"
      L"<HorizontalLayout name=\"row\" height=\"30\"><Label name=\"l\" "
      L"/></HorizontalLayout></VerticalLayout></Window>");
  wnd->Create(nullptr, L"t", WS_POPUP, 0, 0, 0, 200, 100);
  ::ShowWindow(wnd->GetHWND(), SW_SHOW);
  DuiLib::testing::Driver d(wnd->GetHWND());
  ASSERT_TRUE(d.Click(_T("b")));  // the hover path and focus now point into the tree
  auto* box = d.FindAs<CContainerUI>(_T("box"));
  // No RunUntilIdle may come between this and DestroyWindow, or the row could be cleaned up early
  // and the case would no longer be covered.
  ASSERT_TRUE(box->Remove(d.Find(_T("row"))));  // waits for clean-up
  ::DestroyWindow(wnd->GetHWND());
  delete wnd;
}
