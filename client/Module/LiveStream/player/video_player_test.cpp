// The preview player on a recording the screen recorder wrote: each frame shows its number as eight
// bands over a white foot, so the test reads from the window's pixels which picture the user sees.
#include "Module/LiveStream/player/VideoPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "duilib/testing/Driver.h"
#include "wait_until.h"
#include "win/clock.h"
#include "win/surface.h"
#include "win/window.h"

namespace {

namespace fs = std::filesystem;
using DuiLib::testing::Driver;
using zu::testkit::PumpUntil;

// Eight bands can show 0 to 255, so each picture of the recording has a number of its own.
constexpr int kFrames = 100;  // 4 seconds at 25 pictures a second
// One picture lasts 40 ms, so picture n is due at n × 40 ms; the clock steps and expected numbers
// in the tests rest on this.
constexpr int kFps = 25;

std::string g_recording;

class VideoPlayerTest : public ::testing::Test {
 protected:
  // Records once for the whole suite, as the tests only read the file. The process id in the
  // folder's name keeps test processes running side by side apart, and the quotes let the paths
  // hold spaces.
  static void SetUpTestSuite() {
    const fs::path folder = fs::temp_directory_path() / ("zu-player-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string command = std::string("'") + ZU_RECORD_SAMPLE + "' '" + folder.string() + "' sample " +
                                std::to_string(kFrames) + " " + std::to_string(kFps) + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    g_recording = (folder / "sample.mp4").string();
    ASSERT_TRUE(fs::exists(g_recording));
  }
  static void TearDownTestSuite() { fs::remove_all(fs::path(g_recording).parent_path()); }

  // Also called by hand between the cases of one test, so it has to bear a second call, which
  // finds no player. The queued messages are handled last so that none is left for the next test.
  void TearDown() override {
    if (player && ::IsWindow(player->GetHWND())) ::DestroyWindow(player->GetHWND());
    player.reset();
    DuiLib::testing::RunUntilIdle();
  }

  void Open(const std::string& path) {
    player = std::make_unique<VideoPlayer>(nullptr, path);
    driver = std::make_unique<Driver>(player->GetHWND());
  }

  // The number of the picture in the window, -1 while none is readable.
  int Shown() {
    DuiLib::testing::RunUntilIdle();
    auto* image = driver->Find(L"lab_img");
    if (!image) return -1;
    const RECT r = image->GetPos();
    if (r.right - r.left < 16 || r.bottom - r.top < 4) return -1;
    int number = 0;
    bool read = zu::win::ReadWindowSurface(player->GetHWND(), [&](const zu::win::WindowPixels& px) {
      // The recording's lower quarter is white: a picture is there.
      const int mark = r.top + (r.bottom - r.top) * 7 / 8;
      const int y = r.top + (r.bottom - r.top) / 3;
      const int cx = (r.left + r.right) / 2;
      if (cx >= px.width || mark >= px.height) {
        number = -1;
        return;
      }
      // Byte 1 of a pixel is its green. Without this check a dark window with no picture yet would
      // read as picture 0, whose bands are all dark.
      if (static_cast<const std::uint8_t*>(px.data)[static_cast<size_t>(mark) * px.stride + cx * 4 + 1] < 128) {
        number = -1;
        return;
      }
      // Samples the middle of each band, the leftmost being the highest bit: in a label 320 wide
      // the columns are 20, 60 and so on to 300. Light in the fourth, fifth and eighth band gives
      // 00011001, picture 25. The threshold at half brightness leaves room for the colour errors
      // of lossy coding.
      for (int bit = 0; bit < 8; ++bit) {
        const int x = r.left + (r.right - r.left) * (2 * bit + 1) / 16;
        if (x >= px.width || y >= px.height) {
          number = -1;
          return;
        }
        const auto* p = static_cast<const std::uint8_t*>(px.data) + static_cast<size_t>(y) * px.stride + x * 4;
        number = number * 2 + (p[1] > 128 ? 1 : 0);
      }
    });
    return read ? number : -1;
  }
  // Moves the layer's clock and waits until the window shows picture `number`.
  bool ShowsAfter(std::uint64_t ms, int number) {
    zu::win::clock::Advance(ms);
    return PumpUntil([&] { return Shown() == number; }, 10);
  }
  std::wstring Text(const wchar_t* name) { return driver->Find(name)->GetText().GetData(); }

  std::unique_ptr<VideoPlayer> player;
  std::unique_ptr<Driver> driver;
};

TEST_F(VideoPlayerTest, PlaysThePicturesInTimeAndSizesTheWindowToThem) {
  Open(g_recording);
  EXPECT_EQ(Text(L"btn_play"), L"暂停");
  ASSERT_TRUE(PumpUntil([&] { return Shown() == 0; }, 10));
  RECT rc{};
  ::GetWindowRect(player->GetHWND(), &rc);
  EXPECT_EQ(rc.right - rc.left, 320);
  EXPECT_EQ(rc.bottom - rc.top, 240 + 80);
  ASSERT_TRUE(PumpUntil([&] { return Text(L"lab_time") == L"00:00:04"; }, 10));
  // Pictures come at their times, not before: 400 ms on is picture 10.
  ASSERT_TRUE(ShowsAfter(400, 10));
  // Read once more, since the wait ends at the first match and would miss a picture beyond 10.
  EXPECT_EQ(Shown(), 10);
}

TEST_F(VideoPlayerTest, PauseStopsThePictureAndTheClockAndResumeGoesOnFromThere) {
  Open(g_recording);
  ASSERT_TRUE(PumpUntil([&] { return Shown() == 0; }, 10));
  ASSERT_TRUE(ShowsAfter(1000, 25));
  ASSERT_TRUE(driver->Click(L"btn_play"));
  EXPECT_EQ(Text(L"btn_play"), L"播放");
  // Taken after the click, so it is the time the clock stopped at; a clock still running would
  // gain the 2000 ms below, or 50 pictures.
  const std::int64_t clockAtPause = player->PlaybackClockMs();
  const std::wstring timeAtPause = Text(L"lab_time");
  zu::win::clock::Advance(2000);
  // Time for a running thread to show what the advanced clock made due.
  zu::testkit::WaitUntil([] { return false; }, 0.3, zu::testkit::Pump::kMessages);
  EXPECT_EQ(Shown(), 25);
  EXPECT_EQ(Text(L"lab_time"), timeAtPause);
  EXPECT_EQ(player->PlaybackClockMs(), clockAtPause);
  ASSERT_TRUE(driver->Click(L"btn_play"));
  EXPECT_EQ(Text(L"btn_play"), L"暂停");
  // The next picture, not the ones the pause would have made late.
  ASSERT_TRUE(ShowsAfter(40, 26));
  // Waits on after the match: if the pause had counted, 3040 ms would be reached and the thread
  // would go on to picture 76.
  zu::testkit::WaitUntil([] { return false; }, 0.3, zu::testkit::Pump::kMessages);
  EXPECT_EQ(Shown(), 26);
}

TEST_F(VideoPlayerTest, SeekingToTheMiddleShowsItsPictureAndCountsDownFromThere) {
  Open(g_recording);
  ASSERT_TRUE(PumpUntil([&] { return Shown() == 0; }, 10));
  auto* slider = driver->FindAs<DuiLib::CSliderUI>(L"pro_value");
  ASSERT_NE(slider, nullptr);
  slider->SetValue(50);
  // The test sends the notification itself, in place of a user moving the slider. Position 50 of
  // 4000 ms is 2000 ms, which is picture 50.
  driver->Manager()->SendNotify(slider, DUI_MSGTYPE_VALUECHANGED);
  ASSERT_TRUE(PumpUntil([&] { return Shown() == 50; }, 10));
  ASSERT_TRUE(ShowsAfter(40, 51));
  // Picture 51 stands at 2040 ms: 51 percent of the file, with the 1960 ms left shown as 2
  // seconds.
  ASSERT_TRUE(PumpUntil([&] { return Text(L"lab_time") == L"00:00:02" && slider->GetValue() == 51; }, 10));
}

TEST_F(VideoPlayerTest, TheEndLeavesTheLastPictureAndPlaysAgainFromTheStart) {
  Open(g_recording);
  ASSERT_TRUE(PumpUntil([&] { return Shown() == 0; }, 10));
  // The last picture is due at 99 × 40 = 3960 ms, so this step passes the end as well.
  zu::win::clock::Advance(4500);
  ASSERT_TRUE(PumpUntil([&] { return Text(L"btn_play") == L"播放"; }, 10));
  EXPECT_EQ(Shown(), kFrames - 1);
  EXPECT_FALSE(driver->FindAs<DuiLib::COptionUI>(L"btn_play")->IsSelected());
  EXPECT_EQ(driver->FindAs<DuiLib::CSliderUI>(L"pro_value")->GetValue(), 0);
  ASSERT_TRUE(driver->Click(L"btn_play"));
  ASSERT_TRUE(PumpUntil([&] { return Shown() == 0; }, 10));
  // Counted from the new start, 80 ms is picture 2; a clock going on from the first run would have
  // made far later ones due.
  ASSERT_TRUE(ShowsAfter(80, 2));
}

TEST_F(VideoPlayerTest, AFileThatIsNoVideoShowsWhyAndKeepsTheWindow) {
  struct Case {
    std::string content;  // empty: no file at all
    std::wstring text;
  };
  const fs::path folder = fs::path(g_recording).parent_path();
  for (const Case& c : {Case{"", L"打开文件失败"}, Case{"not a video at all", L"打开文件失败"}}) {
    const fs::path file = folder / "broken.mp4";
    fs::remove(file);
    if (!c.content.empty()) {
      FILE* f = std::fopen(file.c_str(), "wb");
      std::fwrite(c.content.data(), 1, c.content.size(), f);
      std::fclose(f);
    }
    std::wstring seen;
    DuiLib::testing::WatchModals([&](DuiLib::CWindowWnd* box) {
      DuiLib::testing::Driver d(box->GetHWND());
      if (auto* text = d.Find(L"Msg")) seen = text->GetText().GetData();
    });
    // Queued before the player opens, since the box can come as soon as messages run. The count
    // falling to 0 shows that it came and was answered.
    DuiLib::testing::AnswerNextModalWithCode(0);
    Open(file.string());
    EXPECT_TRUE(PumpUntil([&] { return DuiLib::testing::PendingModalAnswers() == 0; }, 10));
    // The watcher refers to this round's local text, so it has to go before the round ends.
    DuiLib::testing::WatchModals(nullptr);
    EXPECT_TRUE(::IsWindow(player->GetHWND()));
    EXPECT_EQ(Text(L"btn_play"), L"暂停");
    EXPECT_NE(seen.find(c.text), std::wstring::npos) << c.content;
    TearDown();
  }
}

TEST_F(VideoPlayerTest, ClosingDuringPlaybackEndsTheThreadWithTheWindow) {
  Open(g_recording);
  ASSERT_TRUE(PumpUntil([&] { return Shown() == 0; }, 10));
  ASSERT_TRUE(driver->Click(L"btn_close"));
  // The player object outlives its window here, so its handle can still be asked for; TearDown
  // then only frees the object.
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(player->GetHWND()); }, 10));
  // Pictures made due now have no window to reach.
  zu::win::clock::Advance(1000);
  DuiLib::testing::RunUntilIdle();
}

}  // namespace
