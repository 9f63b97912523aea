// A user checks every pad, renames the own ones from the batch menu by a numbering rule, and the device list
// reads the new names from the service.
#include "journey_steps.h"

namespace zu::journey {
namespace {

TEST_F(Journey, TheBatchMenuRenamesTheCheckedPadsAndTheListReloads) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  auto area = DeviceArea(*main, 0);
  ASSERT_TRUE(area);
  ASSERT_TRUE(stack().ClickControl(*area, "opt_sel_all"));
  ASSERT_TRUE(stack().ClickControl(*area, "btn_menu_batch"));
  const auto menu = stack().WaitForWindow(DemoStack::Window("PopBatchUI", ""), 10, "the batch menu");
  ASSERT_TRUE(menu);
  SkinLayout items("MainUI/xml/PopBatchUI.xml", menu->rect);
  ASSERT_TRUE(stack().ClickControl(items, "btn_batch_rename"));
  // The demo user has a pad another account shares with it: the rename leaves it out and says so.
  const auto left = stack().WaitForWindow(DemoStack::Window("MsgBox", "系统提示"), 10, "the note on the shared pad");
  ASSERT_TRUE(left);
  SkinLayout note("LoginUI/MsgBox.xml", left->rect);
  ASSERT_TRUE(stack().ClickControl(note, "yes_button"));

  const auto rename = stack().WaitForWindow(DemoStack::Window("PadRenameUI", ""), 10, "the rename window");
  ASSERT_TRUE(rename);
  SkinLayout form("MainUI/xml/RenameDeviceListUI.xml", rename->rect);
  ASSERT_TRUE(stack().TypeInto(form, "fornt_input_edit", "Jr"));
  const std::size_t before = stack().ServiceRequests().size();
  ASSERT_TRUE(stack().ClickControl(form, "confirm_rename_btn"));

  const auto box = stack().WaitForWindow(DemoStack::Window("MsgBox", ""), 15, "the rename's success box");
  ASSERT_TRUE(box);
  SkinLayout answer("LoginUI/MsgBox.xml", box->rect);
  const auto seen = [&](const std::string& what, std::size_t from) {
    const auto lines = stack().ServiceRequests();
    for (std::size_t i = from; i < lines.size(); ++i)
      if (lines[i].find(what) != std::string::npos) return i + 1;
    return std::size_t{0};
  };
  const std::size_t renamed = seen("/device/pad/batch-update-name -> 200 code 0", before);
  EXPECT_GT(renamed, 0u);
  ASSERT_TRUE(stack().ClickControl(answer, "yes_button"));
  EXPECT_TRUE(stack().WaitFor([&] { return seen("/device/pad/detail-info-list -> 200 code 0", renamed) > 0; }, 15,
                              "the device list to read the pads again"));
  const auto renameWindow = DemoStack::Window("PadRenameUI", "");
  EXPECT_TRUE(stack().WaitFor(
      [&] {
        for (const SeenWindow& w : user().Windows())
          if (renameWindow(w)) return false;
        return true;
      },
      10, "the rename window to close"));
}

}  // namespace
}  // namespace zu::journey
