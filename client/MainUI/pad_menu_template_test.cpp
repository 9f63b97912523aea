// The pad menu's entries through the main window: a template made of the menu's pad and a template
// copied onto it both reach the service's task desk; sharing, red beans and ADB open on the menu's pad.
#include <gtest/gtest.h>

#include <string>

#include "AdbUI/ADBUI.h"
#include "MainUI/MainUI.h"
#include "MainUI/main_window_fixture.h"
#include "PadTemplate/batch_copy_ui.h"
#include "PadTemplate/pad_template_manager.h"
#include "devicelist/PadCenterUI.h"
#include "devicelist/PopTemplateMenuUI.h"
#include "devicelist/view_item_manager.h"
#include "duilib/UIlib.h"
#include "duilib/Window/UIMenu.h"

using namespace DuiLib;
using mainuitest::PageWnd;
namespace ui_test = DuiLib::testing;
using zu::testkit::PumpUntil;

namespace {

// Adds to the signed-in shell a way to open the first pad's menu, and clears what the template
// manager, a single instance shared by the tests, would otherwise carry into the next one.
class PadMenuTemplateTest : public mainuitest::ShellUiFixture<false> {
 protected:
  // The order matters: the copy window and the watched pads go first, then the poller stops, then
  // pending messages are run, and the base class takes the main window down last.
  void TearDown() override {
    if (PadBatchCopyUI* copy = PadTemplateManager::Instance()->CopyWindow()) ::DestroyWindow(copy->GetHWND());
    for (int64_t id : PadTemplateManager::Instance()->WatchedPads()) PadTemplateManager::Instance()->UnwatchPad(id);
    // The poller ends while the main window lives, which takes (and frees) the progress it posted last.
    PadTemplateManager::Instance()->Shutdown();
    DuiLib::testing::RunUntilIdle();
    mainuitest::ShellUiFixture<false>::TearDown();
  }
  // Signs in and opens the pad menu of the first row; null when it did not open.
  HWND OpenFirstPadMenu() {
    // Signs in only when there is no main page yet, so a test can call this more than once, as the
    // one looping over sharing and red beans does.
    if (!MainPage() && !SignIn(::Utf8ToWide(shelltest::kPassword))) return nullptr;
    if (!PumpUntil([&] { return !MainPage()->PadCenter()->DisplayList().empty(); }, 5)) return nullptr;
    // The poller asks for the template list once it has read whether the service offers templates.
    if (!PumpUntil([&] { return !peer.Service().Requests("/qtx/pad/post/padTemplateList").empty(); }, 5))
      return nullptr;
    // The first pad as shown: its tile, or its row in the list view.
    PadCenterUI* area = MainPage()->PadCenter();
    ui_test::Driver main(PageWnd(kPageMain));
    auto* list = main.FindAs<CListUI>(L"vlay_dev_list");
    CControlUI* pad = nullptr;
    // The outcome is read from pad, not from the return value. The view is looked at afresh on
    // each try, because tiles or list rows may appear, or the view may change, while messages are
    // pumped.
    PumpUntil(
        [&] {
          if (area->TilesShown())
            pad = area->TileAt(0) ? main.Manager()->FindSubControlByName(area->TileAt(0), L"hot_dbclick_btn") : nullptr;
          else if (list && list->GetCount() > 0)
            pad = main.Manager()->FindSubControlByName(list->GetItemAt(0), L"lab_time");
          return pad != nullptr;
        },
        5);
    if (!pad) return nullptr;
    // Brings the control positions up to date before the centre is computed; a stale rectangle
    // would send the click elsewhere.
    main.Manager()->UpdateLayout();
    const POINT at = ui_test::Driver::CenterOf(pad);
    // Button down, then up, at the same client point. The button flag goes with the press alone,
    // since on release the button is no longer held.
    for (UINT msg : {WM_RBUTTONDOWN, WM_RBUTTONUP})
      ::PostMessageW(PageWnd(kPageMain), msg, msg == WM_RBUTTONDOWN ? MK_RBUTTON : 0, MAKELPARAM(at.x, at.y));
    ui_test::RunUntilIdle();
    // Exactly one menu must be open. None, or a second one left over or nested, gives null, and
    // the callers' ASSERT_NE stops the test there.
    return CMenuWnd::GetOpenMenus().size() == 1 ? CMenuWnd::GetOpenMenus()[0]->GetHWND() : nullptr;
  }
  // Refers into the displayed list, which must not be empty. Tests that need the pad after further
  // pumping take a copy, so a refreshed list can't change what they compare with.
  const PadInfo& FirstPad() { return *MainPage()->PadCenter()->DisplayList()[0]; }
};

TEST_F(PadMenuTemplateTest, WithoutTheServicesOfferTheMenuHasNoTemplateEntriesAndShrinks) {
  // Set before OpenFirstPadMenu signs in, so the client reads the withdrawn offer from the start.
  peer.Service().Tasks().copyEntrance = false;
  HWND menu = OpenFirstPadMenu();
  ASSERT_NE(menu, nullptr);
  ui_test::Driver d(menu);
  for (const wchar_t* name : {L"menu_make_template", L"menu_template"}) {
    // The entries must exist and be hidden: the menu hides them rather than leaving them out.
    ASSERT_NE(d.Find(name), nullptr) << name;
    EXPECT_FALSE(d.Find(name)->IsVisible()) << name;
  }
  EXPECT_TRUE(d.Find(L"menu_reboot")->IsVisible());
  RECT shown{};
  ::GetWindowRect(menu, &shown);
  // The 9999 by 9999 limit leaves the menu room to report its natural size, here with the two
  // entries hidden.
  const SIZE all = d.Manager()->GetRoot()->EstimateSize(SIZE{9999, 9999});
  // The window fits the entries left, shorter than the full menu the skin describes.
  d.Find(L"menu_make_template")->SetVisible(true);
  // Both entries are shown again just to measure the full menu. The window rectangle was taken
  // earlier, so this can't alter the height being checked.
  d.Find(L"menu_template")->SetVisible(true);
  const SIZE full = d.Manager()->GetRoot()->EstimateSize(SIZE{9999, 9999});
  EXPECT_EQ(shown.bottom - shown.top, all.cy);
  EXPECT_LT(all.cy, full.cy);
}

// Leaves copyEntrance as the demo service sets it, the counterpart of the test above that turns it
// off.
TEST_F(PadMenuTemplateTest, TheServicesOfferShowsTheTemplateEntries) {
  HWND menu = OpenFirstPadMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(PadTemplateManager::Instance()->CopyEntrance());
  ui_test::Driver d(menu);
  for (const wchar_t* name : {L"menu_make_template", L"menu_template"}) EXPECT_TRUE(d.Find(name)->IsVisible()) << name;
}

TEST_F(PadMenuTemplateTest, MakingATemplateOfTheMenusPadIsCheckedThenStartedInTheMakingWindow) {
  HWND menu = OpenFirstPadMenu();
  ASSERT_NE(menu, nullptr);
  const int64_t padId = FirstPad().padId;
  bool makingShown = false;
  // Two modals are nested here: this handler is in place before the menu entry is clicked, and the
  // answer for the inner confirmation before the make button is clicked.
  ui_test::DriveNextModal([&](HWND make) {
    ui_test::Driver d(make);
    ui_test::AnswerNextModal(L"confirm_btn");
    ASSERT_TRUE(d.Click(L"template_make_btn"));
    // The cancel button's appearance is taken as the sign that making has begun; the result goes
    // out through makingShown because an ASSERT in the handler can't end the test.
    makingShown = PumpUntil([&] { return d.Find(L"template_cancel_btn")->IsVisible(); }, 5);
  });
  ASSERT_TRUE(ui_test::Driver(menu).Click(L"menu_make_template"));
  ASSERT_TRUE(PumpUntil([&] { return makingShown; }, 5));
  EXPECT_TRUE(ui_test::TakeModalErrors().empty());
  const auto checked = peer.Service().Requests("/qtx/pad/post/checkMakePadTemplate");
  ASSERT_EQ(checked.size(), 1u);
  EXPECT_EQ(checked[0].params.at("userPadId"), std::to_string(padId));
  zu::demo::TaskDesk& desk = peer.Service().Tasks();
  // The desk belongs to the service, so its mutex is held while the templates are read. It is
  // taken after the last pumping, so the service never waits for it while the test waits for the
  // service.
  std::lock_guard lock(desk.mutex);
  bool making = false;
  // One template of this pad with status 0 is enough; other templates on the desk don't matter.
  for (const auto& [id, t] : desk.templates) making |= t.userPadId == padId && t.status == 0;
  EXPECT_TRUE(making);
}

TEST_F(PadMenuTemplateTest, ATemplateChosenForTheMenusPadIsCopiedOntoItAfterTheRuleAndTheConfirmation) {
  HWND menu = OpenFirstPadMenu();
  ASSERT_NE(menu, nullptr);
  const PadInfo pad = FirstPad();
  PadCenterUI* area = MainPage()->PadCenter();
  ASSERT_TRUE(ui_test::Driver(menu).Click(L"menu_template"));
  ui_test::RunUntilIdle();
  PopTemplateMenuUI* templates = area->TemplateMenu();
  ASSERT_NE(templates, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !templates->IsEmpty(); }, 5));
  ui_test::Driver rows(templates->GetHWND());
  auto* list = rows.FindAs<CContainerUI>(L"list");
  ASSERT_NE(list, nullptr);

  // The two handlers are used in the order they are registered: the rule comes first, the
  // confirmation second.
  ui_test::AnswerNextModal(L"confirm_btn");  // the copy rule
  ui_test::DriveNextModal([](HWND confirm) {
    ui_test::AdvanceClock(5000, 1000);
    ASSERT_TRUE(ui_test::Driver(confirm).Click(L"confirm_btn"));
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(confirm); }, 5));
  });
  // The menu's own template-list reply may rebuild its rows under a click: the row is found again for each try,
  // and clicked where it is at once (a click on the control would first run the reply that frees it).
  ASSERT_TRUE(PumpUntil(
      [&] {
        CControlUI* row =
            list->GetCount() > 0 ? rows.Manager()->FindSubControlByName(list->GetItemAt(0), L"item_btn") : nullptr;
        if (row && row->IsVisible()) {
          rows.Manager()->UpdateLayout();
          rows.ClickAt(ui_test::Driver::CenterOf(row));
        }
        // Negative until a click on a row has registered, so the clicking is repeated until then;
        // zero already counts as chosen.
        return area->ChosenTemplate() >= 0;
      },
      5));
  const int templateId = area->ChosenTemplate();
  ASSERT_TRUE(PumpUntil([&] { return PadTemplateManager::Instance()->CopyWindow() != nullptr; }, 5));
  EXPECT_EQ(PadTemplateManager::Instance()->CopyWindow()->CurrentMode(), PadBatchCopyUI::kCopying);
  EXPECT_TRUE(ui_test::TakeModalErrors().empty());
  const auto checked = peer.Service().Requests("/qtx/pad/post/checkCopyPadTemplate");
  // However many tries the click needed, the choice must lead to a single check.
  ASSERT_EQ(checked.size(), 1u);
  EXPECT_EQ(checked[0].params.at("padCodes"), pad.padCode);
  EXPECT_EQ(checked[0].params.at("padTemplateId"), std::to_string(templateId));
  zu::demo::TaskDesk& desk = peer.Service().Tasks();
  std::lock_guard lock(desk.mutex);
  // One task with one pad shows that the template went to the menu's pad and to no other in the
  // selection.
  ASSERT_EQ(desk.copyTasks.size(), 1u);
  const zu::demo::TaskDesk::CopyTask& task = desk.copyTasks.begin()->second;
  EXPECT_EQ(task.templateId, templateId);
  ASSERT_EQ(task.pads.size(), 1u);
  EXPECT_EQ(task.pads[0].padCode, pad.padCode);
}

// Holds up to 63 characters and the terminator; a longer name is cut. If the call fails the zeroed
// buffer gives an empty string, which the caller below reads as no window shown yet.
std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  return name;
}

TEST_F(PadMenuTemplateTest, ThePadMenuSharesItsPadAndTradesRedBeansForItsTime) {
  // Each row pairs a menu entry with the class of the window it must open and the name of the
  // button that cancels that window.
  struct Case {
    const wchar_t* entry;
    const wchar_t* windowClass;
    const wchar_t* cancel;
  } cases[] = {{L"menu_share", L"AuthorizeSingleWnd", L"devauth_cancel_btn"},
               {L"menu_red_bean", L"RbcExchangeTimeUI", L"btn_caner"}};
  for (const Case& c : cases) {
    // The menu is opened anew for each case. OpenFirstPadMenu accepts exactly one open menu, so
    // the previous one must be gone by now.
    HWND menu = OpenFirstPadMenu();
    ASSERT_NE(menu, nullptr) << c.entry;
    const PadInfo pad = FirstPad();
    std::wstring shownClass, shownName;
    ui_test::DriveNextModal([&](HWND window) {
      ui_test::Driver w(window);
      shownClass = ClassOf(window);
      CControlUI* name = w.Find(L"lab_padname");
      // A label that is missing or hidden gives text no pad name should equal, so the comparison
      // below fails and shows why.
      shownName = name && name->IsVisible() ? name->GetText().GetData() : L"(not shown)";
      ASSERT_TRUE(w.Click(c.cancel));
    });
    ASSERT_TRUE(ui_test::Driver(menu).Click(c.entry)) << c.entry;
    // The class name is empty at the start of each case and filled by the handler, so it doubles
    // as the signal that the window was driven.
    ASSERT_TRUE(PumpUntil([&] { return !shownClass.empty(); }, 5)) << c.entry;
    EXPECT_EQ(shownClass, c.windowClass);
    EXPECT_EQ(shownName, ::Utf8ToWide(pad.padName)) << c.entry;
    EXPECT_TRUE(ui_test::TakeModalErrors().empty()) << c.entry;
  }
}

TEST_F(PadMenuTemplateTest, ThePadMenuOpensTheAdbWindowForItsPadAlone) {
  HWND menu = OpenFirstPadMenu();
  ASSERT_NE(menu, nullptr);
  const PadInfo pad = FirstPad();
  ASSERT_TRUE(ui_test::Driver(menu).Click(L"menu_adb"));
  ASSERT_TRUE(PumpUntil([] { return adbui::AdbWindow() != nullptr; }, 5));
  HWND adb = adbui::AdbWindow()->GetHWND();
  // Destroys the ADB window on every way out of the test, including the early return of a failed
  // ASSERT, which would skip a plain call at the end.
  struct Gone {
    HWND adb;
    ~Gone() {
      if (::IsWindow(adb)) ::DestroyWindow(adb);
    }
  } gone{adb};
  EXPECT_TRUE(::IsWindowVisible(adb));
  // ADB is switched on for the menu's pad and no other.
  ASSERT_TRUE(peer.Service().WaitForRequests("/qtx/pad/post/batchOperation", 1, 5000));
  const auto on = peer.Service().Requests("/qtx/pad/post/batchOperation");
  // The whole parameter is compared, so a second pad in the list would fail it.
  EXPECT_EQ(on.back().params.at("padIds"), std::to_string(pad.padId));
  EXPECT_EQ(on.back().params.at("operationType"), "19");
  EXPECT_EQ(adbui::AdbWindow()->PadsNotConnected(), std::to_string(pad.padId));
}

}  // namespace
