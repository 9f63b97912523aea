#include "yx_log.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "../Util/os_seam.h"
#include "../Util/path.h"
#include "../Util/time_util.h"
#include "win/clock.h"

namespace zu::log {

const char* LevelTag(int level) {
  switch (level) {
    case 0: return "[D]";
    case 1: return "[I]";
    case 2: return "[W]";
    case 3: return "[E]";
    default: return "";
  }
}

namespace {
const char* BaseName(const char* path) {
  if (!path) return "";
  if (const char* b = std::strrchr(path, '\\')) return b + 1;
  if (const char* s = std::strrchr(path, '/')) return s + 1;
  return path;
}
}  // namespace

namespace {
// "[YYYY-MM-DD HH:MM:SS " of the local time, made once a second per thread.
const std::string& SecondText(const std::tm& tm) {
  thread_local std::string text;
  thread_local std::tm shown{};
  if (text.empty() || tm.tm_sec != shown.tm_sec || tm.tm_min != shown.tm_min || tm.tm_hour != shown.tm_hour ||
      tm.tm_mday != shown.tm_mday || tm.tm_mon != shown.tm_mon || tm.tm_year != shown.tm_year) {
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "[%.4d-%.2d-%.2d %.2d:%.2d:%.2d ", tm.tm_year + 1900,
                                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    text.assign(buf, n > 0 ? static_cast<size_t>(n) : 0);
    shown = tm;
  }
  return text;
}

void AppendDecimal(std::string& out, unsigned value, int minDigits) {
  char digits[16];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value);
  while (n < minDigits) digits[n++] = '0';
  while (n) out.push_back(digits[--n]);
}
}  // namespace

std::string FormatLine(int level, const char* source, int line, const char* format, va_list args) {
  int ms = 0;
  const std::tm tm = util::clock::LocalNow(&ms);
  // The prefix is put together by hand and the message formatted straight after
  // it: one pass of the format, no copy of the message.
  std::string out;
  out.reserve(256);
  out += "[Corvane]";
  out += LevelTag(level);
  out += SecondText(tm);
  AppendDecimal(out, static_cast<unsigned>(ms), 3);
  out += "][";
  out += BaseName(source);
  out += ':';
  if (line < 0) {
    out += '-';
    AppendDecimal(out, 0u - static_cast<unsigned>(line), 1);
  } else {
    AppendDecimal(out, static_cast<unsigned>(line), 1);
  }
  out += "] ";
  if (out.size() >= kMaxLine - 1) out.resize(kMaxLine - 2);
  const size_t prefix = out.size();
  if (format) {
    va_list copy;
    va_copy(copy, args);
    out.resize(out.capacity());
    int n = std::vsnprintf(out.data() + prefix, out.size() - prefix + 1, format, args);
    if (n < 0) n = 0;
    if (static_cast<size_t>(n) > out.size() - prefix) {
      // Longer than the reserve: once more with room, up to the longest line.
      const size_t room = std::min(static_cast<size_t>(n), kMaxLine - 1 - prefix);
      out.resize(prefix + room);
      std::vsnprintf(out.data() + prefix, room + 1, format, copy);
      n = static_cast<int>(std::min(static_cast<size_t>(n), room));
    }
    va_end(copy);
    out.resize(prefix + static_cast<size_t>(n));
  }
  if (out.size() >= kMaxLine - 1) {
    // Cut so that the newline is the last byte before the terminator.
    out.resize(kMaxLine - 2);
  }
  out += '\n';
  return out;
}

bool ShouldDeleteOwnLog(int fileMonth, int fileDay, int todayMonth, int todayDay) {
  return (fileMonth != todayMonth && todayDay - fileDay > 15) || (fileDay - todayDay > 15);
}

FileLogger::FileLogger(LoggerOptions options) : BaseThread(options.threadName), options_(std::move(options)) {}

FileLogger::~FileLogger() {
  Stop();
  TakePushed();
}

void FileLogger::WriteLog(int level, const char* source, int line, const char* /*function*/,
                          const char* format, ...) {
  if (level < threshold_.load() || !*LevelTag(level) || RefusedAsFull()) return;
  va_list args;
  va_start(args, format);
  std::string text = FormatLine(level, source, line, format, args);
  va_end(args);
  QueueLine(std::move(text));
}

void FileLogger::WriteLogV(int level, const char* source, int line, const char* format, va_list args) {
  if (level < threshold_.load() || !*LevelTag(level) || RefusedAsFull()) return;
  QueueLine(FormatLine(level, source, line, format, args));
}

namespace {
std::string Note(int line, const char* format, ...) __attribute__((format(printf, 2, 3)));
std::string Note(int line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatLine(2, __FILE__, line, format, args);
  va_end(args);
  return text;
}
std::string DroppedNote(size_t count) {
  return Note(__LINE__, "%zu log lines dropped: the writer fell behind", count);
}
}  // namespace

void FileLogger::QueueLine(const char* text) {
  if (text && *text) QueueLine(std::string(text));
}

bool FileLogger::RefusedAsFull() {
  // A line that would be dropped is not formatted at all.
  if (queued_.load(std::memory_order_relaxed) < options_.maxQueuedLines) return false;
  dropped_.fetch_add(1, std::memory_order_relaxed);
  return true;
}

void FileLogger::QueueLine(std::string text) {
  if (text.empty()) return;
  if (queued_.fetch_add(1, std::memory_order_relaxed) >= options_.maxQueuedLines) {
    queued_.fetch_sub(1, std::memory_order_relaxed);
    dropped_.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  if (dropped_.load(std::memory_order_relaxed) > 0) {
    if (const size_t count = dropped_.exchange(0)) {
      queued_.fetch_add(1, std::memory_order_relaxed);
      Push(new Line{nullptr, DroppedNote(count)});
    }
  }
  Push(new Line{nullptr, std::move(text)});
  if (!IsRunning()) Start();
}

void FileLogger::Push(Line* line) {
  line->next = pushed_.load(std::memory_order_relaxed);
  while (!pushed_.compare_exchange_weak(line->next, line, std::memory_order_release, std::memory_order_relaxed)) {
  }
}

void FileLogger::TakePushed() {
  Line* newest = pushed_.exchange(nullptr, std::memory_order_acquire);
  std::list<std::string> taken;
  while (newest) {
    taken.push_front(std::move(newest->text));
    delete std::exchange(newest, newest->next);
  }
  backlog_.splice(backlog_.end(), taken);
}

size_t FileLogger::PendingLines() { return queued_.load(); }

std::string FileLogger::CurrentFileName() {
  const std::string folder = options_.logFolder ? options_.logFolder() : std::string();
  if (folder.empty()) return {};
  std::tm tm = util::clock::LocalNow();
  char name[64];
  std::snprintf(name, sizeof(name), "%s%04d%02d%02d.log", options_.filePrefix, tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday);
  return folder + name;
}

void FileLogger::DeleteOldLogs() {
  const std::string folder = options_.logFolder ? options_.logFolder() : std::string();
  if (folder.empty()) return;
  auto names = util::os::ListDir(folder);
  if (!names) return;
  std::tm today = util::clock::LocalNow();
  for (const auto& name : *names) {
    if (name.size() != 15 || name.find("yx_") == std::string::npos) continue;
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".log") != 0) continue;
    const int month = std::atoi(name.substr(7, 2).c_str());
    const int day = std::atoi(name.substr(9, 2).c_str());
    if (ShouldDeleteOwnLog(month, day, today.tm_mon + 1, today.tm_mday)) {
      std::string dir = folder;
      if (dir.back() != '\\' && dir.back() != '/') dir += "\\";
      util::os::RemoveFile(dir + name);
    }
  }
}

void FileLogger::DoRun() {
  if (options_.cleanOldLogs) DeleteOldLogs();
  while (IsRunning()) {
    FILE* file = nullptr;
    bool opened = false;
    for (unsigned i = 0; i < kLinesPerRound; ++i) {
      if (backlog_.empty()) TakePushed();
      if (backlog_.empty()) break;
      std::string line = std::move(backlog_.front());
      backlog_.pop_front();
      if (!opened) {
        opened = true;
        const std::string name = CurrentFileName();
        if (!name.empty()) file = std::fopen(util::os::NativePath(name).c_str(), "a+");
      }
      if (file && std::fwrite(line.data(), 1, line.size(), file) < line.size())
        backlog_.push_back(std::move(line));  // tried again after the others
      else
        queued_.fetch_sub(1, std::memory_order_relaxed);
      ::Sleep(kLineSleepMs);
    }
    if (file) std::fclose(file);
    for (unsigned i = 0; i < kRoundPauses && IsRunning(); ++i) ::Sleep(kLineSleepMs);
  }
}

}  // namespace zu::log

namespace {
std::mutex gPlayFolderLock;
std::string gPlayFolder;
}  // namespace

YxLog::YxLog()
    : FileLogger({"yx_log", "yx_", [] { return util::Path::LoggerFolder(); }, true}) {}

YxLog::~YxLog() { Stop(); }

Logger::Logger()
    : FileLogger({"play_wnd_log", "playWnd_",
                  [] {
                    std::lock_guard<std::mutex> lock(gPlayFolderLock);
                    return gPlayFolder;
                  },
                  false}) {}

Logger::~Logger() { Stop(); }

void Logger::SetFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(gPlayFolderLock);
  gPlayFolder = folder;
}
