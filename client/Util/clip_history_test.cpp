// The clipboard history: limits, locks and eviction read back from its file,
// the file's forms, and putting text on the clipboard.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "clipboard.h"
#include "os_seam.h"
#include "path.h"
#include "text_convert.h"
#include "win/clipboard.h"

namespace {

using util::ClipBoard;
using Entries = ClipBoard::Entries;

class ClipHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override { Load(R"({"copydata":[]})"); }
  static ClipBoard& Store() { return *ClipBoard::Instance(); }
  static std::string FilePath() { return util::Path::Instance()->GetCopyDataNewPath(); }
  static void Load(const std::string& text) {
    ASSERT_TRUE(util::os::WriteFileAtomic(FilePath(), text));
    Store().ReadClipBoardData();
  }
  static void Fill(const Entries& entries) {
    for (const auto& [text, lock] : entries) {
      ASSERT_EQ(Store().AddText(text), ClipBoard::kDone);
      Store().SetLock(text, lock != 0);
    }
  }
  // The entries the file holds after the store wrote it, read by a store that forgot them.
  static Entries ReadBack() {
    EXPECT_TRUE(Store().WriteClipBoardData());
    const std::string written = util::os::ReadWholeFile(FilePath()).value_or("");
    Load(R"({"copydata":[]})");
    EXPECT_TRUE(Store().GetData().empty());
    Load(written);
    return Store().GetData();
  }
};

Entries Numbered(int count, int lock) {
  Entries out;
  for (int i = 0; i < count; ++i) out["文本" + std::to_string(i)] = lock;
  return out;
}

Entries With(Entries entries, const std::string& text, int lock) {
  entries[text] = lock;
  return entries;
}

TEST_F(ClipHistoryTest, AddKeepsTheLimitAndEvictsOnlyUnlockedEntries) {
  const std::string added = "新的文本\n第二行";
  struct Case {
    const char* name;
    Entries before;
    std::string text;
    int result;
    Entries after;
  } cases[] = {
      {"room left", Numbered(3, 0), added, ClipBoard::kDone, With(Numbered(3, 0), added, 0)},
      {"one unlocked among ten", With(Numbered(9, 1), "free", 0), added, ClipBoard::kDone,
       With(Numbered(9, 1), added, 0)},
      {"ten locked", Numbered(10, 1), added, ClipBoard::kRefused, Numbered(10, 1)},
      {"present and locked", Numbered(10, 1), "文本3", ClipBoard::kDone, Numbered(10, 1)},
      {"present and unlocked", With(Numbered(9, 1), "free", 0), "free", ClipBoard::kDone,
       With(Numbered(9, 1), "free", 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(R"({"copydata":[]})");
    Fill(c.before);
    EXPECT_EQ(Store().AddText(c.text), c.result);
    EXPECT_EQ(ReadBack(), c.after);
  }
}

TEST_F(ClipHistoryTest, DeleteAndLockTouchOnlyWhatTheyMay) {
  Fill({{"locked", 1}, {"free", 0}});
  EXPECT_EQ(Store().DeleteText("locked"), ClipBoard::kRefused);
  EXPECT_EQ(Store().DeleteText("unknown"), ClipBoard::kRefused);
  Store().SetLock("unknown", true);
  EXPECT_EQ(ReadBack(), (Entries{{"locked", 1}, {"free", 0}}));
  EXPECT_EQ(Store().DeleteText("free"), ClipBoard::kDone);
  Store().SetLock("locked", false);
  EXPECT_EQ(Store().DeleteText("locked"), ClipBoard::kDone);
  EXPECT_TRUE(ReadBack().empty());
}

TEST_F(ClipHistoryTest, FileFormsLoadWhatTheyHoldAndBrokenOnesLoadEmpty) {
  std::string twelve = R"({"copydata":[)";
  for (int i = 0; i < 12; ++i)
    twelve += (i ? "," : "") + std::string(R"({"data":"文本)") + std::to_string(i) + R"(","lock":1})";
  twelve += "]}";
  struct Case {
    const char* name;
    std::string text;
    Entries after;
  } cases[] = {
      {"plain strings", R"({"copydata":["a","中"]})", {{"a", 0}, {"中", 0}}},
      {"objects", R"({"copydata":[{"data":"a","lock":1},{"data":"b","lock":0}]})", {{"a", 1}, {"b", 0}}},
      {"more than the limit", twelve, Numbered(12, 1)},
      {"no list", R"({"other":1})", {}},
      {"elements without text",
       R"({"copydata":[{"data":5,"lock":1},{"lock":1},7,null,[],{"data":"x","lock":"1"}]})",
       {{"x", 0}}},
      {"cut short", R"({"copydata":[{"data":"a")", {}},
      {"not an object", R"(["a","b"])", {}},
      {"empty", "", {}},
      {"not JSON", "\x01\x02garbage", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(R"({"copydata":["before"]})");
    Load(c.text);
    EXPECT_EQ(Store().GetData(), c.after);
  }
}

TEST_F(ClipHistoryTest, MissingFileLoadsNothingAndWritingCreatesIt) {
  Fill({{"kept", 1}});
  ASSERT_TRUE(util::os::RemoveFile(FilePath()));
  Store().ReadClipBoardData();
  EXPECT_EQ(Store().GetData(), (Entries{{"kept", 1}}));
  EXPECT_EQ(ReadBack(), (Entries{{"kept", 1}}));
  const std::string text = util::os::ReadWholeFile(FilePath()).value_or("");
  EXPECT_NE(text.find("\n         \"data\" : \"kept\",\n"), std::string::npos) << text;
}

TEST(ClipboardTest, TextGoesOnTheClipboardAndABusyClipboardIsAFailure) {
  ClipBoard& clip = *ClipBoard::Instance();
  ASSERT_TRUE(clip.SetClipboardText(nullptr, "AC1\nAC2 中"));
  EXPECT_EQ(clip.GetClipboardText(), L"AC1\nAC2 中");

  std::promise<void> opened, done;
  std::thread holder([&] {
    ASSERT_TRUE(OpenClipboard(nullptr));
    opened.set_value();
    done.get_future().wait();
    CloseClipboard();
  });
  opened.get_future().wait();
  EXPECT_FALSE(clip.SetClipboardText(nullptr, "other"));
  EXPECT_FALSE(clip.SetClipboardText(L"other"));
  done.set_value();
  holder.join();
  EXPECT_EQ(clip.GetClipboardText(), L"AC1\nAC2 中");
}

TEST(Utf8PrefixTest, CutsOnlyBetweenCharacters) {
  struct Case {
    std::string text;
    size_t max;
    std::string prefix;
  } cases[] = {
      {"abc", 2, "ab"}, {"abc", 5, "abc"}, {"中文", 4, "中"}, {"中文", 3, "中"},
      {"中", 2, ""},    {"a中", 3, "a"},   {"a😀b", 4, "a"},   {"a😀b", 5, "a😀"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8Prefix(c.text, c.max), c.prefix) << c.text << " " << c.max;
}

}  // namespace
