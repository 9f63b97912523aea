#include "av_input.h"

#include <mutex>

extern "C" {
#include <libavdevice/avdevice.h>
}

#include "win/clock.h"

namespace zu::capture::av {

void RegisterDevices() {
  static std::once_flag once;
  std::call_once(once, [] {
    av_log_set_level(AV_LOG_ERROR);
    avdevice_register_all();
  });
}

Input::Input(const char* format, const std::string& device, AVDictionary* options) {
  RegisterDevices();
  const AVInputFormat* input = av_find_input_format(format);
  if (!input) return;
  AVFormatContext* ctx = avformat_alloc_context();
  if (!ctx) return;
  ctx->interrupt_callback = {&Input::Interrupt, this};
  deadlineMs_ = zu::win::clock::NowMs() + 5000;                                // opening a device is bounded too
  if (avformat_open_input(&ctx, device.c_str(), input, &options) < 0) return;  // frees ctx
  ctx_ = ctx;
}

Input::~Input() {
  if (ctx_) avformat_close_input(&ctx_);
}

int Input::Interrupt(void* self) { return zu::win::clock::NowMs() >= static_cast<Input*>(self)->deadlineMs_ ? 1 : 0; }

ReadResult Input::Next(AVPacket* packet, int timeoutMs) {
  if (!ctx_) return ReadResult::kGone;
  deadlineMs_ = zu::win::clock::NowMs() + static_cast<std::uint64_t>(std::max(0, timeoutMs));
  const int rc = av_read_frame(ctx_, packet);
  if (rc >= 0) return ReadResult::kOk;
  if (rc == AVERROR_EXIT || rc == AVERROR(EAGAIN)) return ReadResult::kTimedOut;
  return ReadResult::kGone;
}

}  // namespace zu::capture::av
