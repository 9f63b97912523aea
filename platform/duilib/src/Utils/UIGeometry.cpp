/*
 * Rectangle helpers and the rounded multiply-and-divide that DPI scaling rests on.
 */
#include "duilib/Utils/UIGeometry.h"

#include <algorithm>
#include <cstdint>

namespace DuiLib {

void CDuiRect::Join(const RECT& rc) {
  if (rc.left < left) left = rc.left;
  if (rc.top < top) top = rc.top;
  if (rc.right > right) right = rc.right;
  if (rc.bottom > bottom) bottom = rc.bottom;
}

void CDuiRect::Normalize() {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

bool IntersectRectUI(RECT* out, const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  // Rectangles that merely touch share no area and count as not intersecting.
  if (r.right <= r.left || r.bottom <= r.top) {
    *out = RECT{};
    return false;
  }
  *out = r;
  return true;
}

void UnionRectUI(RECT* out, const RECT& a, const RECT& b) {
  // An empty rectangle is left out, so its coordinates cannot stretch the union.
  if (IsRectEmptyUI(a)) {
    *out = b;
    return;
  }
  if (IsRectEmptyUI(b)) {
    *out = a;
    return;
  }
  *out =
      RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Rounds halves away from zero: 5 * 144 / 96 is (720 + 48) / 96 = 8, and -5 gives -8. The product
// is formed in 64 bits, so it cannot overflow; a divisor of 0 returns -1.
int MulDivUI(int a, int b, int c) {
  if (c == 0) return -1;
  std::int64_t p = static_cast<std::int64_t>(a) * b;
  bool neg = (p < 0) != (c < 0);
  std::int64_t ap = p < 0 ? -p : p, ac = c < 0 ? -c : c;
  std::int64_t q = (ap + ac / 2) / ac;
  return static_cast<int>(neg ? -q : q);
}

}  // namespace DuiLib
