#include "Module/LiveStream/microphone_manager.h"

#include <cstdlib>

#include "capture/devices.h"

namespace live {
namespace {

// A read waits this long at most, so a stop is seen soon whatever the device does.
constexpr int kReadWaitMs = 200;

}  // namespace

MicrophoneManager::MicrophoneManager(AudioEvent* levelTarget) : levelTarget_(levelTarget) {}

MicrophoneManager::~MicrophoneManager() { Stop(); }

std::vector<MicrophoneDevice> MicrophoneManager::EnumMicrophones() {
  std::vector<MicrophoneDevice> list;
  for (const auto& m : zu::capture::ListMicrophones()) list.push_back({m.name, m.number});
  return list;
}

void MicrophoneManager::Start(int deviceNumber) {
  std::lock_guard lock(startStop_);
  if (wanted_.load()) return;
  // A thread that ended on its own (a failed open, an unplugged device) is joined before the next.
  if (thread_.joinable()) thread_.join();
  wanted_.store(true);
  thread_ = std::thread([this, deviceNumber] { RecordThread(deviceNumber); });
}

void MicrophoneManager::Stop() {
  std::lock_guard lock(startStop_);
  wanted_.store(false);
  if (thread_.joinable()) thread_.join();
}

void MicrophoneManager::RecordThread(int deviceNumber) {
  auto microphone = zu::capture::OpenMicrophone(deviceNumber, {kSampleRate, kChannels});
  AacEncoder encoder;
  if (!microphone || !encoder.Open(kSampleRate, kChannels, kBitRatePerChannel)) {
    wanted_.store(false);
    return;
  }
  recording_.store(true);
  std::vector<std::uint8_t> buffer(kBufferBytes);
  while (wanted_.load()) {
    buffer.resize(kBufferBytes);
    const auto result = microphone->Read(buffer, kReadWaitMs);
    if (result == zu::capture::ReadResult::kGone) break;
    if (result != zu::capture::ReadResult::kOk || buffer.empty()) continue;
    const int level = CalculateMicrophoneLevel(buffer.data(), buffer.size(), 16);
    if (levelTarget_) levelTarget_->OnAudioLevel(level);
    // Every sample is encoded: what does not fill a frame waits for the next buffer.
    if (push_.load())
      encoder.Encode(buffer.data(), buffer.size(),
                     [this](const std::uint8_t* adts, int length) { OnAudioFrame(1, adts, length); });
  }
  recording_.store(false);
  wanted_.store(false);
}

int MicrophoneManager::CalculateMicrophoneLevel(const std::uint8_t* bytes, std::size_t count, int bits) {
  if (!bytes || count == 0 || (bits != 8 && bits != 16)) return 0;
  const std::size_t n = count / static_cast<std::size_t>(bits / 8);
  if (n == 0) return 0;
  std::int64_t sum = 0;
  double level = 0;
  if (bits == 16) {
    for (std::size_t i = 0; i < n; ++i) {
      const auto sample = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
      sum += std::abs(static_cast<int>(sample));
    }
    level = static_cast<double>(sum) * 100 / (static_cast<double>(n) * 32767);
  } else {
    for (std::size_t i = 0; i < n; ++i) sum += std::abs(static_cast<int>(bytes[i]) - 128);
    level = static_cast<double>(sum) * 100 / (static_cast<double>(n) * 127);
  }
  return level >= 100 ? 100 : static_cast<int>(level);
}

}  // namespace live
