// The SDK's video path against one simulated pad at 720×1280, 30 fps: start to first frame, the time a
// frame takes from arriving to being ready in the render target, its decode-and-convert cost beside a
// bare libavcodec decode plus libyuv conversion of the same access units, and the CPU of 8 sessions.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}
#include <libyuv.h>

#include "data_source_core.h"
#include "padsim/simulator.h"
#include "qvplay/data_source.h"
#include "qvplay/listener.h"
#include "qvplay/player.h"
#include "qvplay/video_display.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr VideoLevel k720p30 = {2, 720, 1280, 30, 30, 4096, 60, 1, 1, 100, 50};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

int64_t WallUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

class CountingDisplay : public VideoDisplayWinBase {
 public:
  std::mutex m;
  std::condition_variable cv;
  int frames = 0;
  int wanted = 1;  // wakes the waiter only then, so waking it costs the SDK's thread nothing before
  std::vector<double> captureToReadyMs;
  void onFrameRendered() override {
    const int64_t now = WallUs();
    lockFrameBuffer();
    const int64_t captured = frameCaptureTimeUs();
    unlockFrameBuffer();
    {
      std::lock_guard lock(m);
      ++frames;
      captureToReadyMs.push_back((now - captured) / 1000.0);
      if (frames != wanted) return;
    }
    cv.notify_all();
  }
  bool Wait(int count, std::chrono::seconds timeout = 10s) {
    std::unique_lock lock(m);
    wanted = count;
    return cv.wait_for(lock, timeout, [&] { return frames >= count; });
  }
};

struct Session {
  QvDataSourceListener listener;
  CountingDisplay display;
  QvPlayer player;
  QvDataSourceWebrtc source{player.getId(), &listener};
  Session(const zu::padsim::PadPorts& ports, const std::string& pad) {
    player.setDataSource(&source);
    player.setDisplay(&display);
    source.setPlayParams("", 2, 720, 1280, 30, 30, 4096, 60, 1, -1, 3, 2, 0);
    source.setVideoLevels(&k720p30, 1);
    source.setVideoLevel(1);
    source.setLoginParams("127.0.0.1", static_cast<unsigned short>(ports.newTcp), 1, "bench", pad.c_str(), 1);
  }
};

// A bare libavcodec decoder with the same low-delay settings, plus the libyuv conversion.
class BareDecoder {
 public:
  BareDecoder() {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    ctx_ = avcodec_alloc_context3(codec);
    ctx_->flags |= AV_CODEC_FLAG_LOW_DELAY;
    ctx_->thread_count = 1;
    avcodec_open2(ctx_, codec, nullptr);
    pkt_ = av_packet_alloc();
    frame_ = av_frame_alloc();
  }
  ~BareDecoder() {
    av_frame_free(&frame_);
    av_packet_free(&pkt_);
    avcodec_free_context(&ctx_);
  }
  // `data` is followed by the reader's zeroed padding.
  void Decode(const uint8_t* data, size_t size) {
    pkt_->data = const_cast<uint8_t*>(data);
    pkt_->size = static_cast<int>(size);
    avcodec_send_packet(ctx_, pkt_);
    if (avcodec_receive_frame(ctx_, frame_) == 0) {
      bgra_.resize(static_cast<size_t>(frame_->width) * frame_->height * 4);
      libyuv::I420ToARGB(frame_->data[0], frame_->linesize[0], frame_->data[1], frame_->linesize[1], frame_->data[2],
                         frame_->linesize[2], bgra_.data(), frame_->width * 4, frame_->width, frame_->height);
      av_frame_unref(frame_);
    }
    benchmark::DoNotOptimize(bgra_.data());
  }

 private:
  AVCodecContext* ctx_ = nullptr;
  AVPacket* pkt_ = nullptr;
  AVFrame* frame_ = nullptr;
  std::vector<uint8_t> bgra_;
};

// The SDK's own data source core, timed around its video step: the frame has fully arrived when
// OnVideo starts, and is in the display's buffer when it returns. The bare decoder takes the same
// access unit on the same thread at the same moment, in alternating order, so both see the same load.
class TimedCore : public qvplay::DataSourceCore {
 public:
  using DataSourceCore::DataSourceCore;
  std::vector<double> arriveToReadyMs;
  std::vector<double> bareMs;
  int OnVideo(const qvplay::wire::PadMessage& frame) override {
    const bool bareFirst = arriveToReadyMs.size() % 2 == 1;
    if (bareFirst) TimeBare(frame);
    const auto t0 = Clock::now();
    const int r = DataSourceCore::OnVideo(frame);
    arriveToReadyMs.push_back(Ms(Clock::now() - t0));
    if (!bareFirst) TimeBare(frame);
    return r;
  }

 private:
  void TimeBare(const qvplay::wire::PadMessage& frame) {
    const auto t0 = Clock::now();
    bare_.Decode(frame.data.data(), frame.data.size());
    bareMs.push_back(Ms(Clock::now() - t0));
  }
  BareDecoder bare_;
};

// CPU seconds of the SDK's session threads (named "qvplay-loop") alive now.
double SdkThreadCpuSeconds() {
  double total = 0;
  DIR* dir = opendir("/proc/self/task");
  if (!dir) return 0;
  const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream stat(std::string("/proc/self/task/") + e->d_name + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    if (line.substr(open + 1, close - open - 1) != "qvplay-loop") continue;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
      if (i == 14) utime = std::stoll(field);
      if (i == 15) stime = std::stoll(field);
    }
    total += (utime + stime) / tick;
  }
  closedir(dir);
  return total;
}

}  // namespace

int main() {
  zu::padsim::Simulator sim;
  if (!sim.Start()) return 1;
  std::vector<zu::padsim::PadPorts> ports;
  for (int i = 0; i < 8; ++i) {
    auto p = sim.AddPad({.padCode = "BENCH" + std::to_string(i), .sessionIds = {}, .ports = {}});
    if (!p) return 1;
    ports.push_back(*p);
  }

  // 1. start() to the first frame in the render target.
  std::vector<double> firstFrame;
  for (int i = 0; i < 20; ++i) {
    Session s(ports[0], "BENCH0");
    const auto t0 = Clock::now();
    if (s.player.start() != 0 || !s.display.Wait(1)) return 1;
    firstFrame.push_back(Ms(Clock::now() - t0));
    s.player.stop();
    sim.WaitForSession("BENCH0", false, 5s);
  }
  const double firstMedian = Percentile(firstFrame, 0.5);
  std::printf("start() to first frame, median of 20: %.1f ms (goal 500 ms, ratio %.2f)\n", firstMedian,
              firstMedian / 500.0);

  // 2 and 3. Per-frame time and the decode-and-convert cost, on the SDK's own core.
  {
    QvDataSourceListener listener;
    CountingDisplay display;
    TimedCore core(&listener);
    core.playLevel = k720p30;
    core.levels = {k720p30};
    core.connectType = 2;
    core.node = {.kind = 2,
                 .ip = "127.0.0.1",
                 .port = static_cast<uint16_t>(ports[0].newTcp),
                 .udpIp = "",
                 .udpPort = 0,
                 .padCode = "BENCH0"};
    core.sessionId = "bench";
    core.SetVideoLevel(1);
    if (core.Start(&display) != 0 || !display.Wait(301, 30s)) return 1;
    core.Stop();
    const size_t warm = 1;  // the key frame opens the decoder in both paths; leave it out
    std::vector<double> steady(core.arriveToReadyMs.begin() + warm, core.arriveToReadyMs.end());
    std::vector<double> captured(display.captureToReadyMs.begin() + warm, display.captureToReadyMs.end());
    const double p50 = Percentile(steady, 0.5), p99 = Percentile(steady, 0.99);
    std::printf(
        "frame arrived to ready in the buffer, %zu frames: p50 %.2f ms, p99 %.2f ms (goal p50 8 ms, ratio %.2f)\n",
        steady.size(), p50, p99, p50 / 8.0);
    std::printf("pad capture to ready (adds the pad's drawing and encoding): p50 %.2f ms, p99 %.2f ms\n",
                Percentile(captured, 0.5), Percentile(captured, 0.99));
    double sdk = 0, bare = 0;
    for (double v : steady) sdk += v;
    for (size_t i = warm; i < core.bareMs.size(); ++i) bare += core.bareMs[i];
    std::printf(
        "decode and convert, SDK %.1f ms vs bare libavcodec + libyuv %.1f ms over %zu frames: ratio %.2f "
        "(goal 1.2)\n",
        sdk, bare, steady.size(), sdk / bare);
  }

  // 4. CPU of the client side for 8 sessions.
  {
    std::vector<std::unique_ptr<Session>> sessions;
    for (int i = 0; i < 8; ++i) {
      sessions.push_back(std::make_unique<Session>(ports[i], "BENCH" + std::to_string(i)));
      if (sessions.back()->player.start() != 0 || !sessions.back()->display.Wait(5)) return 1;
    }
    std::vector<int> before;
    for (auto& s : sessions) {
      std::lock_guard lock(s->display.m);
      before.push_back(s->display.frames);
    }
    const double cpu0 = SdkThreadCpuSeconds();
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(5s);
    const double cpu = SdkThreadCpuSeconds() - cpu0;
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    int frames = 0;
    for (size_t i = 0; i < sessions.size(); ++i) {
      std::lock_guard lock(sessions[i]->display.m);
      frames += sessions[i]->display.frames - before[i];
    }
    std::printf("8 sessions at 720x1280: %.1f frames/s each, SDK threads %.2f cores (goal 1.5, ratio %.2f)\n",
                frames / wall / 8, cpu / wall, cpu / wall / 1.5);
    for (auto& s : sessions) s->player.stop();
  }
  sim.Stop();
  return 0;
}
