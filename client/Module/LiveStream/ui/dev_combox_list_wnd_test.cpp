// The drop-down list: modal, it ends on a click with that row's value or on the loss of focus with the
// current one; persistent, a click tells its owner and hides it, and each showing lists every row once.
#include "Module/LiveStream/ui/dev_combox_list_wnd.h"

#include <gtest/gtest.h>

#include <memory>

#include "Util/message_window.h"
#include "duilib/testing/Driver.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;

namespace {

// A real parent window with its corner at 100,80, from which the expected list positions are
// counted. Its skin is given as XML text, so it can be built before SetUp has set the resource
// path.
class Page : public WindowImplBase {
 public:
  Page() {
    Create(nullptr, L"page", WS_POPUP, 0, 100, 80, 500, 300);
    ShowWindow(true, false);
  }
  ~Page() override {
    if (IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  }
  LPCTSTR GetWindowClassName() const override { return L"LiveStreamTestPage"; }

 protected:
  CDuiString GetSkinFile() override {
    return CDuiString(L"<Window size=\"500,300\"><VerticalLayout name=\"root\" /></Window>");
  }
};

struct Owner : SelClickNotify {
  void OnSelClick() override { ++clicks; }
  int clicks = 0;
};

class DevComboxListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CMessageWindow::Instance();
    CPaintManagerUI::SetResourceType(UILIB_FILE);
    CPaintManagerUI::SetResourcePath(ZU_SKIN_SOURCE_DIR L"/");
  }
  // Drops answers a test queued but did not use, which would otherwise go to a modal window of the
  // next test.
  void TearDown() override { ui_test::ClearModalAnswers(); }
  // Null when the skin has no list or the index holds no option row.
  static COptionUI* Row(HWND list, int index) {
    auto* rows = ui_test::Driver(list).FindAs<CContainerUI>(L"vlay_list");
    return rows ? dynamic_cast<COptionUI*>(rows->GetItemAt(index)) : nullptr;
  }
  Page page;
};

TEST_F(DevComboxListTest, AModalListSitsBelowItsButtonAndEndsWithTheClickedCamera) {
  auto list = std::make_unique<DevComboxListWnd>(page.GetHWND());
  list->SetCameras({{L"Camera A", L"path-a"}, {L"Camera B", L"path-b"}}, L"path-a");
  ASSERT_EQ(list->RowCount(), 2);
  EXPECT_TRUE(Row(list->GetHWND(), 0)->IsSelected());
  EXPECT_FALSE(Row(list->GetHWND(), 1)->IsSelected());
  EXPECT_EQ(list->GetSelectedData(), L"path-a");

  list->PlaceBelow(RECT{20, 40, 220, 70}, 2);
  RECT placed{};
  ::GetWindowRect(list->GetHWND(), &placed);
  // The parent's corner plus the button's place: left 100 + 20 = 120, top 80 + 70 + 6 = 156. The
  // size is the button's width of 200 and 76 for two rows, which holds at a scale of 100 percent.
  EXPECT_EQ(placed.left, 100 + 20);
  EXPECT_EQ(placed.top, 80 + 70 + 6);
  EXPECT_EQ(placed.right - placed.left, 200);
  EXPECT_EQ(placed.bottom - placed.top, 2 * 32 + 12);
  EXPECT_FALSE(::IsWindowVisible(list->GetHWND()));

  // Queued first, because ShowModal returns only once the list has ended.
  ui_test::DriveNextModal([&](HWND hwnd) { ui_test::Driver(hwnd).Click(Row(hwnd, 1)); });
  list->ShowModal();
  // The choice lives in the object, not in the window, so it can be read after the window is gone.
  EXPECT_EQ(list->GetSelectedData(), L"path-b");
  EXPECT_FALSE(::IsWindow(list->GetHWND()));
  EXPECT_TRUE(ui_test::TakeModalErrors().empty());
}

TEST_F(DevComboxListTest, AModalListThatLosesTheFocusKeepsTheCurrentMicrophone) {
  auto list = std::make_unique<DevComboxListWnd>(page.GetHWND());
  list->SetAudioDevices({{L"Mic 0", 0}, {L"Mic 1", 1}, {L"Mic 2", 2}}, 1);
  EXPECT_TRUE(Row(list->GetHWND(), 1)->IsSelected());
  list->PlaceBelow(RECT{20, 40, 220, 70}, 3);
  // The message is sent straight to the list, so the test does not depend on real focus changes;
  // running the queue lets the close take effect before the window is checked.
  ui_test::DriveNextModal([&](HWND hwnd) {
    ::SendMessageW(hwnd, WM_KILLFOCUS, reinterpret_cast<WPARAM>(page.GetHWND()), 0);
    ui_test::RunUntilIdle();
    EXPECT_FALSE(::IsWindow(hwnd)) << "still open after the focus went";
  });
  list->ShowModal();
  // Microphone 1 was the current one at filling, and no click has replaced it.
  EXPECT_EQ(list->GetSelectedTag(), 1);
  EXPECT_FALSE(::IsWindow(list->GetHWND()));
}

TEST_F(DevComboxListTest, APersistentListTellsItsOwnerAndListsEachAddressOnceAtEveryShowing) {
  Owner owner;
  DevComboxListWnd list(page.GetHWND());
  // This makes the list persistent; without a target the first click would close the window and
  // the second round would have none to show.
  list.SetClickNotify(&owner);
  list.PlaceBelow(RECT{20, 40, 420, 70}, 3);
  const std::vector<std::wstring> history = {L"rtmp://a/live", L"rtmp://b/live", L"rtmp://c/live"};
  for (int showing = 0; showing < 3; ++showing) {
    list.SetHistory(history, L"rtmp://b/live");
    // Filling again has to replace the rows: if it only added, the second showing would have 6.
    ASSERT_EQ(list.RowCount(), 3) << showing;
    // The current address is marked as a row but is not yet a choice, even after the click of the
    // round before.
    EXPECT_TRUE(list.GetSelectedData().empty());
    EXPECT_TRUE(Row(list.GetHWND(), 1)->IsSelected());
    // Disarmed before each showing, so the check after the pump proves that this round's posted
    // message armed it.
    list.SetArmed(false);
    ::ShowWindow(list.GetHWND(), SW_SHOW);
    ::PostMessageW(list.GetHWND(), DevComboxListWnd::kArmMessage, 0, 0);
    ui_test::RunUntilIdle();
    EXPECT_TRUE(list.Armed());
    ASSERT_TRUE(ui_test::Driver(list.GetHWND()).Click(Row(list.GetHWND(), 2)));
    EXPECT_EQ(owner.clicks, showing + 1);
    EXPECT_EQ(list.GetSelectedData(), L"rtmp://c/live");
    EXPECT_FALSE(::IsWindowVisible(list.GetHWND()));
    EXPECT_TRUE(::IsWindow(list.GetHWND()));
  }
  // Turning to something else only hides it.
  ::ShowWindow(list.GetHWND(), SW_SHOW);
  ::SendMessageW(list.GetHWND(), WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(::IsWindowVisible(list.GetHWND()));
  EXPECT_TRUE(::IsWindow(list.GetHWND()));
  // Still the three clicks of the rounds: losing the focus hides the list without telling the
  // owner.
  EXPECT_EQ(owner.clicks, 3);
  ::DestroyWindow(list.GetHWND());
  // Handles what destroying the window left in the queue while the list and its owner still exist.
  ui_test::RunUntilIdle();
}

}  // namespace
