// How an order reads in the order lists: failed or not, its time and its price.
#pragma once

#include <cstdint>
#include <string>

namespace purchase {

// A pad order's status that marks it failed; every other status is a success.
bool IsFailedPadOrder(int orderStatus);
// Speed-up orders and their accelerators succeed only with this status.
inline constexpr int kSpeedOrderSucceeded = 24;
// "%Y/%m/%d %H:%M:%S" of a time in ms since 1970 at UTC+8.
std::wstring OrderTimeText(int64_t ms);
// Hundredths as "%.2f".
std::wstring OrderPriceText(int hundredths);

}  // namespace purchase
