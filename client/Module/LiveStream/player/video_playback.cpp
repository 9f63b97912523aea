/*
 * Plays the first video stream of a file on a thread of its own, using FFmpeg to decode and
 * convert. Play, Pause, Seek and Stop only set flags under lock_ and signal wake_; the thread
 * looks at them between packets and while it waits for a picture's time. startMs_ is the clock
 * time at which file time 0 falls, so resuming and seeking work by moving it. Events are called on
 * the playback thread without lock_ held.
 */
#include "Module/LiveStream/player/video_playback.h"

#include <algorithm>
#include <utility>

#include "win/clock.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace live {

namespace clk = zu::win::clock;

const wchar_t* PlaybackErrorText(PlaybackError error) {
  switch (error) {
    case PlaybackError::kOpen: return L"打开文件失败";
    case PlaybackError::kContent: return L"文件内容错误";
    case PlaybackError::kDecoder: return L"没有找到解码器";
  }
  return L"";
}

namespace {

// The FFmpeg objects of one run, freed in any way the run ends.
struct Decoding {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  // These FFmpeg calls accept null objects, so a run that ends early can leave any of the members
  // unset.
  ~Decoding() {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

}  // namespace

VideoPlayback::VideoPlayback(std::string path, Events events) : path_(std::move(path)), events_(std::move(events)) {}

// Stop joins the thread; destroying a std::thread that is still joinable would end the program.
VideoPlayback::~VideoPlayback() { Stop(); }

// Starts a new run if none is active, resumes a paused one, and otherwise does nothing. A new run
// begins at the start of the file and drops a pause or seek left from before.
void VideoPlayback::Play() {
  std::unique_lock lock(lock_);
  if (threadDone_) {
    lock.unlock();
    // A finished thread still has to be joined before thread_ can be assigned again.
    if (thread_.joinable()) thread_.join();
    lock.lock();
    threadDone_ = false;
    stopping_ = false;
    paused_ = false;
    seekPending_ = false;
    clockStarted_ = false;
    thread_ = std::thread([this] { Run(); });
    return;
  }
  if (paused_) {
    // The clock stood still meanwhile: file time goes on from where it was paused.
    startMs_ += clk::NowMs() - pausedAtMs_;
    paused_ = false;
    wake_.notify_all();
  }
}

void VideoPlayback::Pause() {
  std::lock_guard lock(lock_);
  // A second pause must not move pausedAtMs_, or the time between the two would count as played.
  if (paused_ || threadDone_) return;
  paused_ = true;
  pausedAtMs_ = clk::NowMs();
  wake_.notify_all();
}

// Only the latest request is kept: a second seek replaces one that the thread has not yet taken.
void VideoPlayback::Seek(int position) {
  std::lock_guard lock(lock_);
  seekPosition_ = std::clamp(position, 0, 100);
  seekPending_ = true;
  wake_.notify_all();
}

void VideoPlayback::Stop() {
  {
    std::lock_guard lock(lock_);
    stopping_ = true;
    wake_.notify_all();
  }
  // The lock is released before the join because the thread needs it to finish. The id check lets
  // an event handler on the playback thread call this without waiting for itself.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool VideoPlayback::Paused() const {
  std::lock_guard lock(lock_);
  return paused_;
}

std::int64_t VideoPlayback::ClockMs() const {
  std::lock_guard lock(lock_);
  return ClockLocked(clk::NowMs());
}

// The caller holds lock_. While paused the time is frozen at the pause; the comparison keeps the
// unsigned difference from wrapping below zero.
std::int64_t VideoPlayback::ClockLocked(std::uint64_t now) const {
  if (!clockStarted_) return 0;
  const std::uint64_t at = paused_ ? pausedAtMs_ : now;
  return at > startMs_ ? static_cast<std::int64_t>(at - startMs_) : 0;
}

// True once the picture's time has come, false when a seek or stop makes waiting pointless. The
// due time is worked out again after each wake-up because a resume moves startMs_. A late picture
// returns at once, so none is skipped for being late.
bool VideoPlayback::WaitUntilDue(std::int64_t timeMs) {
  std::unique_lock lock(lock_);
  for (;;) {
    if (stopping_ || seekPending_) return false;
    if (paused_) {
      wake_.wait(lock, [this] { return stopping_ || seekPending_ || !paused_; });
      continue;
    }
    const std::uint64_t due = startMs_ + static_cast<std::uint64_t>(std::max<std::int64_t>(timeMs, 0));
    const std::uint64_t now = clk::NowMs();
    if (now >= due) return true;
    clk::WaitFor(lock, wake_, due - now, [this] { return stopping_ || seekPending_ || paused_; });
  }
}

void VideoPlayback::Run() {
  RunDecoding();
  std::lock_guard lock(lock_);
  // Set after RunDecoding has returned, hence after the ended event and after the FFmpeg objects
  // are freed.
  threadDone_ = true;
}

void VideoPlayback::RunDecoding() {
  Decoding d;
  avformat_network_init();
  if (avformat_open_input(&d.format, path_.c_str(), nullptr, nullptr) < 0) {
    if (events_.failed) events_.failed(PlaybackError::kOpen);
    return;
  }
  if (avformat_find_stream_info(d.format, nullptr) < 0) {
    if (events_.failed) events_.failed(PlaybackError::kContent);
    return;
  }
  int videoIndex = -1;
  for (unsigned i = 0; i < d.format->nb_streams; ++i) {
    if (d.format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
      videoIndex = static_cast<int>(i);
      break;
    }
  }
  if (videoIndex < 0) {
    if (events_.failed) events_.failed(PlaybackError::kContent);
    return;
  }
  AVStream* stream = d.format->streams[videoIndex];
  const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!decoder) {
    if (events_.failed) events_.failed(PlaybackError::kDecoder);
    return;
  }
  d.codec = avcodec_alloc_context3(decoder);
  if (!d.codec || avcodec_parameters_to_context(d.codec, stream->codecpar) < 0 ||
      avcodec_open2(d.codec, decoder, nullptr) < 0) {
    if (events_.failed) events_.failed(PlaybackError::kDecoder);
    return;
  }
  d.frame = av_frame_alloc();
  d.packet = av_packet_alloc();
  if (!d.frame || !d.packet) return;

  const bool durationKnown = d.format->duration > 0;
  const std::int64_t durationSec = durationKnown ? d.format->duration / AV_TIME_BASE : 0;
  // Durations are in microseconds here. The reported length gets 5 ms added before the cut to
  // seconds, durationSec does not: 9,996,000 is reported as 10 while durationSec is 9.
  if (events_.opened) events_.opened(durationKnown ? static_cast<int>((d.format->duration + 5000) / AV_TIME_BASE) : -1);
  const std::int64_t streamStart = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
  const std::int64_t fileStart = d.format->start_time != AV_NOPTS_VALUE ? d.format->start_time : 0;
  {
    std::lock_guard lock(lock_);
    // The clock starts only now, so the time spent opening the file isn't counted as played. If a
    // pause came in meanwhile, it is moved to the same moment and the clock reads 0.
    clockStarted_ = true;
    startMs_ = clk::NowMs();
    if (paused_) pausedAtMs_ = startMs_;
  }

  std::int64_t skipBeforeMs = -1;  // after a seek: pictures before the target are decoded, not shown
  auto handleSeek = [&]() -> bool {
    int position;
    {
      std::lock_guard lock(lock_);
      if (!seekPending_) return false;
      // Flag and position are taken under one lock, so a seek that arrives later stays pending for
      // the next round.
      seekPending_ = false;
      position = seekPosition_;
    }
    // Whole seconds: 50 percent of 125 s is 62. With an unknown duration every seek goes to 0.
    const std::int64_t target = position * durationSec / 100;
    // Back to the key frame before the target, then on through the pictures up to it: a picture decoded
    // from any frame but a key frame would be broken.
    av_seek_frame(d.format, -1, target * AV_TIME_BASE + fileStart, AVSEEK_FLAG_BACKWARD);
    // Drops the pictures the decoder still holds from the old position.
    avcodec_flush_buffers(d.codec);
    skipBeforeMs = target * 1000;
    std::lock_guard lock(lock_);
    const std::uint64_t now = paused_ ? pausedAtMs_ : clk::NowMs();
    // Makes the clock read the target at once, even during a pause. A target of 62 s at clock time
    // 100000 puts startMs_ at 38000.
    startMs_ = now - static_cast<std::uint64_t>(target * 1000);
    return true;
  };
  auto stopping = [&] {
    std::lock_guard lock(lock_);
    return stopping_;
  };
  // One decoded picture: converted, paced, handed over. False when the run must look at a seek or stop.
  auto present = [&]() -> bool {
    const std::int64_t ts = d.frame->best_effort_timestamp != AV_NOPTS_VALUE ? d.frame->best_effort_timestamp : 0;
    const std::int64_t timeMs = av_rescale_q(ts - streamStart, stream->time_base, AVRational{1, 1000});
    // True here means carry on with the next picture; the ones between key frame and target are
    // passed over unconverted and without waiting.
    if (timeMs < skipBeforeMs) return true;
    skipBeforeMs = -1;
    const int w = d.frame->width, h = d.frame->height;
    if (w <= 0 || h <= 0) return true;
    // The context is reused until the size or pixel format changes. Source and target sizes are
    // equal, so only the format is converted.
    d.scaler = sws_getCachedContext(d.scaler, w, h, static_cast<AVPixelFormat>(d.frame->format), w, h, AV_PIX_FMT_BGRA,
                                    SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!d.scaler) return true;
    PlaybackPicture picture;
    picture.width = w;
    picture.height = h;
    picture.timeMs = timeMs;
    picture.argb.resize(static_cast<size_t>(w) * h);
    std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(picture.argb.data()), nullptr, nullptr, nullptr};
    int strides[4] = {w * 4, 0, 0, 0};
    sws_scale(d.scaler, d.frame->data, d.frame->linesize, 0, h, planes, strides);
    // Waiting comes after the conversion, so the picture is ready when due. On false it is
    // dropped, as a seek or stop has made it obsolete.
    if (!WaitUntilDue(timeMs)) return false;
    if (events_.picture) events_.picture(std::move(picture));
    if (events_.progress) {
      std::int64_t elapsedMs;
      {
        std::lock_guard lock(lock_);
        elapsedMs = ClockLocked(clk::NowMs());
      }
      const int remaining = static_cast<int>(std::max<std::int64_t>(durationSec - elapsedMs / 1000, 0));
      // The slider follows the picture's own time, the remaining time follows the clock. At 30000
      // ms of 120 s the position is 25.
      const int position =
          durationSec > 0 ? static_cast<int>(std::clamp<std::int64_t>(timeMs * 100 / (durationSec * 1000), 0, 100)) : 0;
      events_.progress(remaining, position);
    }
    return true;
  };
  auto drainFrames = [&]() -> bool {
    for (;;) {
      const int got = avcodec_receive_frame(d.codec, d.frame);
      // A negative result covers both a decoder that needs more input and one that has run out.
      if (got < 0) return true;
      const bool go = present();
      av_frame_unref(d.frame);
      if (!go) return false;
    }
  };

  for (;;) {
    if (stopping()) return;
    handleSeek();
    if (av_read_frame(d.format, d.packet) < 0) {
      // The end of the file (a failed read ends it the same way): the decoder's held pictures still play.
      avcodec_send_packet(d.codec, nullptr);
      // False means that a stop or a seek interrupted the last pictures. For a seek the decoder
      // must be flushed, since after the null packet it accepts no input until then.
      if (drainFrames()) break;
      if (stopping()) return;
      avcodec_flush_buffers(d.codec);
      if (!handleSeek()) break;
      continue;
    }
    bool go = true;
    // Packets of other streams, and those the decoder rejects, are skipped.
    if (d.packet->stream_index == videoIndex && avcodec_send_packet(d.codec, d.packet) >= 0) go = drainFrames();
    av_packet_unref(d.packet);
    // If the interruption was a seek, the next round of the loop carries it out.
    if (!go && stopping()) return;
  }
  // Reached by the breaks at the end of the file; the returns taken for a stop pass it by.
  if (events_.ended) events_.ended();
}

}  // namespace live
