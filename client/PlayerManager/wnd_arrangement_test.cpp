// "Arrange windows": the grid over the work area, and the play windows moved onto it.
#include "PlayerManager/wnd_arrangement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
  const char* name;
  RECT area;
  std::vector<bool> landscape;
  int perRow;
  std::vector<RECT> want;
};

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(WndArrangement, WindowsFillTheGridInRowsAndShrinkToTheirCellsOnly) {
  const std::vector<Case> cases = {
      {"room for both at full size", {0, 0, 1920, 1040}, {false, false}, -1, {{0, 0, 384, 704}, {960, 0, 1344, 704}}},
      {"three a row from the setting, the fourth below, shrunk to half the height",
       {0, 40, 1920, 1080},
       {false, false, false, false},
       3,
       {{0, 40, 283, 560}, {640, 40, 923, 560}, {1280, 40, 1563, 560}, {0, 560, 283, 1080}}},
      {"a lying window keeps its own shape",
       {100, 0, 1100, 600},
       {true, false},
       2,
       {{100, 0, 600, 319}, {600, 0, 927, 600}}},
      {"more windows a row than windows", {0, 0, 800, 800}, {false}, 5, {{0, 0, 384, 704}}},
      {"nothing to arrange", {0, 0, 800, 800}, {}, 2, {}},
      {"no work area", {0, 0, 0, 0}, {false}, 1, {}},
  };
  for (const Case& c : cases) {
    const std::vector<RECT> got = play::ArrangeRects(c.area, c.landscape, c.perRow);
    ASSERT_EQ(got.size(), c.want.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_TRUE(Same(got[i], c.want[i])) << c.name << " #" << i << ": " << got[i].left << "," << got[i].top << ","
                                           << got[i].right << "," << got[i].bottom;
  }
}

}  // namespace
