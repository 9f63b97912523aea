#include "yx_log.h"

#include <cstdio>
#include <cstring>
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

std::string FormatLine(int level, const char* source, int line, const char* format, va_list args) {
  // Per-thread buffers: callers format without allocating.
  thread_local std::vector<char> message(kMaxLine, '\0');
  thread_local std::vector<char> out(kMaxLine, '\0');
  message[0] = '\0';
  if (format) {
    if (std::vsnprintf(message.data(), kMaxLine, format, args) < 0) message[0] = '\0';
  }
  int ms = 0;
  std::tm tm = util::clock::LocalNow(&ms);
  int n = std::snprintf(out.data(), kMaxLine, "[Corvane]%s[%.4d-%.2d-%.2d %.2d:%.2d:%.2d %.3d][%s:%d] %s\n",
                        LevelTag(level), tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                        tm.tm_sec, ms, BaseName(source), line, message.data());
  if (n < 0 || static_cast<size_t>(n) >= kMaxLine - 1) {
    // Cut so that the newline is the last byte before the terminator.
    out[kMaxLine - 2] = '\n';
    out[kMaxLine - 1] = '\0';
    return std::string(out.data(), kMaxLine - 1);
  }
  return std::string(out.data(), static_cast<size_t>(n));
}

bool ShouldDeleteOwnLog(int fileMonth, int fileDay, int todayMonth, int todayDay) {
  return (fileMonth != todayMonth && todayDay - fileDay > 15) || (fileDay - todayDay > 15);
}

FileLogger::FileLogger(LoggerOptions options) : BaseThread(options.threadName), options_(std::move(options)) {}

FileLogger::~FileLogger() { Stop(); }

void FileLogger::WriteLog(int level, const char* source, int line, const char* /*function*/,
                          const char* format, ...) {
  if (level < threshold_.load() || !*LevelTag(level)) return;
  va_list args;
  va_start(args, format);
  std::string text = FormatLine(level, source, line, format, args);
  va_end(args);
  QueueLine(std::move(text));
}

void FileLogger::WriteLogV(int level, const char* source, int line, const char* format, va_list args) {
  if (level < threshold_.load() || !*LevelTag(level)) return;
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

void FileLogger::QueueLine(std::string text) {
  if (text.empty()) return;
  // The node is made outside the lock; inside it is only linked in.
  std::list<std::string> node;
  node.push_back(std::move(text));
  {
    std::lock_guard<std::mutex> lock(queueLock_);
    if (queue_.size() >= options_.maxQueuedLines) {
      ++dropped_;
      return;
    }
    if (dropped_ > 0) {
      queue_.push_back(DroppedNote(dropped_));
      dropped_ = 0;
    }
    queue_.splice(queue_.end(), node);
  }
  if (!IsRunning()) Start();
}

size_t FileLogger::PendingLines() {
  std::lock_guard<std::mutex> lock(queueLock_);
  return queue_.size();
}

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
      std::string line;
      {
        std::lock_guard<std::mutex> lock(queueLock_);
        if (queue_.empty()) break;
        line = std::move(queue_.front());
        queue_.pop_front();
      }
      if (!opened) {
        opened = true;
        const std::string name = CurrentFileName();
        if (!name.empty()) file = std::fopen(util::os::NativePath(name).c_str(), "a+");
      }
      if (file) {
        if (std::fwrite(line.data(), 1, line.size(), file) < line.size()) {
          std::lock_guard<std::mutex> lock(queueLock_);
          queue_.push_back(std::move(line));
        }
      }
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
