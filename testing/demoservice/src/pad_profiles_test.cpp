// The file of the pads' changed settings the pad simulator shows.
#include "pad_profiles.h"

#include <json/json.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace zu::demo {
namespace {

std::vector<Json::Value> Lines(const std::string& path) {
  std::vector<Json::Value> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    Json::Value v;
    std::istringstream text(line);
    text >> v;
    lines.push_back(v);
  }
  return lines;
}

TEST(PadProfileFile, OnlyChangedPadsAreWrittenAndAPadBackAsItStartedLeaves) {
  const std::string path = testing::TempDir() + "demo_pad_profiles_" + std::to_string(getpid());
  std::remove(path.c_str());
  std::vector<Pad> pads(3);
  for (size_t i = 0; i < pads.size(); ++i) {
    pads[i].padId = static_cast<int64_t>(i + 1);
    pads[i].padCode = "ZU0" + std::to_string(i + 1);
    pads[i].padName = "Pad " + std::to_string(i + 1);
  }
  PadProfileFile file(path);
  file.Update(pads);  // before the start nothing is written
  EXPECT_TRUE(Lines(path).empty());
  file.Start(pads);
  file.Update(pads);
  EXPECT_TRUE(Lines(path).empty());

  std::vector<Pad> changed = pads;
  changed[1].padName = "Jr-02";
  changed[2].brand = "Pixel";
  changed[2].newIdentities = 1;
  changed[2].lat = -33.8568;
  changed[2].timeZone = "Australia/Sydney";
  changed[2].language = "en_AU";
  for (const char* task : {"start com.a", "stop com.a", "uninstall com.b", "start com.c"})
    changed[2].appTasks.push_back(task);
  file.Update(changed);
  auto lines = Lines(path);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["padCode"].asString(), "ZU02");
  EXPECT_EQ(lines[0]["padName"].asString(), "Jr-02");
  EXPECT_EQ(lines[1]["brand"].asString(), "Pixel");
  EXPECT_EQ(lines[1]["identities"].asInt(), 1);
  EXPECT_DOUBLE_EQ(lines[1]["lat"].asDouble(), -33.8568);
  EXPECT_EQ(lines[1]["timeZone"].asString(), "Australia/Sydney");
  EXPECT_EQ(lines[1]["language"].asString(), "en_AU");
  // The newest tasks, as many as the screen shows.
  ASSERT_EQ(lines[1]["apps"].size(), PadProfileFile::kAppTasksShown);
  EXPECT_EQ(lines[1]["apps"][0].asString(), "stop com.a");
  EXPECT_EQ(lines[1]["apps"][2].asString(), "start com.c");

  changed[1].padName = "Pad 2";
  file.Update(changed);
  lines = Lines(path);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["padCode"].asString(), "ZU03");
  std::remove(path.c_str());
}

}  // namespace
}  // namespace zu::demo
