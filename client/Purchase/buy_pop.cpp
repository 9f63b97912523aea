#include "Purchase/buy_pop.h"

#include <algorithm>

namespace purchase {

CountdownParts SplitCountdown(int64_t s) {
  CountdownParts parts;
  if (s > 3600) {
    parts.hours = static_cast<int>(std::min<int64_t>(s / 3600, 99));
    s %= 3600;
  }
  if (s > 60) {
    parts.minutes = static_cast<int>(s / 60);
    s %= 60;
  }
  parts.seconds = static_cast<int>(std::max<int64_t>(s, 0));
  return parts;
}

int64_t CountdownStart(const std::vector<TreasureCouponItem>& coupons, int64_t nowMs) {
  int64_t left = 0;
  for (const TreasureCouponItem& c : coupons) left = std::max(left, (c.couponEndTime - nowMs) / 1000);
  return left;
}

int CouponPanelHeight(size_t coupons) {
  switch (coupons) {
    case 0: return 352;
    case 1: return 438;
    case 2: return 465;
    default: return 560;
  }
}

std::string CashierQuery(const std::string& action, const TreasureCouponItem& coupon) {
  if (coupon.supportGoods.empty()) return {};
  const SupportGoodsItem& goods = coupon.supportGoods.front();
  return "&action=" + action + "&goodsId=" + std::to_string(goods.goodsId) + "&goodsType=" + goods.goodsType +
         "&padType=" + goods.padType + "&couponId=" + std::to_string(coupon.couponId);
}

void NoticeRing::Replace(const std::vector<std::string>& texts) {
  std::vector<std::string> kept;
  for (const std::string& t : texts)
    if (!t.empty()) kept.push_back(t);
  if (kept.empty()) return;
  std::lock_guard<std::mutex> hold(lock_);
  texts_ = std::move(kept);
  if (next_ >= texts_.size()) next_ = 0;
}

std::string NoticeRing::Next() {
  std::lock_guard<std::mutex> hold(lock_);
  if (texts_.empty()) return {};
  if (next_ >= texts_.size()) next_ = 0;
  return texts_[next_++];
}

size_t NoticeRing::Size() const {
  std::lock_guard<std::mutex> hold(lock_);
  return texts_.size();
}

void NoticeStrip::Start() {
  top_[0] = layout_ + 1;
  top_[1] = top_[0] + label_ + 13;
}

int NoticeStrip::Step() {
  int wrapped = 0;
  for (int i = 0; i < 2; ++i) {
    int& top = top_[i];
    top -= 1;
    if (top < -13) {
      top = std::max(top_[1 - i] + label_ + 13, layout_ + 1);
      wrapped |= 1 << i;
    }
  }
  return wrapped;
}

}  // namespace purchase
