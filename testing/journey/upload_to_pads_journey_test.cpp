// A file sent to the checked pads from a pad's menu: the upload window's open-file dialog takes it, the
// pads' upload server gets it, and the pad simulator keeps it on every checked pad.
#include <fstream>

#include <X11/keysym.h>

#include "journey_steps.h"
#include "skin_layout.h"

namespace zu::journey {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

TEST_F(Journey, AFileSentFromThePadMenuReachesTheCheckedPads) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  const std::string name = "journey-to-pads.txt";
  const std::string file = stack().root() + "/" + name;
  std::ofstream(file, std::ios::binary) << std::string(3000, 'p');

  auto area = DeviceArea(*main, 0);
  ASSERT_TRUE(area);
  ASSERT_TRUE(stack().ClickControl(*area, "opt_sel_all"));
  // The pad menu of the first tile: a right click on its name, below its picture.
  const auto tiles = area->Find("tlay_dev_view");
  ASSERT_TRUE(tiles);
  const Image shot = user().Screenshot(*tiles);
  int bottom = 60;
  while (bottom + 1 < shot.height() && !ColorNear(shot.At(40, bottom + 1), kWhite, 8)) ++bottom;
  ASSERT_LT(bottom + 20, shot.height()) << "no picture in the first tile";
  user().RightClick(tiles->x + 60, tiles->y + bottom + 15);
  const auto menu = stack().WaitForWindow(DemoStack::Window("MenuWnd", ""), 10, "the pad menu");
  ASSERT_TRUE(menu);
  SkinLayout entries("DeviceUI/PopDevMenuUI.xml", menu->rect);
  ASSERT_TRUE(stack().ClickControl(entries, "menu_upload"));

  const auto window = stack().WaitForWindow(DemoStack::Window("UploadWnd", ""), 10, "the upload window");
  ASSERT_TRUE(window);
  SkinLayout upload("Module/Upload/UploadWnd.xml", window->rect);
  ASSERT_TRUE(upload.Include("tab_main", "Module/Upload/SelectFilePageUI.xml"));
  upload.SelectTab("tab_main", 0);
  ASSERT_TRUE(upload.Include("tile_file", "Module/Upload/SelectFileItem.xml"));
  ASSERT_TRUE(stack().ClickControl(upload, "btn_select_file"));
  const auto dialog = stack().WaitForWindow(DemoStack::Window("ZuFileOpenDialog", ""), 10, "the open-file dialog");
  ASSERT_TRUE(dialog);
  user().Type(file);
  user().Key(XK_Return);
  ASSERT_TRUE(stack().WaitFor([&] { return !user().Refresh(*dialog); }, 10, "the dialog closed"));
  ASSERT_TRUE(stack().ClickControl(upload, "btn_upload"));

  // Every checked pad keeps the file: the simulator says so for each delivery, and lists it on the pad.
  const std::size_t pads = padCodes().size();
  auto kept = [&] {
    std::size_t n = 0;
    for (const auto& line : ReadLines(stack().folder() + "/padsim.log"))
      if (line.find(" file kept=1") != std::string::npos) ++n;
    return n;
  };
  // Each of the hundreds of pads gets its own upload: a loaded machine takes minutes.
  EXPECT_TRUE(stack().WaitFor([&] { return kept() == pads; }, 150, "the file kept on every checked pad"));
  const auto listed = stack().PadControl("files " + padCodes()[0]);
  ASSERT_TRUE(listed);
  EXPECT_EQ(*listed, "files " + name);
  bool parts = false;
  for (const auto& line : stack().ServiceRequests())
    if (line.find("/api/v1/idc/upload/resume-upload -> 200 code 0") != std::string::npos) parts = true;
  EXPECT_TRUE(parts) << "no part reached the pads' upload server";
}

}  // namespace
}  // namespace zu::journey
