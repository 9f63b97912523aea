// The play host's side of the play channel: it reads the main client's
// packages from "<pad>_w" and hands each to the handler as a command, and
// sends its own packages into "<pad>_r" from a queue.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "PlaySlot/shm_slot.h"

class PlaySingleHandler;

class MsgMgr {
 public:
  static MsgMgr* Instance();

  void Start(PlaySingleHandler* owner, const std::string& padCode);
  void Exit();
  // No command reaches the window after this returns (a command under way
  // finishes first). The window calls it while it is being destroyed.
  void StopCommands();
  // The window has no pad, so no slots to talk on: what it says is dropped.
  void StayClosed();

  void QueueId(std::int32_t id);
  void QueueText(std::int32_t id, const std::string& text);
  void QueueNumber(std::int32_t id, std::int64_t value);  // as {"value": n}
  size_t QueuedPackages();

  static constexpr unsigned kReadPollMs = 1;
  static constexpr unsigned kSendPollMs = 2;
  static constexpr size_t kQueueWarning = 20;
  static constexpr unsigned kDrainMs = 500;  // Exit's wait for the last packages

 private:
  void Queue(play::PlayPackage package);
  void ReadLoop();
  void SendLoop();
  void Dispatch(const play::ReceivedPackage& package);

  std::mutex stateLock_;  // Start and Exit
  PlaySingleHandler* owner_ = nullptr;
  std::string padCode_;
  std::atomic<bool> running_{false};
  std::unique_ptr<play::ShmSlot> reader_;
  std::unique_ptr<play::ShmSlot> writer_;
  std::atomic<bool> writerClosing_{false};
  std::thread readThread_;
  std::thread sendThread_;

  std::mutex queueLock_;
  std::condition_variable queueWake_;
  std::deque<play::PlayPackage> queue_;
  std::atomic<size_t> queued_{0};
  bool closedForGood_ = false;  // under queueLock_

  std::mutex commandLock_;
  bool commandsStopped_ = false;
};
