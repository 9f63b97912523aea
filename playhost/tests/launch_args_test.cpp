#include "launch_args.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "PlaySlot/launch_file.h"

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
  const Case cases[] = {{"12", true, 12}, {"-3", true, -3}, {"+7", true, 7},  {"0", true, 0},
                        {"1x", false, 0}, {"", false, 0},   {" 1", false, 0}, {"x1", false, 0}};
  for (const Case& c : cases) {
    int v = 0;
    EXPECT_EQ(ReadDecimal(c.text, &v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

// The main client hands the whole text over in the launch file; without the option the arguments are the text.
TEST(LaunchArguments, TheLaunchFileWinsOverTheShownText) {
  char root[] = "/tmp/zu_playhost_XXXXXX";
  ASSERT_NE(mkdtemp(root), nullptr);
  setenv("ZU_ROOT", root, 1);
  const std::string shown(120, 's'), whole(130, 'w');
  const std::string file = play::WriteLaunchFile("AC01", whole);
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(LaunchText({shown, play::kLaunchFileOption + file}), whole);
  EXPECT_FALSE(std::filesystem::exists(file));
  // Named but gone or refused: no text, not the shown one, which lacks the session.
  EXPECT_EQ(LaunchText({shown, play::kLaunchFileOption + file}), "");
  EXPECT_EQ(LaunchText({shown, std::string(play::kLaunchFileOption) + "/etc/passwd"}), "");
  EXPECT_EQ(LaunchText({shown}), shown);
  unsetenv("ZU_ROOT");
  std::filesystem::remove_all(root);
}
