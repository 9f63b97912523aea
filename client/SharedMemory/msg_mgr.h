// The main client's side of the play channel: one pair of slots per played
// pad ("_w" written here, "_r" written by the pad's host), one reader thread
// for all pads, one dispatcher thread, and synchronous sends.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "PlaySlot/shm_slot.h"
#include "Util/singleton.h"

// The slot the main client writes into.
class MWriteMemory {
 public:
  explicit MWriteMemory(const std::string& padCode);
  ~MWriteMemory();
  // Waits up to 101 tries of 2 ms for the host to take the last package.
  bool WriteData(const play::PlayPackage& package);
  void SetClosing() { closing_.store(true); }
  play::ShmSlot& Slot() { return slot_; }

  static constexpr int kWriteTries = 101;
  static constexpr unsigned kTryPauseMs = 2;

 private:
  play::ShmSlot slot_;
  std::atomic<bool> closing_{false};
};

// The slot the pad's host writes into.
class MReadMemory {
 public:
  explicit MReadMemory(const std::string& padCode);
  play::ReadResult ReadData() { return slot_.Read(); }
  play::ShmSlot& Slot() { return slot_; }

 private:
  play::ShmSlot slot_;
};

class MsgMgr : public tovk::singleton<MsgMgr> {
 public:
  using Receiver = std::function<void(const play::ReceivedPackage&)>;

  MsgMgr();
  ~MsgMgr() override;

  // Who gets each received package on the dispatcher thread (the play window manager).
  void SetReceiver(Receiver receiver);
  void Start();
  void Stop();

  // False when the pad code does not fit the header or the slots could not be made.
  bool MapDevMemory(const std::string& padCode);
  bool RemoveMemoryMap(const std::string& padCode);
  bool HasMap(const std::string& padCode);
  size_t GetMapCount();
  void RemoveAll();
  // Mappings of the channel left behind by earlier runs of this user.
  static void RemoveStaleMappings();

  // The senders report whether the host got the package.
  bool SendId(const std::string& padCode, std::int32_t id);
  bool SendNumber(const std::string& padCode, std::int32_t id, std::uint32_t value);
  bool SendText(const std::string& padCode, std::int32_t id, const std::string& text);
  bool SendClipboardText(const std::string& padCode, const std::string& text);
  bool SendIosAdAnswer(const std::string& padCode, const std::string& text);
  bool SendVideo(const std::string& padCode, std::int32_t kind, const char* data, std::int32_t length);
  bool SendAudio(const std::string& padCode, std::int32_t kind, const char* data, std::int32_t length);
  bool SyncSenndMsg(const play::PlayPackage& package);

  static constexpr unsigned kReadPollMs = 2;
  // Packages waiting for the dispatcher: beyond these the reader leaves new ones in their slots, so the
  // hosts wait (their writes retry) instead of the main client's memory growing.
  static constexpr size_t kMaxQueuedPackages = 256;
  static constexpr size_t kMaxQueuedBytes = 32u << 20;

 private:
  struct Pair {
    std::unique_ptr<MWriteMemory> writer;
    std::unique_ptr<MReadMemory> reader;
  };
  void ReadLoop();
  bool QueueFull() const;
  void DispatchLoop();
  static void Unlink(const std::string& padCode);

  std::mutex mapLock_;
  std::map<std::string, Pair> maps_;
  std::mutex queueLock_;
  std::condition_variable queueWake_;
  std::condition_variable roomWake_;  // the dispatcher took a package
  std::deque<play::ReceivedPackage> received_;
  std::atomic<size_t> pending_{0};
  std::atomic<size_t> pendingBytes_{0};
  Receiver receiver_;
  std::atomic<bool> running_{false};
  std::thread reader_;
  std::thread dispatcher_;
  std::unique_ptr<play::WakeWord> wake_;
};
