/*
 * Intersects and unites rectangles given by corner and size; right and bottom edges are exclusive,
 * so touching rectangles have no intersection.
 */
#include <algorithm>

#include "x11/types.h"

namespace zu::x11 {

Rect Rect::Intersect(const Rect& o) const {
  const int l = std::max(x, o.x), t = std::max(y, o.y);
  const int r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
  if (r <= l || b <= t) return {};
  return {l, t, r - l, b - t};
}

Rect Rect::Union(const Rect& o) const {
  // An empty side must not stretch the result.
  if (o.Empty()) return *this;
  if (Empty()) return o;
  const int l = std::min(x, o.x), t = std::min(y, o.y);
  return {l, t, std::max(Right(), o.Right()) - l, std::max(Bottom(), o.Bottom()) - t};
}

}  // namespace zu::x11
