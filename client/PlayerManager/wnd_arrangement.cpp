#include "PlayerManager/wnd_arrangement.h"

#include <algorithm>
#include <cmath>

namespace play {

std::vector<RECT> ArrangeRects(const RECT& workArea, const std::vector<bool>& landscape, int perRow) {
  std::vector<RECT> out;
  const int count = static_cast<int>(landscape.size());
  const int areaWidth = workArea.right - workArea.left;
  const int areaHeight = workArea.bottom - workArea.top;
  if (count == 0 || areaWidth <= 0 || areaHeight <= 0) return out;
  if (perRow < 1) perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  perRow = std::min(perRow, count);
  const int rows = (count + perRow - 1) / perRow;
  const int cellWidth = areaWidth / perRow;
  const int cellHeight = areaHeight / rows;
  for (int i = 0; i < count; ++i) {
    const int width = landscape[i] ? kLandscapeWidth : kPortraitWidth;
    const int height = landscape[i] ? kLandscapeHeight : kPortraitHeight;
    const double scale =
        std::min({1.0, static_cast<double>(cellWidth) / width, static_cast<double>(cellHeight) / height});
    const int left = workArea.left + (i % perRow) * cellWidth;
    const int top = workArea.top + (i / perRow) * cellHeight;
    out.push_back(RECT{left, top, left + static_cast<int>(width * scale), top + static_cast<int>(height * scale)});
  }
  return out;
}

}  // namespace play
