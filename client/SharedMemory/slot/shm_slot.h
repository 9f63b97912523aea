// One message slot of the play channel in a named 4 MiB mapping, with a wake
// word in a small mapping beside it. The flag byte hands the slot over: 1 =
// free, 0 = a package waits. A reader sleeps on the wake word for at most its
// polling period, so a package is taken at once and polling stays the fallback.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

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
  // Returns when the sequence moved past `seen` or after timeoutMs.
  void Wait(std::uint32_t seen, std::uint32_t timeoutMs);

 private:
  HANDLE mapping_ = nullptr;
  std::atomic<std::uint32_t>* word_ = nullptr;
};

enum class WriteResult { kWritten, kBusy, kTooLong, kNoView };

struct ReadResult {
  bool taken = false;                     // a package was waiting and the slot is free again
  std::optional<ReceivedPackage> package; // empty when the package was refused
  PackageFault fault = PackageFault::kNone;
  std::int32_t id = 0;                    // as written by the peer, for the log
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
