#include "devicelist/view_menu_layout.h"

#include <utility>

namespace devlist {
namespace {
constexpr int kPercents[kSizeSteps] = {100, 80, 60, 50, 40, 30};
}

int SizePercent(int index) { return index >= 0 && index < kSizeSteps ? kPercents[index] : 100; }

int SizeIndex(int percent) {
  for (int i = 0; i < kSizeSteps; ++i)
    if (kPercents[i] == percent) return i;
  return 0;
}

BarLayout LayOutBar(int width, bool listMode, const BarNeeds& needs, double scale) {
  if (scale <= 0) scale = 1.0;
  BarLayout out;
  if (listMode) {
    out.mode = true;
    out.shown = 1;
    out.leftSpacer = out.rightSpacer = static_cast<int>((width - needs.mode) / 2 / scale);
    return out;
  }
  const int room = width - needs.mode - needs.direction - needs.size;
  if (room < 0) {
    out.more = true;
    int left = width - needs.more;
    const std::pair<bool*, int> order[] = {
        {&out.size, needs.size}, {&out.direction, needs.direction}, {&out.mode, needs.mode}};
    for (const auto& [shown, need] : order) {
      if (left < need) break;
      *shown = true;
      left -= need;
      ++out.shown;
    }
    return out;
  }
  out.size = out.mode = out.direction = true;
  out.shown = 3;
  if (room >= needs.optionRow) {
    out.optionRow = true;
    out.shown = 4;
    out.leftSpacer = static_cast<int>((room - needs.optionRow) / 2 / scale) + 10;
  }
  return out;
}

Badge TaskBadge(int count) {
  if (count >= 100) return {L"99+", 30};
  if (count >= 10) return {std::to_wstring(count), 22};
  if (count >= 1) return {std::to_wstring(count), 16};
  return {L"", 0};
}

}  // namespace devlist
