// Number table behind RegisterWindowMessage.
#pragma once

#include <string>

#include "win/types.h"

namespace zu::win::detail {
// Number of a lower-case message name; 0 when the range is used up.
UINT MessageNumberFor(const std::wstring& lowerName);
}  // namespace zu::win::detail
