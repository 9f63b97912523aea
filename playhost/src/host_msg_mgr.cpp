#include "host_msg_mgr.h"

#include <exception>

#include "PlaySingleApi.h"
#include "PlaySlot/channel_names.h"
#include "PlaySlot/ordered_json.h"
#include "launch_args.h"
#include "win/clock.h"

using play::ReceivedPackage;

namespace {

void LogMappingErrors(const play::ShmSlot& slot) {
  if (slot.MappingError())
    PlaySingleHandler::SLOGE("Error creating file mapping object errcode:%d", static_cast<int>(slot.MappingError()));
  if (slot.ViewError())
    PlaySingleHandler::SLOGE("Error mapping view of file errcode:%d", static_cast<int>(slot.ViewError()));
}

}  // namespace

MsgMgr* MsgMgr::Instance() {
  static MsgMgr* instance = new MsgMgr();  // threads may still run while the process ends
  return instance;
}

void MsgMgr::Start(PlaySingleHandler* owner, const std::string& padCode) {
  std::lock_guard<std::mutex> lock(stateLock_);
  owner_ = owner;
  padCode_ = padCode;
  running_.store(true);
  {
    std::lock_guard<std::mutex> commands(commandLock_);
    commandsStopped_ = false;
  }
  if (!reader_) {
    reader_ = std::make_unique<play::ShmSlot>(play::MainToHostSlotName(padCode), play::HostWakeName(padCode));
    PlaySingleHandler::SLOGE("%s", reader_->Name().c_str());
    LogMappingErrors(*reader_);
  }
  if (!writer_) {
    auto writer = std::make_unique<play::ShmSlot>(play::HostToMainSlotName(padCode), play::MainWakeName());
    PlaySingleHandler::SLOGE("%s", writer->Name().c_str());
    LogMappingErrors(*writer);
    std::lock_guard<std::mutex> queue(queueLock_);  // Queue may write into it at once
    writer_ = std::move(writer);
    writerClosing_.store(false);
  }
  if (!sendThread_.joinable()) sendThread_ = std::thread([this] { SendLoop(); });
  if (!readThread_.joinable()) readThread_ = std::thread([this] { ReadLoop(); });
}

void MsgMgr::Exit() {
  std::lock_guard<std::mutex> lock(stateLock_);
  PlaySingleHandler::SLOG("MsgMgr::Exit");
  // What the window said last (its end) still reaches the main client.
  {
    std::unique_lock<std::mutex> queue(queueLock_);
    if (running_.load()) zu::win::clock::WaitFor(queue, queueWake_, kDrainMs, [this] { return queue_.empty(); });
  }
  running_.store(false);
  if (reader_) reader_->Wake().Notify();
  if (readThread_.joinable()) readThread_.join();
  {
    std::lock_guard<std::mutex> queue(queueLock_);
    queueWake_.notify_all();
  }
  PlaySingleHandler::SLOGE("m_pRthread is::Exit");
  if (sendThread_.joinable()) sendThread_.join();
  PlaySingleHandler::SLOGE("m_pQueueMsg is::Exit");
  {
    std::lock_guard<std::mutex> queue(queueLock_);
    queue_.clear();
    queued_.store(0);
    writerClosing_.store(true);  // under the lock: no Queue is writing into the slot when it goes
  }
  PlaySingleHandler::SLOGE("m_pReadMemory is::Exit");
  reader_.reset();
  writer_.reset();
}

void MsgMgr::StopCommands() {
  std::lock_guard<std::mutex> lock(commandLock_);
  commandsStopped_ = true;
}

void MsgMgr::StayClosed() {
  std::lock_guard<std::mutex> lock(queueLock_);
  closedForGood_ = true;
  queue_.clear();
  queued_.store(0);
}

void MsgMgr::Queue(play::PlayPackage package) {
  std::lock_guard<std::mutex> lock(queueLock_);
  if (closedForGood_) return;
  // With nothing queued before it the package goes into a free slot from here: the sender thread writes
  // only the queue's front, and waking it would cost the conversation a thread hand-over.
  if (queue_.empty() && running_.load() && writer_ && writer_->HasView() && !writerClosing_.load()) {
    const play::WriteResult result = writer_->Write(package);
    if (result == play::WriteResult::kWritten) return;
    if (result == play::WriteResult::kTooLong) {
      PlaySingleHandler::SLOGE("package %d dropped: %zu bytes", package.Id(), package.TotalLength());
      return;
    }
  }
  queue_.push_back(std::move(package));
  queued_.fetch_add(1);
  queueWake_.notify_one();
}

void MsgMgr::QueueId(std::int32_t id) { Queue(play::PlayPackage(id, padCode_)); }

void MsgMgr::QueueText(std::int32_t id, const std::string& text) { Queue(play::PlayPackage(id, padCode_, text)); }

void MsgMgr::QueueNumber(std::int32_t id, std::int64_t value) {
  QueueText(id, play::OrderedJson().Add("value", Json::Int64(value)).Text());
}

size_t MsgMgr::QueuedPackages() {
  std::lock_guard<std::mutex> lock(queueLock_);
  return queue_.size();
}

void MsgMgr::ReadLoop() {
  bool busy = false;
  while (running_.load()) {
    const std::uint32_t seen = reader_->Wake().Sequence();
    play::ReadResult r = reader_->Read();
    if (!r.taken) {
      reader_->Wake().Wait(seen, kReadPollMs, busy ? play::kChannelSpinUs : 0);
      busy = false;
      continue;
    }
    busy = true;
    if (!r.package) {
      PlaySingleHandler::SLOGE("package dropped (id %d, length %d): %s", r.id, r.totalLength,
                               play::PackageFaultText(r.fault));
      continue;
    }
    PlaySingleHandler::SLOG("recvMsg:%d %d", r.package->Id(), static_cast<int>(r.package->TotalLength()));
    std::lock_guard<std::mutex> lock(commandLock_);
    try {
      if (!commandsStopped_) Dispatch(*r.package);
    } catch (const std::exception& e) {
      // A message of the main client the window could not take ends only itself.
      PlaySingleHandler::SLOGE("message %d ended in an exception: %s", r.package->Id(), e.what());
    }
  }
}

void MsgMgr::SendLoop() {
  bool refusedLogged = false;
  bool busy = false;
  while (running_.load()) {
    if (busy) play::SpinUntil([this] { return queued_.load() > 0; }, play::kChannelSpinUs);
    std::unique_lock<std::mutex> lock(queueLock_);
    busy = false;
    if (queue_.empty()) {
      zu::win::clock::WaitFor(lock, queueWake_, kSendPollMs, [this] { return !queue_.empty() || !running_.load(); });
      continue;
    }
    if (queue_.size() > kQueueWarning)
      PlaySingleHandler::SLOGW("OnThreadSendData:%d ", static_cast<int>(queue_.size()));
    const play::PlayPackage& front = queue_.front();
    lock.unlock();
    if (!writer_ || !writer_->HasView() || writerClosing_.load()) {
      if (!refusedLogged) PlaySingleHandler::SLOGE("Invalid shared memory or data pointer");
      refusedLogged = true;
      Sleep(kSendPollMs);
      continue;
    }
    refusedLogged = false;
    const play::WriteResult result = writer_->Write(front);
    if (result == play::WriteResult::kBusy) {
      Sleep(kSendPollMs);
      continue;
    }
    if (result == play::WriteResult::kTooLong)
      PlaySingleHandler::SLOGE("package %d dropped: %zu bytes", front.Id(), front.TotalLength());
    lock.lock();
    queue_.pop_front();
    queued_.fetch_sub(1);
    busy = true;
    queueWake_.notify_all();
  }
}

void MsgMgr::Dispatch(const ReceivedPackage& p) {
  PlaySingleHandler* h = owner_;
  if (!h) return;
  const std::string text(p.Text());
  int number = 0;
  auto withNumber = [&](auto&& call) {
    if (ReadDecimal(text, &number)) call(number);
  };
  switch (p.Id()) {
    case play::kMainVideo:
    case play::kMainAudio: {
      const std::string_view data = p.FrameData();
      if (p.Id() == play::kMainVideo)
        h->MainSendVideo(p.FrameKind(), data.data(), static_cast<int>(data.size()));
      else
        h->MainSendAudio(p.FrameKind(), data.data(), static_cast<int>(data.size()));
      break;
    }
    case play::kMainClipboardText:
    case play::kMainClipboardText2: h->MainOnRecvClipBoardText(text); break;
    case play::kMainWndCnt: withNumber([h](int n) { h->MainSetWndCnt(n); }); break;
    case play::kMainRecordCnt: withNumber([h](int n) { h->MainSetRecordCnt(n); }); break;
    case play::kMainShowShotWaiting: h->MainSendShowShutcutWaiting(); break;
    case play::kMainScreenshotClick: h->MainSendScreenshotClick(); break;
    case play::kMainUpdateDirImg: withNumber([h](int n) { h->MainSendUpdateDirImg(n); }); break;
    case play::kMainMacroMode: withNumber([h](int n) { h->MainOnRecvSetMacroMode(n != 0); }); break;
    case play::kMainReloadToolBar: h->MainOnRecvReloadToopBar(); break;
    case play::kMainIosAdAnswer: h->MainOnRecvSendGetIOSADBk(text); break;
    case play::kMainSessionInfo: h->MainOnRecvApassSessionIdInfo(text); break;
    case play::kMainTouchEvent:
      PlaySingleHandler::SLOGE(" Msg_Yun_MacroSendTouchEvent:%d %d %d %d", p.IntAt(0), p.IntAt(1), p.IntAt(2),
                               p.IntAt(3));
      h->MainOnRecvSendTouchEvent(p.IntAt(0), p.IntAt(1), p.IntAt(2), p.IntAt(3), p.FloatAt(4));
      break;
    case play::kMainKeyEvent: h->MainOnRecvSendKeyEvent(p.IntAt(0), p.IntAt(1)); break;
    case play::kMainAccelerometer: h->MainOnRecvSendInputAccelerometer(p.FloatAt(0), p.FloatAt(1), p.FloatAt(2)); break;
    case play::kMainLocation: h->MainOnRecvSendInputLocation(p.FloatAt(0), p.FloatAt(1)); break;
    case play::kMainSwitchDev:
      QueueId(play::kHostRemoveMap);
      // A launch text: its size only.
      PlaySingleHandler::SLOGE("switch to next pad, launch text of %zu characters", text.size());
      h->MainSwitchDev(text);
      break;
    case play::kMainListKeyMapping: h->MainListKeyMapping(text); break;
    case play::kMainSaveKeyMapping: withNumber([h](int n) { h->MainSaveKeyMapping(n); }); break;
    case play::kMainSwitchKeyMapping: h->MainSwitchKeyMapping(); break;
    case play::kMainHotKeyInfo: h->MainOnRecvHotKeyInfo(text); break;
    case play::kMainPadInfo: h->MainOnRecvPadInfo(text); break;
    case play::kMainDeepReboot: h->MainOnDeepReboot(text); break;
    case play::kMainSshInfo: h->MainOnRecvSSHInfo(text); break;
    default: break;
  }
}
