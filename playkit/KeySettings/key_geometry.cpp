/*
 * Converts key positions between per mille and screen pixels, and fits or moves key windows when
 * the video area changes. Orientation 1 maps the axes straight, while any other value turns them a
 * quarter. PerMilleToScreen and ScreenToPerMille must keep the same turn, or saved keys would come
 * back elsewhere.
 */
#include "playkit/KeySettings/key_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

int W(const RECT& r) { return r.right - r.left; }
int H(const RECT& r) { return r.bottom - r.top; }

int Round(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

// Rounded, so a key saved from where it was placed is placed at the same pixel again.
POINT PerMilleToScreen(KeyPoint p, const RECT& c, int orientation) {
  if (orientation == 1) return {c.left + Round(p.x * W(c) / 1000.0), c.top + Round(p.y * H(c) / 1000.0)};
  // In a 300 x 500 area at the origin, (1000,0) lands on (300,500): x runs downwards and y
  // leftwards from the right edge.
  return {c.left + W(c) - Round(p.y * W(c) / 1000.0), c.top + Round(p.x * H(c) / 1000.0)};
}

KeyPoint ScreenToPerMille(POINT p, const RECT& c, int orientation) {
  // An area without size would mean dividing by zero.
  if (W(c) <= 0 || H(c) <= 0) return {};
  KeyPoint out;
  if (orientation == 1) {
    out = {Round((p.x - c.left) * 1000.0 / W(c)), Round((p.y - c.top) * 1000.0 / H(c))};
  } else {
    out = {Round((p.y - c.top) * 1000.0 / H(c)), Round((c.left + W(c) - p.x) * 1000.0 / W(c))};
  }
  out.x = std::clamp(out.x, 0, 1000);
  out.y = std::clamp(out.y, 0, 1000);
  return out;
}

POINT PlaceAround(POINT centre, int m, const RECT& c) {
  POINT p{centre.x - m, centre.y - m};
  if (p.x < c.left) p.x = c.left;
  if (p.y < c.top) p.y = c.top;
  if (p.x + 2 * m > c.right) p.x = c.right - 2 * m;
  if (p.y + 2 * m > c.bottom) p.y = c.bottom - 2 * m;
  return p;
}

RECT KeepInside(RECT r, const RECT& a) {
  const int w = W(r), h = H(r);
  int x = std::min(r.left, a.right - w), y = std::min(r.top, a.bottom - h);
  // Left and top are enforced last, so a rectangle larger than the area sticks out at the right
  // and bottom.
  x = std::max(x, static_cast<int>(a.left));
  y = std::max(y, static_cast<int>(a.top));
  return RECT{x, y, x + w, y + h};
}

POINT RelayoutCentre(POINT centre, const RECT& r0, const RECT& now, bool turned, int newOrientation) {
  const double w0 = W(r0), h0 = H(r0);
  if (w0 <= 0 || h0 <= 0) return centre;
  const double w = W(now), h = H(now);
  const double cx = centre.x, cy = centre.y;
  if (!turned) return {Round(now.left + (cx - r0.left) * w / w0), Round(now.top + (cy - r0.top) * h / h0)};
  // From 450 x 800 to 800 x 450, (430,10) becomes (10,20).
  if (newOrientation == 1) return {Round(now.left + (cy - r0.top) * w / h0), Round(now.top + (r0.right - cx) * h / w0)};
  return {Round(now.left + (r0.bottom - cy) * w / h0), Round(now.top + (cx - r0.left) * h / w0)};
}
