// Checking every pad of the device tab and rebooting them from the batch menu.
#include "journey_steps.h"

namespace zu::journey {
namespace {

TEST_F(Journey, TheBatchMenuRebootsTheCheckedPads) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  auto area = DeviceArea(*main, 0);
  ASSERT_TRUE(area);
  // The boxes are ticked before the menu opens, since the batch entry acts on the checked pads.
  ASSERT_TRUE(stack().ClickControl(*area, "opt_sel_all"));
  ASSERT_TRUE(stack().ClickControl(*area, "btn_menu_batch"));
  const auto menu = stack().WaitForWindow(DemoStack::Window("PopBatchUI", ""), 10, "the batch menu");
  ASSERT_TRUE(menu);
  SkinLayout items("MainUI/xml/PopBatchUI.xml", menu->rect);
  ASSERT_TRUE(stack().ClickControl(items, "btn_batch_reboot"));

  const auto dialog = stack().WaitForWindow(DemoStack::Window("RebotAlertUI", ""), 10, "the reboot question");
  ASSERT_TRUE(dialog);
  SkinLayout question("PopUI/RebootAlertUI.xml", dialog->rect);
  question.SelectTab("main_layout", 0);
  // The request log keeps growing, so its length is taken before the click. With 12 lines logged
  // by then, the search starts at index 12 and an earlier reboot request cannot satisfy the wait.
  const std::size_t before = stack().ServiceRequests().size();
  ASSERT_TRUE(stack().ClickControl(question, "reboot_btn"));
  EXPECT_TRUE(stack().WaitFor(
      [&] {
        // The log is fetched again on every poll; the match needs the service's answer, status 200
        // with code 0, not merely the request.
        const auto lines = stack().ServiceRequests();
        for (std::size_t i = before; i < lines.size(); ++i)
          if (lines[i].find("/device/task/reboot -> 200 code 0") != std::string::npos) return true;
        return false;
      },
      15, "the service to take the batch reboot"));
}

}  // namespace
}  // namespace zu::journey
