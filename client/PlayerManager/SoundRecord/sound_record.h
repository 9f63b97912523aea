// The PC's default microphone for the pads whose apps opened their microphone: one
// recording, AAC frames in ADTS to every subscribed pad, from the first subscriber to the last.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CSoundRecord {
 public:
  // Where each frame goes: pad code, kind (1: one AAC frame), bytes.
  using Sender = std::function<void(const std::string& padCode, int kind, const char* data, int length)>;

  static constexpr int kSampleRate = 8000;
  static constexpr int kChannels = 2;
  static constexpr int kBitRatePerChannel = 48000;
  static constexpr std::size_t kBufferBytes = 5120;
  static constexpr int kNoDevice = -1;
  static constexpr int kOpenFailed = -2;

  static CSoundRecord* Instance();
  void SetSender(Sender sender);

  // 0 when the pad is subscribed and recording runs; kNoDevice without a microphone, kOpenFailed
  // when it cannot be opened or encoded (the pad stays subscribed either way).
  int StartRecord(const std::string& padCode);
  // Removes one subscription; the last one stops the recording and waits for its thread.
  void StopRecord(const std::string& padCode);

  bool Recording() const { return recording_.load(); }
  std::vector<std::string> Subscribers() const;

  ~CSoundRecord();

 private:
  CSoundRecord() = default;
  void AudioThread();
  void SendToSubscribers(const std::uint8_t* data, int length);
  void EndThread();

  mutable std::mutex lock_;  // subscribers and the sender
  std::vector<std::string> subscribers_;
  Sender sender_;
  std::mutex startStop_;  // start and stop run one at a time
  std::thread thread_;
  std::atomic<bool> recording_{false};
};
