// A group deleted from its header's menu: the service forgets it and its pads show in the default group.
#include "journey_steps.h"

namespace zu::journey {
namespace {

TEST_F(Journey, AGroupIsDeletedFromItsHeadersMenuOnceTheUserConfirms) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  auto area = DeviceArea(*main, 0);
  ASSERT_TRUE(area);
  // The tree's first two groups: the default group, then the demo account's "Work".
  ASSERT_TRUE(area->Include("vlay_group", "DeviceUI/ListHeaderUI.xml"));
  ASSERT_TRUE(area->Include("vlay_group", "DeviceUI/ListHeaderUI.xml"));
  const auto work = area->Part(3);
  ASSERT_TRUE(work);
  user().RightClick(work->CenterX(), work->CenterY());
  const auto menu = stack().WaitForWindow(DemoStack::Window("MenuWnd", ""), 10, "the group menu");
  ASSERT_TRUE(menu);
  SkinLayout entries("Group/GroupMenu.xml", menu->rect);
  ASSERT_TRUE(stack().ClickControl(entries, "del_group"));
  const auto confirm =
      stack().WaitForWindow(DemoStack::Window(kAnyClass, "系统提示"), 10, "the box asking to delete the group");
  ASSERT_TRUE(confirm);
  SkinLayout box("LoginUI/MsgBox.xml", confirm->rect);
  ASSERT_TRUE(stack().ClickControl(box, "yes_button"));
  // The service deletes the group, and the client asks for the groups and their pads again.
  EXPECT_TRUE(stack().WaitFor(
      [&] {
        bool deleted = false, reloaded = false;
        for (const auto& line : stack().ServiceRequests()) {
          if (line.find("/device/pad/delete-group -> 200 code 0") != std::string::npos) deleted = true;
          if (deleted && line.find("/device/pad/get-groups -> 200 code 0") != std::string::npos) reloaded = true;
        }
        return reloaded;
      },
      20, "the group deleted at the service and the groups asked for again"));
}

}  // namespace
}  // namespace zu::journey
