// Where "arrange windows" puts the open play windows: a grid over the work
// area, a given number of windows a row, each window at its direction's size
// or shrunk (never grown) to fit its cell.
#pragma once

#include <vector>

#include "win/types.h"

namespace play {

// A play window's size before any shrinking, by direction (the play window's own sizes).
inline constexpr int kPortraitWidth = 384;
inline constexpr int kPortraitHeight = 704;
inline constexpr int kLandscapeWidth = 664;
inline constexpr int kLandscapeHeight = 424;

// One rectangle per window, in the order given; perRow below 1 gives the
// squarest grid for the count.
std::vector<RECT> ArrangeRects(const RECT& workArea, const std::vector<bool>& landscape, int perRow);

}  // namespace play
