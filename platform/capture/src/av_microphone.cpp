// ALSA or PulseAudio microphones through FFmpeg's device input, recorded as 16-bit PCM.
#include <algorithm>
#include <cstring>

extern "C" {
#include <libavutil/opt.h>
}

#include "av_devices.h"
#include "av_input.h"
#include "win/clock.h"

namespace zu::capture::av {
namespace {

class AvMicrophone final : public Microphone {
 public:
  AvMicrophone(std::unique_ptr<Input> input, SoundFormat format) : input_(std::move(input)), format_(format) {
    packet_ = av_packet_alloc();
  }
  ~AvMicrophone() override { av_packet_free(&packet_); }

  SoundFormat Format() const override { return format_; }

  ReadResult Read(std::vector<std::uint8_t>& bytes, int timeoutMs) override {
    if (!packet_) return ReadResult::kGone;
    const std::uint64_t end = zu::win::clock::NowMs() + static_cast<std::uint64_t>(std::max(0, timeoutMs));
    // Packets are as long as the device makes them; the rest waits for the next buffer.
    while (pending_.size() < bytes.size()) {
      const std::uint64_t now = zu::win::clock::NowMs();
      if (now >= end) return ReadResult::kTimedOut;
      const ReadResult r = input_->Next(packet_, static_cast<int>(end - now));
      if (r != ReadResult::kOk) return r;
      pending_.insert(pending_.end(), packet_->data, packet_->data + packet_->size);
      av_packet_unref(packet_);
    }
    std::memcpy(bytes.data(), pending_.data(), bytes.size());
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(bytes.size()));
    return ReadResult::kOk;
  }

 private:
  std::unique_ptr<Input> input_;
  SoundFormat format_;
  AVPacket* packet_ = nullptr;
  std::vector<std::uint8_t> pending_;
};

}  // namespace

std::unique_ptr<Microphone> OpenMicrophone(const std::string& device, SoundFormat format) {
  const std::size_t colon = device.find(':');
  if (colon == std::string::npos) return nullptr;
  const std::string kind = device.substr(0, colon);
  AVDictionary* options = nullptr;
  av_dict_set_int(&options, "sample_rate", format.sampleRate, 0);
  av_dict_set_int(&options, "channels", format.channels, 0);
  auto input = std::make_unique<Input>(kind == "pulse" ? "pulse" : "alsa", device.substr(colon + 1), options);
  av_dict_free(&options);
  if (!input->ok()) return nullptr;
  return std::make_unique<AvMicrophone>(std::move(input), format);
}

}  // namespace zu::capture::av
