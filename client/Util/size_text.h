// Sizes as the windows show them: "12.34M", "1.50GB".
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace CommonUtil {

std::wstring FormatFileSize(std::int64_t size);
std::wstring FormatSizeGbMb(std::int64_t size);
std::pair<double, std::wstring> FormatSizeGbMbW(std::int64_t size);

}  // namespace CommonUtil
