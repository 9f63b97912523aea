/*
 * Takes frames from the caller's thread, converts them to I420 and queues them for a worker thread
 * that feeds an Mp4Writer. Start makes a temporary file and the worker; Stop or Discard ends the
 * worker, and Keep renames the finished file. mutex_ guards the state, the clock sums and the
 * queue shared by both sides, while encoding and file output run outside it. Recorded time is
 * clock time less the start and the paused stretches, and both picture times and the end time are
 * measured that way.
 */
#include "playkit/VideoRecorder/screen_recorder.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "playkit/Util/play_services.h"
#include "playkit/Util/tool_path.h"
#include "playkit/VideoRecorder/mp4_writer.h"
#include "win/clock.h"

namespace recorder {

namespace {

// What may wait for the encoder before frames are left out: about two
// seconds of a 720 x 1280 picture at 25 frames a second.
constexpr size_t kMaxQueuedBytes = 64u << 20;

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// Moves from to to unless to exists; never replaces a file.
bool RenameNoReplace(const std::string& from, const std::string& to, std::string& error) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // These two errors mean that the flag or the call isn't supported. Any other, such as a taken
  // name, is final.
  if (errno != EINVAL && errno != ENOSYS) {
    error = SystemError("rename to " + to);
    return false;
  }
  // The file system can't rename without replacing: a hard link fails on a taken name.
  if (link(from.c_str(), to.c_str()) != 0) {
    error = SystemError("rename to " + to);
    return false;
  }
  // Both names now lead to the same file, so removing the old one completes the move.
  unlink(from.c_str());
  return true;
}

}  // namespace

ScreenRecorder::ScreenRecorder(Clock clock) : clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return zu::win::clock::NowMs(); };
}

ScreenRecorder::~ScreenRecorder() { Discard(); }

bool ScreenRecorder::Start(const std::string& folder) {
  std::lock_guard lock(mutex_);
  // The previous worker has to be joined before worker_ is assigned below: assigning to a joinable
  // std::thread terminates the program.
  if (state_ != RecorderState::Idle) {
    error_ = "a recording is not yet kept or discarded";
    return false;
  }
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  std::string pattern = path + ".recording-XXXXXX";
  // mkstemp creates the file and writes the chosen name into pattern. Making it in the target
  // folder lets Keep rename it without copying between file systems.
  const int fd = mkstemp(pattern.data());
  if (fd < 0) {
    error_ = SystemError("create a recording in " + folder);
    PLOG_E("screen record: %s", error_.c_str());
    return false;
  }
  close(fd);
  folder_ = path;
  tempPath_ = pattern;
  error_.clear();
  startMs_ = Now();
  segmentStartMs_ = startMs_;
  pausedTotalMs_ = 0;
  stoppedElapsedMs_ = 0;
  lastTimeMs_ = -1;
  width_ = height_ = 0;
  queue_.clear();
  queuedBytes_ = 0;
  ending_ = false;
  workerOk_ = true;
  written_ = 0;
  dropped_ = 0;
  state_ = RecorderState::Recording;
  // The worker gets its own copy of the path. It takes mutex_ first, so it waits until Start has
  // returned.
  worker_ = std::thread([this, file = tempPath_] { Encode(file); });
  PLOG_I("screen record started: %s", tempPath_.c_str());
  return true;
}

bool ScreenRecorder::Pause() {
  std::lock_guard lock(mutex_);
  if (state_ != RecorderState::Recording) return false;
  pausedAtMs_ = Now();
  state_ = RecorderState::Paused;
  return true;
}

bool ScreenRecorder::Resume() {
  std::lock_guard lock(mutex_);
  if (state_ != RecorderState::Paused) return false;
  const std::uint64_t now = Now();
  // A pause at 1500 ms ended at 3500 ms adds 2000 ms to the time left out.
  pausedTotalMs_ += now > pausedAtMs_ ? now - pausedAtMs_ : 0;
  // Frames drawn during the pause but handed over late stay out.
  segmentStartMs_ = now;
  state_ = RecorderState::Recording;
  return true;
}

// The caller holds mutex_. While paused, the moment of the pause stands in for now, which freezes
// the result. With a start at 1000, pauses of 2000 and now at 6000, it gives 3000 ms.
std::uint64_t ScreenRecorder::ElapsedLocked(std::uint64_t now) const {
  switch (state_) {
    case RecorderState::Idle: return 0;
    case RecorderState::Stopped: return stoppedElapsedMs_;
    case RecorderState::Paused: now = pausedAtMs_; break;
    case RecorderState::Recording: break;
  }
  const std::uint64_t off = startMs_ + pausedTotalMs_;
  return now > off ? now - off : 0;
}

std::uint64_t ScreenRecorder::ElapsedMs() const {
  std::lock_guard lock(mutex_);
  return ElapsedLocked(Now());
}

void ScreenRecorder::AddFrame(const std::uint8_t* bgra, int width, int height, int stride, std::uint64_t timestampMs) {
  if (!IsUsableFrame(bgra, width, height, stride)) return;
  std::lock_guard lock(mutex_);
  // A time ahead of the clock would push every later frame out.
  timestampMs = std::min(timestampMs, Now());
  if (state_ != RecorderState::Recording || !workerOk_ || timestampMs < segmentStartMs_) return;
  // The check against segmentStartMs_ above also keeps this unsigned subtraction from wrapping. A
  // frame at 4500 with a start at 1000 and pauses of 2000 gets the time 1500 ms.
  const auto timeMs = static_cast<std::int64_t>(timestampMs - startMs_ - pausedTotalMs_);
  if (timeMs <= lastTimeMs_) return;
  // The first accepted frame fixes the size, and later frames are fitted into it.
  if (width_ == 0) RecordingSize(width, height, width_, height_);
  // I420 takes one and a half bytes a pixel: 720 x 1280 needs 1,382,400 bytes, so 48 such pictures
  // fit under the limit and the 49th is dropped.
  const size_t bytes = static_cast<size_t>(width_) * height_ * 3 / 2;
  if (queuedBytes_ + bytes > kMaxQueuedBytes) {
    ++dropped_;
    return;
  }
  Picture item;
  // Buffers the worker is done with are used again, which avoids allocating a large block for each
  // frame.
  if (!spare_.empty()) {
    item.picture.bytes = std::move(spare_.back());
    spare_.pop_back();
  }
  item.picture.width = width_;
  item.picture.height = height_;
  item.picture.bytes.resize(bytes);
  item.timeMs = timeMs;
  // Done under the lock: fitter_ has a scratch buffer that two callers must not share, and the
  // queue has to stay in time order.
  fitter_.Fit(bgra, width, height, stride, item.picture);
  lastTimeMs_ = timeMs;
  queuedBytes_ += bytes;
  queue_.push_back(std::move(item));
  wake_.notify_one();
}

// Body of the worker thread. After a failure it goes on emptying the queue without encoding, while
// workerOk_ makes AddFrame refuse new frames.
void ScreenRecorder::Encode(std::string path) {
  Mp4Writer writer;
  bool opened = false, ok = true;
  for (;;) {
    Picture item;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return !queue_.empty() || ending_; });
      // An empty queue here means ending_ is set, so pictures queued before the stop are still
      // encoded.
      if (queue_.empty()) break;
      item = std::move(queue_.front());
      queue_.pop_front();
      queuedBytes_ -= item.picture.bytes.size();
    }
    // The file is opened at the first picture because its size isn't known earlier.
    if (ok && !opened) {
      opened = true;
      ok = writer.Open(path, item.picture.width, item.picture.height);
    }
    if (ok) ok = writer.Write(item.picture, item.timeMs);
    std::lock_guard lock(mutex_);
    if (!ok) {
      workerOk_ = false;
      error_ = writer.Error();
    }
    if (spare_.size() < 4) spare_.push_back(std::move(item.picture.bytes));
  }
  std::int64_t endMs = 0;
  {
    std::lock_guard lock(mutex_);
    endMs = endMs_;
  }
  // Without a picture the writer was never opened; ok stays true and written_ becomes 0, which
  // Stop reports as no frame recorded.
  if (ok && opened) ok = writer.Finish(endMs);
  std::lock_guard lock(mutex_);
  if (!ok) error_ = writer.Error();
  workerOk_ = ok;
  written_ = ok ? writer.PicturesWritten() : 0;
}

// Must be called without mutex_ held, as the worker needs it to finish and join would wait
// forever.
void ScreenRecorder::EndWorker() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

void ScreenRecorder::RemoveFile() {
  if (!tempPath_.empty()) unlink(tempPath_.c_str());
  tempPath_.clear();
}

bool ScreenRecorder::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (state_ != RecorderState::Recording && state_ != RecorderState::Paused) return false;
    // Computed before the state changes, since ElapsedLocked returns the stored value once
    // stopped.
    stoppedElapsedMs_ = ElapsedLocked(Now());
    endMs_ = static_cast<std::int64_t>(stoppedElapsedMs_);
    state_ = RecorderState::Stopped;
  }
  // The state is already Stopped, so no further frame gets into the queue while the worker empties
  // it.
  EndWorker();
  std::lock_guard lock(mutex_);
  if (workerOk_ && written_ > 0) {
    PLOG_I("screen record stopped: %lld frames, %llu ms, %lld left out", static_cast<long long>(written_),
           static_cast<unsigned long long>(stoppedElapsedMs_), static_cast<long long>(dropped_));
    return true;
  }
  if (workerOk_) error_ = "no frame was recorded";
  PLOG_E("screen record failed: %s", error_.c_str());
  RemoveFile();
  state_ = RecorderState::Idle;
  return false;
}

bool ScreenRecorder::Keep(const std::string& name, std::string* keptPath) {
  std::lock_guard lock(mutex_);
  if (state_ != RecorderState::Stopped) {
    error_ = "no finished recording";
    return false;
  }
  // Unsigned, so that the bytes of UTF-8 letters aren't negative and mistaken for control
  // characters.
  for (unsigned char c : name) {
    if (c < 0x20) {
      error_ = "the name holds a control character";
      return false;
    }
  }
  const std::string fileName = Tool::Path::MakeValidFileName(name);
  if (fileName.empty()) {
    error_ = "the name is empty";
    return false;
  }
  const std::string target = folder_ + fileName + ".mp4";
  if (!RenameNoReplace(tempPath_, target, error_)) {
    PLOG_W("screen record not kept: %s", error_.c_str());
    return false;
  }
  PLOG_I("screen record kept: %s", target.c_str());
  tempPath_.clear();
  state_ = RecorderState::Idle;
  if (keptPath) *keptPath = target;
  return true;
}

void ScreenRecorder::Discard() {
  bool running = false;
  {
    std::lock_guard lock(mutex_);
    if (state_ == RecorderState::Idle) return;
    running = state_ != RecorderState::Stopped;
    if (running) {
      endMs_ = static_cast<std::int64_t>(ElapsedLocked(Now()));
      state_ = RecorderState::Stopped;
    }
  }
  // The worker has to end before the file is removed, or its Open could create the file again.
  if (running) EndWorker();
  std::lock_guard lock(mutex_);
  RemoveFile();
  state_ = RecorderState::Idle;
}

RecorderState ScreenRecorder::State() const {
  std::lock_guard lock(mutex_);
  return state_;
}

std::string ScreenRecorder::TemporaryPath() const {
  std::lock_guard lock(mutex_);
  return tempPath_;
}

std::string ScreenRecorder::LastError() const {
  std::lock_guard lock(mutex_);
  return error_;
}

std::int64_t ScreenRecorder::DroppedFrames() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

// Hours aren't wrapped at a day: 360,000,000 ms gives "100:00:00".
std::string FormatRecordTime(std::uint64_t elapsedMs) {
  const std::uint64_t s = elapsedMs / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(s / 3600),
                static_cast<unsigned long long>(s / 60 % 60), static_cast<unsigned long long>(s % 60));
  return text;
}

}  // namespace recorder
