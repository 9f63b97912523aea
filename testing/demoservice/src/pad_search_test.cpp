// The list filters of the pad and group lists.
#include <gtest/gtest.h>

#include "pad_search.h"

namespace zu::demo {
namespace {

constexpr int64_t kNow = 1'800'000'000'000LL;
constexpr int64_t kDay = 86'400'000LL;

TEST(PadSearch, EveryGivenFilterMustHold) {
  Pad pad;
  pad.padName = "Work-0012";
  pad.padCode = "AC001";
  pad.padGrade = "5";
  pad.expireTime = kNow + 3 * kDay;
  const struct {
    std::map<std::string, std::string> params;
    bool match;
  } cases[] = {
      {{}, true},
      {{{"padNameOrCode", "k-00"}}, true},
      {{{"padNameOrCode", "AC0"}}, true},
      {{{"padNameOrCode", "Game"}}, false},
      {{{"padCodes", "X1,Work-0012"}}, true},  // names or codes
      {{{"padCodes", "X1,AC001"}}, true},
      {{{"padCodes", "X1,Work-001"}}, false},
      {{{"padState", "1"}}, true},  // expiring within the week
      {{{"padState", "2,4"}}, false},
      {{{"padState", "6"}}, true},
      {{{"padType", "ANDROID,IOS"}}, true},
      {{{"padType", "IOS"}}, false},
      {{{"padGrade", "1,5"}}, true},
      {{{"padGrade", "1,7"}}, false},
      {{{"padNameOrCode", "Work"}, {"padGrade", "7"}}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesPadSearch(pad, c.params, kNow), c.match) << c.params.size();
  pad.faultStatus = 1;
  pad.expireTime = kNow + 30 * kDay;
  EXPECT_TRUE(MatchesPadSearch(pad, {{"padState", "2"}}, kNow));
  EXPECT_FALSE(MatchesPadSearch(pad, {{"padState", "1,6"}}, kNow));  // neither expiring nor online
}

}  // namespace
}  // namespace zu::demo
