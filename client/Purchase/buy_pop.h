// The purchase pop-up's rules apart from its window: the countdown's three numbers, the height of the
// coupon panel by the number of coupons, the cashier's query of a coupon, and the notice strip's two
// labels moving up through their layout.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "NetCore/result_records.h"

namespace purchase {

struct CountdownParts {
  int hours = 0, minutes = 0, seconds = 0;
};
// Hours only above a whole hour (99 at most), minutes only above a whole minute: 3600 s are 0, 60, 0.
CountdownParts SplitCountdown(int64_t secondsLeft);
// The latest deadline from now in whole seconds, never below 0.
int64_t CountdownStart(const std::vector<TreasureCouponItem>& coupons, int64_t nowMs);
// The coupon panel's height for that many coupons.
int CouponPanelHeight(size_t coupons);
// "&action=...&goodsId=...&goodsType=...&padType=...&couponId=..." of the coupon's first goods (the buy
// page escapes each value when it puts the query into its address); empty when the coupon has no goods.
std::string CashierQuery(const std::string& action, const TreasureCouponItem& coupon);

// The notices the service broadcasts, read in turn by the strip's labels. A refresh replaces them:
// the strip cycles through what the service holds now, not through every earlier answer again.
class NoticeRing {
 public:
  // The non-empty texts of a good answer; an answer without any keeps the ones shown.
  void Replace(const std::vector<std::string>& texts);
  // The next text in turn (from the start again past the end); empty while there is none.
  std::string Next();
  size_t Size() const;

 private:
  mutable std::mutex lock_;
  std::vector<std::string> texts_;
  size_t next_ = 0;
};

// The strip's two labels as tops inside a layout of that height (0 its top): they enter from below,
// 13 apart, move up a pixel a step, and one that has left the top by 13 wraps below the other and takes
// the next notice.
class NoticeStrip {
 public:
  NoticeStrip(int layoutHeight, int labelHeight) : layout_(layoutHeight), label_(labelHeight) {}
  // Start positions; both labels wrapped.
  void Start();
  // One step; bit 0 set when the top label wrapped, bit 1 for the bottom one.
  int Step();
  int Top(int i) const { return top_[i]; }

 private:
  int layout_, label_;
  int top_[2] = {0, 0};
};

}  // namespace purchase
