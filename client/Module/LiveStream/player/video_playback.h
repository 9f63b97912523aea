// Plays the first video stream of a local file on a thread of its own: decodes, paces the pictures by their
// times on the layer's clock and hands them over as 32-bit pictures. The playback clock stops while paused,
// so a resumed playback goes on where it stood instead of racing through the pictures it missed.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace live {

struct PlaybackPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;  // straight ARGB, top row first
  std::int64_t timeMs = 0;          // presentation time from the start of the file
};

// Why a file could not be played (each a text the player shows).
enum class PlaybackError { kOpen, kContent, kDecoder };
const wchar_t* PlaybackErrorText(PlaybackError error);

class VideoPlayback {
 public:
  // All called on the playback thread.
  struct Events {
    // Whole seconds of the file (rounded to the nearest), or -1 when unknown.
    std::function<void(int seconds)> opened;
    std::function<void(PlaybackPicture picture)> picture;
    // The seconds left and the position 0..100, after each picture's time has come.
    std::function<void(int remainingSeconds, int position)> progress;
    std::function<void()> ended;
    std::function<void(PlaybackError error)> failed;
  };

  VideoPlayback(std::string path, Events events);
  ~VideoPlayback();  // stops and waits for the thread
  VideoPlayback(const VideoPlayback&) = delete;
  VideoPlayback& operator=(const VideoPlayback&) = delete;

  // Starts from the beginning when no playback runs (or the last one ended), else resumes.
  void Play();
  void Pause();
  // position 0..100 of the file's duration; taken by the thread before its next packet.
  void Seek(int position);
  // Ends the thread and waits for it.
  void Stop();

  bool Paused() const;
  // The file time the playback clock stands at (ms), 0 before the first picture.
  std::int64_t ClockMs() const;

 private:
  void Run();
  void RunDecoding();
  // Waits until the playback clock reaches timeMs; false when stopped or a seek came meanwhile.
  bool WaitUntilDue(std::int64_t timeMs);
  std::int64_t ClockLocked(std::uint64_t now) const;

  const std::string path_;
  const Events events_;
  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::thread thread_;
  bool threadDone_ = true;
  bool stopping_ = false;
  bool paused_ = false;
  bool seekPending_ = false;
  int seekPosition_ = 0;
  bool clockStarted_ = false;
  // Layer-clock time at which file time 0 plays; moved on by every pause.
  std::uint64_t startMs_ = 0;
  std::uint64_t pausedAtMs_ = 0;
};

}  // namespace live
