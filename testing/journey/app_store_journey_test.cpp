// Installing a market app: the device area's install button opens the batch install window for the
// checked pads, a version picked on its market tab is installed, and the pad's screen then shows the
// app among its tiles; the store tab shows the market's cards with their icons.
#include "journey_steps.h"
#include "skin_layout.h"
#include "wait_until.h"

namespace zu::journey {
namespace {

TEST_F(Journey, AMarketAppInstalledOnTheCheckedPadsAppearsAmongThePadsTiles) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  const std::string pad = padCodes().at(0);
  ASSERT_EQ(stack().PadControl("apps " + pad).value_or("?"), "apps") << "no app before the install";

  // The store tab lists the market's apps as cards with their icons.
  EXPECT_TRUE(OpenMarketFirstCard(*main)) << "the store tab's first card with its icon";

  SkinLayout window("MainUI/xml/MainUI.xml", main->rect);
  // Back on the device list, the checked pads go to the batch install window.
  ASSERT_TRUE(stack().ClickControl(window, "opt_pad"));
  auto area = DeviceArea(*main, 0);
  ASSERT_TRUE(area);
  ASSERT_TRUE(stack().ClickControl(*area, "opt_sel_all"));
  ASSERT_TRUE(stack().ClickControl(*area, "btn_app_install"));
  const auto batch = stack().WaitForWindow(DemoStack::Window("BatchInstallWnd", ""), 10, "the batch install window");
  ASSERT_TRUE(batch);
  SkinLayout form("Batch/BatchInstallWnd.xml", batch->rect);
  ASSERT_TRUE(stack().ClickControl(form, "opt_market"));
  form.SelectTab("tab_app", 1);
  const auto list = form.Find("tile_market_app");
  ASSERT_TRUE(list);
  SkinLayout row("Batch/AppInstallIitem.xml", ScreenRect{list->x, list->y, list->width, 48});
  const auto name = row.Find("lab_name");
  ASSERT_TRUE(name);
  ASSERT_TRUE(stack().WaitFor([&] { return stack().AreaShows(*name, 0x1F2329, 60, 8); }, 10, "the market's rows"));
  // The pick enables the install button (blue); a click a loaded machine lost is given again.
  const auto install = form.Find("btn_ok");
  ASSERT_TRUE(install);
  bool enabled = false;
  for (int attempt = 0; attempt < 3 && !enabled; ++attempt) {
    ASSERT_TRUE(stack().ClickControl(row, "opt_sel"));
    enabled = testkit::WaitUntil([&] { return stack().AreaShows(*install, 0x2F6BFF, 12, 200); }, 5);
  }
  ASSERT_TRUE(enabled);
  ASSERT_TRUE(stack().ClickControl(form, "btn_ok"));

  // The install reaches the pad, whose screen shows the app's tile, stopped.
  EXPECT_TRUE(stack().WaitFor([&] { return stack().PadControl("apps " + pad) == "apps com.demo.notes=stopped"; }, 20,
                              "the app's tile on the pad"));
}

}  // namespace
}  // namespace zu::journey
