// The client's daily file logger: callers format and queue, one thread writes.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "../Util/base_thread.h"
#include "../Util/singleton.h"

namespace zu::log {

// What differs between the main client's logger and the play library's.
struct LoggerOptions {
  const char* threadName;
  const char* filePrefix;                  // "yx_" or "playWnd_"
  std::function<std::string()> logFolder;  // folder ending in a separator
  bool cleanOldLogs;                       // the main client's logger cleans its folder at start
  size_t maxQueuedLines = 10000;           // past it, lines are counted as dropped, not kept
};

// Longest line in bytes, its newline and terminating zero included.
constexpr size_t kMaxLine = 10240;

// Builds one line; exposed for tests and the benchmark.
std::string FormatLine(int level, const char* source, int line, const char* format, va_list args);
const char* LevelTag(int level);
// The clean-up rule for a file of fileMonth/fileDay seen on today's month/day.
bool ShouldDeleteOwnLog(int fileMonth, int fileDay, int todayMonth, int todayDay);

class FileLogger : public BaseThread {
 public:
  explicit FileLogger(LoggerOptions options);
  ~FileLogger() override;

  void WriteLog(int level, const char* source, int line, const char* function, const char* format, ...)
      __attribute__((format(printf, 6, 7)));
  void WriteLogV(int level, const char* source, int line, const char* format, va_list args);
  void SetLevel(int level) { threshold_.store(level); }
  int Level() const { return threshold_.load(); }
  void QueueLine(const char* text);
  void QueueLine(std::string text);
  // The file the next round writes to (the day's file of the local date).
  std::string CurrentFileName();
  size_t PendingLines();

  // Round pacing: pause after each line and between rounds (ms, on the layer's clock).
  static constexpr unsigned kLineSleepMs = 100;
  static constexpr unsigned kRoundPauses = 10;
  static constexpr unsigned kLinesPerRound = 10;

 protected:
  void DoRun() override;

 private:
  void DeleteOldLogs();

  LoggerOptions options_;
  std::atomic<int> threshold_{1};
  // Callers push lines without a lock onto stacks the writer takes whole, one
  // stack per group of threads so callers rarely meet; each line carries the
  // monotonic time it arrived, by which the writer orders its backlog.
  struct Line {
    Line* next;
    int64_t order;
    unsigned stack;
    size_t size;
    char* Text() { return reinterpret_cast<char*>(this + 1); }  // the bytes follow the header
    static Line* Make(const char* text, size_t size);
    static void Free(Line* line);
  };
  void Queue(const char* text, size_t size, std::chrono::steady_clock::time_point at);  // at: its place in the order
  void Push(Line* line);
  void TakePushed();
  void Written(const Line* line);  // one line less in the queue
  size_t Queued() const;
  static constexpr unsigned kStacks = 16;
  struct alignas(64) Stack {
    std::atomic<Line*> newest{nullptr};
    std::atomic<size_t> count{0};  // its lines not yet written
  };
  Stack stacks_[kStacks];
  alignas(64) std::atomic<size_t> dropped_{0};  // refused since the last note
  alignas(64) std::atomic<bool> full_{false};   // set at the bound, read by every caller
  std::deque<Line*> backlog_;                   // the writer's, oldest first
};

}  // namespace zu::log

// The main client's logger, thread "yx_log", files "yx_YYYYMMDD.log".
// Never destroyed: every thread may log until the process ends; the writer stops (and writes what is
// queued) at exit.
class YxLog : public tovk::heap_singleton<YxLog>, public zu::log::FileLogger {
 public:
  YxLog();
  ~YxLog() override;
};

// The play library's logger, thread "play_wnd_log", files "playWnd_YYYYMMDD.log".
class Logger : public tovk::heap_singleton<Logger>, public zu::log::FileLogger {
 public:
  Logger();
  ~Logger() override;
  // The play library's own log folder (its path helper sets it).
  static void SetFolder(const std::string& folder);
};

// Logging macros: the call site's file, line and function go with the line.
#define YXLOG(level, ...) YxLog::Instance()->WriteLog((level), __FILE__, __LINE__, __func__, __VA_ARGS__)
#define YXLOG_D(...) YXLOG(0, __VA_ARGS__)
#define YXLOG_I(...) YXLOG(1, __VA_ARGS__)
#define YXLOG_W(...) YXLOG(2, __VA_ARGS__)
#define YXLOG_E(...) YXLOG(3, __VA_ARGS__)
