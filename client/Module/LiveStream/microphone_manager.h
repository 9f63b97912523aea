// The live-stream window's microphone: the chosen device recorded, a level for every buffer to the
// page, and, while pushing, each buffer AAC-encoded and handed to the frame hook.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Module/LiveStream/aac_encoder.h"

namespace live {

// Receives the level (0..100) of each recorded buffer, on the recording thread.
class AudioEvent {
 public:
  virtual ~AudioEvent() = default;
  virtual void OnAudioLevel(int level) = 0;
};

struct MicrophoneDevice {
  std::string name;  // UTF-8
  int number = 0;    // opens it
};

class MicrophoneManager {
 public:
  static constexpr int kSampleRate = 8000;
  static constexpr int kChannels = 2;
  static constexpr int kBitRatePerChannel = 48000;
  static constexpr std::size_t kBufferBytes = 5120;

  explicit MicrophoneManager(AudioEvent* levelTarget);
  virtual ~MicrophoneManager();  // stops
  MicrophoneManager(const MicrophoneManager&) = delete;
  MicrophoneManager& operator=(const MicrophoneManager&) = delete;

  static std::vector<MicrophoneDevice> EnumMicrophones();
  // Records that device unless a recording runs or is being opened.
  void Start(int deviceNumber);
  // Ends the recording and waits for its thread; nothing without one.
  void Stop();
  void StartPush() { push_.store(true); }
  void StopPush() { push_.store(false); }
  bool Recording() const { return recording_.load(); }

  // Mean absolute sample against full scale, in percent; 0 for no bytes or bits other than 8 and 16.
  static int CalculateMicrophoneLevel(const std::uint8_t* bytes, std::size_t count, int bits);

 protected:
  // Each AAC frame (type 1) while pushing, on the recording thread. The window sends no sound to the pad.
  virtual void OnAudioFrame(int /*type*/, const std::uint8_t* /*data*/, int /*length*/) {}

 private:
  void RecordThread(int deviceNumber);

  AudioEvent* const levelTarget_;
  std::mutex startStop_;  // Start and Stop one at a time
  std::thread thread_;
  std::atomic<bool> wanted_{false};     // set by Start, cleared by Stop or a failed open
  std::atomic<bool> recording_{false};  // the device is open and delivering
  std::atomic<bool> push_{false};
};

}  // namespace live
