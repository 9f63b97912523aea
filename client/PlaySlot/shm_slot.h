// One message slot of the play channel in a named 4 MiB mapping, with a wake
// word in a small mapping beside it. The flag byte hands the slot over: 1 =
// free, 0 = a package waits. A reader sleeps on the wake word for at most its
// polling period, so a package is taken at once and polling stays the fallback.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "play_package.h"
#include "win/types.h"

namespace play {

class WakeWord {
 public:
  explicit WakeWord(const std::string& name);
  ~WakeWord();
  WakeWord(const WakeWord&) = delete;
  WakeWord& operator=(const WakeWord&) = delete;

  bool Valid() const { return word_ != nullptr; }
  std::uint32_t Sequence() const;
  void Notify();
  // Returns when the sequence moved past `seen` or after timeoutMs. A reader
  // that just took a package first watches the word for spinUs: the next
  // package of a conversation usually comes sooner than a sleep ends.
  void Wait(std::uint32_t seen, std::uint32_t timeoutMs, std::uint32_t spinUs = 0);

 private:
  HANDLE mapping_ = nullptr;
  std::atomic<std::uint32_t>* word_ = nullptr;      // the sequence, first word of the mapping
  std::atomic<std::uint32_t>* sleepers_ = nullptr;  // readers in the system wait, the word after it
};

// How long a channel thread keeps watching after it handled a package.
inline constexpr std::uint32_t kChannelSpinUs = 200;

// Watches `ready` for up to spinUs; true as soon as it holds.
template <typename Ready>
bool SpinUntil(Ready ready, std::uint32_t spinUs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(spinUs);
  while (std::chrono::steady_clock::now() < end) {
    if (ready()) return true;
    std::this_thread::yield();
  }
  return ready();
}

enum class WriteResult { kWritten, kBusy, kTooLong, kNoView };

struct ReadResult {
  bool taken = false;                      // a package was waiting and the slot is free again
  std::optional<ReceivedPackage> package;  // empty when the package was refused
  PackageFault fault = PackageFault::kNone;
  std::int32_t id = 0;  // as written by the peer, for the log
  std::int32_t totalLength = 0;
};

class ShmSlot {
 public:
  ShmSlot(const std::string& name, const std::string& wakeName);
  ~ShmSlot();
  ShmSlot(const ShmSlot&) = delete;
  ShmSlot& operator=(const ShmSlot&) = delete;

  bool HasView() const { return view_ != nullptr; }
  const std::string& Name() const { return name_; }
  // 0 or the layer's error of the failed step.
  DWORD MappingError() const { return mappingError_; }
  DWORD ViewError() const { return viewError_; }

  bool IsFree() const;
  WriteResult Write(const PlayPackage& package);
  ReadResult Read();
  // A reader takes the sequence before Read and waits on it when nothing came.
  WakeWord& Wake() { return wake_; }

  // Raw view for tests that play a faulty peer.
  std::uint8_t* View() { return view_; }

 private:
  std::atomic_ref<std::uint8_t> Flag() const;

  std::string name_;
  HANDLE mapping_ = nullptr;
  std::uint8_t* view_ = nullptr;
  DWORD mappingError_ = 0;
  DWORD viewError_ = 0;
  WakeWord wake_;
};

}  // namespace play
