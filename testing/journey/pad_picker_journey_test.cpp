// The pad picker as the store's install and the cloud disk's send-to-pads open it: it shows the groups
// and, expanded or searched, their pads; only the pads ticked in it get the app or the file.
#include <fstream>

#include "journey_steps.h"
#include "skin_layout.h"
#include "wait_until.h"

namespace zu::journey {
namespace {

constexpr uint32_t kDarkText = 0x1F2329;
constexpr uint32_t kTicked = 0x2F6BFF;

// The picker laid out as the user sees it: the first group's header, then (expanded) its first rows.
struct PickerView {
  SkinLayout form;
  std::vector<std::unique_ptr<SkinLayout>> parts;  // [0] the header, [1..] the pad rows
  PickerView(const ScreenRect& window, const char* list, bool header, int rows)
      : form("Module/AppStore/xml/SelectPadWnd.xml", window) {
    form.SetVisible("btn_skip_search", header);
    form.SetVisible("hlay_search", !header);
    if (!header) form.SelectTab("tab_main", 1);
    if (header) form.Include(list, "Module/AppStore/xml/GroupItemUI.xml");
    for (int i = 0; i < rows; ++i) form.Include(list, "Module/AppStore/xml/PadItemUI.xml");
    for (int i = 0; i < (header ? 1 : 0) + rows; ++i)
      if (const auto place = form.Part(static_cast<std::size_t>(i)))
        parts.push_back(std::make_unique<SkinLayout>(
            i == 0 && header ? "Module/AppStore/xml/GroupItemUI.xml" : "Module/AppStore/xml/PadItemUI.xml", *place));
  }
};

class PadPickerJourney : public Journey {
 protected:
  // Waits for the picker, checks it lists the groups by name, and returns it.
  std::optional<SeenWindow> WaitForPicker() {
    const auto picker = stack().WaitForWindow(DemoStack::Window("SelectPadWnd", ""), 10, "the pad picker");
    if (!picker) return std::nullopt;
    PickerView view(picker->rect, "vlay_group_list", true, 0);
    const auto header = view.form.Part(0);
    if (!header || !stack().WaitFor([&] { return stack().AreaShows(*header, kDarkText, 60, 20); }, 10,
                                    "the first group's name in the picker"))
      return std::nullopt;
    return picker;
  }
  // Ticks the row's check box; true once it shows ticked. A click toggles, so it is given again only after a
  // wait long enough for a loaded machine to draw the first (a lost click is rarer than a late paint).
  bool Tick(SkinLayout& row) {
    const auto check = row.Find("opt_sel");
    if (!check) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (!stack().ClickControl(row, "opt_sel")) return false;
      if (testkit::WaitUntil([&] { return stack().AreaShows(*check, kTicked, 20, 60); }, 30)) return true;
    }
    ADD_FAILURE() << "the pad's check box never showed ticked";
    return false;
  }
  bool Confirm(const SeenWindow& picker) {
    SkinLayout form("Module/AppStore/xml/SelectPadWnd.xml", picker.rect);
    return stack().ClickControl(form, "btn_ok") &&
           stack().WaitFor([&] { return !user().Refresh(picker); }, 10, "the picker closed");
  }
};

TEST_F(PadPickerJourney, AMarketAppInstalledOnPadsPickedInThePickerAppearsAmongTheirTiles) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  const auto card = OpenMarketFirstCard(*main);
  ASSERT_TRUE(card);
  ASSERT_TRUE(stack().ClickControl(*card, "btn_app_handle"));
  const auto menu = stack().WaitForWindow(DemoStack::Window("AppHandleWnd", ""), 10, "the app's action menu");
  ASSERT_TRUE(menu);
  SkinLayout actions("Module/AppStore/xml/AppHandleWnd.xml", menu->rect);
  ASSERT_TRUE(stack().ClickControl(actions, "btn_batch_install"));

  // The first group opens on its pads; the first two are ticked.
  const auto picker = WaitForPicker();
  ASSERT_TRUE(picker);
  PickerView view(picker->rect, "vlay_group_list", true, 3);
  ASSERT_EQ(view.parts.size(), 4u);
  ASSERT_TRUE(stack().ClickControl(*view.parts[0], "opt_root_extend"));
  const auto third = view.form.Part(3);
  ASSERT_TRUE(third);
  ASSERT_TRUE(stack().WaitFor([&] { return stack().AreaShows(*third, kDarkText, 60, 20); }, 10, "the group's pads"));
  ASSERT_TRUE(Tick(*view.parts[1]));
  ASSERT_TRUE(Tick(*view.parts[2]));
  ASSERT_TRUE(Confirm(*picker));

  // The ticked pads show the app's tile; the pad left unticked none.
  for (int i = 0; i < 2; ++i) {
    const std::string pad = padCodes().at(static_cast<std::size_t>(i));
    EXPECT_TRUE(stack().WaitFor([&] { return stack().PadControl("apps " + pad) == "apps com.demo.notes=stopped"; }, 20,
                                "the app's tile on " + pad));
  }
  EXPECT_EQ(stack().PadControl("apps " + padCodes().at(2)).value_or("?"), "apps");
}

TEST_F(PadPickerJourney, ACloudFileSentToAPadFoundInThePickersSearchIsKeptOnThatPad) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  const std::string name = "journey-disk-to-pad.txt";
  const std::string file = stack().root() + "/" + name;
  std::ofstream(file, std::ios::binary) << std::string(4000, 'd');
  ASSERT_TRUE(UploadToCloudDisk(*main, file));

  // Back on all files, the uploaded file is chosen and sent to pads.
  SkinLayout window("MainUI/xml/MainUI.xml", main->rect);
  window.SelectTab("tab_main", 2);
  const auto host = window.Find("vlay_cloud_disk");
  ASSERT_TRUE(host);
  SkinLayout panel("Upload/CloudDiskUI.xml", *host);
  ASSERT_TRUE(stack().ClickControl(panel, "opt_all_files"));
  const auto pages = panel.Find("disk_tab_layout");
  ASSERT_TRUE(pages);
  SkinLayout files("Upload/CloudDiskFilesUI.xml", *pages);
  files.SelectTab("file_tab", 2);
  ASSERT_TRUE(files.Include("file_tile_layout", "Upload/CloudDiskFilesItem.xml"));
  const auto tile = files.Part(0);
  ASSERT_TRUE(tile);
  SkinLayout item("Upload/CloudDiskFilesItem.xml", *tile);
  const auto label = item.Find("file_name_label");
  ASSERT_TRUE(label);
  bool listed = false;
  for (int attempt = 0; attempt < 3 && !listed; ++attempt) {
    ASSERT_TRUE(stack().ClickControl(files, "refresh_btn"));
    listed = testkit::WaitUntil([&] { return stack().AreaShows(*label, 0x1D2129, 60, 10); }, 5);
  }
  ASSERT_TRUE(listed) << "the uploaded file is not listed";
  // A refresh answered late rebuilds the tiles and drops the tick: it is given again until the page shows its
  // delete button, as it does for a selection.
  files.SetVisible("lab_select_item_cnt", true);
  files.SetVisible("delete_file_btn", true);
  const auto remove = files.Find("delete_file_btn");
  ASSERT_TRUE(remove);
  bool selected = false;
  for (int attempt = 0; attempt < 3 && !selected; ++attempt) {
    ASSERT_TRUE(stack().ClickControl(files, "select_all_opt"));
    selected = testkit::WaitUntil([&] { return stack().AreaShows(*remove, 0xF53F3F, 60, 10); }, 5);
  }
  ASSERT_TRUE(selected) << "the file is not selected";
  ASSERT_TRUE(stack().ClickControl(files, "install_to_pad_btn"));

  // The picker's search finds the third pad by name; it is ticked there.
  const auto picker = WaitForPicker();
  ASSERT_TRUE(picker);
  SkinLayout bar("Module/AppStore/xml/SelectPadWnd.xml", picker->rect);
  ASSERT_TRUE(stack().ClickControl(bar, "btn_skip_search"));
  PickerView search(picker->rect, "vlay_pad_list", false, 1);
  ASSERT_EQ(search.parts.size(), 1u);
  // The edit takes keys once the search page is up: the name is typed again when it did not show.
  const auto edit = search.form.Find("edit_pad_name");
  ASSERT_TRUE(edit);
  bool typed = false;
  for (int attempt = 0; attempt < 2 && !typed; ++attempt) {
    ASSERT_TRUE(stack().TypeInto(search.form, "edit_pad_name", "Demo-0003"));
    typed = testkit::WaitUntil([&] { return stack().AreaShows(*edit, kDarkText, 60, 20); }, 30);
  }
  ASSERT_TRUE(typed) << "the pad's name never showed in the search edit";
  ASSERT_TRUE(stack().ClickControl(search.form, "btn_search"));
  const auto found = search.form.Part(0);
  ASSERT_TRUE(found);
  ASSERT_TRUE(stack().WaitFor([&] { return stack().AreaShows(*found, kDarkText, 60, 20); }, 10, "the search's row"));
  ASSERT_TRUE(Tick(*search.parts[0]));
  ASSERT_TRUE(Confirm(*picker));

  const std::string pad = padCodes().at(2);
  EXPECT_TRUE(
      stack().WaitFor([&] { return stack().PadControl("files " + pad) == "files " + name; }, 30, "the file on " + pad));
  EXPECT_EQ(stack().PadControl("files " + padCodes().at(0)).value_or("?"), "files -") << "an unpicked pad got it";
}

}  // namespace
}  // namespace zu::journey
