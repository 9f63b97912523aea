// The order window over the main window: the pad orders and the speed-up orders by cursor pages, the
// detail of one order, and deleting one record or all of them.
#pragma once

#include "Module/WndBase/WndBaseUI.h"

namespace purchase {
class OrderListPage;
class OrderDetailPage;
}  // namespace purchase

class COrderListUI : public WndBaseUI {
 public:
  explicit COrderListUI(HWND parent);
  // Shows the window modally over parent.
  static void Run(HWND parent);

  void SelectPage(int index);
  int CurrentPage() const;
  purchase::OrderListPage* PadList() const { return padList_; }
  purchase::OrderListPage* SpeedList() const { return speedList_; }

  void Notify(DuiLib::TNotifyUI& msg) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowDetail(purchase::OrderListPage* list, int index, int source);
  void DeleteOrders(const std::string& ids, bool all);

  purchase::OrderListPage* padList_ = nullptr;    // owned by "tlay_main"
  purchase::OrderListPage* speedList_ = nullptr;  // owned by "tlay_main"
  purchase::OrderDetailPage* detail_ = nullptr;   // owned by "tlay_main"
};
