/*
 * Plays a video file on its own thread, handing over each picture as a thumb at the time its
 * timestamp calls for. The constructor starts Run, which calls Play and reports its result through
 * ended_: an empty string for a normal end, else the reason. The atomic cancelled_ is the one
 * signal from the destructor to the thread, and it is checked in file access, waits and loops.
 */
#include "file_player.h"

#include <chrono>
#include <utility>

#include "frame_thumb.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace zu::padsim {

namespace {

using Clock = std::chrono::steady_clock;

// Owns all FFmpeg objects of one Play call, so each early return frees them; the free functions
// used accept members that are still null.
struct Decoding {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  SwsContext* scaler = nullptr;
  ~Decoding() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

// FFmpeg polls this during blocking input and gives up when it returns 1.
int Cancelled(void* opaque) { return static_cast<const std::atomic<bool>*>(opaque)->load() ? 1 : 0; }

}  // namespace

FilePlayer::FilePlayer(std::string path, bool loop, Picture picture, Ended ended)
    : path_(std::move(path)), loop_(loop), picture_(std::move(picture)), ended_(std::move(ended)) {
  thread_ = std::thread([this] { Run(); });
}

// Waits for the thread, so it must not run inside picture_ or ended_, where the thread would be
// joining itself.
FilePlayer::~FilePlayer() {
  cancelled_ = true;
  if (thread_.joinable()) thread_.join();
}

void FilePlayer::Run() {
  std::string error = Play();
  // After a cancel ended_ is not called.
  if (!cancelled_) ended_(std::move(error));
}

std::string FilePlayer::Play() {
  Decoding d;
  if (!d.packet || !d.frame || !(d.format = avformat_alloc_context())) return "out of memory";
  d.format->interrupt_callback.callback = Cancelled;
  d.format->interrupt_callback.opaque = &cancelled_;
  // The pad's own copy of a file: read as a plain file, never as any other protocol.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  // The prefix keeps a colon in the path from being read as a protocol name. On failure the call
  // frees the context and nulls d.format, so Decoding does not free it again.
  const int opened = avformat_open_input(&d.format, ("file:" + path_).c_str(), nullptr, &options);
  av_dict_free(&options);
  if (opened < 0) return "not a video file";
  if (avformat_find_stream_info(d.format, nullptr) < 0) return "no stream information";
  const int index = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const AVCodec* decoder = index >= 0 ? avcodec_find_decoder(d.format->streams[index]->codecpar->codec_id) : nullptr;
  if (!decoder) return "no video";
  d.codec = avcodec_alloc_context3(decoder);
  if (!d.codec || avcodec_parameters_to_context(d.codec, d.format->streams[index]->codecpar) < 0 ||
      avcodec_open2(d.codec, decoder, nullptr) < 0)
    return "no decoder";
  const AVRational base = d.format->streams[index]->time_base;

  int64_t shown = 0;
  for (;;) {
    // One round through the file; each picture waits for its time after the round's first.
    const Clock::time_point start = Clock::now();
    int64_t firstPts = AV_NOPTS_VALUE;
    int64_t shownBefore = shown;
    auto show = [&]() -> bool {
      // A packet may yield no picture or several.
      while (avcodec_receive_frame(d.codec, d.frame) >= 0) {
        const int64_t pts = d.frame->best_effort_timestamp;
        if (pts != AV_NOPTS_VALUE) {
          if (firstPts == AV_NOPTS_VALUE) firstPts = pts;
          // Stream ticks become microseconds: with a 1/90000 base, 45000 ticks after the first
          // picture is 0.5 s after start.
          const auto due =
              start + std::chrono::microseconds(av_rescale_q(pts - firstPts, base, AVRational{1, 1000000}));
          // Sleeps last at most 20 ms, so a cancel is noticed soon even before a distant picture.
          while (!cancelled_ && Clock::now() < due)
            std::this_thread::sleep_for(std::min<Clock::duration>(due - Clock::now(), std::chrono::milliseconds(20)));
        }
        if (cancelled_) return false;
        if (auto thumb = ThumbOf(*d.frame, d.scaler, shown + 1)) {
          ++shown;
          picture_(std::move(thumb));
        }
      }
      return true;
    };
    while (!cancelled_ && av_read_frame(d.format, d.packet) >= 0) {
      const bool ours = d.packet->stream_index == index;
      // A packet the decoder rejects is dropped and playing goes on.
      const bool sent = ours && avcodec_send_packet(d.codec, d.packet) >= 0;
      av_packet_unref(d.packet);
      if (sent && !show()) return "cancelled";
    }
    if (cancelled_) return "cancelled";
    // The pictures the decoder still holds.
    avcodec_send_packet(d.codec, nullptr);
    if (!show()) return "cancelled";
    // Without this, a looping file that gives no pictures would spin for ever.
    if (shown == shownBefore) return "no picture in the file";
    if (!loop_) return std::string();
    // A drained decoder takes no more packets until it is flushed.
    avcodec_flush_buffers(d.codec);
    if (av_seek_frame(d.format, index, 0, AVSEEK_FLAG_BACKWARD) < 0) return "cannot play the file again";
  }
}

}  // namespace zu::padsim
