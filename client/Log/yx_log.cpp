#include "yx_log.h"

#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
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
using SteadyTime = std::chrono::steady_clock::time_point;

// "[YYYY-MM-DD HH:MM:SS " of the local time, made once a second per thread.
struct SecondText {
  char text[48];
  size_t size = 0;
  std::int64_t second = -1;  // the epoch second shown
};

const SecondText& SecondOf(std::int64_t epochSecond) {
  thread_local SecondText s;
  if (epochSecond != s.second) {
    // The zone lookup takes a process-wide lock: once a second per thread.
    const std::time_t t = static_cast<std::time_t>(epochSecond);
    std::tm tm{};
    localtime_r(&t, &tm);
    const int n = std::snprintf(s.text, sizeof s.text, "[%.4d-%.2d-%.2d %.2d:%.2d:%.2d ", tm.tm_year + 1900,
                                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    s.size = n > 0 ? std::min(static_cast<size_t>(n), sizeof s.text - 1) : 0;
    s.second = epochSecond;
  }
  return s;
}

// Epoch milliseconds of a line taken at steady time `now`, which the line reads anyway for its order:
// the wall clock is read once a second per thread and the steady clock carries it on in between, so a
// line costs one clock read. The layer's manual clock (tests set it) is read every time.
std::int64_t LineEpochMs(SteadyTime now) {
  if (zu::win::clock::IsManual()) return util::clock::NowEpochMs();
  thread_local SteadyTime anchor{};
  thread_local std::int64_t anchorMs = -1;
  if (anchorMs < 0 || now < anchor || now - anchor >= std::chrono::seconds(1)) {
    anchor = now;
    anchorMs = util::clock::NowEpochMs();
  }
  return anchorMs + std::chrono::duration_cast<std::chrono::milliseconds>(now - anchor).count();
}

// Appends to a line buffer of kMaxLine bytes, never past its last two bytes
// (kept for the newline and the terminator).
struct LineWriter {
  char* out;
  size_t size = 0;
  void Put(const char* text, size_t n) {
    n = std::min(n, kMaxLine - 2 - size);
    std::memcpy(out + size, text, n);
    size += n;
  }
  void Put(const char* text) { Put(text, std::strlen(text)); }
  void Decimal(unsigned value, int minDigits) {
    char digits[16];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value);
    while (n < minDigits) digits[n++] = '0';
    char ordered[16];
    for (int i = 0; i < n; ++i) ordered[i] = digits[n - 1 - i];
    Put(ordered, static_cast<size_t>(n));
  }
};

// The line into out (kMaxLine bytes); its length, newline included. The prefix
// is put together by hand and the message formatted straight after it.
size_t FormatInto(char* out, int level, const char* source, int line, const char* format, va_list args,
                  SteadyTime now) {
  const std::int64_t epochMs = LineEpochMs(now);
  LineWriter w{out};
  w.Put("[Corvane]");
  w.Put(LevelTag(level));
  const SecondText& second = SecondOf(epochMs / 1000);
  w.Put(second.text, second.size);
  w.Decimal(static_cast<unsigned>(epochMs % 1000), 3);
  w.Put("][");
  w.Put(BaseName(source));
  w.Put(":");
  if (line < 0) {
    w.Put("-");
    w.Decimal(0u - static_cast<unsigned>(line), 1);
  } else {
    w.Decimal(static_cast<unsigned>(line), 1);
  }
  w.Put("] ");
  size_t size = w.size;
  if (format) {
    const int n = std::vsnprintf(out + size, kMaxLine - size, format, args);
    // A longer message is cut so that the newline is the last byte before the terminator.
    if (n > 0) size = std::min(size + static_cast<size_t>(n), kMaxLine - 2);
  }
  out[size++] = '\n';
  out[size] = '\0';
  return size;
}
}  // namespace

std::string FormatLine(int level, const char* source, int line, const char* format, va_list args) {
  thread_local std::vector<char> buffer(kMaxLine);
  const size_t n = FormatInto(buffer.data(), level, source, line, format, args, std::chrono::steady_clock::now());
  return std::string(buffer.data(), n);
}

bool ShouldDeleteOwnLog(int fileMonth, int fileDay, int todayMonth, int todayDay) {
  return (fileMonth != todayMonth && todayDay - fileDay > 15) || (fileDay - todayDay > 15);
}

FileLogger::FileLogger(LoggerOptions options) : BaseThread(options.threadName), options_(std::move(options)) {}

FileLogger::~FileLogger() {
  Stop();
  TakePushed();
  for (Line* line : backlog_) Line::Free(line);
}

void FileLogger::WriteLog(int level, const char* source, int line, const char* /*function*/, const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteLogV(level, source, line, format, args);
  va_end(args);
}

void FileLogger::WriteLogV(int level, const char* source, int line, const char* format, va_list args) {
  if (level < threshold_.load(std::memory_order_relaxed) || !*LevelTag(level)) return;
  // A line that would be dropped is not formatted at all.
  if (full_.load(std::memory_order_relaxed) && Queued() >= options_.maxQueuedLines) {
    dropped_.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  thread_local std::vector<char> buffer(kMaxLine);
  const SteadyTime now = std::chrono::steady_clock::now();  // the line's time and its place in the order
  const size_t n = FormatInto(buffer.data(), level, source, line, format, args, now);
  Queue(buffer.data(), n, now);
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
std::string DroppedNote(size_t count) { return Note(__LINE__, "%zu log lines dropped: the writer fell behind", count); }
}  // namespace

FileLogger::Line* FileLogger::Line::Make(const char* text, size_t size) {
  auto* line = static_cast<Line*>(::operator new(sizeof(Line) + size));
  line->next = nullptr;
  line->size = size;
  std::memcpy(line->Text(), text, size);
  return line;
}

void FileLogger::Line::Free(Line* line) { ::operator delete(line); }

void FileLogger::QueueLine(const char* text) {
  if (text && *text) Queue(text, std::strlen(text), std::chrono::steady_clock::now());
}

void FileLogger::QueueLine(std::string text) {
  if (!text.empty()) Queue(text.data(), text.size(), std::chrono::steady_clock::now());
}

size_t FileLogger::Queued() const {
  size_t n = 0;
  for (const Stack& s : stacks_) n += s.count.load(std::memory_order_relaxed);
  return n;
}

namespace {
unsigned OwnStack(unsigned stacks) {
  static std::atomic<unsigned> next{0};
  thread_local const unsigned own = next.fetch_add(1, std::memory_order_relaxed);
  return own % stacks;
}
}  // namespace

void FileLogger::Queue(const char* text, size_t size, std::chrono::steady_clock::time_point at) {
  // The line is copied before any shared state is touched; then it is counted
  // and pushed on the caller's own stack.
  Line* line = Line::Make(text, size);
  line->order = at.time_since_epoch().count();
  line->stack = OwnStack(kStacks);
  // The bound is checked against every stack now and then: every line for a
  // small bound, every 32nd of a caller for the usual one (it may overshoot by
  // that much per caller).
  thread_local unsigned sinceCheck = 0;
  const unsigned every = static_cast<unsigned>(std::clamp<size_t>(options_.maxQueuedLines / 256, 1, 32));
  if (++sinceCheck >= every) {
    sinceCheck = 0;
    if (Queued() >= options_.maxQueuedLines) {
      full_.store(true, std::memory_order_relaxed);
      dropped_.fetch_add(1, std::memory_order_relaxed);
      Line::Free(line);
      return;
    }
  }
  if (full_.load(std::memory_order_relaxed)) full_.store(false, std::memory_order_relaxed);
  Stack& own = stacks_[line->stack];
  if (dropped_.load(std::memory_order_relaxed) > 0) {
    if (const size_t count = dropped_.exchange(0)) {
      const std::string note = DroppedNote(count);
      Line* noteLine = Line::Make(note.data(), note.size());
      noteLine->order = line->order;  // the same time, pushed first: written just before the line
      noteLine->stack = line->stack;
      own.count.fetch_add(1, std::memory_order_relaxed);
      Push(noteLine);
    }
  }
  own.count.fetch_add(1, std::memory_order_relaxed);
  Push(line);
  if (!IsRunning()) Start();
}

void FileLogger::Push(Line* line) {
  std::atomic<Line*>& newest = stacks_[line->stack].newest;
  line->next = newest.load(std::memory_order_relaxed);
  while (!newest.compare_exchange_weak(line->next, line, std::memory_order_release, std::memory_order_relaxed)) {
  }
}

void FileLogger::TakePushed() {
  std::vector<Line*> taken;
  for (Stack& s : stacks_) {
    const size_t first = taken.size();
    for (Line* l = s.newest.exchange(nullptr, std::memory_order_acquire); l; l = l->next) taken.push_back(l);
    std::reverse(taken.begin() + static_cast<std::ptrdiff_t>(first), taken.end());  // oldest first
  }
  std::stable_sort(taken.begin(), taken.end(), [](const Line* a, const Line* b) { return a->order < b->order; });
  backlog_.insert(backlog_.end(), taken.begin(), taken.end());
}

void FileLogger::Written(const Line* line) { stacks_[line->stack].count.fetch_sub(1, std::memory_order_relaxed); }

size_t FileLogger::PendingLines() { return Queued(); }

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
      Line* line = backlog_.front();
      backlog_.pop_front();
      if (!opened) {
        opened = true;
        const std::string name = CurrentFileName();
        if (!name.empty()) file = util::os::OpenPrivateFile(name, true);
      }
      if (file && std::fwrite(line->Text(), 1, line->size, file) < line->size) {
        backlog_.push_back(line);  // tried again after the others
      } else {
        Written(line);
        Line::Free(line);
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

YxLog::YxLog() : FileLogger({"yx_log", "yx_", [] { return util::Path::LoggerFolder(); }, true}) {
  std::atexit([] { YxLog::Instance()->Stop(); });
}

YxLog::~YxLog() { Stop(); }

Logger::Logger()
    : FileLogger({"play_wnd_log", "playWnd_",
                  [] {
                    std::lock_guard<std::mutex> lock(gPlayFolderLock);
                    return gPlayFolder;
                  },
                  false}) {
  std::atexit([] { Logger::Instance()->Stop(); });
}

Logger::~Logger() { Stop(); }

void Logger::SetFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(gPlayFolderLock);
  gPlayFolder = folder;
}
