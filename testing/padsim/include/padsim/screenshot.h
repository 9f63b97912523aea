// A still picture of a pad's screen as the simulator draws it, PNG encoded (for screenshot servers).
#pragma once

#include <string>

namespace zu::padsim {
// Empty when the picture cannot be drawn or encoded.
std::string ScreenshotPng(const std::string& padCode, int width = 144, int height = 256);
}  // namespace zu::padsim
