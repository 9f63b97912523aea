/*
 * Carries packages between the main process and one host per pad through a pair of shared-memory
 * slots. Sends run on the caller's thread and wait for the slot to be free. Received packages pass
 * through two threads: the reader empties the slots into a bounded queue, and the dispatcher hands
 * them to the receiver. mapLock_ guards the slot pairs and queueLock_ the queue and the receiver;
 * where both are needed, mapLock_ is taken first.
 */
#include "msg_mgr.h"

#include "Log/yx_log.h"
#include "PlaySlot/channel_names.h"
#include "win/clock.h"
#include "win/process.h"

namespace {

// Only logs; callers learn of a failed mapping through HasView.
void LogMappingErrors(const play::ShmSlot& slot) {
  if (slot.MappingError())
    YXLOG_I("Error creating file mapping object errcode:%d", static_cast<int>(slot.MappingError()));
  if (slot.ViewError()) YXLOG_I("Error mapping view of file errcode:%d", static_cast<int>(slot.ViewError()));
}

}  // namespace

MWriteMemory::MWriteMemory(const std::string& padCode)
    : slot_(play::MainToHostSlotName(padCode), play::HostWakeName(padCode)) {
  LogMappingErrors(slot_);
}

MWriteMemory::~MWriteMemory() { SetClosing(); }

// A slot holds one package, so this waits until the other side has taken the last one, for at most
// kWriteTries pauses. It returns false without a view, when closing, when the package is too long
// or when the slot never becomes free.
bool MWriteMemory::WriteData(const play::PlayPackage& package) {
  if (!slot_.HasView()) return false;
  for (int attempt = 0; attempt < kWriteTries; ++attempt) {
    if (closing_.load()) return false;
    if (slot_.IsFree()) {
      if (slot_.Write(package) == play::WriteResult::kTooLong) {
        YXLOG_E("Insufficient shared memory:%ld", static_cast<long>(package.TotalLength()));
        return false;
      }
      return true;
    }
    YXLOG_W("Shared memory is not available for writing, data still present");
    Sleep(kTryPauseMs);
  }
  YXLOG_E("send failed");
  return false;
}

MReadMemory::MReadMemory(const std::string& padCode) : slot_(play::HostToMainSlotName(padCode), play::MainWakeName()) {
  LogMappingErrors(slot_);
}

MsgMgr::MsgMgr() { RemoveStaleMappings(); }

// The threads end before the slots and the wake word they use are released, and the shared name
// goes last.
MsgMgr::~MsgMgr() {
  Stop();
  RemoveAll();
  wake_.reset();
  zu::win::RemoveFileMapping(play::MainWakeName());
}

void MsgMgr::SetReceiver(Receiver receiver) {
  std::lock_guard<std::mutex> lock(queueLock_);
  receiver_ = std::move(receiver);
}

// A second call does nothing. The wake word must exist before the reader starts, because its loop
// uses it at once.
void MsgMgr::Start() {
  if (running_.exchange(true)) return;
  wake_ = std::make_unique<play::WakeWord>(play::MainWakeName());
  reader_ = std::thread([this] { ReadLoop(); });
  dispatcher_ = std::thread([this] { DispatchLoop(); });
}

// Ends the reader before the dispatcher, then empties the queue so that a later Start begins at
// zero. The notifications are sent under the lock, so they cannot fall between a waiter's check
// and its sleep. It must not be called from the receiver, which runs on a thread joined here.
void MsgMgr::Stop() {
  if (!running_.exchange(false)) return;
  if (wake_) wake_->Notify();
  {
    std::lock_guard<std::mutex> lock(queueLock_);
    roomWake_.notify_all();
  }
  if (reader_.joinable()) reader_.join();
  {
    std::lock_guard<std::mutex> lock(queueLock_);
    queueWake_.notify_all();
  }
  if (dispatcher_.joinable()) dispatcher_.join();
  std::lock_guard<std::mutex> lock(queueLock_);
  received_.clear();
  pending_.store(0);
  pendingBytes_.store(0);
}

// Removes each mapping with a channel name, whoever made it, so it has to run before a pad is
// mapped.
void MsgMgr::RemoveStaleMappings() {
  for (const std::string& name : zu::win::ListFileMappings()) {
    if (play::IsChannelMappingName(name)) zu::win::RemoveFileMapping(name);
  }
}

void MsgMgr::Unlink(const std::string& padCode) {
  zu::win::RemoveFileMapping(play::MainToHostSlotName(padCode));
  zu::win::RemoveFileMapping(play::HostToMainSlotName(padCode));
  zu::win::RemoveFileMapping(play::HostWakeName(padCode));
}

// A pad that is already mapped counts as success. The pair is kept even when a view is missing;
// the first send then fails and removes it.
bool MsgMgr::MapDevMemory(const std::string& padCode) {
  YXLOG_I("add map:%s", padCode.c_str());
  if (padCode.empty() || padCode.size() >= play::kPadCodeField) {
    YXLOG_E("pad code does not fit the channel: %zu bytes", padCode.size());
    return false;
  }
  std::lock_guard<std::mutex> lock(mapLock_);
  if (maps_.count(padCode)) return true;
  Pair pair;
  pair.writer = std::make_unique<MWriteMemory>(padCode);
  pair.reader = std::make_unique<MReadMemory>(padCode);
  const bool ok = pair.writer->Slot().HasView() && pair.reader->Slot().HasView();
  maps_.emplace(padCode, std::move(pair));
  return ok;
}

bool MsgMgr::RemoveMemoryMap(const std::string& padCode) {
  YXLOG_I("remove map:%s", padCode.c_str());
  Pair pair;
  {
    std::lock_guard<std::mutex> lock(mapLock_);
    auto it = maps_.find(padCode);
    if (it == maps_.end()) return false;
    YXLOG_I("remove map:%s succ", padCode.c_str());
    it->second.writer->SetClosing();
    // The pair is moved out under the lock but destroyed after it is released, and the names are
    // unlinked only once both slots are closed.
    pair = std::move(it->second);
    maps_.erase(it);
  }
  pair = Pair();
  Unlink(padCode);
  return true;
}

bool MsgMgr::HasMap(const std::string& padCode) {
  std::lock_guard<std::mutex> lock(mapLock_);
  return maps_.count(padCode) != 0;
}

size_t MsgMgr::GetMapCount() {
  std::lock_guard<std::mutex> lock(mapLock_);
  return maps_.size();
}

void MsgMgr::RemoveAll() {
  std::map<std::string, Pair> all;
  {
    std::lock_guard<std::mutex> lock(mapLock_);
    if (maps_.empty()) return;
    for (auto& [code, pair] : maps_) pair.writer->SetClosing();
  }
  // Stop is called without mapLock_, because the reader takes that lock in each pass and could
  // otherwise never be joined. Receiving stays off until the next Start.
  Stop();
  {
    std::lock_guard<std::mutex> lock(mapLock_);
    all.swap(maps_);
  }
  for (auto& [code, pair] : all) {
    pair = Pair();
    Unlink(code);
  }
}

bool MsgMgr::SendId(const std::string& padCode, std::int32_t id) {
  return SyncSenndMsg(play::PlayPackage(id, padCode));
}

bool MsgMgr::SendNumber(const std::string& padCode, std::int32_t id, std::uint32_t value) {
  // The value travels as decimal text, so 42 is sent as "42".
  return SyncSenndMsg(play::PlayPackage(id, padCode, std::to_string(value)));
}

bool MsgMgr::SendText(const std::string& padCode, std::int32_t id, const std::string& text) {
  return SyncSenndMsg(play::PlayPackage(id, padCode, text));
}

bool MsgMgr::SendClipboardText(const std::string& padCode, const std::string& text) {
  return SendText(padCode, play::kMainClipboardText, text);
}

bool MsgMgr::SendIosAdAnswer(const std::string& padCode, const std::string& text) {
  return SendText(padCode, play::kMainIosAdAnswer, text);
}

bool MsgMgr::SendVideo(const std::string& padCode, std::int32_t kind, const char* data, std::int32_t length) {
  return SyncSenndMsg(play::PlayPackage::Frame(play::kMainVideo, padCode, kind, data, length));
}

bool MsgMgr::SendAudio(const std::string& padCode, std::int32_t kind, const char* data, std::int32_t length) {
  return SyncSenndMsg(play::PlayPackage::Frame(play::kMainAudio, padCode, kind, data, length));
}

// A failed write, for whatever reason, drops the pad's channel, and further sends return false
// until it is mapped again. The lock ends before RemoveMemoryMap, which takes the same
// non-recursive mutex.
bool MsgMgr::SyncSenndMsg(const play::PlayPackage& package) {
  const std::string padCode = package.PadCode();
  {
    std::unique_lock<std::mutex> lock(mapLock_);
    auto it = maps_.find(padCode);
    if (it == maps_.end()) return false;
    if (it->second.writer->WriteData(package)) return true;
  }
  RemoveMemoryMap(padCode);
  YXLOG_W("WriteData failed %s", padCode.c_str());
  return false;
}

// Either limit is enough. The check comes before a package is taken, so the byte count can pass
// its limit by the last one.
bool MsgMgr::QueueFull() const {
  return pending_.load() >= kMaxQueuedPackages || pendingBytes_.load() >= kMaxQueuedBytes;
}

void MsgMgr::ReadLoop() {
  bool busy = false;
  while (running_.load()) {
    // Read before the slots are looked at, so a package that arrives during the pass changes the
    // number and the wait below does not sleep through it.
    const std::uint32_t seen = wake_->Sequence();
    bool any = false;
    if (QueueFull()) {
      // The packages wait in their slots until the dispatcher makes room.
      std::unique_lock<std::mutex> queue(queueLock_);
      roomWake_.wait(queue, [this] { return !QueueFull() || !running_.load(); });
      continue;
    }
    {
      std::lock_guard<std::mutex> lock(mapLock_);
      for (auto& [code, pair] : maps_) {
        if (QueueFull()) break;
        play::ReadResult r = pair.reader->ReadData();
        // A taken slot without a valid package still counts as activity, so the loop looks again
        // without waiting.
        if (!r.taken) continue;
        any = true;
        if (!r.package) {
          YXLOG_E("package of %s dropped (id %d, length %d): %s", code.c_str(), r.id, r.totalLength,
                  play::PackageFaultText(r.fault));
          continue;
        }
        // A slot belongs to one pad's host: a package that names another pad would have this host act for it.
        if (r.package->PadCode() != code) {
          YXLOG_E("package of %s dropped (id %d): it names another pad", code.c_str(), r.id);
          continue;
        }
        std::lock_guard<std::mutex> queue(queueLock_);
        // The length is added before the package is moved away.
        pendingBytes_.fetch_add(r.package->TotalLength());
        received_.push_back(std::move(*r.package));
        pending_.fetch_add(1);
        queueWake_.notify_one();
      }
    }
    // Spinning is kept for the time right after traffic; an idle reader sleeps for up to
    // kReadPollMs.
    if (!any) wake_->Wait(seen, kReadPollMs, busy ? play::kChannelSpinUs : 0);
    busy = any;
  }
}

void MsgMgr::DispatchLoop() {
  while (true) {
    play::SpinUntil([this] { return pending_.load() > 0; }, play::kChannelSpinUs);
    std::unique_lock<std::mutex> lock(queueLock_);
    queueWake_.wait(lock, [this] { return !received_.empty() || !running_.load(); });
    // On a stop, packages still in the queue are not delivered.
    if (!running_.load()) return;
    play::ReceivedPackage package = std::move(received_.front());
    received_.pop_front();
    pending_.fetch_sub(1);
    pendingBytes_.fetch_sub(package.TotalLength());
    roomWake_.notify_one();
    // The receiver is copied under the lock and called without it, so the reader can go on
    // queueing and the receiver may itself call SetReceiver. With no receiver set, the package is
    // dropped.
    Receiver receiver = receiver_;
    lock.unlock();
    if (receiver) receiver(package);
  }
}
