// What the service makes a pad play: recorded, written on its screen, and a stream address pulled for
// its first picture (a stream ffmpeg serves on loopback).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "control.h"
#include "ffmpeg_stream.h"
#include "padsim/live_source.h"
#include "padsim/simulator.h"
#include "wait_until.h"

namespace zu::padsim {
namespace {

using std::chrono::milliseconds;

// Matches a whole text of the screen, not a part of one.
bool Says(const Simulator::ScreenSnapshot& shot, const std::string& text) {
  return std::find(shot.texts.begin(), shot.texts.end(), text) != shot.texts.end();
}

// Compares blue, green and red separately, since video coding shifts colours a little. With a
// tolerance of 40, 0xE53935 and 0xD03A40 are near: they differ by 21, 1 and 11.
bool NearColour(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

// One started simulator with one pad that has received no files, so any file source here ends as
// "not on the pad".
class LiveSourceTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim.Start());
    ASSERT_TRUE(sim.AddPad({"ZU01", {"s1"}, {}}));
  }
  Simulator sim;
};

TEST_F(LiveSourceTest, AFileIsRecordedAndNamedOnTheScreen) {
  struct Case {
    LiveSource source;
    std::string line;  // empty: no live line at all
  };
  const Case cases[] = {
      {{LiveSource::Kind::File, "/sdcard/Movies/live/clip one.mp4", true},
       "Live: file clip one.mp4 (loop, not on the pad)"},
      {{LiveSource::Kind::File, "/sdcard/Movies/a.mov", false}, "Live: file a.mov (not on the pad)"},
      {{LiveSource::Kind::None, "", false}, ""},
  };
  // The cases share one pad, so the last also proves that setting no source removes the line of
  // the file before it. No wait is needed, because a missing file is answered inside
  // SetLiveSource.
  for (const Case& c : cases) {
    ASSERT_TRUE(sim.SetLiveSource("ZU01", c.source));
    const LiveSourceInfo info = sim.LiveSourceOf("ZU01");
    EXPECT_EQ(info.source.kind, c.source.kind);
    EXPECT_EQ(info.source.path, c.source.path);
    EXPECT_EQ(info.source.loop, c.source.loop);
    const auto shot = sim.Snapshot("ZU01");
    // Finding the prefix at position 0 means the text starts with it.
    const bool anyLive = std::any_of(shot.texts.begin(), shot.texts.end(),
                                     [](const std::string& t) { return t.rfind("Live:", 0) == 0; });
    if (c.line.empty())
      EXPECT_FALSE(anyLive);
    else
      EXPECT_TRUE(Says(shot, c.line)) << c.line;
  }
  EXPECT_FALSE(sim.SetLiveSource("NOPE", {LiveSource::Kind::File, "/x.mp4", false}));
}

TEST_F(LiveSourceTest, APulledStreamShowsItsFirstPictureInTheLowerLeftCorner) {
  if (!zu::testkit::FfmpegStream::Available()) GTEST_SKIP() << "no ffmpeg";
  std::string why;
  auto stream = zu::testkit::FfmpegStream::Start(0xE53935, 30, &why);
  ASSERT_TRUE(stream) << why;
  ASSERT_TRUE(sim.SetLiveSource("ZU01", {LiveSource::Kind::Stream, stream->Address(), false}));
  EXPECT_TRUE(Says(sim.Snapshot("ZU01"), "Live: stream " + stream->Address() + " (connecting)"));
  // Waits for a picture or an error, so a failed pull ends the wait at once and its reason is
  // printed below. Ten seconds is longer than the puller's own limit of 8000 ms.
  ASSERT_TRUE(sim.WaitForLiveSource(
      "ZU01", [](const LiveSourceInfo& i) { return i.picture || !i.error.empty(); }, milliseconds(10000)));
  const LiveSourceInfo info = sim.LiveSourceOf("ZU01");
  ASSERT_TRUE(info.picture) << info.error;
  EXPECT_TRUE(info.connected);
  // The picture is cut to the 240 pixel limit, and 180 rows keep its 4:3 shape.
  EXPECT_EQ(info.pictureWidth, 240);
  EXPECT_EQ(info.pictureHeight, 180);
  const auto shot = sim.Snapshot("ZU01", 720, 1280);
  EXPECT_TRUE(Says(shot, "Live: stream " + stream->Address()));
  EXPECT_TRUE(Says(shot, "Stream"));
  // A third of the width at the left, above the frame line: the stream's colour.
  const int unit = 720 / 24, boxHeight = 180 * 240 / 240;
  // With a unit of 30 and a box 180 high, this reads the point (150, 1070), the middle of the box.
  EXPECT_TRUE(NearColour(shot.Pixel(unit + 120, 1280 - unit * 4 - boxHeight / 2), 0xE53935, 40));
}

// A video file the pad received plays on its screen picture by picture: red for 0.6 s, then blue; a loop
// starts over, a file played once ends on its last picture.
class LiveFileTest : public LiveSourceTest {
 protected:
  // The check for ffmpeg comes first, so a skipped test starts no simulator. Each test gets its
  // own pad with two received files: a real video, and a text file that merely has a video's name.
  void SetUp() override {
    if (!zu::testkit::FfmpegStream::Available()) GTEST_SKIP() << "no ffmpeg";
    LiveSourceTest::SetUp();
    // The process id keeps test runs at the same time out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("zu-padsim-live-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string video = (folder / "colours.mp4").string();
    const std::string command =
        "/usr/bin/ffmpeg -loglevel error -y -f lavfi -i color=c=0xE53935:s=160x120:r=25:d=0.6 -f lavfi -i "
        "color=c=0x1E88E5:s=160x120:r=25:d=0.6 -filter_complex '[0][1]concat=n=2:v=1:a=0' -c:v libx264 -pix_fmt "
        "yuv420p -g 10 '" +
        video + "'";
    // A result of 0 means that ffmpeg ran and succeeded, so a later failure is not due to a
    // missing video.
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(sim.ReceiveFile("ZU01", "colours.mp4", video, false));
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the pad receives it.
    std::ofstream(folder / "notes.mp4") << "no video here";
    ASSERT_TRUE(sim.ReceiveFile("ZU01", "notes.mp4", (folder / "notes.mp4").string(), false));
  }
  void TearDown() override {
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // The colour in the middle of the picture on the screen.
  uint32_t Shown() {
    // The 160x120 video has the same 4:3 shape as the stream above, so the same point (150, 1070)
    // is its middle.
    const int unit = 720 / 24, boxHeight = 180;
    return sim.Snapshot("ZU01", 720, 1280).Pixel(unit + 120, 1280 - unit * 4 - boxHeight / 2);
  }
  bool Showing(uint32_t colour) {
    // Polls, because the colour changes on the player's own time.
    return zu::testkit::WaitUntil([&] { return NearColour(Shown(), colour, 40); }, 10);
  }
  // Two colours of 0.6 s at 25 pictures a second make 15 + 15.
  static constexpr int kPictures = 30;
  static constexpr uint32_t kRed = 0xE53935, kBlue = 0x1E88E5;
  std::filesystem::path folder;
};

TEST_F(LiveFileTest, ALoopedFilePlaysItsPicturesInTurnAndStartsOver) {
  ASSERT_TRUE(sim.SetLiveSource("ZU01", {LiveSource::Kind::File, "/sdcard/Movies/live/colours.mp4", true}));
  EXPECT_TRUE(Showing(kRed));
  EXPECT_TRUE(Showing(kBlue));
  // Numbers run on over the rounds, so passing 32 proves a second round. Picture 33 is the third
  // of that round, well inside its 15 red ones, which leaves time to see red below.
  ASSERT_TRUE(sim.WaitForLiveSource(
      "ZU01", [](const LiveSourceInfo& i) { return i.pictures > kPictures + 2; }, milliseconds(10000)));
  EXPECT_TRUE(Showing(kRed)) << "the second round starts with the first picture";
  const LiveSourceInfo info = sim.LiveSourceOf("ZU01");
  // A looped file never comes to an end by itself.
  EXPECT_FALSE(info.ended);
  // Smaller than the 240 pixel limit, so the size stays as it is; pictures are never enlarged.
  EXPECT_EQ(info.pictureWidth, 160);
  EXPECT_EQ(info.pictureHeight, 120);
  const auto shot = sim.Snapshot("ZU01", 720, 1280);
  EXPECT_TRUE(Says(shot, "Live: file colours.mp4 (loop)"));
  EXPECT_TRUE(Says(shot, "Video"));
  // Stopped: the picture goes with the source.
  ASSERT_TRUE(sim.SetLiveSource("ZU01", {LiveSource::Kind::None, "", false}));
  // Holds at once: the picture is dropped inside the call, and one still on its way from the old
  // player has an outdated generation.
  EXPECT_FALSE(Says(sim.Snapshot("ZU01", 720, 1280), "Video"));
}

TEST_F(LiveFileTest, AFilePlayedOnceEndsOnItsLastPictureAndOneThatCannotPlaySaysWhy) {
  ASSERT_TRUE(sim.SetLiveSource("ZU01", {LiveSource::Kind::File, "/sdcard/Download/colours.mp4", false}));
  // Stopping on an error too lets a failed playback report its reason instead of running into the
  // timeout.
  ASSERT_TRUE(sim.WaitForLiveSource(
      "ZU01", [](const LiveSourceInfo& i) { return i.ended || !i.error.empty(); }, milliseconds(10000)));
  LiveSourceInfo info = sim.LiveSourceOf("ZU01");
  EXPECT_TRUE(info.ended) << info.error;
  // The count is the number of the last picture handed over, so every picture of the file was
  // numbered once.
  EXPECT_EQ(info.pictures, kPictures);
  // The end leaves the screen's picture alone, so the last blue one stays.
  EXPECT_TRUE(NearColour(Shown(), kBlue, 40));
  EXPECT_TRUE(Says(sim.Snapshot("ZU01"), "Live: file colours.mp4 (ended)"));

  struct Case {
    std::string path, line;
  };
  const Case cases[] = {
      {"/sdcard/Movies/live/absent.mp4", "Live: file absent.mp4 (loop, not on the pad)"},
      {"/sdcard/Download/notes.mp4", "Live: file notes.mp4 (loop, not a video file)"},
  };
  // Setting a source clears the earlier error, so the wait cannot be met by the case before. The
  // absent name fails inside the call, while the text file is found by name, goes to a player and
  // fails there.
  for (const Case& c : cases) {
    ASSERT_TRUE(sim.SetLiveSource("ZU01", {LiveSource::Kind::File, c.path, true}));
    ASSERT_TRUE(sim.WaitForLiveSource(
        "ZU01", [](const LiveSourceInfo& i) { return !i.error.empty(); }, milliseconds(10000)))
        << c.path;
    info = sim.LiveSourceOf("ZU01");
    EXPECT_FALSE(info.picture) << c.path;
    EXPECT_TRUE(Says(sim.Snapshot("ZU01"), c.line)) << info.error;
  }
}

TEST_F(LiveSourceTest, AnAddressThatIsNoNetworkStreamIsNotOpened) {
  // Local paths, a pipe and a stream address with a second line after it must all end in an error,
  // with neither a connection nor a picture. The 5 second wait is shorter than the pull limit of
  // 8, so the refusal has to come before that limit.
  for (const std::string address : {"file:///etc/passwd", "/etc/passwd", "pipe:0", "rtmp://127.0.0.1:1/x\nfile:/"}) {
    ASSERT_TRUE(sim.SetLiveSource("ZU01", {LiveSource::Kind::Stream, address, false}));
    ASSERT_TRUE(sim.WaitForLiveSource(
        "ZU01", [](const LiveSourceInfo& i) { return !i.error.empty(); }, milliseconds(5000)))
        << address;
    const LiveSourceInfo info = sim.LiveSourceOf("ZU01");
    EXPECT_FALSE(info.connected) << address;
    EXPECT_FALSE(info.picture) << address;
  }
}

// The commands run in order on one simulator: the second reads what the first set, and the third
// clears it. The fourth fails because the loop value is neither 0 nor 1, the fifth because the pad
// is unknown. Each answer repeats its command's number.
TEST_F(LiveSourceTest, TheControlSetsAndReadsWhatAPadPlays) {
  struct Case {
    std::string command, answer;
  };
  const Case cases[] = {
      {"1 live ZU01 file 1 /sdcard/Movies/live/my clip.mp4",
       "control 1 live kind=file loop=1 connected=0 picture=0 width=0 height=0"},
      {"2 live ZU01", "control 2 live kind=file loop=1 connected=0 picture=0 width=0 height=0"},
      {"3 live ZU01 none", "control 3 live kind=none loop=0 connected=0 picture=0 width=0 height=0"},
      {"4 live ZU01 file 2 /x.mp4",
       "control 4 error usage: live <pad> [none | file <loop 0|1> <path> | stream <address>]"},
      {"5 live ZU09 none", "control 5 error no pad ZU09"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunControlCommand(sim, c.command, "/nonexistent"), c.answer) << c.command;
  RunControlCommand(sim, "6 live ZU01 file 0 /sdcard/Movies/live/my clip.mp4", "/nonexistent");
  // The path is the whole rest of the line, so the space in the name survives.
  EXPECT_EQ(sim.LiveSourceOf("ZU01").source.path, "/sdcard/Movies/live/my clip.mp4");
}

}  // namespace
}  // namespace zu::padsim
