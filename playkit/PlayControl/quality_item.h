// One entry of a pad's quality list as the launch text gives it.
#pragma once

#include <string>

struct QualityItem {
  std::string pictureQualityCode;  // "HD", "SD", "FAST" or another
  std::string pictureQualityName;
  int bitRate = 0;
  int frameRate = 0;
  int resolutionWidth = 0;
  int resolutionHeight = 0;
};
