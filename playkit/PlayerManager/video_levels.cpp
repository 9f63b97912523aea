/*
 * Fills a table of four levels with defaults, then overwrites parts of it from one source: the
 * quality list when there is one, otherwise a bit-rate list plus the frame-rate settings. The
 * grade key is applied before either, so a matching quality list replaces the tall heights while
 * the bit-rate lists leave them alone. No state is kept between calls.
 */
#include "playkit/PlayerManager/video_levels.h"

#include "playkit/PlayControl/quality_item.h"

namespace {

constexpr int kH264 = 2;
constexpr int kH265 = 10;
constexpr int kTallGrade = 15;

VideoLevel Level(int number, int frameRate, int secondFrameRate, int bitRate) {
  return VideoLevel{kH264, 720, 1280, frameRate, secondFrameRate, bitRate, 60, 1, number, 100, 50};
}

}  // namespace

StreamLevels BuildStreamLevels(int gradeKey, const std::vector<QualityItem>* quality, const LevelSettings& settings) {
  StreamLevels out;
  out.levels = {Level(1, 20, 15, 4096), Level(2, 20, 15, 2048), Level(3, 20, 15, 1024), Level(4, 5, 5, 512)};
  if (gradeKey == kTallGrade) {
    out.height = 1520;
    out.flag = 0;
    for (auto& l : out.levels) {
      // 1280 * 19 / 16 is 1520, the height given to the whole stream above.
      l.height = l.height * 19 / 16;
      l.flag = 0;
    }
  }
  if (quality) {
    out.codec = settings.enableH265 ? kH265 : kH264;
    // A list of any other length changes only the codec: the default levels stay, and the
    // settings' bit rates and frame rates are not used either.
    if (quality->size() == out.levels.size()) {
      for (const QualityItem& item : *quality) {
        // The code picks the slot, not the position in the list; an unknown code lands in the last
        // slot, and of two items with one code the later wins.
        const int index = item.pictureQualityCode == "HD"     ? 0
                          : item.pictureQualityCode == "SD"   ? 1
                          : item.pictureQualityCode == "FAST" ? 2
                                                              : 3;
        VideoLevel& l = out.levels[index];
        l.bitRate = item.bitRate;
        l.frameRate = item.frameRate;
        l.secondFrameRate = item.frameRate;
        l.width = item.resolutionWidth;
        l.height = item.resolutionHeight;
        if (settings.enableH265) l.codec = kH265;
      }
    }
    return out;
  }
  // The H.265 list wins when both lists have four entries.
  if (settings.h265Levels.size() == out.levels.size()) {
    out.codec = kH265;
    out.bitRate = settings.h265Levels[0];
    for (size_t i = 0; i < out.levels.size(); ++i) {
      out.levels[i].bitRate = settings.h265Levels[i];
      out.levels[i].codec = kH265;
    }
  } else if (settings.h264Levels.size() == out.levels.size()) {
    out.bitRate = settings.h264Levels[0];
    for (size_t i = 0; i < out.levels.size(); ++i) out.levels[i].bitRate = settings.h264Levels[i];
  }
  for (size_t i = 0; i < 3; ++i) out.levels[i].frameRate = settings.controlMaxFps;
  out.levels[3].frameRate = settings.controlMaxFpsMaxSpeed;
  return out;
}

int LevelForQualitySetting(int quality) {
  // Setting 2 and a missing setting (-1) both end at level 3.
  switch (quality) {
    case 0: return 1;
    case 1: return 2;
    case 3: return 4;
    case 4: return 0;
    default: return 3;
  }
}
