// Records what the play window shows into an MP4 file. The window hands over
// each frame of its render target; the recorder keeps the frames' own rate,
// leaves out the paused stretches and encodes on a thread of its own. The
// file is written under a temporary name in the chosen folder and gets its
// name only when the user keeps it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "playkit/VideoRecorder/frame_fit.h"

namespace recorder {

enum class RecorderState {
  Idle,  // nothing started, or the last recording was kept or discarded
  Recording,
  Paused,
  Stopped,  // the file is complete and waits to be kept or discarded
};

class ScreenRecorder {
 public:
  // Milliseconds on the clock the frame times use; the layer's clock by default.
  using Clock = std::function<std::uint64_t()>;
  explicit ScreenRecorder(Clock clock = {});
  ~ScreenRecorder();  // a recording not kept is deleted
  ScreenRecorder(const ScreenRecorder&) = delete;
  ScreenRecorder& operator=(const ScreenRecorder&) = delete;

  // Begins a recording in folder. False while another one is not yet kept or
  // discarded, or when the file can't be made there.
  bool Start(const std::string& folder);
  bool Pause();
  bool Resume();
  // Ends the file. True when it holds at least one frame and is complete;
  // otherwise it is deleted and the recorder is idle again.
  bool Stop();
  // After a successful Stop: gives the file the name (made valid) with ".mp4"
  // in its folder. False when the name is empty or taken, or the rename fails;
  // the recording then waits for another name or Discard.
  bool Keep(const std::string& name, std::string* keptPath = nullptr);
  // Deletes a recording that runs or waits; the recorder is idle again.
  void Discard();

  // A frame of the render target: 32 bits a pixel, B, G, R, A in memory. Taken
  // only while recording; frames of an unusable size are left out. Safe from
  // any thread; the caller only converts, the encoding happens elsewhere.
  void AddFrame(const std::uint8_t* bgra, int width, int height, int stride, std::uint64_t timestampMs);

  RecorderState State() const;
  // Recorded time without the pauses; frozen at Stop.
  std::uint64_t ElapsedMs() const;
  // The file being written (empty when idle).
  std::string TemporaryPath() const;
  std::string LastError() const;
  // Frames left out because the encoder fell behind.
  std::int64_t DroppedFrames() const;

 private:
  struct Picture {
    I420Picture picture;
    std::int64_t timeMs = 0;
  };
  std::uint64_t Now() const { return clock_(); }
  std::uint64_t ElapsedLocked(std::uint64_t now) const;
  void Encode(std::string path);
  void EndWorker();
  void RemoveFile();

  Clock clock_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  RecorderState state_ = RecorderState::Idle;
  std::string folder_;
  std::string tempPath_;
  std::string error_;
  std::uint64_t startMs_ = 0;
  std::uint64_t segmentStartMs_ = 0;  // the start or the last resume
  std::uint64_t pausedAtMs_ = 0;
  std::uint64_t pausedTotalMs_ = 0;
  std::uint64_t stoppedElapsedMs_ = 0;
  std::int64_t lastTimeMs_ = -1;
  int width_ = 0, height_ = 0;  // fixed by the first frame
  FrameFitter fitter_;
  std::deque<Picture> queue_;
  std::vector<std::vector<std::uint8_t>> spare_;  // picture buffers to use again
  size_t queuedBytes_ = 0;
  bool ending_ = false;
  std::int64_t endMs_ = 0;
  bool workerOk_ = true;
  std::int64_t written_ = 0;
  std::int64_t dropped_ = 0;
  std::thread worker_;
};

// The recording clock's text: "00:00:00" (hours, minutes, seconds).
std::string FormatRecordTime(std::uint64_t elapsedMs);

}  // namespace recorder
