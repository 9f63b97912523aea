// The logger writes real files: lines, day roll-over and the clean-up of old
// logs are read back from the folder, with time on the layer's manual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "../Util/os_seam.h"
#include "../Util/time_util.h"
#include "log_cleaner.h"
#include "wait_until.h"
#include "win/clock.h"
#include "yx_log.h"

namespace {

namespace fs = std::filesystem;

std::string Line(int level, const char* source, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string s = zu::log::FormatLine(level, source, 42, format, args);
  va_end(args);
  return s;
}

std::int64_t LocalMs(int y, int mon, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mon - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm)) * 1000;
}

std::string ReadFile(const std::string& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class LoggerFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = util::os::RootDir() + "/logs_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    fs::create_directories(folder_);
    zu::win::clock::UseManualClock();
  }
  void TearDown() override { zu::win::clock::UseRealClock(); }
  // Moves the manual clock until pred holds (the writer sleeps on that clock).
  // Moves the manual clock on until pred holds; the writer thread gets the real time a loaded or
  // instrumented build needs.
  bool Pump(const std::function<bool()>& pred) {
    const auto until = std::chrono::steady_clock::now() + zu::testkit::Deadline(std::chrono::seconds(5));
    while (std::chrono::steady_clock::now() < until) {
      if (pred()) return true;
      zu::win::clock::Advance(100);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return pred();
  }
  // Stop waits on the manual clock too, so time keeps moving meanwhile.
  void StopPumping(BaseThread& t) {
    std::atomic<bool> done{false};
    std::thread pump([&] {
      while (!done) {
        zu::win::clock::Advance(100);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
      }
    });
    t.Stop();
    done = true;
    pump.join();
  }
  zu::log::LoggerOptions Options(bool clean) {
    const std::string f = folder_;
    return {"test_log", "yx_", [f] { return f; }, clean};
  }
  std::string folder_;
};

TEST(LogLineTest, FormatTagsSourceNamesAndCut) {
  const std::string l = Line(1, "C:\\src\\dir\\file.cpp", "v=%d", 5);
  EXPECT_EQ(l.rfind("[Corvane][I][", 0), 0u);
  EXPECT_NE(l.find("][file.cpp:42] v=5\n"), std::string::npos);
  EXPECT_NE(Line(0, "a/b/c.cpp", "x").find("[c.cpp:42]"), std::string::npos);
  EXPECT_NE(Line(2, "plain.cpp", "x").find("[W]"), std::string::npos);
  EXPECT_EQ(Line(3, "plain.cpp", "x").rfind("[Corvane][E][", 0), 0u);
  const std::string big(20000, 'm');
  const std::string cut = Line(1, "f.cpp", "%s", big.c_str());
  EXPECT_EQ(cut.size(), 10239u);
  EXPECT_EQ(cut.back(), '\n');
}

// On the real clock a line's stamp is the wall time it was made at, also past the second in which a
// thread first logged.
TEST(LogLineTest, StampsTheWallTimeOnTheRealClock) {
  auto wallMs = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  for (int i = 0; i < 6; ++i) {
    const std::int64_t before = wallMs();
    const std::string l = Line(1, "f.cpp", "x");
    const std::int64_t after = wallMs();
    int y = 0, mon = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
    ASSERT_EQ(std::sscanf(l.c_str(), "[Corvane][I][%d-%d-%d %d:%d:%d %d]", &y, &mon, &d, &h, &mi, &sec, &ms), 7) << l;
    const std::int64_t stamped = LocalMs(y, mon, d, h, mi, sec) + ms;
    EXPECT_GE(stamped, before - 2) << l;
    EXPECT_LE(stamped, after + 2) << l;
    std::this_thread::sleep_for(std::chrono::milliseconds(230));
  }
}

TEST(LogLineTest, CleanUpRuleComparesMonthAndDayOnly) {
  struct Case {
    int fm, fd, tm, td;
    bool del;
  } cases[] = {{2, 28, 3, 5, true}, {2, 10, 3, 5, false}, {3, 1, 3, 20, false},
               {2, 25, 3, 3, true}, {1, 5, 3, 3, false},  {3, 30, 3, 2, true}};
  for (const auto& c : cases)
    EXPECT_EQ(zu::log::ShouldDeleteOwnLog(c.fm, c.fd, c.tm, c.td), c.del) << c.fm << "/" << c.fd;
}

TEST_F(LoggerFileTest, WritesThresholdedLinesAndRollsOverAtMidnight) {
  // Three minutes before midnight: a writer slow to start on a busy machine still writes the first line that day.
  util::clock::SetManualWallClock(LocalMs(2024, 1, 31, 23, 57, 0));
  zu::log::FileLogger log(Options(false));
  log.WriteLog(0, "a.cpp", 1, "f", "debug dropped");
  log.WriteLog(4, "a.cpp", 1, "f", "no tag");
  log.WriteLog(1, "a.cpp", 1, "f", "first day");
  const std::string day1 = folder_ + "yx_20240131.log", day2 = folder_ + "yx_20240201.log";
  ASSERT_TRUE(Pump([&] { return ReadFile(day1).find("first day") != std::string::npos; }));
  log.SetLevel(0);
  // The clock goes on past midnight in the writer's steps, however long a loaded machine takes for them.
  while (util::clock::NowEpochMs() <= LocalMs(2024, 2, 1, 0, 0, 1)) {
    zu::win::clock::Advance(100);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  log.WriteLog(0, "a.cpp", 2, "f", "second day");
  ASSERT_TRUE(Pump([&] { return ReadFile(day2).find("second day") != std::string::npos; }));
  EXPECT_EQ(ReadFile(day1).find("dropped"), std::string::npos);
  EXPECT_EQ(ReadFile(day1).find("no tag"), std::string::npos);
  EXPECT_NE(ReadFile(day2).find("[D]"), std::string::npos);
  StopPumping(log);
}

TEST_F(LoggerFileTest, RoundWritesAtMostTenLines) {
  util::clock::SetManualWallClock(LocalMs(2024, 5, 10, 12, 0, 0));
  zu::log::FileLogger log(Options(false));
  for (int i = 0; i < 25; ++i) log.WriteLog(1, "a.cpp", i, "f", "line %d", i);
  const std::string file = folder_ + "yx_20240510.log";
  auto count = [&] {
    const std::string t = ReadFile(file);
    return static_cast<int>(std::count(t.begin(), t.end(), '\n'));
  };
  ASSERT_TRUE(Pump([&] { return count() >= 10; }));
  EXPECT_EQ(count(), 10);  // the round's file is closed after ten lines, then a pause
  ASSERT_TRUE(Pump([&] { return count() == 25; }));
  EXPECT_NE(ReadFile(file).find("line 24"), std::string::npos);
  StopPumping(log);
}

TEST_F(LoggerFileTest, StartCleansOwnOldLogs) {
  util::clock::SetManualWallClock(LocalMs(2024, 3, 3, 9, 0, 0));
  for (const char* n : {"yx_20240225.log", "yx_20240105.log", "yx_2024010.log", "yx_20240302.log"})
    std::ofstream(folder_ + n) << "old\n";
  zu::log::FileLogger log(Options(true));
  log.WriteLog(1, "a.cpp", 1, "f", "today");
  ASSERT_TRUE(Pump([&] { return ReadFile(folder_ + "yx_20240303.log").find("today") != std::string::npos; }));
  EXPECT_FALSE(fs::exists(folder_ + "yx_20240225.log"));
  EXPECT_TRUE(fs::exists(folder_ + "yx_20240105.log"));
  EXPECT_TRUE(fs::exists(folder_ + "yx_2024010.log"));
  EXPECT_TRUE(fs::exists(folder_ + "yx_20240302.log"));
  StopPumping(log);
}

TEST_F(LoggerFileTest, SdkLogCleanerDeletesFilesOlderThanSevenDays) {
  util::clock::SetManualWallClock(LocalMs(2024, 3, 9, 12, 0, 0));
  for (const char* n : {"qv_2024-03-01.log", "qv_2024-03-05.log", "other.log", "qv_2024-3-01.log"})
    std::ofstream(folder_ + n) << "x";
  LogCleaner cleaner(folder_.substr(0, folder_.size() - 1));
  cleaner.deleteOldLogs();
  EXPECT_FALSE(fs::exists(folder_ + "qv_2024-03-01.log"));
  EXPECT_TRUE(fs::exists(folder_ + "qv_2024-03-05.log"));
  EXPECT_TRUE(fs::exists(folder_ + "other.log"));
  EXPECT_TRUE(fs::exists(folder_ + "qv_2024-3-01.log"));
}

TEST_F(LoggerFileTest, MainLoggerWritesIntoTheDataFolderLogs) {
  util::clock::SetManualWallClock(LocalMs(2024, 6, 1, 8, 0, 0));
  YXLOG_I("main logger %s", "line");
  const std::string folder = util::os::NativePath(util::os::RootDir() + "/program\\zucorvaneprodata\\Logs");
  // The process's logger may be in a round that an earlier case's lines opened, in the file of that case's
  // day: the line is looked for in each of the folder's day files.
  auto written = [&] {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("yx_", 0) == 0 && ReadFile(entry.path().string()).find("main logger line") != std::string::npos)
        return true;
    }
    return false;
  };
  EXPECT_TRUE(Pump(written));
}

}  // namespace

TEST_F(LoggerFileTest, FullQueueCountsDroppedLinesInOneNote) {
  util::clock::SetManualWallClock(LocalMs(2024, 5, 11, 12, 0, 0));
  zu::log::LoggerOptions options = Options(false);
  options.maxQueuedLines = 20;
  zu::log::FileLogger log(options);
  // The writer waits on the manual clock, so the queue fills up.
  for (int i = 0; i < 50; ++i) log.WriteLog(1, "a.cpp", i, "f", "line %d", i);
  EXPECT_LE(log.PendingLines(), 20u);
  const std::string file = folder_ + "yx_20240511.log";
  ASSERT_TRUE(Pump([&] { return log.PendingLines() == 0; }));
  log.WriteLog(1, "a.cpp", 100, "f", "queue has room again");
  ASSERT_TRUE(Pump([&] { return ReadFile(file).find("room again") != std::string::npos; }));
  const std::string text = ReadFile(file);
  int written = 0;
  for (size_t at = text.find("] line "); at != std::string::npos; at = text.find("] line ", at + 1)) ++written;
  const size_t note = text.find(" log lines dropped");
  ASSERT_NE(note, std::string::npos);
  const size_t start = text.rfind("] ", note) + 2;
  const int dropped = std::atoi(text.substr(start, note - start).c_str());
  EXPECT_GE(dropped, 29);
  EXPECT_EQ(written + dropped, 50);  // every line is either written or counted
  EXPECT_LT(note, text.find("room again"));
  StopPumping(log);
}
