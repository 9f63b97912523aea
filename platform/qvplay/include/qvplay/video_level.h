// One video quality level: eleven 32-bit integers in the order the pad protocol carries them.
#pragma once

#include <cstdint>

struct VideoLevel {
  int32_t codec;   // 2 H.264, 10 H.265
  int32_t width;   // portrait width
  int32_t height;  // portrait height
  int32_t frameRate;
  int32_t secondFrameRate;
  int32_t bitRate;      // kbit/s
  int32_t keyInterval;  // passed through (60)
  int32_t flag;
  int32_t level;      // level number, 1 to 4
  int32_t reserved1;  // passed through (100)
  int32_t reserved2;  // passed through (50)
};

static_assert(sizeof(VideoLevel) == 11 * sizeof(int32_t));
