/*
 * Encodes I420 pictures with libx264 and muxes the packets into an MP4 file, keeping the caller's
 * millisecond times. A picture goes from Write through the encoder to Drain, which hands packets
 * on to WritePending one step late, because a packet's duration is known only when the next one
 * arrives. Open must succeed before Write, and Finish ends the file by flushing the encoder and
 * giving the last packet the time that is left. The first failure stays in error_ and makes later
 * Write calls return false until Open starts afresh.
 */
#include "playkit/VideoRecorder/mp4_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

#include <algorithm>

namespace recorder {

namespace {
constexpr AVRational kMillisecond{1, 1000};
// A nominal rate for the encoder's rate control; the pictures keep their own times.
constexpr AVRational kNominalRate{30, 1};
}  // namespace

// Owns the libav objects of one file. The free functions accept null members, so an Open that
// failed halfway is cleaned up by the same destructor.
struct Mp4Writer::Av {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  // Held back one packet, so the last one can be given the time left until the end.
  AVPacket* pending = nullptr;
  bool havePending = false;
  bool headerWritten = false;

  ~Av() {
    av_packet_free(&pending);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (format) {
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }
};

// Constructor and destructor are defined here because unique_ptr needs the complete Av to delete
// it.
Mp4Writer::Mp4Writer() = default;
Mp4Writer::~Mp4Writer() = default;

// The return value is false in each case, so a caller can set the error and leave with one
// statement.
bool Mp4Writer::Fail(const std::string& what, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  error_ = what + ": " + text;
  return false;
}

bool Mp4Writer::Open(const std::string& path, int width, int height) {
  // Replacing av_ destroys the former file's objects, closing a file that was never finished.
  av_ = std::make_unique<Av>();
  pictures_ = 0;
  lastTimeMs_ = -1;
  error_.clear();
  Av& av = *av_;
  int rc = avformat_alloc_output_context2(&av.format, nullptr, "mp4", path.c_str());
  if (rc < 0) return Fail("mp4 output", rc);
  const AVCodec* encoder = avcodec_find_encoder_by_name("libx264");
  if (!encoder) return Fail("libx264 encoder", AVERROR_ENCODER_NOT_FOUND);
  av.stream = avformat_new_stream(av.format, nullptr);
  av.codec = avcodec_alloc_context3(encoder);
  av.frame = av_frame_alloc();
  av.packet = av_packet_alloc();
  av.pending = av_packet_alloc();
  if (!av.stream || !av.codec || !av.frame || !av.packet || !av.pending) return Fail("allocation", AVERROR(ENOMEM));
  av.codec->width = width;
  av.codec->height = height;
  av.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  // With a time base of one millisecond, timeMs can be used as the pts unchanged.
  av.codec->time_base = kMillisecond;
  av.codec->framerate = kNominalRate;
  av.codec->gop_size = 60;
  // Decoding order is showing order, so the file's length is exactly the end time.
  av.codec->max_b_frames = 0;
  // MP4 keeps the H.264 parameter sets in its header rather than in the packets. The flag has to
  // be set before avcodec_open2.
  if (av.format->oformat->flags & AVFMT_GLOBALHEADER) av.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  av_opt_set(av.codec->priv_data, "preset", "veryfast", 0);
  // Errors only: the encoder's statistics would fill the log at every stop.
  av_opt_set(av.codec->priv_data, "x264-params", "log=0", 0);
  if ((rc = avcodec_open2(av.codec, encoder, nullptr)) < 0) return Fail("open encoder", rc);
  if ((rc = avcodec_parameters_from_context(av.stream->codecpar, av.codec)) < 0) return Fail("stream", rc);
  // This is a request: the muxer may choose another time base while writing the header, which is
  // why WritePending rescales.
  av.stream->time_base = kMillisecond;
  if ((rc = avio_open(&av.format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) return Fail("create " + path, rc);
  if ((rc = avformat_write_header(av.format, nullptr)) < 0) return Fail("mp4 header", rc);
  av.headerWritten = true;
  av.frame->format = AV_PIX_FMT_YUV420P;
  av.frame->width = width;
  av.frame->height = height;
  if ((rc = av_frame_get_buffer(av.frame, 0)) < 0) return Fail("picture buffer", rc);
  return true;
}

bool Mp4Writer::Write(I420Picture& picture, std::int64_t timeMs) {
  if (!av_ || !av_->headerWritten || !error_.empty()) return false;
  if (timeMs <= lastTimeMs_) return true;
  Av& av = *av_;
  // The encoder may still hold a reference to the last picture's buffer. This call gives the frame
  // a new buffer in that case, so the copy below can't alter a picture being encoded.
  int rc = av_frame_make_writable(av.frame);
  if (rc < 0) return Fail("picture buffer", rc);
  const int w = picture.width, h = picture.height;
  // libav may pad its rows, while the picture's rows are tightly packed, so each plane is copied
  // with both strides.
  av_image_copy_plane(av.frame->data[0], av.frame->linesize[0], picture.Y(), w, w, h);
  av_image_copy_plane(av.frame->data[1], av.frame->linesize[1], picture.U(), w / 2, w / 2, h / 2);
  av_image_copy_plane(av.frame->data[2], av.frame->linesize[2], picture.V(), w / 2, w / 2, h / 2);
  av.frame->pts = timeMs;
  if ((rc = avcodec_send_frame(av.codec, av.frame)) < 0) return Fail("encode", rc);
  lastTimeMs_ = timeMs;
  ++pictures_;
  return Drain(false, 0);
}

bool Mp4Writer::WritePending(std::int64_t durationMs) {
  Av& av = *av_;
  // At least one millisecond, even if the end time is at or before the last picture.
  av.pending->duration = std::max<std::int64_t>(durationMs, 1);
  av.pending->stream_index = av.stream->index;
  av_packet_rescale_ts(av.pending, kMillisecond, av.stream->time_base);
  av.havePending = false;
  const int rc = av_interleaved_write_frame(av.format, av.pending);
  if (rc < 0) return Fail("write", rc);
  return true;
}

bool Mp4Writer::Drain(bool flushing, std::int64_t endMs) {
  Av& av = *av_;
  for (;;) {
    const int rc = avcodec_receive_packet(av.codec, av.packet);
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) break;
    if (rc < 0) return Fail("encode", rc);
    // The gap between two decoding times is the earlier packet's duration. Pictures at 0 and 50 ms
    // with an end at 120 ms get durations of 50 and 70 ms.
    if (av.havePending && !WritePending(av.packet->dts - av.pending->dts)) return false;
    av_packet_unref(av.pending);
    av_packet_move_ref(av.pending, av.packet);
    av.havePending = true;
  }
  // The last packet in decoding order runs to the end time: the file's
  // presentation ends where that packet's decoding time plus its duration does.
  if (flushing && av.havePending) return WritePending(endMs - av.pending->dts);
  return true;
}

bool Mp4Writer::Finish(std::int64_t endMs) {
  if (!av_ || !av_->headerWritten) return false;
  Av& av = *av_;
  bool ok = error_.empty();
  if (ok) {
    // A null frame tells the encoder that no more pictures come, so Drain receives the packets it
    // still holds.
    const int rc = avcodec_send_frame(av.codec, nullptr);
    ok = rc >= 0 ? Drain(true, endMs) : Fail("encode", rc);
  }
  // Written after an encoding error too; the first error is the one that is reported, as later
  // ones are noted only while ok holds.
  const int rc = av_write_trailer(av.format);
  if (ok && rc < 0) ok = Fail("mp4 trailer", rc);
  if (av.format->pb) {
    const int closed = avio_closep(&av.format->pb);
    if (ok && closed < 0) ok = Fail("close", closed);
  }
  // From here Write and a second Finish return false.
  av.headerWritten = false;
  return ok;
}

}  // namespace recorder
