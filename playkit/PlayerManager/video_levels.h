// The play parameters and the four video levels a session starts with, from
// the defaults, the pad's quality list or the launch text's bit-rate lists.
#pragma once

#include <array>
#include <vector>

#include "qvplay/video_level.h"

struct QualityItem;

struct StreamLevels {
  int codec = 2;
  int height = 1280;
  int bitRate = 4096;
  int flag = 1;
  std::array<VideoLevel, 4> levels{};
};

struct LevelSettings {
  bool enableH265 = false;
  std::vector<int> h265Levels;
  std::vector<int> h264Levels;
  int controlMaxFps = 20;
  int controlMaxFpsMaxSpeed = 5;
};

// quality: the pad's quality list, null when none is stored.
StreamLevels BuildStreamLevels(int gradeKey, const std::vector<QualityItem>* quality, const LevelSettings& settings);

// The "Quality" setting to the level the session starts with (0: automatic).
int LevelForQualitySetting(int quality);
