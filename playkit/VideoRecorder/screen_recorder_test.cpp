/*
 * Tests the recorder from Start to Keep or Discard with drawn frames, and reads the kept files
 * back with ffprobe. The fixture switches to a manual clock, so frame times and pauses are exact
 * and take no real waiting, while encoding runs for real on the worker thread. Feed moves that
 * clock, so the amount fed decides both the expected length and the frame count. One test feeds
 * from a second thread to mix frames with pauses and the stop.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "playkit/VideoRecorder/mp4_probe.h"
#include "playkit/VideoRecorder/screen_recorder.h"
#include "win/clock.h"

namespace {

namespace fs = std::filesystem;
using recorder::Probe;
using recorder::RecorderState;
using recorder::ScreenRecorder;

// A picture of 32-bit pixels with a bar that moves with the frame number.
struct TestFrame {
  // The order matters: members are initialized as declared, and pixels takes its size from stride.
  // Rows carry 16 spare bytes, so code that takes the stride for width * 4 would read a skewed
  // picture.
  int width, height, stride;
  std::vector<std::uint8_t> pixels;
  TestFrame(int w, int h) : width(w), height(h), stride(w * 4 + 16), pixels(static_cast<size_t>(stride) * h) {}
  const std::uint8_t* Draw(int n) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        std::uint8_t* p = &pixels[static_cast<size_t>(y) * stride + x * 4];
        // The bar is 24 pixels wide, moves 4 pixels a frame and wraps at the right edge.
        const bool bar = (x + n * 4) % width < 24;
        p[0] = bar ? 255 : static_cast<std::uint8_t>(x);
        p[1] = static_cast<std::uint8_t>(y);
        p[2] = bar ? 40 : 200;
        p[3] = 255;
      }
    }
    return pixels.data();
  }
};

// A folder of its own and the layer's manual clock for each test; both undone at the end.
class ScreenRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep test processes running side by side out of each
    // other's folders.
    folder_ = fs::temp_directory_path() / ("zu_recorder_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    wasManual_ = zu::win::clock::IsManual();
    zu::win::clock::UseManualClock();
  }
  void TearDown() override {
    // The real clock comes back only if SetUp was what replaced it.
    if (!wasManual_) zu::win::clock::UseRealClock();
    std::error_code ec;
    // With an error code this overload reports a failure instead of throwing.
    fs::remove_all(folder_, ec);
  }
  // Frames every 50 ms on the layer's clock for ms milliseconds.
  void Feed(ScreenRecorder& recorder, TestFrame& frame, int ms) {
    // The clock moves on after each frame: 500 ms gives ten frames at 0 to 450 ms and leaves the
    // clock at 500, so the last frame has its full 50 ms.
    for (int t = 0; t < ms; t += 50, ++frameNumber_) {
      recorder.AddFrame(frame.Draw(frameNumber_), frame.width, frame.height, frame.stride, zu::win::clock::NowMs());
      zu::win::clock::Advance(50);
    }
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to be compared.
    std::sort(names.begin(), names.end());
    return names;
  }
  // A stopped recording of half a second, waiting to be kept or discarded.
  void RecordShort(ScreenRecorder& recorder) {
    TestFrame frame(64, 48);
    ASSERT_TRUE(recorder.Start(folder_.string()));
    Feed(recorder, frame, 500);
    ASSERT_TRUE(recorder.Stop()) << recorder.LastError();
  }

  fs::path folder_;
  bool wasManual_ = false;
  int frameNumber_ = 0;
};

TEST_F(ScreenRecorderTest, ThreeSecondsWithAPauseAreKeptAsAnMp4OfTheUnpausedTime) {
  ScreenRecorder recorder;
  TestFrame frame(320, 240), turned(240, 320);
  ASSERT_TRUE(recorder.Start(folder_.string()));
  const std::string temporary = recorder.TemporaryPath();
  EXPECT_TRUE(fs::exists(temporary));
  EXPECT_NE(fs::path(temporary).extension(), ".mp4");
  Feed(recorder, frame, 1500);
  ASSERT_TRUE(recorder.Pause());
  EXPECT_EQ(recorder.ElapsedMs(), 1500u);
  // The clock advances 2000 ms here, yet the elapsed time has to stay at 1500.
  Feed(recorder, frame, 2000);  // drawn while paused: left out
  EXPECT_EQ(recorder.ElapsedMs(), 1500u);
  EXPECT_EQ(recorder.State(), RecorderState::Paused);
  ASSERT_TRUE(recorder.Resume());
  Feed(recorder, frame, 1000);
  Feed(recorder, turned, 500);  // the pad turned: scaled into the first size
  ASSERT_TRUE(recorder.Stop()) << recorder.LastError();
  // 1500 ms before the pause, then 1000 and 500 after it.
  EXPECT_EQ(recorder.ElapsedMs(), 3000u);
  EXPECT_EQ(recorder::FormatRecordTime(recorder.ElapsedMs()), "00:00:03");
  // All 60 pictures of 115,200 bytes come to about 7 MB, far below the queue's limit, so even a
  // slow encoder causes no drops.
  EXPECT_EQ(recorder.DroppedFrames(), 0);
  EXPECT_EQ(Files(), std::vector<std::string>{fs::path(temporary).filename().string()});

  std::string kept;
  ASSERT_TRUE(recorder.Keep("pad ZU01 clip", &kept)) << recorder.LastError();
  EXPECT_EQ(kept, (folder_ / "pad ZU01 clip.mp4").string());
  EXPECT_EQ(Files(), std::vector<std::string>{"pad ZU01 clip.mp4"});
  EXPECT_EQ(recorder.State(), RecorderState::Idle);

  auto probe = Probe(kept);
  ASSERT_EQ(probe["error"], "") << "is ffprobe (package ffmpeg) installed?";
  EXPECT_EQ(probe["codec_name"], "h264");
  EXPECT_EQ(probe["width"], "320");
  // Still the size of the first frame, although the last ten frames were 240 x 320.
  EXPECT_EQ(probe["height"], "240");
  EXPECT_EQ(probe["nb_read_frames"], "60");  // 30 before the pause, 30 after
  EXPECT_NE(probe["format_name"].find("mp4"), std::string::npos);
  const double seconds = std::stod(probe["duration"]);
  EXPECT_NEAR(seconds, 3.0, 0.3);
}

TEST_F(ScreenRecorderTest, OnlyAKeptRecordingGetsAName) {
  {
    ScreenRecorder recorder;
    RecordShort(recorder);
    EXPECT_FALSE(recorder.Start(folder_.string()));  // the last one is not yet kept or discarded
    recorder.Discard();
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(recorder.State(), RecorderState::Idle);
  }
  {
    // A taken name never replaces the file there; the recording waits for another name.
    ScreenRecorder recorder;
    RecordShort(recorder);
    ASSERT_TRUE(recorder.Keep("first"));
    RecordShort(recorder);
    // A taken name, an empty one and one with a control character are each refused, and the
    // recording must survive all three.
    EXPECT_FALSE(recorder.Keep("first"));
    EXPECT_FALSE(recorder.Keep(""));
    EXPECT_FALSE(recorder.Keep("bad\nname"));
    EXPECT_EQ(recorder.State(), RecorderState::Stopped);
    std::string kept;
    // The slash and the colon become underscores, so the name can't lead out of the folder.
    ASSERT_TRUE(recorder.Keep("../a:b", &kept));
    EXPECT_EQ(kept, (folder_ / ".._a_b.mp4").string());
    EXPECT_EQ(Files(), (std::vector<std::string>{".._a_b.mp4", "first.mp4"}));
    EXPECT_GT(fs::file_size(folder_ / "first.mp4"), 0u);
  }
  fs::remove(folder_ / "first.mp4");
  fs::remove(folder_ / ".._a_b.mp4");
  {
    // Closing the window while recording or before keeping leaves nothing behind.
    ScreenRecorder running, stopped;
    TestFrame frame(64, 48);
    ASSERT_TRUE(running.Start(folder_.string()));
    Feed(running, frame, 200);
    RecordShort(stopped);
    // One temporary file each, for the running and the stopped recorder. Both destructors run at
    // the end of this block, before the folder is checked again.
    EXPECT_EQ(Files().size(), 2u);
  }
  EXPECT_TRUE(Files().empty());
  {
    // Nothing recorded: nothing to keep.
    ScreenRecorder recorder;
    ASSERT_TRUE(recorder.Start(folder_.string()));
    zu::win::clock::Advance(500);
    // The clock moved but no frame came, so Stop deletes the temporary file and reports failure.
    EXPECT_FALSE(recorder.Stop());
    EXPECT_EQ(recorder.State(), RecorderState::Idle);
    EXPECT_FALSE(recorder.Keep("empty"));
    EXPECT_TRUE(Files().empty());
  }
  ScreenRecorder recorder;
  // Start doesn't create the folder, so making the temporary file fails and the reason is in
  // LastError.
  EXPECT_FALSE(recorder.Start((folder_ / "missing").string()));
  EXPECT_NE(recorder.LastError(), "");
}

TEST_F(ScreenRecorderTest, FramesFromAnotherThreadMeetPausesAndTheStop) {
  ScreenRecorder recorder;
  ASSERT_TRUE(recorder.Start(folder_.string()));
  std::atomic<int> fed{0};
  std::thread renderer([&] {
    TestFrame frame(96, 64);
    for (int n = 0; n < 300; ++n) {
      recorder.AddFrame(frame.Draw(n), frame.width, frame.height, frame.stride, zu::win::clock::NowMs());
      zu::win::clock::Advance(10);
      // Set after AddFrame returns, so a count of 1 means that the first frame has been handed
      // over.
      fed = n + 1;
    }
  });
  // Joins on every way out of the test, including an early return from an ASSERT; destroying a
  // joinable std::thread would end the program. Declared last, it runs before the recorder and the
  // counter that the thread uses are destroyed.
  struct Join {
    std::thread& t;
    ~Join() { t.join(); }
  } join{renderer};
  // Pause and resume while frames keep coming; the first frame is in before the first pause.
  while (fed < 1) std::this_thread::yield();
  for (int i = 0; fed < 300; ++i) {
    if (i % 2 == 0) {
      recorder.Pause();
    } else {
      recorder.Resume();
    }
  }
  // The loop may end in either state; Resume simply returns false if the recorder is already
  // recording.
  recorder.Resume();
  ASSERT_TRUE(recorder.Stop()) << recorder.LastError();
  const auto elapsedMs = static_cast<double>(recorder.ElapsedMs());
  std::string kept;
  ASSERT_TRUE(recorder.Keep("threads", &kept));
  auto probe = Probe(kept);
  ASSERT_EQ(probe["error"], "");
  EXPECT_EQ(probe["width"], "96");
  // How much time was paused depends on thread scheduling, so the file is compared with the
  // recorder's own elapsed time instead of a constant.
  EXPECT_NEAR(std::stod(probe["duration"]) * 1000, elapsedMs, 100);
}

TEST(RecordTime, ShowsHoursMinutesAndSeconds) {
  EXPECT_EQ(recorder::FormatRecordTime(0), "00:00:00");
  // Part seconds are cut off, not rounded: 59,999 ms still shows 59 seconds.
  EXPECT_EQ(recorder::FormatRecordTime(59'999), "00:00:59");
  EXPECT_EQ(recorder::FormatRecordTime(3'661'000), "01:01:01");
}

}  // namespace
