#include "launch_args.h"

#include <gtest/gtest.h>

TEST(LaunchArguments, OnlyLongArgumentsMakeTheText) {
  const std::string a(100, 'a'), b(150, 'b'), shortOne(99, 'c');
  EXPECT_EQ(JoinLaunchArguments({shortOne}), "");
  EXPECT_EQ(JoinLaunchArguments({a}), a);
  EXPECT_EQ(JoinLaunchArguments({b, shortOne, a}), b + " " + a);
  EXPECT_EQ(JoinLaunchArguments({}), "");
}

TEST(LaunchArguments, DecimalCheckOfNumberPayloads) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  const Case cases[] = {{"12", true, 12}, {"-3", true, -3}, {"+7", true, 7}, {"0", true, 0},
                        {"1x", false, 0}, {"", false, 0},   {" 1", false, 0}, {"x1", false, 0}};
  for (const Case& c : cases) {
    int v = 0;
    EXPECT_EQ(ReadDecimal(c.text, &v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}
