// The cloud-disk tab: a file typed into the open-file dialog that its upload button opens goes to the
// service in parts and is listed among the finished uploads the client keeps; the record page's help
// button shows its tip while the pointer is on it; the file tiles per row follow the window's width.
#include <chrono>
#include <fstream>

#include "journey_steps.h"
#include "wait_until.h"

namespace zu::journey {
namespace {

constexpr uint32_t kHelpBorder = 0x86909C, kTipStrip = 0x1F2329, kTipText = 0xFFFFFF;
// A file tile and the gap after it, across and down; its name lies 74 down, in dark text.
constexpr int kTileStep = 124, kTileRowStep = 154;
constexpr uint32_t kTileName = 0x1D2129;

TEST_F(Journey, AFileUploadedThroughTheDialogIsListedAsFinished) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  const std::string file = stack().root() + "/journey-upload.bin";
  std::ofstream(file, std::ios::binary) << std::string(50000, 'j');
  EXPECT_TRUE(UploadToCloudDisk(*main, file));
}

TEST_F(Journey, TheClearTipShowsItsTextUnderTheHelpButtonWhileThePointerIsOnIt) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  const auto host = OpenMainTab(*main, "opt_disk", 2, "vlay_cloud_disk");
  ASSERT_TRUE(host);
  SkinLayout panel("Upload/CloudDiskUI.xml", *host);
  const auto pages = panel.Find("disk_tab_layout");
  ASSERT_TRUE(pages);
  SkinLayout record("Upload/CloudDiskRecordUI.xml", *pages);
  const auto help = record.Find("btn_show_clear_tips");
  const auto queue = record.Find("opt_upload_queue");
  ASSERT_TRUE(help && queue);
  // On a loaded machine the disk tab may still be coming up when the record page's option is first clicked;
  // the user clicks it again until the page shows.
  std::chrono::steady_clock::time_point lastClick{};
  ASSERT_TRUE(stack().WaitFor(
      [&] {
        if (stack().AreaShows(*help, kHelpBorder, 16, 8)) return true;
        if (std::chrono::steady_clock::now() - lastClick > std::chrono::seconds(3)) {
          stack().ClickControl(panel, "opt_cloud");
          lastClick = std::chrono::steady_clock::now();
        }
        return false;
      },
      45, "the record page's help button drawn"));
  // Shown on each visit of the pointer, gone when it leaves.
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    user().MoveTo(help->CenterX(), help->CenterY());
    const auto tip = stack().WaitForWindow(DemoStack::Window("InstructionTip", ""), 10, "the clear tip");
    ASSERT_TRUE(tip);
    EXPECT_NEAR(tip->rect.x, help->x, 2);
    EXPECT_GE(tip->rect.y, help->y + help->height);
    EXPECT_LE(tip->rect.y, help->y + help->height + 12);
    // White text on the dark strip, from the strip's left inset to its right one: the whole text is drawn,
    // and the strip is as wide as it.
    ASSERT_TRUE(stack().WaitFor(
        [&] { return stack().AreaShows(tip->rect, kTipStrip, 8, tip->rect.width * tip->rect.height / 2); }, 10,
        "the tip's strip drawn"));
    const Image shot = user().Screenshot(tip->rect);
    int first = shot.width(), last = -1;
    for (int x = 0; x < shot.width(); ++x)
      for (int y = 0; y < shot.height(); ++y)
        if (ColorNear(shot.At(x, y), kTipText, 90)) {
          first = std::min(first, x);
          last = x;
        }
    EXPECT_GE(first, 10);
    EXPECT_LE(first, 16);
    EXPECT_GE(last, shot.width() - 24);
    EXPECT_LE(last, shot.width() - 8);
    user().MoveTo(queue->CenterX(), queue->CenterY());
    EXPECT_TRUE(stack().WaitFor([&] { return !user().Refresh(*tip); }, 10, "the clear tip gone"));
  }
}

// Where the files page's tiles lie in the main window, laid out as the window's size has it.
std::optional<ScreenRect> TileArea(const ScreenRect& window) {
  SkinLayout shell("MainUI/xml/MainUI.xml", window);
  shell.SelectTab("tab_main", 2);
  const auto host = shell.Find("vlay_cloud_disk");
  if (!host) return std::nullopt;
  SkinLayout panel("Upload/CloudDiskUI.xml", *host);
  const auto pages = panel.Find("disk_tab_layout");
  if (!pages) return std::nullopt;
  SkinLayout files("Upload/CloudDiskFilesUI.xml", *pages);
  files.SelectTab("file_tab", 2);
  return files.Find("file_tile_layout");
}

TEST_F(Journey, TheFileTilesPerRowFollowTheWindowAsItIsResized) {
  auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  const auto area = TileArea(main->rect);
  ASSERT_TRUE(area);
  const int columns = (area->width + 4) / kTileStep;
  ASSERT_GE(columns, 3);
  // One file more than a row holds: a second row with one tile.
  std::vector<std::string> files;
  for (int i = 0; i <= columns; ++i) {
    files.push_back(stack().root() + "/tile-" + std::to_string(i) + ".bin");
    std::ofstream(files.back(), std::ios::binary) << std::string(4000 + i, 't');
  }
  ASSERT_TRUE(UploadToCloudDisk(*main, files));
  {
    SkinLayout shell("MainUI/xml/MainUI.xml", main->rect);
    shell.SelectTab("tab_main", 2);
    SkinLayout panel("Upload/CloudDiskUI.xml", *shell.Find("vlay_cloud_disk"));
    ASSERT_TRUE(stack().ClickControl(panel, "opt_all_files"));
    // The page reads its list again at most every two seconds: its refresh button lists every file.
    SkinLayout page("Upload/CloudDiskFilesUI.xml", *panel.Find("disk_tab_layout"));
    ASSERT_TRUE(stack().ClickControl(page, "refresh_btn"));
  }
  // A tile shows at a place when its file's name is written there.
  auto tileAt = [&](const ScreenRect& tiles, int row, int column) {
    const ScreenRect name{tiles.x + column * kTileStep + 8, tiles.y + row * kTileRowStep + 70, 104, 28};
    return stack().AreaShows(name, kTileName, 60, 20);
  };
  // As many tiles in the first row as its width takes, the rest in the second.
  auto rowsFollow = [&](const ScreenRect& tiles) {
    const int fit = (tiles.width + 4) / kTileStep;
    const int second = static_cast<int>(files.size()) - fit;
    for (int c = 0; c < fit; ++c)
      if (!tileAt(tiles, 0, c)) return false;
    for (int c = 0; c < second; ++c)
      if (!tileAt(tiles, 1, c)) return false;
    return second >= 0 && !tileAt(tiles, 1, second);
  };
  ASSERT_TRUE(stack().WaitFor([&] { return rowsFollow(*area); }, 30, "a full row of tiles and one below"));

  // The window's right edge dragged in by a tile and back out.
  for (const int by : {-(kTileStep + 6), kTileStep + 6}) {
    SCOPED_TRACE(by);
    const ScreenRect was = main->rect;
    const int edge = was.x + was.width - 2 + by, y = was.y + was.height / 2;
    auto resized = [&] {
      main = user().Refresh(*main);
      return main && main->rect.width == was.width + by;
    };
    // A drag the window manager missed on a loaded machine is made again from where the edge is, as a user would.
    for (int attempt = 0; attempt < 3 && !resized(); ++attempt) {
      if (!main) break;
      user().Drag(main->rect.x + main->rect.width - 2, y, edge, y);
      if (testkit::WaitUntil(resized, 10)) break;
    }
    ASSERT_TRUE(stack().WaitFor(resized, 10, "the window resized"));
    const auto now = TileArea(main->rect);
    ASSERT_TRUE(now);
    EXPECT_EQ((now->width + 4) / kTileStep, by < 0 ? columns - 1 : columns);
    EXPECT_TRUE(stack().WaitFor([&] { return rowsFollow(*now); }, 10, "the tiles laid out for the new width"));
  }
}

}  // namespace
}  // namespace zu::journey
