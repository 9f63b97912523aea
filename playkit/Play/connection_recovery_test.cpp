#include "playkit/Play/connection_recovery.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

TEST(ConnectionRecovery, QuickReconnectsRefreshesAndRefusalsRunOutUntilTheConnectionIsBack) {
  ConnectionRecovery r;
  // A lost network: 4000 ms, then 500 ms three times, then nothing quick is left.
  std::vector<std::optional<int>> delays;
  for (int i = 0; i < 5; ++i) delays.push_back(r.TakeQuickReconnect(0x30004));
  EXPECT_EQ(delays, (std::vector<std::optional<int>>{4000, 500, 500, 500, std::nullopt}));
  EXPECT_EQ(r.TakeQuickReconnect(0x30005), std::nullopt);  // no such code

  // Refreshable codes: the three listed and any whose decimal text begins with "26".
  const struct {
    int code;
    bool refreshable;
  } codes[] = {{0xFFF2, true}, {0x10003, true}, {0x30014, true}, {26001, true},
               {2600, true},   {1260, false},   {0x30003, false}};
  for (const auto& c : codes) EXPECT_EQ(r.WantsRefresh(c.code), c.refreshable) << c.code;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(r.TakeRefresh());
  EXPECT_FALSE(r.TakeRefresh());
  EXPECT_FALSE(r.WantsRefresh(0xFFF2));

  // A refused session is asked for once; the other refusal codes count as the same.
  EXPECT_TRUE(r.TakeSessionRefusal(0x3000D));
  EXPECT_FALSE(r.TakeSessionRefusal(0x30026));
  EXPECT_FALSE(r.TakeSessionRefusal(0x30003));

  r.RestartStarted();
  r.ConnectionBack();
  EXPECT_EQ(r.TakeQuickReconnect(0x30003), 4000);
  EXPECT_TRUE(r.WantsRefresh(0xFFF2));
  EXPECT_TRUE(r.TakeSessionRefusal(0x3002A));
  EXPECT_FALSE(r.RestartPending());
}

}  // namespace
