// The live source the service gives a pad: recorded, written on its screen, a stream address pulled for
// its first picture and a file of the pad played on its screen.
#include <algorithm>
#include <functional>
#include <utility>

#include "padsim/simulator.h"
#include "simulator_impl.h"
#include "wait_until.h"

namespace zu::padsim {

namespace {

constexpr int kPullTimeoutMs = 8000;

// The part after the last slash, or the whole path when it has none.
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The line the screen shows for what the pad plays.
std::string LiveLine(const LiveSourceInfo& info) {
  switch (info.source.kind) {
    case LiveSource::Kind::File: {
      std::string notes = info.source.loop ? "loop" : "";
      const std::string state = !info.error.empty() ? info.error : info.ended ? std::string("ended") : std::string();
      // An error wins over the end. A looped file that is missing gives "loop, not on the pad",
      // one played once to its end gives just "ended", and with no notes the brackets are left
      // out.
      if (!state.empty()) notes += (notes.empty() ? "" : ", ") + state;
      return "Live: file " + BaseName(info.source.path) + (notes.empty() ? "" : " (" + notes + ")");
    }
    case LiveSource::Kind::Stream:
      // Once a picture is there the address stands alone; until then the error is shown, or
      // "(connecting)" while there is none.
      return "Live: stream " + info.source.path +
             (info.picture         ? ""
              : info.error.empty() ? " (connecting)"
                                   : " (" + info.error + ")");
    case LiveSource::Kind::None: break;
  }
  return std::string();
}

}  // namespace

// Replaces whatever the pad plays, all under the mutex, so no reader sees half of the change. A
// missing file is answered before the call returns; pictures, ends and stream results come later
// through callbacks that take the same mutex.
bool Simulator::SetLiveSource(const std::string& padCode, const LiveSource& source) {
  Impl& s = *impl_;
  std::lock_guard lock(s.mutex);
  Pad* pad = s.FindPad(padCode);
  if (!pad) return false;
  // Raised on every call, also for no source at all, so a late answer from an earlier player or
  // puller no longer matches and is dropped.
  const uint64_t generation = ++pad->liveGeneration;
  pad->live = LiveSourceInfo{};
  pad->live.source = source;
  pad->screen.stream.reset();
  pad->screen.streamLabel = source.kind == LiveSource::Kind::File ? "Video" : "Stream";
  // Old pullers and players are only told to stop. Destroying a player waits for its thread, which
  // could itself be waiting in a callback for the mutex held here.
  for (auto& [code, puller] : s.pullers)
    if (code == padCode) puller->Cancel();
  for (auto& [code, player] : s.players)
    if (code == padCode) player->Cancel();
  if (source.kind == LiveSource::Kind::File && s.running) {
    // The pad plays its own copy of the file the path names (the pad keeps its files by name).
    const std::string name = BaseName(source.path);
    std::string copy;
    // The search goes on after a match, so of several files with one name the last counts.
    if (s.files)
      for (const PadFile& f : s.files->Files(padCode))
        if (f.name == name) copy = f.path;
    if (copy.empty()) {
      pad->live.error = "not on the pad";
    } else {
      // Each answer is for this source only: a newer one has another generation.
      auto update = [&s, padCode, generation](const std::function<void(Pad&)>& change) {
        // Runs when the player reports, not during this call. The pad is looked up again because
        // it may be gone by then, and the screen line is rebuilt after each change.
        std::lock_guard lock(s.mutex);
        Pad* pad = s.FindPad(padCode);
        if (!pad || pad->liveGeneration != generation) return;
        change(*pad);
        pad->screen.live = LiveLine(pad->live);
        s.changed.notify_all();
      };
      s.players.emplace_back(padCode, std::make_unique<FilePlayer>(
                                          copy, source.loop,
                                          [update](std::shared_ptr<const CameraThumb> picture) {
                                            update([&](Pad& pad) {
                                              pad.live.picture = true;
                                              pad.live.pictureWidth = picture->width;
                                              pad.live.pictureHeight = picture->height;
                                              pad.live.pictures = picture->number;
                                              // Moved last, since the lines above still read the
                                              // size and number through it.
                                              pad.screen.stream = std::move(picture);
                                            });
                                          },
                                          [update](std::string error) {
                                            update([&](Pad& pad) {
                                              // The error must be tested before the next line
                                              // moves it away.
                                              pad.live.ended = error.empty();
                                              pad.live.error = std::move(error);
                                            });
                                          }));
    }
  }
  // Still under the mutex, so an early answer from the player waits and cannot be overwritten by
  // this first line.
  pad->screen.live = LiveLine(pad->live);
  if (source.kind == LiveSource::Kind::Stream && s.running) {
    s.pullers.emplace_back(
        padCode,
        std::make_unique<StreamPuller>(
            source.path, kPullTimeoutMs,
            [&s, padCode, generation](bool connected, std::shared_ptr<const CameraThumb> picture, std::string error) {
              // A puller answers with a picture or without one; a missing picture sets the size to
              // 0 and clears the screen's picture.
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
  // The names are picked by the enum's value, so their order must follow LiveSource::Kind.
  s.Log("live " + padCode + " " + kKinds[static_cast<int>(source.kind)]);
  s.changed.notify_all();
  return true;
}

// Bytes lie as blue, green, red, alpha; the result is 0xRRGGBB without alpha. A point outside the
// picture gives 0, the same as black.
uint32_t Simulator::ScreenSnapshot::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

// Copies the state under the mutex and draws after releasing it, so slow drawing does not hold up
// the pads. An unknown pad gives an empty snapshot.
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
  // Copied row by row because the screen's stride may be wider than width * 4, while the snapshot
  // has no gaps.
  for (int y = 0; y < height; ++y)
    std::copy_n(screen.Pixels() + static_cast<size_t>(y) * screen.Stride(), static_cast<size_t>(width) * 4,
                shot.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width * 4);
  return shot;
}

// An unknown pad reads the same as a default, unset source.
LiveSourceInfo Simulator::LiveSourceOf(const std::string& padCode) const {
  std::lock_guard lock(impl_->mutex);
  Pad* pad = impl_->FindPad(padCode);
  return pad ? pad->live : LiveSourceInfo{};
}

// The condition runs with the mutex held, so it should only look at what it is given. A pad that
// does not exist never satisfies it, and the wait ends with false at the timeout.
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
