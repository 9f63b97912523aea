// One list of the order window: the pad orders or the speed-up orders, asked of the service a cursor
// page at a time (the next page when the wheel turns at the list's end), one row per order.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Module/WndBase/ContainerBase.h"
#include "NetCore/result_records.h"

namespace DuiLib {
class CListUI;
class CTabLayoutUI;
}  // namespace DuiLib

namespace purchase {

enum class OrderListKind { kPads, kSpeedUps };

class OrderListPage : public ContainerBaseUI {
 public:
  // owner: the order window, which receives the page's requests and its waiting marks (11042).
  OrderListPage(DuiLib::CPaintManagerUI* pm, HWND owner, OrderListKind kind);

  void Init();
  void LoadNextPage();
  void OnWheel();
  // True when the record was this page's list request (the caller frees it then).
  bool OnResult(OPERATION_DATA* record);
  void Reload();
  bool GetRow(int index, OrderInfo& out) const;
  size_t RowCount() const;
  bool HasMore() const { return hasMore_; }
  bool Loading() const { return loading_; }
  const char* RouteName() const;

 private:
  void AddRow(const OrderInfo& order);

  HWND owner_;
  OrderListKind kind_;
  DuiLib::CTabLayoutUI* tab_ = nullptr;
  DuiLib::CListUI* list_ = nullptr;
  mutable std::mutex lock_;
  std::vector<OrderInfo> rows_;
  uint64_t lastWheelLoad_ = 0;
  bool wheelLoaded_ = false;
  bool loading_ = false;
  bool hasMore_ = true;
  int64_t cursor_ = 0;
};

// The detail page of one order: a row per pad and one per accelerator.
class OrderDetailPage : public ContainerBaseUI {
 public:
  OrderDetailPage(DuiLib::CPaintManagerUI* pm, HWND owner);
  void Init();
  // source: 0 from the pad orders, 1 from the speed-up orders.
  void Fill(const OrderInfo& order, int source);
  int GetSource() const { return source_; }

 private:
  int source_ = 0;
};

}  // namespace purchase
