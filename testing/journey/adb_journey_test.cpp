// A user ticks one pad, opens ADB from the batch menu and, once the window shows the pad connected, copies
// its local address and reaches the pad with adb from a terminal, through the pad's SSH tunnel.
#include "journey_steps.h"

namespace zu::journey {
namespace {

// The row's state text once the tunnel is up; before, it is grey.
constexpr uint32_t kConnectedText = 0x4060FF;

TEST_F(AdbJourney, OnePadTickedForAdbIsReachedWithAdbThroughItsTunnel) {
  if (!testkit::AdbTool::Available()) GTEST_SKIP() << "adb is not installed";
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  ASSERT_TRUE(SwitchToListView(*main));
  ASSERT_TRUE(FirstListRowPlayButton(*main));
  ASSERT_TRUE(CheckFirstListRow(*main));
  auto area = DeviceArea(*main, 1);
  ASSERT_TRUE(area);
  ASSERT_TRUE(stack().ClickControl(*area, "btn_menu_batch"));
  const auto menu = stack().WaitForWindow(DemoStack::Window("PopBatchUI", ""), 10, "the batch menu");
  ASSERT_TRUE(menu);
  SkinLayout items("MainUI/xml/PopBatchUI.xml", menu->rect);
  ASSERT_TRUE(stack().ClickControl(items, "btn_adb"));

  const auto window = stack().WaitForWindow(DemoStack::Window("ADB", ""), 15, "the ADB window");
  ASSERT_TRUE(window);
  // The connected row: its address and copy button show, its connect button gives way to disconnect.
  SkinLayout adb("ADB/ADBUI.xml", window->rect);
  adb.SetVisible("pad_list", true);
  adb.SetVisible("empty_layout", false);
  adb.SetVisible("connect_all_btn", true);
  adb.SetVisible("unconnect_all_btn", true);
  ASSERT_TRUE(adb.Include("pad_list", "ADB/ADBPadItem.xml", -1, {"connect_btn"}));
  adb.SetVisible("address_label", true);
  adb.SetVisible("copy_btn", true);
  adb.SetVisible("disconnect_btn", true);
  const auto state = adb.Find("state_label");
  ASSERT_TRUE(state);
  // The service switches ADB on after a few polls a second apart, then names the tunnel.
  EXPECT_TRUE(stack().WaitFor([&] { return stack().AreaShows(*state, kConnectedText, 40, 20); }, 40,
                              "the pad's row to show it connected"));

  ASSERT_TRUE(stack().ClickControl(adb, "copy_btn"));
  std::string address;
  stack().WaitFor(
      [&] {
        address = user().ClipboardText(2).value_or("");
        return address.rfind("127.0.0.1:", 0) == 0;
      },
      10, "the row's address on the clipboard");
  ASSERT_EQ(address.rfind("127.0.0.1:", 0), 0u) << address;

  const testkit::AdbTool& terminal = *stack().adb();
  // As a user at a terminal does, a connect that hangs on a loaded machine is given up and tried again.
  testkit::ToolResult r;
  for (int attempt = 0; attempt < 3 && r.output.find("connected to " + address) == std::string::npos; ++attempt)
    r = terminal.Run({"connect", address}, 15);
  ASSERT_NE(r.output.find("connected to " + address), std::string::npos) << r.output;
  r = terminal.Run({"-s", address, "shell", "getprop", "ro.serialno"});
  EXPECT_NE(r.output.find(padCodes()[0]), std::string::npos) << r.output;
  r = terminal.Run({"-s", address, "shell", "echo", "through-the-tunnel"});
  EXPECT_NE(r.output.find("through-the-tunnel"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace zu::journey
