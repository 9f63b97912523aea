// How an order reads in the lists: its time at UTC+8, its price, and which statuses failed.
#include <gtest/gtest.h>

#include "Purchase/order_rows.h"

namespace {

TEST(OrderRows, TimePriceAndFailedStatuses) {
  EXPECT_EQ(purchase::OrderTimeText(0), L"1970/01/01 08:00:00");
  EXPECT_EQ(purchase::OrderTimeText(1'700'000'000'999), L"2023/11/15 06:13:20");
  EXPECT_EQ(purchase::OrderPriceText(1999), L"19.99");
  EXPECT_EQ(purchase::OrderPriceText(5), L"0.05");
  for (int s : {1, 4, 6, 7, 8, 12, 14, 18, 19, 22, 25}) EXPECT_TRUE(purchase::IsFailedPadOrder(s)) << s;
  for (int s : {0, 2, 3, 5, 24, 26}) EXPECT_FALSE(purchase::IsFailedPadOrder(s)) << s;
}

}  // namespace
