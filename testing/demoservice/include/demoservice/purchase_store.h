// What the demo service keeps of purchases: the users' orders (paged by time), the gift-box offer and
// the notices it hands out.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace zu::demo {

struct DemoOrder {
  std::string orderId;  // made by AddOrder when empty
  int64_t userId = 0;
  int64_t orderTime = 0;  // ms since 1970; unique per user (AddOrder moves a taken time on by 1 ms)
  int orderPrice = 0;     // hundredths
  int goodsSum = 1;
  int orderStatus = 3;  // 3 paid; 1 failed
  std::string orderStatusName = "支付成功";
  std::string goodsName;
  std::string padCode;
  bool speedUp = false;  // a speed-up order ("orderBizTypes" 9)
};

struct DemoNotice {
  int noticeId = 0;
  int userNoticeId = -1;
  std::string title;
  std::string content;
  int status = 0;  // 1 once read
};

class PurchaseStore {
 public:
  PurchaseStore();

  std::string AddOrder(DemoOrder order);
  struct OrderPage {
    std::vector<DemoOrder> orders;
    bool hasNext = false;
    int64_t nextCursor = 0;  // the time of the page's oldest order; the next page starts below it
  };
  // Orders of the user older than the cursor, newest first.
  OrderPage Orders(int64_t userId, int64_t cursor, int pageSize, bool speedUp) const;
  std::vector<DemoOrder> AllOrders(int64_t userId) const;
  // The user's pad orders of these ids, or all of them; the number removed.
  int DeleteOrders(int64_t userId, const std::vector<std::string>& ids, bool all);

  // The gift box: the activity id its offer names (0: a box that holds its coupons already).
  void SetTreasureActivityId(int64_t id);
  int64_t TreasureActivityId() const;
  void MarkTreasurePopped(int64_t userId);
  bool TreasurePopped(int64_t userId) const;

  // The free speed-up every user is offered once: its minutes (0, the start: none offered), and who took it.
  void SetFreeSpeedUpMinutes(int minutes);
  int FreeSpeedUpMinutes() const;
  void TakeFreeSpeedUp(int64_t userId);
  bool FreeSpeedUpTaken(int64_t userId) const;

  std::vector<DemoNotice> Notices() const;
  void SetNotices(std::vector<DemoNotice> notices);
  // Marks notices read by notice id or user notice id; the number marked.
  int MarkNoticesRead(const std::vector<int64_t>& ids, bool byNoticeId);

 private:
  mutable std::mutex mutex_;
  std::vector<DemoOrder> orders_;
  int64_t nextOrder_ = 1;
  int64_t treasureActivityId_ = 57;
  std::vector<int64_t> popped_;
  int freeSpeedUpMinutes_ = 0;
  std::vector<int64_t> speedUpTaken_;
  std::vector<DemoNotice> notices_;
};

}  // namespace zu::demo
