// Saved upload items: written with escaping so any file name survives, kept per user, ids never repeat;
// and the resume and speed arithmetic.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "CloudDisk/upload_plan.h"
#include "CloudDisk/upload_records.h"

namespace cloud {
namespace {

// A fresh folder of its own for each case (also when a run repeats).
std::string Folder(const std::string& name) {
  const std::string folder = std::string(std::getenv("ZU_ROOT")) + "/" + name;
  std::filesystem::remove_all(folder);
  return folder;
}

TEST(UploadRecords, NamesWithQuotesAndBackslashesSurviveAReload) {
  const std::string folder = Folder("records-names");
  UploadRecords records(folder);
  std::vector<std::string> names = {"a\"b\\c.apk", "\\\"}{,\n.txt", "plain.bin", "名字 \t.mp4"};
  for (const std::string& name : names) {
    UploadItem item;
    item.id = records.NewId();
    item.localPath = "/tmp/" + name;
    item.fileName = name;
    item.fileSize = 10;
    item.state = UploadState::kPaused;
    item.sentBytes = 5;
    ASSERT_TRUE(records.Save(item));
  }
  // A stray or broken file in the folder takes nothing else with it.
  std::ofstream(folder + "/9.upload.json") << "{\"id\":9,\"fileName\":";
  auto loaded = UploadRecords(folder).Load();
  ASSERT_EQ(loaded.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(loaded[i].fileName, names[i]);
    EXPECT_EQ(loaded[i].localPath, "/tmp/" + names[i]);
    EXPECT_EQ(loaded[i].state, UploadState::kPaused);
    EXPECT_EQ(loaded[i].sentBytes, 5);
  }
}

TEST(UploadRecords, IdsDoNotRepeatAndEachUserHasAFolder) {
  const std::string folder = Folder("records-ids");
  std::set<int64_t> ids;
  {
    UploadRecords records(folder);
    for (int i = 0; i < 2000; ++i) ASSERT_TRUE(ids.insert(records.NewId()).second);
    UploadItem item;
    item.id = *ids.rbegin() + 5000000;  // saved by a clock ahead of this one
    item.localPath = "/tmp/x";
    item.fileSize = 1;
    records.Save(item);
  }
  UploadRecords again(folder);
  again.Load();
  EXPECT_GT(again.NewId(), *ids.rbegin() + 5000000);
  EXPECT_NE(UploadRecords::FolderFor(1), UploadRecords::FolderFor(2));
}

TEST(UploadPlan, ResumesAtTheFirstGapAndSpeedNeverDividesByZero) {
  const std::pair<std::vector<int64_t>, int64_t> gaps[] = {
      {{}, 1}, {{1, 2, 4}, 3}, {{2, 3}, 1}, {{1, 1, 2}, 3}, {{1, 2, 3}, 4}};
  for (const auto& [held, first] : gaps) EXPECT_EQ(FirstMissingPart(held), first);
  const std::tuple<int64_t, int64_t, int64_t> speeds[] = {
      {1000, 0, 1000000}, {1000, 500, 2000}, {1000, 1500, 666}, {0, 0, 0}, {-5, 10, 0}};
  for (const auto& [bytes, ms, speed] : speeds) EXPECT_EQ(BytesPerSecond(bytes, ms), speed) << bytes << " " << ms;
  EXPECT_EQ(PercentOfParts(1, 3), 33);
  EXPECT_EQ(PercentOfParts(3, 3), 100);
  EXPECT_EQ(PercentOfParts(1, 0), 0);
}

}  // namespace
}  // namespace cloud
