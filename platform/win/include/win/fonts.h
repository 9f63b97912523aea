// Private font registration: recorded so the text renderer can load the files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/api.h"
#include "win/types.h"

ZU_WIN_API_BEGIN

BOOL CreateScalableFontResourceW(DWORD hidden, LPCWSTR fontResource, LPCWSTR fontFile, LPCWSTR currentPath);
int AddFontResourceW(LPCWSTR file);
BOOL RemoveFontResourceW(LPCWSTR file);

namespace zu::win {
// Linux paths of the font files added and not removed, in order.
std::vector<std::string> PrivateFontFiles();
// Changes whenever a font is added or removed.
std::uint64_t PrivateFontGeneration();
}  // namespace zu::win

ZU_WIN_API_END
