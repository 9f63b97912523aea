// Where a play window goes when its direction changes.
#include "playkit/Play/play_geometry.h"

#include <gtest/gtest.h>

namespace {

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(PlayGeometry, ADirectionsWindowIsCentredOnTheWorkAreaAndNeverReachesItsHeight) {
  struct Case {
    const char* name;
    int direction;
    RECT work;
    double scale;
    RECT want;
  };
  const Case cases[] = {
      {"landscape", 1, {0, 0, 1920, 1040}, 1.0, {628, 308, 1292, 732}},
      {"portrait", 0, {0, 0, 1920, 1040}, 1.0, {768, 168, 1152, 872}},
      {"work area below a top bar", 0, {0, 40, 1920, 1080}, 1.0, {768, 208, 1152, 912}},
      {"portrait as high as the work area: 20 shorter", 0, {0, 0, 1280, 704}, 1.0, {448, 10, 832, 694}},
      {"portrait higher than the work area", 0, {0, 0, 1280, 600}, 1.0, {448, 10, 832, 590}},
      {"scaled by the display", 1, {0, 0, 2560, 1400}, 1.5, {782, 382, 1778, 1018}},
  };
  for (const Case& c : cases) {
    const RECT got = playgeometry::CentredRect(c.direction, c.work, c.scale);
    EXPECT_TRUE(Same(got, c.want)) << c.name << ": " << got.left << "," << got.top << "," << got.right << ","
                                   << got.bottom;
  }
}

TEST(PlayGeometry, TurningKeepsTheCentreAndSwapsTheSidesTwiceBackToTheStart) {
  const RECT start{100, 50, 484, 754};  // 384 x 704
  const RECT turned = playgeometry::TurnedRect(start);
  EXPECT_TRUE(Same(turned, RECT{-60, 210, 644, 594}));
  EXPECT_TRUE(Same(playgeometry::TurnedRect(turned), start));
  EXPECT_TRUE(playgeometry::Inside(start, RECT{0, 0, 1920, 1080}));
  EXPECT_FALSE(playgeometry::Inside(turned, RECT{0, 0, 1920, 1080}));
  EXPECT_EQ(playgeometry::MinSize(true).cx, 399);
  EXPECT_EQ(playgeometry::MinSize(false).cy, 399);
}

}  // namespace
