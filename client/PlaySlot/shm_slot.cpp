#include "shm_slot.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <thread>

#include "win/clock.h"
#include "win/error.h"
#include "win/process.h"

namespace play {
namespace {

constexpr std::size_t kWakeSize = 4096;

HANDLE OpenNamed(const std::string& name, std::size_t size, bool* created, DWORD* error) {
  HANDLE h =
      CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, static_cast<DWORD>(size), name.c_str());
  *error = h ? 0 : GetLastError();
  *created = h && GetLastError() != ERROR_ALREADY_EXISTS;
  return h;
}

}  // namespace

WakeWord::WakeWord(const std::string& name) {
  bool created = false;
  DWORD error = 0;
  mapping_ = OpenNamed(name, kWakeSize, &created, &error);
  if (!mapping_) return;
  void* view = MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, kWakeSize);
  if (!view) return;
  word_ = static_cast<std::atomic<std::uint32_t>*>(view);
  sleepers_ = word_ + 1;
}

WakeWord::~WakeWord() {
  if (word_) UnmapViewOfFile(word_);
  if (mapping_) CloseHandle(mapping_);
}

std::uint32_t WakeWord::Sequence() const { return word_ ? word_->load() : 0; }

void WakeWord::Notify() {
  if (!word_) return;
  word_->fetch_add(1);
  // A reader still watching sees the new sequence by itself; only one asleep
  // needs the system call. Both steps here and in Wait are sequentially
  // consistent, so a reader that counts itself after this load finds the
  // sequence moved and does not sleep.
  if (sleepers_->load() != 0)
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(word_), FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

void WakeWord::Wait(std::uint32_t seen, std::uint32_t timeoutMs, std::uint32_t spinUs) {
  // A manual test clock moves only when the test says so: sleep on it.
  if (!word_ || zu::win::clock::IsManual()) {
    Sleep(timeoutMs);
    return;
  }
  if (spinUs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(spinUs);
    while (std::chrono::steady_clock::now() < end) {
      if (word_->load(std::memory_order_acquire) != seen) return;
      std::this_thread::yield();  // a runnable thread of the other side gets the core
    }
  }
  timespec timeout{static_cast<time_t>(timeoutMs / 1000), static_cast<long>(timeoutMs % 1000) * 1000000L};
  sleepers_->fetch_add(1);
  syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(word_), FUTEX_WAIT, seen, &timeout, nullptr, 0);
  sleepers_->fetch_sub(1);
}

ShmSlot::ShmSlot(const std::string& name, const std::string& wakeName) : name_(name), wake_(wakeName) {
  bool created = false;
  mapping_ = OpenNamed(name, kSlotSize, &created, &mappingError_);
  if (!mapping_) return;
  void* view = MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, kSlotSize);
  if (!view) {
    viewError_ = GetLastError();
    return;
  }
  view_ = static_cast<std::uint8_t*>(view);
  // Only the side that made the mapping marks it free: the later side would
  // otherwise erase a package already waiting for it.
  if (created) {
    const std::int32_t never = kNeverWrittenId;
    std::memcpy(view_, &never, sizeof(never));
    Flag().store(1);
  }
}

ShmSlot::~ShmSlot() {
  if (view_) UnmapViewOfFile(view_);
  if (mapping_) CloseHandle(mapping_);
}

std::atomic_ref<std::uint8_t> ShmSlot::Flag() const { return std::atomic_ref<std::uint8_t>(view_[kFlagOffset]); }

bool ShmSlot::IsFree() const { return view_ && Flag().load() != 0; }

WriteResult ShmSlot::Write(const PlayPackage& package) {
  if (!view_) return WriteResult::kNoView;
  if (Flag().load() == 0) return WriteResult::kBusy;
  if (package.TotalLength() > kSlotSize) return WriteResult::kTooLong;
  std::memcpy(view_, package.Bytes(), kFlagOffset);
  std::memcpy(view_ + kFlagOffset + 1, package.Bytes() + kFlagOffset + 1, package.TotalLength() - kFlagOffset - 1);
  Flag().store(0);
  wake_.Notify();
  return WriteResult::kWritten;
}

ReadResult ShmSlot::Read() {
  ReadResult r;
  if (!view_ || Flag().load() != 0) return r;
  r.taken = true;
  std::int32_t total = 0;
  std::memcpy(&r.id, view_, sizeof(r.id));
  std::memcpy(&total, view_ + kTotalLengthOffset, sizeof(total));
  r.totalLength = total;
  if (total < static_cast<std::int32_t>(kHeaderSize)) {
    r.fault = PackageFault::kTooShort;
  } else if (static_cast<std::size_t>(total) > kSlotSize) {
    r.fault = PackageFault::kTooLong;
  } else {
    // The peer may still scribble: the check runs on the copy.
    r.package = ReceivedPackage::Parse(std::vector<std::uint8_t>(view_, view_ + total), &r.fault);
  }
  Flag().store(1);
  return r;
}

}  // namespace play
