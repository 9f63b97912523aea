#include "demoservice/purchase_store.h"

#include <algorithm>

namespace zu::demo {

PurchaseStore::PurchaseStore() {
  notices_ = {
      {101, -1, "服务升级公告", "本周六 02:00 至 04:00 系统维护，详情见 https://www.corvane.example/notice/101", 0},
      {102, 7, "新用户福利", "首单立减 <b>5</b> 元 & 赠送加速时长", 0},
  };
}

std::string PurchaseStore::AddOrder(DemoOrder order) {
  std::lock_guard lock(mutex_);
  if (order.orderId.empty()) order.orderId = "DO" + std::to_string(100000 + nextOrder_++);
  for (bool taken = true; taken;) {
    taken = std::any_of(orders_.begin(), orders_.end(),
                        [&](const DemoOrder& o) { return o.userId == order.userId && o.orderTime == order.orderTime; });
    if (taken) ++order.orderTime;
  }
  orders_.push_back(order);
  return order.orderId;
}

PurchaseStore::OrderPage PurchaseStore::Orders(int64_t userId, int64_t cursor, int pageSize, bool speedUp) const {
  std::vector<DemoOrder> mine;
  {
    std::lock_guard lock(mutex_);
    for (const DemoOrder& o : orders_)
      if (o.userId == userId && o.speedUp == speedUp && o.orderTime < cursor) mine.push_back(o);
  }
  std::sort(mine.begin(), mine.end(), [](const DemoOrder& a, const DemoOrder& b) { return a.orderTime > b.orderTime; });
  OrderPage page;
  const size_t size = static_cast<size_t>(std::clamp(pageSize, 1, 100));
  page.hasNext = mine.size() > size;
  if (mine.size() > size) mine.resize(size);
  page.nextCursor = mine.empty() ? 0 : mine.back().orderTime;
  page.orders = std::move(mine);
  return page;
}

std::vector<DemoOrder> PurchaseStore::AllOrders(int64_t userId) const {
  std::lock_guard lock(mutex_);
  std::vector<DemoOrder> out;
  for (const DemoOrder& o : orders_)
    if (o.userId == userId) out.push_back(o);
  return out;
}

int PurchaseStore::DeleteOrders(int64_t userId, const std::vector<std::string>& ids, bool all) {
  std::lock_guard lock(mutex_);
  const size_t before = orders_.size();
  orders_.erase(std::remove_if(orders_.begin(), orders_.end(),
                               [&](const DemoOrder& o) {
                                 if (o.userId != userId || o.speedUp) return false;
                                 return all || std::find(ids.begin(), ids.end(), o.orderId) != ids.end();
                               }),
                orders_.end());
  return static_cast<int>(before - orders_.size());
}

void PurchaseStore::SetTreasureActivityId(int64_t id) {
  std::lock_guard lock(mutex_);
  treasureActivityId_ = id;
}

int64_t PurchaseStore::TreasureActivityId() const {
  std::lock_guard lock(mutex_);
  return treasureActivityId_;
}

void PurchaseStore::SetFreeSpeedUpMinutes(int minutes) {
  std::lock_guard lock(mutex_);
  freeSpeedUpMinutes_ = minutes;
}

int PurchaseStore::FreeSpeedUpMinutes() const {
  std::lock_guard lock(mutex_);
  return freeSpeedUpMinutes_;
}

void PurchaseStore::TakeFreeSpeedUp(int64_t userId) {
  std::lock_guard lock(mutex_);
  if (std::find(speedUpTaken_.begin(), speedUpTaken_.end(), userId) == speedUpTaken_.end())
    speedUpTaken_.push_back(userId);
}

bool PurchaseStore::FreeSpeedUpTaken(int64_t userId) const {
  std::lock_guard lock(mutex_);
  return std::find(speedUpTaken_.begin(), speedUpTaken_.end(), userId) != speedUpTaken_.end();
}

void PurchaseStore::MarkTreasurePopped(int64_t userId) {
  std::lock_guard lock(mutex_);
  if (std::find(popped_.begin(), popped_.end(), userId) == popped_.end()) popped_.push_back(userId);
}

bool PurchaseStore::TreasurePopped(int64_t userId) const {
  std::lock_guard lock(mutex_);
  return std::find(popped_.begin(), popped_.end(), userId) != popped_.end();
}

std::vector<DemoNotice> PurchaseStore::Notices() const {
  std::lock_guard lock(mutex_);
  return notices_;
}

void PurchaseStore::SetNotices(std::vector<DemoNotice> notices) {
  std::lock_guard lock(mutex_);
  notices_ = std::move(notices);
}

int PurchaseStore::MarkNoticesRead(const std::vector<int64_t>& ids, bool byNoticeId) {
  std::lock_guard lock(mutex_);
  int marked = 0;
  for (DemoNotice& n : notices_) {
    const int64_t id = byNoticeId ? n.noticeId : n.userNoticeId;
    if (id >= 0 && std::find(ids.begin(), ids.end(), id) != ids.end()) {
      n.status = 1;
      ++marked;
    }
  }
  return marked;
}

}  // namespace zu::demo
