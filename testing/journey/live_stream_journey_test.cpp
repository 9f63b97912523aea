// From a play window the user opens live streaming, types a stream address on the stream page and starts
// it: the service tells the pad, the pad pulls the address, and its first picture shows on the pad's
// screen in the play window while the live-stream window is put away; opened again and stopped, the
// source goes off the pad. A video uploaded from the video page plays there the same way.
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include <X11/keysym.h>

#include "ffmpeg_stream.h"
#include "journey_steps.h"
#include "skin_layout.h"

namespace zu::journey {
namespace {

// The more bar's entries after the ten tools that fit a play window of the default size.
constexpr int kMoreLiveStream = 4;
constexpr int kPadWidth = 720;
constexpr uint32_t kStreamColour = 0xE53935;
constexpr int kCodecTolerance = 60;
constexpr uint32_t kFieldGrey = 0xF3F3F4, kClearMark = 0x6B6E78;  // the stream page's skin
constexpr uint32_t kAddButtonBlue = 0xEAF0FF;                     // the video page's skin
constexpr uint32_t kOptionText = 0x6B6E78;                        // the video page's loop option
constexpr uint32_t kRowGrey = 0xF3F3F4;                           // a row of the add-video window
constexpr uint32_t kClipColour = 0x43A047;

std::map<std::string, std::string> Fields(const std::string& answer) {
  std::map<std::string, std::string> fields;
  std::istringstream in(answer);
  for (std::string word; in >> word;)
    if (const auto eq = word.find('='); eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
  return fields;
}

// Where the pad draws what it plays (a stream's or a file's 4:3 picture, a third of its screen's width, in
// the lower left corner), as the play window shows the pad's screen: the middle of that picture.
ScreenRect PlayedPictureIn(const ScreenRect& screen) {
  const double scale = double(screen.width) / kPadWidth, unit = kPadWidth / 24.0;
  const int boxWidth = kPadWidth / 3, boxHeight = boxWidth * 3 / 4;
  return ScreenRect{screen.x + int((unit + boxWidth / 4) * scale),
                    screen.y + screen.height - int((unit * 4 + boxHeight * 3 / 4) * scale), int(boxWidth * scale / 2),
                    int(boxHeight * scale / 2)};
}

// The play window's live-stream window, opened from its more bar, and its layout with the three pages.
struct LiveWindow {
  SeenWindow window;
  std::unique_ptr<SkinLayout> skin;
};

class LiveJourney : public Journey {
 protected:
  std::optional<LiveWindow> OpenLiveStreamWindow(const SeenWindow& play) {
    if (!OpenToolBar(play) || !ClickMoreBarEntry(play, kMoreLiveStream)) return std::nullopt;
    const auto live =
        stack().WaitForWindow(DemoStack::Window(kAnyClass, "LiveStreamWnd"), 15, "the live-stream window");
    if (!live) return std::nullopt;
    auto skin = std::make_unique<SkinLayout>("Module/LiveStream/xml/LiveStreamWnd.xml", live->rect);
    for (const char* page : {"LiveCameraUI.xml", "LiveVideoUI.xml", "LiveNetStreamUI.xml"})
      if (!skin->Include("tab_main", std::string("Module/LiveStream/xml/") + page)) return std::nullopt;
    return LiveWindow{*live, std::move(skin)};
  }
};

TEST_F(LiveJourney, ThePadPullsAStreamStartedFromItsPlayWindow) {
  if (!testkit::FfmpegStream::Available()) GTEST_SKIP() << "no ffmpeg";
  std::string why;
  auto stream = testkit::FfmpegStream::Start(kStreamColour, 170, &why);
  ASSERT_TRUE(stream) << why;
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  const auto play = PlayFirstPadFromTile(*main);
  ASSERT_TRUE(play);
  const std::string pad = padCodes()[0];
  const auto video = VideoArea(*play);
  ASSERT_TRUE(video);

  auto opened = OpenLiveStreamWindow(*play);
  ASSERT_TRUE(opened);
  const std::optional<SeenWindow> live = opened->window;
  SkinLayout& skin = *opened->skin;
  skin.SelectTab("tab_main", 2);
  ASSERT_TRUE(stack().ClickControl(skin, "opt_stream"));
  // The stream page shows once the camera page has closed its devices: its address field's grey.
  const auto field = skin.Find("hlay_rtmp");
  ASSERT_TRUE(field);
  ASSERT_TRUE(stack().WaitFor([&] { return stack().AreaShows(*field, kFieldGrey, 4, field->width * 4); }, 15,
                              "the stream page's address field"));
  ASSERT_TRUE(stack().TypeInto(skin, "edit_rtmp", stream->Address()));
  // The field's clear button shows once it holds text.
  skin.SetVisible("btn_edit_clear", true);
  const auto clear = skin.Find("btn_edit_clear");
  ASSERT_TRUE(clear);
  ASSERT_TRUE(stack().WaitFor([&] { return stack().AreaShows(*clear, kClearMark, 40, 4); }, 15,
                              "the address typed into the field"));
  ASSERT_TRUE(stack().ClickControl(skin, "btn_run_rtmp"));

  EXPECT_TRUE(stack().WaitFor(
      [&] {
        auto f = Fields(stack().PadControl("live " + pad).value_or(""));
        return f["kind"] == "stream" && f["picture"] == "1";
      },
      30, "pad " + pad + " pulling the stream and holding its first picture"));
  // The window's × only hides it (the source runs on); the pad draws the picture a third of its screen's
  // width wide in the lower left corner.
  ASSERT_TRUE(stack().ClickControl(skin, "btn_close1"));
  ASSERT_TRUE(stack().WaitFor([&] { return !user().Refresh(*live); }, 10, "the live-stream window hidden"));
  const ScreenRect corner = PlayedPictureIn(PadScreenIn(*video));
  EXPECT_TRUE(stack().WaitFor([&] { return stack().AreaShows(corner, kStreamColour, kCodecTolerance, 40); }, 20,
                              "the stream's picture on the pad's screen in the play window"));

  // Opened again, the window still runs the stream; stopping it takes the source off the pad.
  ASSERT_TRUE(ClickMoreBarEntry(*play, kMoreLiveStream));
  const auto again = stack().WaitForWindow(DemoStack::Window(kAnyClass, "LiveStreamWnd"), 15, "the live-stream window");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->id, live->id) << "a second live-stream window for the pad";
  ASSERT_TRUE(stack().ClickControl(skin, "btn_run_rtmp"));
  EXPECT_TRUE(stack().WaitFor([&] { return Fields(stack().PadControl("live " + pad).value_or(""))["kind"] == "none"; },
                              20, "pad " + pad + " no longer playing a live source"));
}

// From the video page the user adds a video of the PC: the add-video window hands it to the upload window,
// which puts it on the pad; the pad's list then offers it, and started in a loop the pad plays it, seen on
// the pad's screen in the play window.
TEST_F(LiveJourney, AVideoUploadedFromTheVideoPagePlaysOnThePad) {
  if (!testkit::FfmpegStream::Available()) GTEST_SKIP() << "no ffmpeg";
  const std::string clip = stack().root() + "/journey-clip.mp4";
  const std::string make =
      "/usr/bin/ffmpeg -loglevel error -y -f lavfi -i color=c=0x43A047:s=160x120:r=25:d=2 -c:v "
      "libx264 -pix_fmt yuv420p '" +
      clip + "'";
  ASSERT_EQ(std::system(make.c_str()), 0);
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  const auto play = PlayFirstPadFromTile(*main);
  ASSERT_TRUE(play);
  const std::string pad = padCodes()[0];
  const auto video = VideoArea(*play);
  ASSERT_TRUE(video);

  auto opened = OpenLiveStreamWindow(*play);
  ASSERT_TRUE(opened);
  const std::optional<SeenWindow> live = opened->window;
  SkinLayout& skin = *opened->skin;
  skin.SelectTab("tab_main", 1);
  ASSERT_TRUE(stack().ClickControl(skin, "opt_video"));
  const auto add = skin.Find("btn_add_video");
  ASSERT_TRUE(add);
  ASSERT_TRUE(stack().WaitFor([&] { return stack().AreaShows(*add, kAddButtonBlue, 4, add->width * 4); }, 15,
                              "the video page's add button"));
  ASSERT_TRUE(stack().ClickControl(skin, "btn_add_video"));
  const auto chooser = stack().WaitForWindow(DemoStack::Window(kAnyClass, "AddVideoWnd"), 15, "the add-video window");
  ASSERT_TRUE(chooser);
  SkinLayout choose("Module/LiveStream/xml/AddVideoWnd.xml", chooser->rect);
  choose.SelectTab("tab_main", 0);
  ASSERT_TRUE(stack().ClickControl(choose, "btn_upload_dev"));

  // The upload window comes up with the pad as its target; the dialog takes the recording.
  const auto window = stack().WaitForWindow(DemoStack::Window("UploadWnd", ""), 10, "the upload window");
  ASSERT_TRUE(window);
  SkinLayout upload("Module/Upload/UploadWnd.xml", window->rect);
  ASSERT_TRUE(upload.Include("tab_main", "Module/Upload/SelectFilePageUI.xml"));
  upload.SelectTab("tab_main", 0);
  ASSERT_TRUE(upload.Include("tile_file", "Module/Upload/SelectFileItem.xml"));
  ASSERT_TRUE(stack().ClickControl(upload, "btn_select_file"));
  const auto dialog = stack().WaitForWindow(DemoStack::Window("ZuFileOpenDialog", ""), 10, "the open-file dialog");
  ASSERT_TRUE(dialog);
  user().Type(clip);
  user().Key(XK_Return);
  ASSERT_TRUE(stack().WaitFor([&] { return !user().Refresh(*dialog); }, 10, "the dialog closed"));
  ASSERT_TRUE(stack().ClickControl(upload, "btn_upload"));
  ASSERT_TRUE(stack().WaitFor(
      [&] { return stack().PadControl("files " + pad).value_or("").find("journey-clip.mp4") != std::string::npos; }, 60,
      "the recording kept on pad " + pad));
  // The upload window stays up beside the add-video window (its close button lies close to the play
  // window's own); the user goes back to the add-video window.

  // The pad's list, asked again, offers the recording; it is chosen for the page.
  ASSERT_TRUE(stack().ClickControl(choose, "btn_refresh_dev"));
  ASSERT_TRUE(choose.Include("tile_dev_video", "Module/LiveStream/xml/VideoIitem.xml"));
  const auto row = choose.Find("tile_dev_video");
  ASSERT_TRUE(row);
  const ScreenRect firstRow{row->x, row->y, 230, 96};
  ASSERT_TRUE(stack().WaitFor([&] { return stack().AreaShows(firstRow, kRowGrey, 4, 230 * 40); }, 15,
                              "the recording in the pad's list"));
  // The row's round option sits at its top right, inside its 8-pixel inset.
  user().Click(firstRow.x + firstRow.width - 18, firstRow.y + 18);
  ASSERT_TRUE(stack().ClickControl(choose, "btn_add"));
  ASSERT_TRUE(stack().WaitFor([&] { return !user().Refresh(*chooser); }, 10, "the add-video window closed"));

  // Back in the live-stream window (its title raises it over the upload window).
  user().Click(live->rect.x + 60, live->rect.y + 24);
  skin.SetVisible("lab_empty", false);
  skin.SetVisible("hlay_video", true);
  // The option moves up under the chosen video's row once the page has laid the row out.
  const auto loop = skin.Find("opt_circle");
  ASSERT_TRUE(loop);
  ASSERT_TRUE(stack().WaitFor([&] { return stack().AreaShows(*loop, kOptionText, 16, 20); }, 30,
                              "the loop option under the chosen video"));
  ASSERT_TRUE(stack().ClickControl(skin, "opt_circle"));
  ASSERT_TRUE(stack().ClickControl(skin, "btn_run_video"));
  EXPECT_TRUE(stack().WaitFor(
      [&] {
        auto f = Fields(stack().PadControl("live " + pad).value_or(""));
        return f["kind"] == "file" && f["loop"] == "1" && f["picture"] == "1";
      },
      30, "pad " + pad + " playing the recording"));
  ASSERT_TRUE(stack().ClickControl(skin, "btn_close1"));
  ASSERT_TRUE(stack().WaitFor([&] { return !user().Refresh(*live); }, 10, "the live-stream window hidden"));
  const ScreenRect corner = PlayedPictureIn(PadScreenIn(*video));
  EXPECT_TRUE(stack().WaitFor([&] { return stack().AreaShows(corner, kClipColour, kCodecTolerance, 40); }, 20,
                              "the recording's picture on the pad's screen in the play window"));
}

// The camera page pushes the PC's camera (the synthetic one here) into the pad the play window shows:
// the pad decodes its pictures and says on its screen that it plays the camera.
TEST_F(LiveJourney, ThePadGetsTheCameraPushedFromItsPlayWindow) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  const auto play = PlayFirstPadFromTile(*main);
  ASSERT_TRUE(play);
  const std::string pad = padCodes()[0];
  auto opened = OpenLiveStreamWindow(*play);
  ASSERT_TRUE(opened);
  const std::optional<SeenWindow> live = opened->window;
  SkinLayout& skin = *opened->skin;
  skin.SelectTab("tab_main", 0);
  ASSERT_TRUE(stack().ClickControl(skin, "btn_run_camera"));
  EXPECT_TRUE(stack().WaitFor(
      [&] { return std::atoll(Fields(stack().PadControl("media " + pad).value_or(""))["pictures"].c_str()) >= 5; }, 30,
      "camera pictures decoded on pad " + pad));
  EXPECT_EQ(Fields(stack().PadControl("media " + pad).value_or(""))["bad-video"], "0");
  // Its own button ends the push: no more pictures arrive.
  ASSERT_TRUE(stack().ClickControl(skin, "btn_run_camera"));
  EXPECT_TRUE(stack().WaitFor(
      [&] {
        const std::string before = Fields(stack().PadControl("media " + pad).value_or(""))["pictures"];
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        return Fields(stack().PadControl("media " + pad).value_or(""))["pictures"] == before;
      },
      15, "no more camera pictures reaching pad " + pad));
}

}  // namespace
}  // namespace zu::journey
