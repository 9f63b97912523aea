// From a play window the user opens live streaming, types a stream address on the stream page and starts
// it: the service tells the pad, the pad pulls the address, and its first picture shows on the pad's
// screen in the play window while the live-stream window is put away; opened again and stopped, the
// source goes off the pad.
#include <chrono>
#include <cstdlib>
#include <map>
#include <sstream>
#include <thread>

#include "ffmpeg_stream.h"
#include "journey_steps.h"

namespace zu::journey {
namespace {

// The more bar's entries after the ten tools that fit a play window of the default size.
constexpr int kMoreLiveStream = 4;
constexpr int kPadWidth = 720;
constexpr uint32_t kStreamColour = 0xE53935;
constexpr int kCodecTolerance = 60;
constexpr uint32_t kFieldGrey = 0xF3F3F4, kClearMark = 0x6B6E78;  // the stream page's skin

std::map<std::string, std::string> Fields(const std::string& answer) {
  std::map<std::string, std::string> fields;
  std::istringstream in(answer);
  for (std::string word; in >> word;)
    if (const auto eq = word.find('='); eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
  return fields;
}

TEST_F(Journey, ThePadPullsAStreamStartedFromItsPlayWindow) {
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

  ASSERT_TRUE(OpenToolBar(*play));
  ASSERT_TRUE(ClickMoreBarEntry(*play, kMoreLiveStream));
  const auto live = stack().WaitForWindow(DemoStack::Window(kAnyClass, "LiveStreamWnd"), 15, "the live-stream window");
  ASSERT_TRUE(live);
  SkinLayout skin("Module/LiveStream/xml/LiveStreamWnd.xml", live->rect);
  for (const char* page : {"LiveCameraUI.xml", "LiveVideoUI.xml", "LiveNetStreamUI.xml"})
    ASSERT_TRUE(skin.Include("tab_main", std::string("Module/LiveStream/xml/") + page));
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
  const ScreenRect screen = PadScreenIn(*video);
  const double scale = double(screen.width) / kPadWidth, unit = kPadWidth / 24.0;
  const int boxWidth = kPadWidth / 3, boxHeight = boxWidth * 3 / 4;
  const ScreenRect corner{screen.x + int((unit + boxWidth / 4) * scale),
                          screen.y + screen.height - int((unit * 4 + boxHeight * 3 / 4) * scale),
                          int(boxWidth * scale / 2), int(boxHeight * scale / 2)};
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

// The camera page pushes the PC's camera (the synthetic one here) into the pad the play window shows:
// the pad decodes its pictures and says on its screen that it plays the camera.
TEST_F(Journey, ThePadGetsTheCameraPushedFromItsPlayWindow) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  const auto play = PlayFirstPadFromTile(*main);
  ASSERT_TRUE(play);
  const std::string pad = padCodes()[0];
  ASSERT_TRUE(OpenToolBar(*play));
  ASSERT_TRUE(ClickMoreBarEntry(*play, kMoreLiveStream));
  const auto live = stack().WaitForWindow(DemoStack::Window(kAnyClass, "LiveStreamWnd"), 15, "the live-stream window");
  ASSERT_TRUE(live);
  SkinLayout skin("Module/LiveStream/xml/LiveStreamWnd.xml", live->rect);
  for (const char* page : {"LiveCameraUI.xml", "LiveVideoUI.xml", "LiveNetStreamUI.xml"})
    ASSERT_TRUE(skin.Include("tab_main", std::string("Module/LiveStream/xml/") + page));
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
