// Installing a market app: the device area's install button opens the batch install window for the
// checked pads, a version picked on its market tab is installed, and the pad's screen then shows the
// app among its tiles; the store tab shows the market's cards with their icons.
#include "journey_steps.h"
#include "skin_layout.h"
#include "wait_until.h"

namespace zu::journey {
namespace {

constexpr uint32_t kChosenOption = 0x2F6BFF;

TEST_F(Journey, AMarketAppInstalledOnTheCheckedPadsAppearsAmongThePadsTiles) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  const std::string pad = padCodes().at(0);
  ASSERT_EQ(stack().PadControl("apps " + pad).value_or("?"), "apps") << "no app before the install";

  // The store tab lists the market's apps as cards with their icons.
  SkinLayout window("MainUI/xml/MainUI.xml", main->rect);
  ASSERT_TRUE(stack().ClickControl(window, "opt_app"));
  window.SelectTab("tab_main", 3);
  const auto host = window.Find("vlay_app_store");
  ASSERT_TRUE(host);
  SkinLayout store("Module/AppStore/xml/AppStoreUI.xml", *host);
  // The tab takes clicks once it is drawn: its first page's option shows chosen.
  const auto myApps = store.Find("opt_my_app");
  ASSERT_TRUE(myApps);
  ASSERT_TRUE(stack().WaitFor([&] { return stack().AreaShows(*myApps, kChosenOption, 12, 400); }, 30,
                              "the store tab drawn with its first page chosen"));
  ASSERT_TRUE(stack().ClickControl(store, "opt_market_app"));
  ASSERT_TRUE(store.Include("tab_app", "Module/AppStore/xml/MyAppUI.xml"));
  ASSERT_TRUE(store.Include("tab_app", "Module/AppStore/xml/MarketUI.xml"));
  store.SelectTab("tab_app", 1);
  store.SetVisible("btn_upload", false);
  ASSERT_TRUE(store.Include("tile_market_app", "Module/AppStore/xml/MarketInfoItem.xml"));
  const auto cell = store.Part(2);
  ASSERT_TRUE(cell);
  // A card keeps its skin's size in its cell; the first app's icon is a picture of its own colour.
  SkinLayout card("Module/AppStore/xml/MarketInfoItem.xml", ScreenRect{cell->x, cell->y, 300, 96});
  const auto icon = card.Find("lab_ico");
  ASSERT_TRUE(icon);
  EXPECT_TRUE(stack().WaitFor([&] { return stack().AreaShows(*icon, 0xF4511E, 12, 400); }, 30, "the first icon"));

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
