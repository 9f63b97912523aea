// Writes a screen recording through the play window's recorder, for the tests of programs that read
// recordings: each frame shows its number as eight vertical bands, white for a set bit (highest first),
// above a white lower quarter that tells a picture from the black around it.
// Usage: zu-record-sample <folder> <name> <frames> <frames per second>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "playkit/VideoRecorder/screen_recorder.h"

namespace {
constexpr int kWidth = 320;
constexpr int kHeight = 240;
}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <folder> <name> <frames> <fps>\n", argv[0]);
    return 2;
  }
  const int frames = std::atoi(argv[3]);
  const int fps = std::atoi(argv[4]);
  if (frames < 1 || frames > 255 || fps < 1 || fps > 100) return 2;
  std::atomic<std::uint64_t> now{1000};
  recorder::ScreenRecorder rec([&] { return now.load(); });
  if (!rec.Start(argv[1])) {
    std::fprintf(stderr, "start: %s\n", rec.LastError().c_str());
    return 1;
  }
  std::vector<std::uint8_t> bgra(static_cast<size_t>(kWidth) * kHeight * 4);
  for (int i = 0; i < frames; ++i) {
    const std::uint64_t t = 1000 + static_cast<std::uint64_t>(i) * 1000 / fps;
    now = t;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const int bit = 7 - x * 8 / kWidth;
        const std::uint8_t v = y >= kHeight * 3 / 4 || ((i >> bit) & 1) ? 255 : 0;
        std::uint8_t* p = &bgra[(static_cast<size_t>(y) * kWidth + x) * 4];
        p[0] = p[1] = p[2] = v;
        p[3] = 255;
      }
    }
    rec.AddFrame(bgra.data(), kWidth, kHeight, kWidth * 4, t);
  }
  now = 1000 + static_cast<std::uint64_t>(frames) * 1000 / fps;
  std::string kept;
  if (!rec.Stop() || !rec.Keep(argv[2], &kept) || rec.DroppedFrames() != 0) {
    std::fprintf(stderr, "recording failed: %s\n", rec.LastError().c_str());
    return 1;
  }
  std::printf("%s\n", kept.c_str());
  return 0;
}
