#include "PlayerManager/SoundRecord/sound_record.h"

#include <algorithm>

#include "Log/yx_log.h"
#include "Module/LiveStream/aac_encoder.h"
#include "capture/devices.h"

namespace {
// Each read waits this long at most, so a stop is seen soon even when the device stalls.
constexpr int kReadWaitMs = 500;
}  // namespace

CSoundRecord* CSoundRecord::Instance() {
  static CSoundRecord instance;
  return &instance;
}

CSoundRecord::~CSoundRecord() { EndThread(); }

void CSoundRecord::SetSender(Sender sender) {
  std::lock_guard lock(lock_);
  sender_ = std::move(sender);
}

std::vector<std::string> CSoundRecord::Subscribers() const {
  std::lock_guard lock(lock_);
  return subscribers_;
}

int CSoundRecord::StartRecord(const std::string& padCode) {
  std::lock_guard order(startStop_);
  {
    std::lock_guard lock(lock_);
    subscribers_.push_back(padCode);
  }
  if (recording_.load()) return 0;
  EndThread();  // a recording that ended on its own (unplugged) is joined first
  if (zu::capture::ListMicrophones().empty()) {
    YXLOG_I("error:can't WIM dev");
    return kNoDevice;
  }
  recording_.store(true);
  thread_ = std::thread([this] { AudioThread(); });
  return 0;
}

void CSoundRecord::StopRecord(const std::string& padCode) {
  std::lock_guard order(startStop_);
  {
    std::lock_guard lock(lock_);
    auto it = std::find(subscribers_.begin(), subscribers_.end(), padCode);
    if (it == subscribers_.end()) return;
    subscribers_.erase(it);
    if (!subscribers_.empty()) return;
  }
  EndThread();
  YXLOG_I("StopRecord");
}

void CSoundRecord::EndThread() {
  recording_.store(false);
  if (thread_.joinable()) thread_.join();
}

void CSoundRecord::AudioThread() {
  const zu::capture::SoundFormat format{kSampleRate, kChannels};
  auto mic = zu::capture::OpenMicrophone(0, format);
  live::AacEncoder encoder;
  if (!mic || !encoder.Open(kSampleRate, kChannels, kBitRatePerChannel)) {
    YXLOG_I("error:open microphone or AAC encoder failed");
    recording_.store(false);
    return;
  }
  YXLOG_I("WIM OPEN");
  std::vector<std::uint8_t> buffer(kBufferBytes);
  while (recording_.load()) {
    const zu::capture::ReadResult r = mic->Read(buffer, kReadWaitMs);
    if (r == zu::capture::ReadResult::kGone) {
      YXLOG_I("microphone gone");
      break;
    }
    if (r != zu::capture::ReadResult::kOk) continue;
    encoder.Encode(buffer.data(), buffer.size(),
                   [this](const std::uint8_t* adts, int length) { SendToSubscribers(adts, length); });
  }
  recording_.store(false);
  YXLOG_I("WIM CLOSE");
}

void CSoundRecord::SendToSubscribers(const std::uint8_t* data, int length) {
  std::lock_guard lock(lock_);
  if (!sender_) return;
  for (const std::string& pad : subscribers_) sender_(pad, 1, reinterpret_cast<const char*>(data), length);
}
