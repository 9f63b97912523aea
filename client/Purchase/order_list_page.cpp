/*
 * Fetches orders a page at a time, keeps them in rows_ and builds a list row for each; a second
 * page shows the items of one order. LoadNextPage sends a request marked with the list's route
 * name, and OnResult knows the reply by it, stores the next cursor and calls AddRow. loading_ and
 * hasMore_ gate further requests. Buttons in a row carry the order's index in rows_, which GetRow
 * takes later. Init looks up the tab and the list, so it comes before the other calls.
 */
#include "Purchase/order_list_page.h"

#include "MsgBox/MsgTip.h"
#include "NetCore/data_manager.h"
#include "NetCore/service_data_manage.h"
#include "Purchase/order_rows.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/text_convert.h"
#include "Util/time_util.h"
#include "Util/window_messages.h"
#include "duilib/UIlib.h"
#include "win/clock.h"

using namespace DuiLib;

namespace purchase {
namespace {

constexpr uint64_t kWheelPauseMs = 1000;

struct ListShape {
  const wchar_t* skin;
  const wchar_t* tab;
  const wchar_t* list;
  const char* route;
  const wchar_t* row;
  const wchar_t* detail;
};

// Takes the kind as an argument because the constructor needs the skin name for its base class
// before kind_ is set.
const ListShape& ShapeOf(OrderListKind kind) {
  static const ListShape pads{L"Order/PadOrderListUI.xml",  L"pad_tab",   L"pad_list", "pad_list",
                              L"Order/order_list_item.xml", L"btn_detail"};
  static const ListShape speed{L"Order/SpeedOrderListUI.xml", L"order_tab",       L"view_list", "speed_list",
                               L"Order/speed_list_item.xml",  L"speed_btn_detail"};
  return kind == OrderListKind::kPads ? pads : speed;
}

// The cast is unchecked, so row must be a container; a name the row lacks is skipped.
void SetSub(CControlUI* row, const wchar_t* name, const std::wstring& text) {
  if (auto* c = static_cast<CContainerUI*>(row)->FindSubControl(name)) c->SetText(text.c_str());
}

CControlUI* Sub(CControlUI* row, const wchar_t* name) { return static_cast<CContainerUI*>(row)->FindSubControl(name); }

void SetStateIcon(CControlUI* row, bool ok, bool speedIcons) {
  CControlUI* state = Sub(row, L"ctr_state");
  if (!state) return;
  const wchar_t* image = speedIcons ? (ok ? L"Order/order_sucess_icon.png" : L"Order/order_fail_icon.png")
                                    : (ok ? L"Order/buy_success.png" : L"Order/buy_failed.png");
  state->SetBkImage(image);
}

}  // namespace

OrderListPage::OrderListPage(CPaintManagerUI* pm, HWND owner, OrderListKind kind)
    : ContainerBaseUI(pm, owner, ShapeOf(kind).skin), owner_(owner), kind_(kind) {}

const char* OrderListPage::RouteName() const { return ShapeOf(kind_).route; }

void OrderListPage::Init() {
  tab_ = dynamic_cast<CTabLayoutUI*>(FindSubControl(ShapeOf(kind_).tab));
  list_ = dynamic_cast<CListUI*>(FindSubControl(ShapeOf(kind_).list));
  if (tab_) tab_->SelectItem(0);
  LoadNextPage();
}

void OrderListPage::LoadNextPage() {
  // One request at a time: a second with the same cursor would ask for the same orders again.
  if (loading_ || !hasMore_) return;
  loading_ = true;
  PostMessageW(owner_, kMsgShowWaiting, 1, 0);
  auto* record = new OPERATION_DATA(owner_);
  record->requestType = kReqFindOrders;
  // 0 means nothing was asked yet, so the first page starts from the current time; later pages use
  // the cursor of the last good reply.
  if (cursor_ == 0) cursor_ = util::clock::NowEpochMs();
  record->AddParam("nextCursor", std::to_string(cursor_));
  record->AddParam("pageSize", "100");
  if (kind_ == OrderListKind::kSpeedUps) record->AddParam("orderBizTypes", "9");
  std::string groups;
  CDataManager::Instance()->GetAbTestGroupIds(groups);
  record->AddParam("abTestGroupIds", groups);
  record->ctxText[0] = RouteName();
  HoldOwnedResult(record, new OrderListInfo());
  CServiceDataManage::Instance()->AsyncReq(record);
}

void OrderListPage::OnWheel() {
  if (!tab_ || !list_ || !hasMore_) return;
  const SIZE pos = list_->GetScrollPos();
  const SIZE range = list_->GetScrollRange();
  // A list that needs no scrolling has range 0 and loads nothing here; otherwise the position must
  // be exactly at the end.
  if (range.cy <= 0 || pos.cy != range.cy) return;
  const uint64_t now = GetTickCount64();
  // After a load at tick 5000, a turn at 5600 is dropped and one at 6000 passes. wheelLoaded_ lets
  // the first turn through whatever the tick count.
  if (wheelLoaded_ && now - lastWheelLoad_ < kWheelPauseMs) return;
  wheelLoaded_ = true;
  lastWheelLoad_ = now;
  LoadNextPage();
}

bool OrderListPage::OnResult(OPERATION_DATA* record) {
  // The window offers a reply to both lists, so a record of the other list is refused untouched.
  if (!record || record->requestType != kReqFindOrders || record->ctxText[0] != RouteName()) return false;
  // A result of another type becomes a null page and takes the failure path below.
  std::unique_ptr<OrderListInfo> page(record->result.IsType<OrderListInfo*>() ? record->result.AnyCast<OrderListInfo*>()
                                                                              : nullptr);
  record->result = Any();
  if (record->resultCode != 0 || !page) {
    // A failure leaves cursor_ and hasMore_ alone, so the next load asks for the same page again.
    const std::string text = record->message.empty() ? std::string("获取数据失败，请重试!") : record->message;
    HWND main = ::GetParent(owner_);
    ShowMsgTip(main && IsWindow(main) ? main : owner_, pm_->GetFont(14), ::Utf8ToWide(text), 1);
  } else {
    hasMore_ = page->hasNext;
    cursor_ = page->nextCursor;
    for (const OrderInfo& order : page->orders) AddRow(order);
  }
  // Chosen by the rows held, not by this reply: a later page that fails leaves the loaded rows in
  // view.
  if (tab_) tab_->SelectItem(RowCount() > 0 ? 1 : 0);
  PostMessageW(owner_, kMsgShowWaiting, 0, 0);
  loading_ = false;
  return true;
}

void OrderListPage::Reload() {
  loading_ = false;
  // A list read to its end would otherwise refuse the new request.
  hasMore_ = true;
  cursor_ = 0;
  wheelLoaded_ = false;
  lastWheelLoad_ = 0;
  if (list_) list_->RemoveAll();
  {
    std::lock_guard<std::mutex> hold(lock_);
    rows_.clear();
  }
  LoadNextPage();
}

// Copies the order out under the lock, so the caller can use it even after Reload clears rows_.
bool OrderListPage::GetRow(int index, OrderInfo& out) const {
  std::lock_guard<std::mutex> hold(lock_);
  if (index < 0 || static_cast<size_t>(index) >= rows_.size()) return false;
  out = rows_[static_cast<size_t>(index)];
  return true;
}

size_t OrderListPage::RowCount() const {
  std::lock_guard<std::mutex> hold(lock_);
  return rows_.size();
}

// The order is stored first and stays stored if no row can be built, so a tag matches the order's
// place in rows_: the third order gets 2. The lock is released before the controls are touched.
void OrderListPage::AddRow(const OrderInfo& order) {
  size_t index = 0;
  {
    std::lock_guard<std::mutex> hold(lock_);
    index = rows_.size();
    rows_.push_back(order);
  }
  if (!list_) return;
  CControlUI* row = CreateControlFromXml(ShapeOf(kind_).row);
  if (!row) return;
  list_->Add(row);
  const bool pads = kind_ == OrderListKind::kPads;
  SetSub(row, L"lab_order", ::Utf8ToWide(order.orderId));
  SetSub(row, L"lab_time", OrderTimeText(order.orderTime));
  SetSub(row, L"lab_setMeal", ::Utf8ToWide(order.goodsName));
  SetSub(row, L"lab_state", ::Utf8ToWide(order.orderStatusName));
  SetSub(row, L"lab_money", OrderPriceText(order.orderPrice));
  SetSub(row, L"lab_count", std::to_wstring(order.goodsSum));
  // A pad order gets the success icon unless it failed; a speed-up order needs exactly the
  // succeeded status.
  SetStateIcon(row, pads ? !IsFailedPadOrder(order.orderStatus) : order.orderStatus == kSpeedOrderSucceeded, !pads);
  if (pads) {
    if (!order.orderItems.empty())
      if (CControlUI* phone = Sub(row, L"lab_phone")) {
        const std::wstring code = ::Utf8ToWide(order.orderItems.front().padCode);
        phone->SetText(code.c_str());
        phone->SetToolTip(code.c_str());
      }
    if (CControlUI* del = Sub(row, L"btn_delete_record")) {
      // COrderListUI::Notify reads this text back as the id to delete.
      del->SetUserData(::Utf8ToWide(order.orderIdAcc).c_str());
      del->SetTag(index);
    }
  }
  if (CControlUI* detail = Sub(row, ShapeOf(kind_).detail)) {
    // For pads, goodsSum 0 with goodsSumAcc 1 still shows the button; both at 0 hide it.
    detail->SetVisible(pads ? order.goodsSumAcc > 0 || order.goodsSum > 0 : !order.orderItemsAcc.empty());
    detail->SetTag(index);
  }
}

OrderDetailPage::OrderDetailPage(CPaintManagerUI* pm, HWND owner)
    : ContainerBaseUI(pm, owner, L"Order/OrderDetailListUI.xml") {}

void OrderDetailPage::Init() {
  if (auto* pad = dynamic_cast<COptionUI*>(FindSubControl(L"opt_pad"))) pad->Selected(true);
}

// The page is reused for each order, so both lists are emptied first. Accelerator rows are built
// for either source, pad rows for source 0.
void OrderDetailPage::Fill(const OrderInfo& order, int source) {
  source_ = source;
  auto* pads = dynamic_cast<CListUI*>(FindSubControl(L"pad_detail_list"));
  auto* speed = dynamic_cast<CListUI*>(FindSubControl(L"speed_detail_list"));
  if (pads) pads->RemoveAll();
  if (speed) speed->RemoveAll();
  auto addRow = [this](CListUI* list, size_t i, const std::string& name, bool ok, bool speedIcons,
                       const std::string& state) {
    if (!list) return;
    CControlUI* row = CreateControlFromXml(L"Order/OrderBatchListItem.xml");
    if (!row) return;
    list->Add(row);
    SetSub(row, L"lab_index", std::to_wstring(i + 1));
    SetSub(row, L"lab_pad_name", ::Utf8ToWide(name));
    SetStateIcon(row, ok, speedIcons);
    SetSub(row, L"lab_pad_state", ::Utf8ToWide(state));
  };
  if (source == 0)
    for (size_t i = 0; i < order.orderItems.size(); ++i) {
      const OrderItemInfo& item = order.orderItems[i];
      addRow(pads, i, item.padCode, !IsFailedPadOrder(item.orderStatus), false, item.orderStatusName);
    }
  for (size_t i = 0; i < order.orderItemsAcc.size(); ++i) {
    const OrderItemInfo& item = order.orderItemsAcc[i];
    addRow(speed, i, item.acceleratorName.empty() ? order.goodsName : item.acceleratorName,
           item.orderStatus == kSpeedOrderSucceeded, true, item.orderStatusName);
  }
  // Source 0 with two pads opens tab 0; source 1, or an order without pads, opens tab 1 and hides
  // the pad option.
  const int tab = source == 1 || order.orderItems.empty() ? 1 : 0;
  if (auto* optPad = dynamic_cast<COptionUI*>(FindSubControl(L"opt_pad"))) {
    optPad->SetVisible(tab == 0);
    if (tab == 0) optPad->Selected(true);
  }
  if (auto* optSpeed = dynamic_cast<COptionUI*>(FindSubControl(L"opt_speed"))) {
    optSpeed->SetVisible(!order.orderItemsAcc.empty());
    if (tab == 1) optSpeed->Selected(true);
  }
  if (auto* detail = dynamic_cast<CTabLayoutUI*>(FindSubControl(L"detail_tab"))) detail->SelectItem(tab);
  if (CControlUI* title = FindSubControl(L"main_label")) title->SetText(::Utf8ToWide(order.goodsName).c_str());
}

}  // namespace purchase
