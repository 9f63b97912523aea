// The batch rename window against the demo service: the preview the user sees, the names the service
// keeps, a refused batch and a refused pad, and the result box.
#include <gtest/gtest.h>

#include <chrono>

#include "DeviceOps/PadRenameUI.h"
#include "DeviceOps/operation_windows.h"
#include "DeviceOps/ops_window_test_env.h"
#include "DeviceOps/rename_result_box.h"
#include "duilib/Control/UIEdit.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;
using opstest::TextOf;

namespace {

const auto* g_env = ::testing::AddGlobalTestEnvironment(new opstest::UiEnvironment);
constexpr const char* kRenamePath = "/api/v1/device/pad/batch-update-name";

class RenameWindowTest : public opstest::OpsWindowTest {
 protected:
  void TearDown() override {
    if (window && ::IsWindow(window->GetHWND())) ::DestroyWindow(window->GetHWND());
    ui_test::RunUntilIdle();
    window.reset();
    OpsWindowTest::TearDown();
  }
  ui_test::Driver Open(const std::vector<PadInfo>& pads) {
    window = std::make_unique<PadRenameUI>(main.GetHWND());
    window->SetPadList(pads);
    ::ShowWindow(window->GetHWND(), SW_SHOW);
    return ui_test::Driver(window->GetHWND());
  }
  // Types into an edit and waits for its delayed length check.
  bool Type(ui_test::Driver& ui, const wchar_t* edit, const std::wstring& text) {
    if (!ui.TypeText(edit, text)) return false;
    const auto typed = std::chrono::steady_clock::now();
    return zu::testkit::PumpUntil(
        [&] { return std::chrono::steady_clock::now() - typed > std::chrono::milliseconds(150); }, 5);
  }
  std::unique_ptr<PadRenameUI> window;
};

TEST_F(RenameWindowTest, TwelvePadsTakeTheRuleTheServiceKeepsTheNamesAndTheListReloads) {
  Model().AddPads(peer.DemoUserId(), 0, 12, "Extra");
  const std::vector<PadInfo> pads = Pads(12);
  ui_test::Driver ui = Open(pads);
  EXPECT_EQ(TextOf(ui, L"index_input_edit"), "01");
  ASSERT_TRUE(Type(ui, L"fornt_input_edit", L"A"));
  ASSERT_TRUE(Type(ui, L"back_input_edit", L"B"));
  const std::vector<std::wstring> preview = window->PreviewNames();
  ASSERT_EQ(preview.size(), 12u);
  EXPECT_EQ(preview.front(), L"A01B");
  EXPECT_EQ(preview.back(), L"A12B");
  EXPECT_TRUE(ui.SavePng(Png("rename-preview")));

  std::string boxText;
  ui_test::DriveNextModal([&](HWND box) {
    ui_test::Driver b(box);
    boxText = TextOf(b, L"Msg");
    b.Click(L"yes_button");
  });
  ASSERT_TRUE(ui.Click(L"confirm_rename_btn"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !::IsWindow(window->GetHWND()); }, 10));
  EXPECT_EQ(boxText, "修改名称成功");
  for (size_t i = 0; i < pads.size(); ++i)
    EXPECT_EQ(NameOf(pads[i].padId), "A" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1) + "B");
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return main.reloads == 1; }, 5));
}

TEST_F(RenameWindowTest, ARefusedBatchKeepsTheWindowOpenAndTheBoxNamesIt) {
  Model().AddPads(peer.DemoUserId(), 0, 501, "Many");
  const std::vector<PadInfo> pads = Pads(501);
  peer.Service().SetFault(kRenamePath, zu::demo::Fault::Error(1106127, "名称不可用").Times(1));
  ui_test::Driver ui = Open(pads);
  ASSERT_TRUE(Type(ui, L"fornt_input_edit", L"N"));
  std::string failText;
  ui_test::DriveNextModal([&](HWND box) {
    ui_test::Driver b(box);
    failText = TextOf(b, L"fail_edit");
    EXPECT_TRUE(b.SavePng(Png("rename-batch-refused")));
    b.Click(L"know_btn");
  });
  ASSERT_TRUE(ui.Click(L"confirm_rename_btn"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !failText.empty(); }, 15));
  EXPECT_EQ(failText, "以下批次修改失败：\n1: 名称不可用");
  EXPECT_TRUE(::IsWindow(window->GetHWND()));
  // Two requests of 500 and 1 pads; the second batch (the highest pad id) took its name.
  const auto sent = peer.Service().Requests(kRenamePath);
  ASSERT_EQ(sent.size(), 2u);
  int64_t last = 0;
  for (const PadInfo& p : pads) last = std::max(last, p.padId);
  EXPECT_EQ(sent[1].params.at("padIds"), std::to_string(last));
  EXPECT_EQ(NameOf(last), "N501");
  EXPECT_NE(NameOf(pads.front().padId), "N001");
}

TEST_F(RenameWindowTest, APadTheServiceLeavesOutIsNamedInTheWarningBox) {
  std::vector<PadInfo> pads = Pads(3);
  ASSERT_EQ(pads.size(), 3u);
  // The second pad went to another account after the list was read.
  zu::demo::Pad moved = *Model().FindPad(pads[1].padId);
  moved.userId = Model().AddUser("other@corvane.test", "pw");
  ASSERT_TRUE(Model().UpdatePad(moved));
  ui_test::Driver ui = Open(pads);
  ASSERT_TRUE(Type(ui, L"back_input_edit", L"-x"));
  std::string failText;
  CControlUI* icon = nullptr;
  std::wstring iconImage;
  ui_test::DriveNextModal([&](HWND box) {
    ui_test::Driver b(box);
    failText = TextOf(b, L"fail_edit");
    icon = b.Find(L"tip_ctrl");
    if (icon) iconImage = icon->GetBkImage().GetData();
    b.Click(L"know_btn");
  });
  ASSERT_TRUE(ui.Click(L"confirm_rename_btn"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !failText.empty(); }, 10));
  EXPECT_EQ(failText, "以下设备修改失败：\n" + pads[1].padCode);
  EXPECT_EQ(iconImage, L"MsgBox/warn_icon_24.png");
  EXPECT_EQ(NameOf(pads[0].padId), "1-x");
  EXPECT_EQ(NameOf(pads[2].padId), "3-x");
  EXPECT_TRUE(::IsWindow(window->GetHWND()));
}

TEST_F(RenameWindowTest, TheEditsRefuseBadCharactersAndCutNamesAtWholeCharacters) {
  ui_test::Driver ui = Open(Pads(3));
  ASSERT_TRUE(Type(ui, L"fornt_input_edit", L"ab"));
  ASSERT_TRUE(Type(ui, L"fornt_input_edit", L","));
  EXPECT_EQ(TextOf(ui, L"fornt_input_edit"), "ab");
  ASSERT_TRUE(Type(ui, L"fornt_input_edit", L" "));
  EXPECT_EQ(TextOf(ui, L"fornt_input_edit"), "ab");
  // Start "1" and a back text of 40 bytes leave 9 bytes: "ab" and two ideographs (6 bytes) fit,
  // a third would split across the limit and goes whole.
  ui.Find(L"fornt_input_edit")->SetText(L"");
  ASSERT_TRUE(Type(ui, L"back_input_edit", std::wstring(40, L'b')));
  ASSERT_TRUE(Type(ui, L"fornt_input_edit", L"ab云手机"));
  EXPECT_EQ(TextOf(ui, L"fornt_input_edit"), "ab云手");
  EXPECT_EQ(window->PreviewNames().front(), L"ab云手1" + std::wstring(40, L'b'));
}

TEST_F(RenameWindowTest, TheStartNumberWidensTheRowsAndItsLimitsHold) {
  struct Case {
    size_t pads;
    const wchar_t* typed;
    const char* committed;
    const wchar_t* first;
    const wchar_t* last;
  } cases[] = {
      {3, L"9", "9", L"09", L"11"},             // the preview widens to the last number's digits
      {20, L"9990", "9980", L"9980", L"9999"},  // the last number may not pass 10000
      {3, L"", "", L"1", L"3"},
  };
  Model().AddPads(peer.DemoUserId(), 0, 20, "Start");
  for (const Case& c : cases) {
    ui_test::Driver ui = Open(Pads(c.pads));
    auto* start = ui.FindAs<CEditUI>(L"index_input_edit");
    ASSERT_NE(start, nullptr);
    start->SetText(L"");
    if (*c.typed) {
      ASSERT_TRUE(ui.TypeText(L"index_input_edit", c.typed));
    }
    ASSERT_TRUE(ui.MoveTo(POINT{5, 5}));  // leaving the edit commits the start
    ui_test::RunUntilIdle();
    if (*c.typed) {
      EXPECT_EQ(TextOf(ui, L"index_input_edit"), c.committed) << c.pads;
      const auto names = window->PreviewNames();
      EXPECT_EQ(names.front(), c.first);
      EXPECT_EQ(names.back(), c.last);
    }
    ::DestroyWindow(window->GetHWND());
    ui_test::RunUntilIdle();
  }
  // The minus button keeps the start's width: "9" gives "8".
  ui_test::Driver ui = Open(Pads(3));
  ui.Find(L"index_input_edit")->SetText(L"9");
  ASSERT_TRUE(ui.Click(L"btn_index_sub"));
  EXPECT_EQ(TextOf(ui, L"index_input_edit"), "8");
}

TEST_F(RenameWindowTest, TheBatchMenuLeavesOutPadsSharedWithTheUser) {
  std::vector<PadInfo> pads = Pads(2);
  for (PadInfo& p : pads) p.authStatus = "2";
  std::vector<std::string> boxes;
  ui_test::WatchModals([&](CWindowWnd* w) {
    ui_test::Driver b(w->GetHWND());
    boxes.push_back(TextOf(b, L"Msg"));
  });
  ui_test::AnswerNextModal(L"yes_button");
  ui_test::AnswerNextModal(L"yes_button");
  deviceops::OpenRename(main.GetHWND(), pads);
  ui_test::WatchModals(nullptr);
  EXPECT_EQ(boxes, (std::vector<std::string>{"已经筛去被授权设备", "无有效设备，请重新选择"}));
}

TEST(RenameResultBox, TheKindChoosesThePageTheIconAndTheSize) {
  UpdateNameBox error(nullptr, UpdateNameBox::kError, L"一\n二\n三");
  ui_test::Driver e(error.GetHWND());
  auto* tabs = e.FindAs<CTabLayoutUI>(L"tab_layout");
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->GetCurSel(), 1);
  EXPECT_EQ(std::wstring(e.Find(L"tip_ctrl")->GetBkImage().GetData()), L"MsgBox/error_btn_24.png");
  RECT rc{};
  ::GetWindowRect(error.GetHWND(), &rc);
  EXPECT_EQ(rc.bottom - rc.top, 3 * 20 + 140);
  UpdateNameBox one(nullptr, UpdateNameBox::kError, L"一");
  ::GetWindowRect(one.GetHWND(), &rc);
  EXPECT_EQ(rc.bottom - rc.top, 20 + 140);
  ::DestroyWindow(error.GetHWND());
  ::DestroyWindow(one.GetHWND());

  UpdateNameBox ok(nullptr, UpdateNameBox::kSuccess, L"已修改");
  ui_test::Driver s(ok.GetHWND());
  EXPECT_EQ(s.FindAs<CTabLayoutUI>(L"tab_layout")->GetCurSel(), 0);
  EXPECT_EQ(TextOf(s, L"succes_label"), "已修改");
  ::GetWindowRect(ok.GetHWND(), &rc);
  EXPECT_EQ(rc.right - rc.left, 232);
  ::DestroyWindow(ok.GetHWND());
  ui_test::RunUntilIdle();
}

TEST(RenameGuide, TwoPagesThenItCloses) {
  opstest::MainStandIn owner;
  owner.Create(nullptr, L"owner", WS_POPUP, 0, 0, 0, 800, 600);
  PadRenameGuardUI guide(owner.GetHWND());
  ::ShowWindow(guide.GetHWND(), SW_SHOW);
  ui_test::Driver ui(guide.GetHWND());
  EXPECT_FALSE(ui.Find(L"last_btn")->IsVisible());
  EXPECT_EQ(TextOf(ui, L"next_btn"), "下一步");
  EXPECT_EQ(std::wstring(ui.Find(L"main_layout")->GetBkImage().GetData()), L"VerIntro/rename_1.png");
  ASSERT_TRUE(ui.Click(L"next_btn"));
  EXPECT_TRUE(ui.Find(L"last_btn")->IsVisible());
  EXPECT_EQ(TextOf(ui, L"next_btn"), "去体验");
  ASSERT_TRUE(ui.Click(L"last_btn"));
  EXPECT_EQ(guide.Page(), 1);
  ASSERT_TRUE(ui.Click(L"next_btn"));
  ASSERT_TRUE(ui.Click(L"next_btn"));
  ui_test::RunUntilIdle();
  EXPECT_FALSE(::IsWindow(guide.GetHWND()));
  // Without a parent window the guide does not stay.
  PadRenameGuardUI orphan(nullptr);
  EXPECT_FALSE(::IsWindow(orphan.GetHWND()));
  ::DestroyWindow(owner.GetHWND());
  ui_test::RunUntilIdle();
}

}  // namespace
