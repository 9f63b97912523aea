// A still picture of a pad's screen as the simulator draws it, PNG encoded (for screenshot servers).
#pragma once

#include <string>
#include <vector>

#include "padsim/pad_apps.h"

namespace zu::padsim {
// Empty when the picture cannot be drawn or encoded.
// The apps go into the first tiles.
std::string ScreenshotPng(const std::string& padCode, int width = 144, int height = 256,
                          const std::vector<AppTile>& apps = {});
}  // namespace zu::padsim
