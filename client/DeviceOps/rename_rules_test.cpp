// The batch rename's numbering rule, its byte limit and its batches.
#include "DeviceOps/rename_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace naming = deviceops::naming;

TEST(RenameRules, StartTextAndSequenceNumbers) {
  EXPECT_EQ(naming::StartText(5), "1");
  EXPECT_EQ(naming::StartText(12), "01");
  EXPECT_EQ(naming::StartText(150), "001");
  struct Case {
    const char* start;
    size_t rows;
    bool widen;
    std::vector<std::string> numbers;
  } cases[] = {
      {"01", 12, true, {"01", "02", "10", "12"}},
      {"9", 3, true, {"09", "10", "11"}},           // widened to the last number's digits
      {"9", 3, false, {"9", "10", "11"}},           // not widened, and never cut
      {"0098", 3, true, {"0098", "0099", "0100"}},  // leading zeros keep the width
  };
  for (const Case& c : cases) {
    const size_t last = c.numbers.size() == 4 ? c.rows - 1 : c.numbers.size() - 1;
    EXPECT_EQ(naming::SequenceNumber(c.start, 0, c.rows, c.widen), c.numbers.front()) << c.start;
    EXPECT_EQ(naming::SequenceNumber(c.start, last, c.rows, c.widen), c.numbers.back()) << c.start;
  }
  EXPECT_EQ("A" + naming::SequenceNumber("01", 11, 12, true) + "B", "A12B");
}

TEST(RenameRules, ForbiddenCharactersAndTheByteLimit) {
  struct Case {
    const wchar_t* text;
    bool forbidden;
  } cases[] = {{L"A,B", true},   {L"A B", true}, {L"A-B_C", false}, {L"云手机", false},
               {L"（1）", true}, {L"a。", true}, {L"x?", true},     {L"", false}};
  for (const Case& c : cases) EXPECT_EQ(naming::HasForbiddenChar(c.text), c.forbidden);

  const std::string back(40, 'b');
  EXPECT_EQ(naming::Room("001", back), 7u);
  EXPECT_EQ(naming::Room("001", std::string(60, 'b')), 0u);
  EXPECT_EQ(naming::CutToBytes("ABCDEFGHIJ", 7), "ABCDEFG");
  // Four ideographs are 12 bytes: within 7 bytes only two fit whole, and no character is split.
  EXPECT_EQ(naming::CutToBytes("\xe4\xba\x91\xe6\x89\x8b\xe6\x9c\xba\xe5\x90\x8d", 7), "\xe4\xba\x91\xe6\x89\x8b");
  EXPECT_EQ(naming::CutToBytes("\xe4\xba\x91", 2), "");
  EXPECT_EQ(naming::CutToBytes("ab", 7), "ab");
}

TEST(RenameRules, BatchesOfFiveHundredAndEveryBatchReported) {
  std::map<int64_t, std::string> names;
  for (int64_t id = 1201; id >= 1; --id) names[id] = "P" + std::to_string(id);
  const auto batches = naming::SplitBatches(names);
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].pads, 500u);
  EXPECT_EQ(batches[1].pads, 500u);
  EXPECT_EQ(batches[2].pads, 201u);
  EXPECT_EQ(batches[0].padIds.substr(0, 6), "1,2,3,");
  EXPECT_EQ(batches[2].padNames.substr(batches[2].padNames.size() - 11), "P1200,P1201");
  EXPECT_TRUE(naming::SplitBatches({}).empty());

  naming::BatchOutcome outcome(3);
  outcome.Answer(1, true, "");
  EXPECT_FALSE(outcome.Done());  // the first batch's success is not the rename's
  outcome.Answer(2, false, "pad busy");
  outcome.Answer(3, true, "");
  EXPECT_TRUE(outcome.Done());
  EXPECT_FALSE(outcome.Succeeded());
  EXPECT_EQ(outcome.Failures(), std::vector<std::string>{"2: pad busy"});
}
