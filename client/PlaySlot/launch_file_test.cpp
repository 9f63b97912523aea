/*
 * Checks the launch file's life in the real runtime folder: written, taken once or removed unread,
 * and left alone when it does not qualify. Each test creates its own files there and clears them
 * away.
 */
#include "launch_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "win/paths.h"

namespace {

// lstat looks at the link itself, so a link counts as present whatever its target.
bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

TEST(LaunchFile, TheHostReadsItOnceAndNoOneElseCanReadIt) {
  const std::string path = play::WriteLaunchFile("AC/01 x", "launch text with session-7");
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(std::filesystem::path(path).parent_path(), zu::win::paths::RuntimeDir());
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(play::TakeLaunchFile(path), "launch text with session-7");
  EXPECT_FALSE(Exists(path));
  // The first take removed the file, so the second fails at the open.
  EXPECT_EQ(play::TakeLaunchFile(path), std::nullopt);

  // The main client takes back a file no host read.
  const std::string unread = play::WriteLaunchFile("AC02", "text");
  play::RemoveLaunchFile("AC02");
  EXPECT_FALSE(Exists(unread));
}

TEST(LaunchFile, FilesItDidNotWriteAreRefusedAndKept) {
  const std::string dir = zu::win::paths::RuntimeDir();
  const std::string real = play::WriteLaunchFile("AC03", "text");
  // Each case breaks a single rule, so a refusal can be put down to that rule: the misnamed file,
  // for one, has the accepted mode 0600.
  struct Case {
    const char* what;
    std::string path;
    mode_t mode;  // 0: a link to the pad's real launch file
  } const cases[] = {
      {"another name", dir + "/notes-AC03", 0600},
      {"readable by the group", dir + "/launch-group", 0640},
      {"readable by everyone", dir + "/launch-world", 0604},
      {"a link", dir + "/launch-link", 0},
  };
  for (const auto& c : cases) {
    if (c.mode == 0) {
      ASSERT_EQ(::symlink(real.c_str(), c.path.c_str()), 0);
    } else {
      std::ofstream(c.path) << "text";
      // The mode is set after creation because the umask could have taken bits off the new file.
      ASSERT_EQ(::chmod(c.path.c_str(), c.mode), 0);
    }
    EXPECT_EQ(play::TakeLaunchFile(c.path), std::nullopt) << c.what;
    EXPECT_TRUE(Exists(c.path)) << c.what;
    ::unlink(c.path.c_str());
  }
  // Taking through the link must not have removed its target either.
  EXPECT_TRUE(Exists(real));
  play::RemoveLaunchFile("AC03");
}

}  // namespace
