/*
 * Opens a network address with FFmpeg, decodes its video up to the first picture and reports the
 * outcome once through the callback. The constructor starts the thread that does this, and the
 * destructor cancels and joins it. Failures before the address is open report connected as false,
 * later ones as true without a picture. The cancel flag and one deadline for the whole pull reach
 * FFmpeg's blocking calls through an interrupt callback.
 */
#include "stream_puller.h"

#include <chrono>
#include <utility>

#include "frame_thumb.h"
#include "padsim/live_source.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace zu::padsim {

namespace {

// What a pad may pull over; the local ones (file, pipe, fd) stay closed to addresses from outside.
constexpr const char* kProtocols = "rtmp,rtmps,rtsp,http,https,tcp,udp,rtp,srt,tls,hls,crypto,httpproxy";

struct Interrupt {
  const std::atomic<bool>* cancelled;
  std::chrono::steady_clock::time_point deadline;
};

// FFmpeg calls this repeatedly while it waits for the network; 1 makes the waiting call fail, 0
// lets it go on. Run also asks it whether another attempt is worthwhile.
int Interrupted(void* opaque) {
  const auto* i = static_cast<const Interrupt*>(opaque);
  return i->cancelled->load() || std::chrono::steady_clock::now() > i->deadline ? 1 : 0;
}

// Frees the FFmpeg objects on each way out of Run. The free functions accept null, so leaving half
// way through the setup is fine.
struct Pull {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  SwsContext* scaler = nullptr;
  ~Pull() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

}  // namespace

bool IsPullableAddress(const std::string& address) {
  static const char* const kSchemes[] = {"rtmp://", "rtmps://", "rtsp://", "http://", "https://",
                                         "tcp://",  "udp://",   "rtp://",  "srt://"};
  if (address.find_first_of("\r\n") != std::string::npos) return false;
  for (const char* scheme : kSchemes) {
    const std::string s(scheme);
    if (address.size() > s.size() && address.compare(0, s.size(), s) == 0) return true;
  }
  return false;
}

StreamPuller::StreamPuller(std::string address, int timeoutMs, Done done)
    : address_(std::move(address)), timeoutMs_(timeoutMs), done_(std::move(done)) {
  // Started in the body, when the other members are ready. The callback may run before the
  // constructor has returned.
  thread_ = std::thread([this] { Run(); });
}

// Must not run inside the callback, since a thread cannot join itself, nor under a lock that the
// callback takes.
StreamPuller::~StreamPuller() {
  cancelled_ = true;
  if (thread_.joinable()) thread_.join();
}

void StreamPuller::Run() {
  if (!IsPullableAddress(address_)) {
    done_(false, nullptr, "not a stream address");
    return;
  }
  // Declared before p and so destroyed after it, because closing the input may still call the
  // interrupt callback.
  Interrupt interrupt{&cancelled_, std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_)};
  Pull p;
  if (!p.packet || !p.frame) {
    done_(false, nullptr, "out of memory");
    return;
  }
  // A source that is not up yet refuses the connection: the pad tries again until its deadline.
  for (;;) {
    // A failed avformat_open_input frees the context, so each attempt needs a new one with its
    // callback set again.
    p.format = avformat_alloc_context();
    if (!p.format) {
      done_(false, nullptr, "out of memory");
      return;
    }
    p.format->interrupt_callback.callback = Interrupted;
    p.format->interrupt_callback.opaque = &interrupt;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", kProtocols, 0);
    // The first picture is all a pad shows here: no long look at the stream before it.
    av_dict_set(&options, "analyzeduration", "500000", 0);
    // The option counts microseconds, so 5000 ms become 5000000. The cast keeps the product from
    // overflowing an int above 2147483 ms.
    av_dict_set(&options, "rw_timeout", std::to_string(static_cast<int64_t>(timeoutMs_) * 1000).c_str(), 0);
    const int opened = avformat_open_input(&p.format, address_.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened >= 0) break;
    if (Interrupted(&interrupt)) {
      done_(false, nullptr, "cannot open the address");
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (avformat_find_stream_info(p.format, nullptr) < 0) {
    done_(true, nullptr, "no stream information");
    return;
  }
  const int index = av_find_best_stream(p.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  // With no video stream the index is negative and the decoder null, so one check covers both that
  // and an unknown codec.
  const AVCodec* decoder = index >= 0 ? avcodec_find_decoder(p.format->streams[index]->codecpar->codec_id) : nullptr;
  if (!decoder) {
    done_(true, nullptr, "no video stream");
    return;
  }
  p.codec = avcodec_alloc_context3(decoder);
  if (!p.codec || avcodec_parameters_to_context(p.codec, p.format->streams[index]->codecpar) < 0 ||
      avcodec_open2(p.codec, decoder, nullptr) < 0) {
    done_(true, nullptr, "no decoder");
    return;
  }
  while (av_read_frame(p.format, p.packet) >= 0) {
    const bool ours = p.packet->stream_index == index;
    // A packet the decoder rejects is skipped, as a stream joined midway can begin with data that
    // refers to earlier pictures.
    const bool sent = ours && avcodec_send_packet(p.codec, p.packet) >= 0;
    av_packet_unref(p.packet);
    // A decoder may need several packets before it yields a picture; until then the loop reads on.
    if (sent && avcodec_receive_frame(p.codec, p.frame) >= 0) {
      auto thumb = ThumbOf(*p.frame, p.scaler, 1);
      done_(true, thumb, thumb ? std::string() : "unusable picture");
      return;
    }
  }
  done_(true, nullptr, cancelled_ ? "cancelled" : "the stream ended without a picture");
}

}  // namespace zu::padsim
