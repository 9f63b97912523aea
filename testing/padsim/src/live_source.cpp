// The live source the service gives a pad: recorded, written on its screen, and a stream address pulled
// for its first picture.
#include <algorithm>
#include <utility>

#include "padsim/simulator.h"
#include "simulator_impl.h"
#include "wait_until.h"

namespace zu::padsim {

namespace {

constexpr int kPullTimeoutMs = 8000;

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The line the screen shows for what the pad plays.
std::string LiveLine(const LiveSourceInfo& info) {
  switch (info.source.kind) {
    case LiveSource::Kind::File:
      return "Live: file " + BaseName(info.source.path) + (info.source.loop ? " (loop)" : "");
    case LiveSource::Kind::Stream:
      return "Live: stream " + info.source.path +
             (info.picture         ? ""
              : info.error.empty() ? " (connecting)"
                                   : " (" + info.error + ")");
    case LiveSource::Kind::None: break;
  }
  return std::string();
}

}  // namespace

bool Simulator::SetLiveSource(const std::string& padCode, const LiveSource& source) {
  Impl& s = *impl_;
  std::lock_guard lock(s.mutex);
  Pad* pad = s.FindPad(padCode);
  if (!pad) return false;
  const uint64_t generation = ++pad->liveGeneration;
  pad->live = LiveSourceInfo{};
  pad->live.source = source;
  pad->screen.live = LiveLine(pad->live);
  pad->screen.stream.reset();
  for (auto& [code, puller] : s.pullers)
    if (code == padCode) puller->Cancel();
  if (source.kind == LiveSource::Kind::Stream && s.running) {
    s.pullers.emplace_back(
        padCode,
        std::make_unique<StreamPuller>(
            source.path, kPullTimeoutMs,
            [&s, padCode, generation](bool connected, std::shared_ptr<const CameraThumb> picture, std::string error) {
              std::lock_guard lock(s.mutex);
              Pad* pad = s.FindPad(padCode);
              if (!pad || pad->liveGeneration != generation) return;
              pad->live.connected = connected;
              pad->live.picture = picture != nullptr;
              pad->live.pictureWidth = picture ? picture->width : 0;
              pad->live.pictureHeight = picture ? picture->height : 0;
              pad->live.error = std::move(error);
              pad->screen.stream = std::move(picture);
              pad->screen.live = LiveLine(pad->live);
              s.changed.notify_all();
            }));
  }
  // The address stays off the log: it may carry a stream key.
  static const char* const kKinds[] = {"none", "file", "stream"};
  s.Log("live " + padCode + " " + kKinds[static_cast<int>(source.kind)]);
  s.changed.notify_all();
  return true;
}

uint32_t Simulator::ScreenSnapshot::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

Simulator::ScreenSnapshot Simulator::Snapshot(const std::string& padCode, int width, int height) const {
  ScreenState state;
  {
    std::lock_guard lock(impl_->mutex);
    Pad* pad = impl_->FindPad(padCode);
    if (!pad) return {};
    state = pad->screen;
  }
  Screen screen(width, height);
  screen.Draw(state);
  ScreenSnapshot shot;
  shot.texts = screen.Texts();
  shot.width = width;
  shot.height = height;
  shot.pixels.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    std::copy_n(screen.Pixels() + static_cast<size_t>(y) * screen.Stride(), static_cast<size_t>(width) * 4,
                shot.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width * 4);
  return shot;
}

LiveSourceInfo Simulator::LiveSourceOf(const std::string& padCode) const {
  std::lock_guard lock(impl_->mutex);
  Pad* pad = impl_->FindPad(padCode);
  return pad ? pad->live : LiveSourceInfo{};
}

bool Simulator::WaitForLiveSource(const std::string& padCode, const std::function<bool(const LiveSourceInfo&)>& done,
                                  std::chrono::milliseconds timeout) {
  Impl& s = *impl_;
  std::unique_lock lock(s.mutex);
  return s.changed.wait_for(lock, zu::testkit::Deadline(timeout), [&] {
    Pad* pad = s.FindPad(padCode);
    return pad && done(pad->live);
  });
}

}  // namespace zu::padsim
