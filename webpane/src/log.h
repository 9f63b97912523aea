// The library's own log seam; lines never carry page addresses in full.
#pragma once

#include <string>

namespace Webpane {

void LogWarning(const std::string& text);

}  // namespace Webpane
