// Rectangle, size and point helpers of the UI kit.
#pragma once

#include "duilib/Core/UIDefine.h"

namespace DuiLib {

class CDuiRect : public RECT {
 public:
  CDuiRect() = default;
  CDuiRect(const RECT& rc) : RECT(rc) {}
  CDuiRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
  int GetWidth() const { return right - left; }
  int GetHeight() const { return bottom - top; }
  void Empty() { left = top = right = bottom = 0; }
  bool IsNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  void Join(const RECT& rc);
  void ResetOffset() { Offset(-left, -top); }
  void Normalize();
  void Offset(int cx, int cy) {
    left += cx;
    right += cx;
    top += cy;
    bottom += cy;
  }
  void Inflate(int cx, int cy) {
    left -= cx;
    right += cx;
    top -= cy;
    bottom += cy;
  }
  void Deflate(int cx, int cy) { Inflate(-cx, -cy); }
  void Union(CDuiRect& rc) { Join(rc); }
  bool PtIn(POINT pt) const { return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom; }
};

class CDuiSize : public SIZE {
 public:
  CDuiSize() = default;
  CDuiSize(const SIZE& s) : SIZE(s) {}
  CDuiSize(LONG x, LONG y) : SIZE{x, y} {}
};

class CDuiPoint : public POINT {
 public:
  CDuiPoint() = default;
  CDuiPoint(const POINT& p) : POINT(p) {}
  CDuiPoint(LONG x, LONG y) : POINT{x, y} {}
};

// Plain helpers with the Windows semantics.
inline bool PtInRectUI(const RECT& rc, POINT pt) {
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}
inline bool IsRectEmptyUI(const RECT& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }
// Intersection; false (and an empty out) when the rectangles do not meet.
bool IntersectRectUI(RECT* out, const RECT& a, const RECT& b);
void UnionRectUI(RECT* out, const RECT& a, const RECT& b);
// a*b/c rounded half away from zero, as MulDiv.
int MulDivUI(int a, int b, int c);

}  // namespace DuiLib
