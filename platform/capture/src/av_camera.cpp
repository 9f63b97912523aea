// V4L2 cameras: listed by FFmpeg's device input, sizes read from the driver,
// pictures decoded and converted to bottom-up RGB24 with blue first.
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libswscale/swscale.h>
}

#include "av_devices.h"
#include "av_input.h"
#include "win/clock.h"

namespace zu::capture::av {
namespace {

constexpr char kPrefix[] = "v4l2:usb#";

// Asks only for the sizes of the driver's first pixel format, as fmt.index stays 0. The list is
// empty when the node cannot be opened or no format is reported.
std::vector<FrameSize> DriverSizes(const std::string& node) {
  std::vector<FrameSize> sizes;
  const int fd = ::open(node.c_str(), O_RDWR | O_NONBLOCK);
  if (fd < 0) return sizes;
  v4l2_fmtdesc fmt{};
  fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (::ioctl(fd, VIDIOC_ENUM_FMT, &fmt) == 0) {
    v4l2_frmsizeenum size{};
    size.pixel_format = fmt.pixelformat;
    for (size.index = 0; ::ioctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
      // Stepwise and continuous ranges carry no list of single sizes, so such a camera ends up
      // with none.
      if (size.type != V4L2_FRMSIZE_TYPE_DISCRETE) break;
      sizes.push_back({static_cast<int>(size.discrete.width), static_cast<int>(size.discrete.height)});
    }
  }
  ::close(fd);
  return sizes;
}

// The device is opened lazily: the first Read calls Start, and Reset drops everything so that the
// next Read starts again with the current size_. Between calls, a set input_ means that Start
// succeeded and the decoder, packet and picture exist too.
class AvCamera final : public Camera {
 public:
  AvCamera(std::string node, std::vector<FrameSize> sizes) : node_(std::move(node)), sizes_(std::move(sizes)) {
    if (!sizes_.empty()) size_ = sizes_.front();
  }
  ~AvCamera() override { Reset(); }

  std::vector<FrameSize> Sizes() const override { return sizes_; }
  bool SetSize(FrameSize size) override {
    if (std::find(sizes_.begin(), sizes_.end(), size) == sizes_.end()) return false;
    // Asking for the size already streaming keeps the stream; any other listed size closes it, and
    // the next Read reopens the device.
    if (size == size_ && input_) return true;
    size_ = size;
    Reset();
    return true;
  }
  FrameSize Size() const override { return size_; }

  ReadResult Read(CameraFrame& frame, int timeoutMs) override {
    if (!input_ && !Start()) return ReadResult::kGone;
    // The wait is counted from here, so the time Start takes comes on top of timeoutMs. With 0 or
    // less the loop returns kTimedOut before it reads a packet.
    const std::uint64_t end = zu::win::clock::NowMs() + static_cast<std::uint64_t>(std::max(0, timeoutMs));
    for (;;) {
      const std::uint64_t now = zu::win::clock::NowMs();
      if (now >= end) return ReadResult::kTimedOut;
      const ReadResult r = input_->Next(packet_, static_cast<int>(end - now));
      if (r != ReadResult::kOk) return r;
      // Packets of other streams are dropped. A packet that yields no picture sends the loop on to
      // the next one, under the same deadline.
      const bool sent = packet_->stream_index == stream_ && avcodec_send_packet(decoder_, packet_) >= 0;
      av_packet_unref(packet_);
      if (sent && avcodec_receive_frame(decoder_, picture_) >= 0) return Convert(frame);
    }
  }

 private:
  bool Start() {
    AVDictionary* options = nullptr;
    const std::string size = std::to_string(size_.width) + "x" + std::to_string(size_.height);
    // With no listed sizes size_ stays 0x0, and the device is opened without asking for a size.
    if (size_.width > 0) av_dict_set(&options, "video_size", size.c_str(), 0);
    input_ = std::make_unique<Input>("video4linux2", node_, options);
    av_dict_free(&options);
    if (!input_->ok() || avformat_find_stream_info(input_->context(), nullptr) < 0) return Fail();
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(input_->context(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream_ < 0 || !codec) return Fail();
    decoder_ = avcodec_alloc_context3(codec);
    if (!decoder_ || avcodec_parameters_to_context(decoder_, input_->context()->streams[stream_]->codecpar) < 0 ||
        avcodec_open2(decoder_, codec, nullptr) < 0)
      return Fail();
    packet_ = av_packet_alloc();
    picture_ = av_frame_alloc();
    return packet_ && picture_ ? true : Fail();
  }

  bool Fail() {
    Reset();
    return false;
  }

  // Also cleans up after a Start that stopped halfway, since each of these calls accepts null. The
  // FFmpeg calls that take an address null the pointer themselves; sws_freeContext does not.
  void Reset() {
    sws_freeContext(scaler_);
    scaler_ = nullptr;
    av_frame_free(&picture_);
    av_packet_free(&packet_);
    avcodec_free_context(&decoder_);
    input_.reset();
  }

  ReadResult Convert(CameraFrame& frame) {
    const int w = picture_->width;
    const int h = picture_->height;
    // The cached scaler is kept while size and pixel format stay the same and replaced when they
    // change. Width and height come from the decoded picture, not from size_.
    scaler_ = sws_getCachedContext(scaler_, w, h, static_cast<AVPixelFormat>(picture_->format), w, h, AV_PIX_FMT_BGR24,
                                   SWS_POINT, nullptr, nullptr, nullptr);
    if (!scaler_ || w <= 0 || h <= 0) return ReadResult::kGone;
    frame.width = w;
    frame.height = h;
    frame.bgr.resize(static_cast<std::size_t>(w) * h * 3);
    // Written from the last row upwards: the rows come out bottom row first.
    std::uint8_t* dst[1] = {frame.bgr.data() + static_cast<std::size_t>(h - 1) * w * 3};
    // For 640x480 a row is 1920 bytes: writing starts at offset 479 * 1920 = 919680 and steps back
    // 1920 per row, ending at offset 0.
    const int stride[1] = {-w * 3};
    sws_scale(scaler_, picture_->data, picture_->linesize, 0, h, dst, stride);
    av_frame_unref(picture_);
    frame.tickMs = zu::win::clock::NowMs();
    return ReadResult::kOk;
  }

  std::string node_;
  std::vector<FrameSize> sizes_;
  FrameSize size_{};
  std::unique_ptr<Input> input_;
  int stream_ = -1;
  AVCodecContext* decoder_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* picture_ = nullptr;
  SwsContext* scaler_ = nullptr;
};

// Calls each(name, description) for every named source of the format, with an empty description
// when there is none. If the format is unknown or listing fails, each is never called.
template <typename Each>
void ForEachSource(const char* format, Each each) {
  RegisterDevices();
  const AVInputFormat* input = av_find_input_format(format);
  AVDeviceInfoList* list = nullptr;
  if (!input || avdevice_list_input_sources(input, nullptr, nullptr, &list) < 0 || !list) return;
  for (int i = 0; i < list->nb_devices; ++i) {
    const AVDeviceInfo* d = list->devices[i];
    if (d && d->device_name) each(std::string(d->device_name), d->device_description ? d->device_description : "");
  }
  avdevice_free_list_devices(&list);
}

}  // namespace

// Takes the node from between the last "#{" and the closing brace: "v4l2:usb#Cam#{/dev/video0}"
// gives "/dev/video0". Any other shape gives an empty string.
std::string DeviceNodeOf(const std::string& path) {
  if (path.rfind(kPrefix, 0) != 0 || path.empty() || path.back() != '}') return {};
  const std::size_t open = path.rfind("#{");
  if (open == std::string::npos) return {};
  return path.substr(open + 2, path.size() - open - 3);
}

std::vector<CameraInfo> ListCameras() {
  std::vector<CameraInfo> cameras;
  ForEachSource("video4linux2", [&](const std::string& node, const std::string& description) {
    const std::string name = description.empty() ? node : description;
    // The node inside the path keeps two cameras of the same name apart and lets DeviceNodeOf find
    // the device again.
    cameras.push_back({kPrefix + name + "#{" + node + "}", name});
  });
  return cameras;
}

std::vector<std::string> ListMicrophones() {
  std::vector<std::string> names;
  ForEachSource("pulse", [&](const std::string& device, const std::string&) {
    // PulseAudio's monitor sources record what an output plays, so they are left out. If nothing
    // else remains, ALSA is asked instead.
    if (device.find(".monitor") == std::string::npos) names.push_back("pulse:" + device);
  });
  if (names.empty()) {
    // ALSA's "null" device discards and records silence: it is no microphone.
    ForEachSource("alsa", [&](const std::string& device, const std::string&) {
      if (device != "null") names.push_back("alsa:" + device);
    });
  }
  return names;
}

std::unique_ptr<Camera> OpenCamera(const std::string& path) {
  const std::string node = DeviceNodeOf(path);
  // Only the form of the path and read access are checked here; a device that fails to start shows
  // up as kGone from the first Read.
  if (node.empty() || ::access(node.c_str(), R_OK) != 0) return nullptr;
  return std::make_unique<AvCamera>(node, DriverSizes(node));
}

}  // namespace zu::capture::av
