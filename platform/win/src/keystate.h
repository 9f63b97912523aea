// Keyboard state as seen through the key messages this process has dispatched.
#pragma once

#include "win/types.h"

namespace zu::win::detail {
void TrackKeyMessage(const MSG& msg);
}  // namespace zu::win::detail
