// The view bar's numbers: the tile-size steps, which buttons fit a width,
// and the task badge.
#pragma once

#include <string>

namespace devlist {

constexpr int kSizeSteps = 6;
// 0..5 -> 100, 80, 60, 50, 40, 30; any other index reads as 100.
int SizePercent(int index);
// The index of a percent; any other percent reads as 0.
int SizeIndex(int percent);

// What each part of the bar needs (fixed width plus its paddings), in device pixels.
struct BarNeeds {
  int mode = 0, direction = 0, size = 0, more = 0, optionRow = 0;
};
struct BarLayout {
  bool more = false, size = false, mode = false, direction = false, optionRow = false;
  int shown = 0;        // bar buttons shown (the option row counts as one)
  int leftSpacer = -1;  // new fixed widths of the spacers (unscaled); -1 keeps the width
  int rightSpacer = -1;
};
// Which buttons a width holds: the list view shows the mode button alone, centred; the tiles view
// shows all when they fit (and the option row when room is left), else the "more" button and as many
// of size, direction and mode as still fit, in that order.
BarLayout LayOutBar(int width, bool listMode, const BarNeeds& needs, double scale = 1.0);
// The items of the "more" menu: the first n of view mode, direction and size.
inline int MoreMenuItems(int shown) { return 3 - shown; }

struct Badge {
  std::wstring text;
  int width = 0;  // 0 hides the badge
};
Badge TaskBadge(int count);

}  // namespace devlist
