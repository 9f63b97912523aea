// The pad picker against the demo service: groups filled by their pad lists, picks in group order,
// the search over every page of its answer, the shared picks of the search page and the tree, the
// select buttons and what the window hands back once it has gone.
#include <gtest/gtest.h>

#include "NetCore/data_manager.h"
#include "PadPicker/select_pad_wnd.h"
#include "PadStore/pad_data_manager.h"
#include "Util/text_convert.h"
#include "Util/ui/ui_helpers.h"
#include "Util/ui/window_test_env.h"
#include "app/shell_test_env.h"
#include "demoservice/demo_service.h"
#include "duilib/testing/Driver.h"
#include "wait_until.h"
#include "win/window.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;
using zu::testkit::PumpUntil;

namespace {

// Starts the window test support once for the whole run and ends it after the last test, so the
// tests share one setup of it.
class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { uitest::StartWindowTests({ZU_SKIN_SOURCE_DIR L"/", ZU_PNG_DIR}); }
  void TearDown() override { uitest::EndWindowTests(); }
};
// The initializer registers the environment while globals are set up, before the tests run.
// GoogleTest owns the object from then on, so it must not be deleted here.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

// An absent control gives a text no real label is compared with, so the assertion fails with a
// readable value instead of dereferencing null.
std::wstring TextOf(ui_test::Driver& ui, const wchar_t* name) {
  CControlUI* c = ui.Find(name);
  return c ? c->GetText().GetData() : L"<missing>";
}

// Each test runs against its own signed-in service peer, while the pad store is one shared
// instance that has to be emptied around every test.
class SelectPadWndTest : public ::testing::Test {
 protected:
  // Clear drops the pads and ClearGroups the group list. Neither does the work of the other, so
  // both calls are needed.
  void SetUp() override {
    session = peer.SignInDemoUser();
    PadDataManager::Instance()->Clear();
    PadDataManager::Instance()->ClearGroups();
  }
  // Pending window work runs first, then leftover modal answers and errors are taken away, so that
  // nothing reaches the next test.
  void TearDown() override {
    ui_test::RunUntilIdle();
    ui_test::ClearModalAnswers();
    ui_test::TakeModalErrors();
    PadDataManager::Instance()->Clear();
    PadDataManager::Instance()->ClearGroups();
  }
  zu::demo::Model& Model() { return peer.Service().Model(); }

  // A group of the demo user with its pads on the service; the client's store knows the group (with
  // the pad count given, the service's by default) but none of its pads.
  int64_t AddGroup(const std::string& name, int pads, int knownCount = -1) {
    const int64_t id = Model().AddGroup(peer.DemoUserId(), name);
    Model().AddPads(peer.DemoUserId(), id, pads, name);
    // The store gets the id the service model handed out, so both sides mean the same group.
    // AddGroup("Short", 3, 5) puts three pads on the service while the store's entry says five.
    PadDataManager::Instance()->AddGroup({id, name, knownCount < 0 ? pads : knownCount});
    return id;
  }
  // The ids come in the order in which the model lists the pads, so tests can address a pad by
  // index.
  std::vector<int64_t> PadIds(int64_t groupId) {
    std::vector<int64_t> out;
    for (const auto& p : Model().Pads(peer.DemoUserId(), groupId)) out.push_back(p.padId);
    return out;
  }

  // The window shown, once every group has its rows.
  std::unique_ptr<SelectPadWnd> Open(int mode, size_t rows) {
    // The window object lives on the heap and goes to the caller, because its result is read after
    // the window itself has closed.
    auto wnd = std::make_unique<SelectPadWnd>(host.hwnd, mode);
    ::ShowWindow(wnd->GetHWND(), SW_SHOW);
    ui = std::make_unique<ui_test::Driver>(wnd->GetHWND());
    // The rows arrive with the answers of the service, so messages are pumped until the expected
    // number is there. EXPECT is used because ASSERT cannot leave a function that returns a value.
    EXPECT_TRUE(PumpUntil([&] { return Rows(L"vlay_group_list") == rows; }, 10));
    return wnd;
  }
  // Pad rows under a list: those with a check box.
  size_t Rows(const wchar_t* list) {
    auto* c = ui->FindAs<CContainerUI>(list);
    size_t n = 0;
    // A std::function lets the lambda call itself. Group headers have no control named opt_sel and
    // so do not count, and a missing list gives 0.
    std::function<void(CControlUI*)> walk = [&](CControlUI* control) {
      if (control->GetName() == L"opt_sel") ++n;
      if (auto* box = dynamic_cast<CContainerUI*>(control))
        for (int i = 0; i < box->GetCount(); ++i) walk(box->GetItemAt(i));
    };
    if (c) walk(c);
    return n;
  }
  // The check box of a pad's row in a list (the tree or the search page).
  COptionUI* CheckOf(const wchar_t* list, int64_t padId) {
    auto* c = ui->FindAs<CContainerUI>(list);
    COptionUI* found = nullptr;
    // The pad id sits in the user data of the name label, not on the check box. The walk therefore
    // finds the label, goes up to its parent and looks for the check box inside that row. It stops
    // descending once one is found, and the result stays null if the pad has no row.
    std::function<void(CControlUI*)> walk = [&](CControlUI* control) {
      if (control->GetName() == L"lab_name" && control->GetUserData() == std::to_wstring(padId).c_str())
        found = dynamic_cast<COptionUI*>(ui->Manager()->FindSubControlByName(control->GetParent(), L"opt_sel"));
      if (auto* box = dynamic_cast<CContainerUI*>(control))
        for (int i = 0; i < box->GetCount() && !found; ++i) walk(box->GetItemAt(i));
    };
    if (c) walk(c);
    return found;
  }
  CControlUI* HeaderPart(int64_t groupId, const wchar_t* name) {
    auto* list = ui->FindAs<CContainerUI>(L"vlay_group_list");
    for (int i = 0; list && i < list->GetCount(); ++i) {
      // Item 0 of a group's box is its header. The search is limited to it, and the group id on
      // the part tells the groups apart.
      auto* box = dynamic_cast<CContainerUI*>(list->GetItemAt(i));
      CControlUI* part = box ? ui->Manager()->FindSubControlByName(box->GetItemAt(0), name) : nullptr;
      if (part && GetGroupIdAttr(part) == groupId) return part;
    }
    return nullptr;
  }
  // A missing control or attribute gives an empty text, which differs from both "0" and "1" and so
  // fails either comparison.
  static std::wstring Sel(CControlUI* c) {
    const wchar_t* v = c ? c->GetCustomAttribute(L"sel") : nullptr;
    return v ? v : L"";
  }
  // Anything that is not a button gives an empty text, which matches none of the expected image
  // names.
  static std::wstring Image(CControlUI* c) {
    auto* b = dynamic_cast<CButtonUI*>(c);
    return b ? b->GetNormalImage().GetData() : L"";
  }
  // The search bar opened, the field focused (it takes the focus back 50 ms after the page switch)
  // and the text typed and searched for.
  bool Search(const std::wstring& text) {
    if (!ui->Click(L"btn_skip_search") || !ui->Click(L"edit_pad_name")) return false;
    CControlUI* edit = ui->Find(L"edit_pad_name");
    // Each check moves the test clock a small step on, so the delayed focus arrives without a real
    // wait. Typing has to wait until the field holds the focus.
    if (!PumpUntil(
            [&] {
              ui_test::AdvanceClock(10);
              return ui->Manager()->GetFocus() == edit;
            },
            5))
      return false;
    return ui->Type(text) && ui->Click(L"btn_search");
  }
  // The waiting window may not exist yet or may be hidden, and both count as idle.
  bool Idle(SelectPadWnd& wnd) {
    return PumpUntil([&] { return !wnd.GetWaiting() || !::IsWindowVisible(wnd.GetWaiting()->GetHWND()); }, 10);
  }

  // Members are destroyed in reverse order, so the driver goes first, then the owner window, and
  // the service peer last.
  shelltest::ServicePeer peer;
  zu::demo::Session session;
  uitest::OwnerWindow host{800, 600};
  std::unique_ptr<ui_test::Driver> ui;
};

// Three pads of the second group are picked before one of the first. The result must still begin
// with the first group, which relies on the first AddGroup call getting the smaller id.
TEST_F(SelectPadWndTest, PicksComeBackGroupByGroupInPickingOrderAfterOk) {
  const int64_t first = AddGroup("First", 2);
  const int64_t second = AddGroup("Second", 5);
  auto wnd = Open(0, 7);
  EXPECT_EQ(TextOf(*ui, L"lab_all_dev"), L"全部设备(7)");
  // One pad list request per group is expected, hence two.
  EXPECT_EQ(peer.Service().Requests(zu::demo::kPathPadList).size(), 2u);
  // Collapsed headers; the five-pad group opens to its rows, a header of 32 and a row of 24 each.
  auto* box = dynamic_cast<CContainerUI*>(HeaderPart(second, L"opt_root_extend")->GetParent()->GetParent());
  // The expand control's parent is the header and the header's parent is the group's box, whose
  // height covers header and rows.
  EXPECT_EQ(box->GetFixedHeight(), 32);
  ASSERT_TRUE(ui->Click(HeaderPart(second, L"opt_root_extend")));
  // Five rows make 32 + 5 * 24 = 152.
  EXPECT_EQ(box->GetFixedHeight(), 152);
  ASSERT_TRUE(ui->Click(HeaderPart(first, L"opt_root_extend")));

  const auto later = PadIds(second);
  const auto earlier = PadIds(first);
  for (int64_t id : {later[3], later[0], later[2]}) ASSERT_TRUE(ui->Click(CheckOf(L"vlay_group_list", id)));
  // Three of the group's five pads are picked, so its button shows the half state.
  EXPECT_EQ(Image(HeaderPart(second, L"opt_group_select_all")), L"MainUI/img/opt-sel-half.png");
  ASSERT_TRUE(ui->Click(CheckOf(L"vlay_group_list", earlier[1])));
  // Four of seven pads are picked overall. The half state shows in the image only, while the "sel"
  // attribute stays "0".
  EXPECT_EQ(Image(ui->Find(L"btn_dev_sel_all")), L"MainUI/img/opt-sel-half.png");
  EXPECT_EQ(Sel(ui->Find(L"btn_dev_sel_all")), L"0");

  // The handle is kept before the click so that IsWindow can be asked about the closed window
  // afterwards.
  const HWND hwnd = wnd->GetHWND();
  ASSERT_TRUE(ui->Click(L"btn_ok"));
  ui_test::RunUntilIdle();
  EXPECT_FALSE(::IsWindow(hwnd));
  const std::string expected = std::to_string(earlier[1]) + "," + std::to_string(later[3]) + "," +
                               std::to_string(later[0]) + "," + std::to_string(later[2]);
  EXPECT_EQ(wnd->GetSelectedPadIds(), expected);
  const auto pads = wnd->GetSelectedPads();
  // ASSERT ends the test on a wrong size, before pads[0] is read.
  ASSERT_EQ(pads.size(), 4u);
  EXPECT_EQ(pads[0].padName, Model().FindPad(earlier[1])->padName);
  EXPECT_EQ(pads[0].idcCode, "DEMO1");
  EXPECT_TRUE(pads[0].uploadServer.empty());
  EXPECT_FALSE(wnd->IsAutoInstall());
}

TEST_F(SelectPadWndTest, TheCloseButtonDropsThePicksAndTheModeDecidesTitleAndAutoInstall) {
  AddGroup("Only", 3);
  // The group is added once for both rounds, since closing a picker leaves the store's groups in
  // place.
  for (int mode : {0, 1}) {
    auto wnd = Open(mode, 3);
    EXPECT_EQ(ui->Find(L"opt_auto_install")->IsVisible(), mode == 1) << mode;
    if (mode == 1) {
      EXPECT_EQ(TextOf(*ui, L"lab_title"), L"上传到云手机");
      ASSERT_TRUE(ui->Select(L"opt_auto_install", 1));
    }
    ASSERT_TRUE(ui->Click(L"btn_dev_sel_all"));
    EXPECT_EQ(Sel(ui->Find(L"btn_dev_sel_all")), L"1");
    EXPECT_EQ(Image(ui->Find(L"btn_dev_sel_all")), L"Style/img/opt-sel.png");
    // Both rounds pick all three pads. OK keeps them, the close button must leave none.
    // Auto-install is ticked in mode 1 only, so mode 0 does not show what a cancel does to that
    // option.
    ASSERT_TRUE(ui->Click(mode == 1 ? L"btn_ok" : L"btn_close1"));
    ui_test::RunUntilIdle();
    EXPECT_EQ(wnd->GetSelectedPads().size(), mode == 1 ? 3u : 0u) << mode;
    EXPECT_EQ(wnd->GetSelectedPadIds().empty(), mode != 1) << mode;
    EXPECT_EQ(wnd->IsAutoInstall(), mode == 1) << mode;
  }
}

TEST_F(SelectPadWndTest, ASearchFollowsEveryPageOfItsAnswerAndNoMore) {
  AddGroup("Bulk", 450);
  AddGroup("Other", 2);
  auto wnd = Open(0, 452);
  // The requests that fill the tree must be over before the log is cleared, or they would be
  // counted among those of the search.
  ASSERT_TRUE(Idle(*wnd));
  peer.Service().ClearRequests();
  ASSERT_TRUE(Search(L"Bulk"));
  // The row count is tested first, so the waiting window is only asked for once all rows are
  // there.
  ASSERT_TRUE(
      PumpUntil([&] { return Rows(L"vlay_pad_list") == 450 && !::IsWindowVisible(wnd->GetWaiting()->GetHWND()); }, 20));
  const auto asked = peer.Service().Requests(zu::demo::kPathPadList);
  // Exactly three requests, with pages counted from 1: the search must not ask for a further page
  // after the last one. The two pads of "Other" must not show up either.
  ASSERT_EQ(asked.size(), 3u);
  for (size_t i = 0; i < asked.size(); ++i) {
    EXPECT_EQ(asked[i].params.at("page"), std::to_string(i + 1));
    EXPECT_EQ(asked[i].params.at("padNameOrCode"), "Bulk");
  }
  EXPECT_EQ(TextOf(*ui, L"lab_all_dev"), L"全部设备 -");
  // A search without a match shows an empty page and asks once.
  peer.Service().ClearRequests();
  ASSERT_TRUE(ui->Click(L"edit_pad_name"));
  ui->Find(L"edit_pad_name")->SetText(L"nothing-like-it");
  ASSERT_TRUE(ui->Click(L"btn_search"));
  // No rows could also mean that the answer is still on its way, so the waiting window has to be
  // gone as well.
  ASSERT_TRUE(PumpUntil([&] { return Rows(L"vlay_pad_list") == 0 && Idle(*wnd); }, 10));
  EXPECT_EQ(peer.Service().Requests(zu::demo::kPathPadList).size(), 1u);
}

// One pad is ticked on the search page, then looked at in the tree, found again and unticked. Both
// pages have to agree at every step.
TEST_F(SelectPadWndTest, ThePickOfTheSearchPageAndOfTheTreeIsOneEntry) {
  const int64_t group = AddGroup("Shared", 3);
  auto wnd = Open(0, 3);
  const int64_t pad = PadIds(group)[1];
  const std::string name = Model().FindPad(pad)->padName;
  ASSERT_TRUE(Search(::Utf8ToWide(name)));
  ASSERT_TRUE(PumpUntil([&] { return Rows(L"vlay_pad_list") == 1; }, 10));
  ASSERT_TRUE(ui->Click(CheckOf(L"vlay_pad_list", pad)));
  EXPECT_TRUE(CheckOf(L"vlay_group_list", pad)->IsSelected());
  EXPECT_EQ(Sel(ui->Find(L"btn_dev_sel_all")), L"1");  // all of the search page
  // Back on the tree the pick is there once; found again, the search row starts ticked.
  ASSERT_TRUE(ui->Click(L"btn_edit_clear"));
  EXPECT_EQ(TextOf(*ui, L"lab_all_dev"), L"全部设备(3)");
  // One of the tree's three pads is picked, so the button that was full for the single search row
  // is now half.
  EXPECT_EQ(Image(ui->Find(L"btn_dev_sel_all")), L"MainUI/img/opt-sel-half.png");
  EXPECT_EQ(wnd->GetSelectedPadIds(), std::to_string(pad));
  ASSERT_TRUE(ui->Click(L"edit_pad_name"));
  ui->Find(L"edit_pad_name")->SetText(::Utf8ToWide(name).c_str());
  ASSERT_TRUE(ui->Click(L"btn_search"));
  ASSERT_TRUE(PumpUntil([&] { return Rows(L"vlay_pad_list") == 1; }, 10));
  EXPECT_TRUE(CheckOf(L"vlay_pad_list", pad)->IsSelected());
  // Unticking on the search page must clear the tree's row and take the pad out of the result.
  ASSERT_TRUE(ui->Click(CheckOf(L"vlay_pad_list", pad)));
  EXPECT_FALSE(CheckOf(L"vlay_group_list", pad)->IsSelected());
  EXPECT_TRUE(wnd->GetSelectedPadIds().empty());
}

TEST_F(SelectPadWndTest, AnEmptySearchIsRefusedWithoutARequest) {
  AddGroup("G", 1);
  auto wnd = Open(0, 1);
  ASSERT_TRUE(Idle(*wnd));
  peer.Service().ClearRequests();
  std::wstring said;
  // The answer is set up before the search, because the message box opens during the search and
  // its text is checked directly afterwards.
  ui_test::DriveNextModal([&](HWND box) {
    ui_test::Driver d(box);
    said = TextOf(d, L"Msg");
    d.Click(L"btn_ok");
  });
  ASSERT_TRUE(Search(L""));
  EXPECT_EQ(said, L"请输入搜索内容");
  EXPECT_TRUE(peer.Service().Requests(zu::demo::kPathPadList).empty());
}

TEST_F(SelectPadWndTest, PadsTheStoreCountsButTheServiceLacksKeepSelectAllPartial) {
  // The group list counts five pads; its pad list gives three.
  const int64_t group = AddGroup("Short", 3, 5);
  auto wnd = Open(0, 3);
  // Three picks never reach the five pads counted, so the button does not become full. The second
  // click must therefore pick again and not drop the three picks.
  for (int click = 0; click < 2; ++click) {
    ASSERT_TRUE(ui->Click(L"btn_dev_sel_all"));
    EXPECT_EQ(Sel(ui->Find(L"btn_dev_sel_all")), L"0") << click;
    EXPECT_EQ(Image(ui->Find(L"btn_dev_sel_all")), L"MainUI/img/opt-sel-half.png") << click;
    EXPECT_EQ(wnd->GetSelectedPads().size(), 3u) << click;
  }
  // The group's own button counts the rows it holds: all of them.
  EXPECT_EQ(Image(HeaderPart(group, L"opt_group_select_all")), L"Style/img/opt-sel.png");
  // All rows of the group are picked at this point, so its button drops them.
  ASSERT_TRUE(ui->Click(HeaderPart(group, L"opt_group_select_all")));
  EXPECT_TRUE(wnd->GetSelectedPadIds().empty());
  ::DestroyWindow(wnd->GetHWND());
}

// The expected row count of 0 holds from the start, so Open has nothing to wait for.
TEST_F(SelectPadWndTest, AUserWithoutGroupsSeesNoRowsAndGetsNothing) {
  auto wnd = Open(0, 0);
  EXPECT_EQ(TextOf(*ui, L"lab_all_dev"), L"全部设备(0)");
  ASSERT_TRUE(ui->Click(L"btn_ok"));
  EXPECT_TRUE(wnd->GetSelectedPadIds().empty());
}

}  // namespace
