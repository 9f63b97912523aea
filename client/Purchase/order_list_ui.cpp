/*
 * Runs a modal window with the pad orders, the speed-up orders and one order's detail as pages 0,
 * 1 and 2 of a tab. Clicks arrive in Notify, which changes pages, opens a detail or asks for a
 * deletion. Replies arrive in OperateServiceEvent, which offers list replies to the two lists and
 * reloads the pad list after a successful deletion. The constructor returns early without a window
 * or tab, so the page pointers are tested before use.
 */
#include "Purchase/order_list_ui.h"

#include "MsgBox/MsgBox.h"
#include "NetCore/service_data_manage.h"
#include "Purchase/order_list_page.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "duilib/UIlib.h"

using namespace DuiLib;

namespace {

void Show(CControlUI* c, bool show) {
  if (c) c->SetVisible(show);
}
void Select(CControlUI* c, bool selected) {
  if (auto* option = dynamic_cast<COptionUI*>(c)) option->Selected(selected);
}

bool Confirm(HWND parent, const wchar_t* text) {
  MsgBoxParams params;
  params.parent = parent;
  params.text = text;
  params.title = L"提示";
  params.kind = 4;
  params.width = 300;
  params.height = 180;
  return ShowMsgBox(params);
}

}  // namespace

COrderListUI::COrderListUI(HWND parent)
    : WndBaseUI(parent, L"Order/Order.xml", L"COrderListUI", WaitingRect{0, 35, 690, 473}, WS_POPUP, 0) {
  if (!m_hWnd) return;
  auto* tabs = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tlay_main"));
  if (!tabs) return;
  padList_ = new purchase::OrderListPage(&m_pm, m_hWnd, purchase::OrderListKind::kPads);
  speedList_ = new purchase::OrderListPage(&m_pm, m_hWnd, purchase::OrderListKind::kSpeedUps);
  detail_ = new purchase::OrderDetailPage(&m_pm, m_hWnd);
  // The order of adding fixes the page numbers that SelectPage, HandleMessage and the detail's
  // source rely on.
  tabs->Add(padList_);
  tabs->Add(speedList_);
  tabs->Add(detail_);
  // Init sends a list's first request, so both lists start loading when the window opens, not when
  // their page is chosen.
  padList_->Init();
  speedList_->Init();
  detail_->Init();
  SelectPage(0);
}

void COrderListUI::Run(HWND parent) {
  COrderListUI window(parent);
  if (!window.GetHWND()) return;
  window.ShowModal();
}

int COrderListUI::CurrentPage() const {
  auto* tabs = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tlay_main"));
  return tabs ? tabs->GetCurSel() : -1;
}

void COrderListUI::SelectPage(int index) {
  auto* tabs = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tlay_main"));
  // A wrong index changes nothing, so the title and buttons stay in step with the page shown.
  if (!tabs || index < 0 || index >= tabs->GetCount()) return;
  SetControlText(index == 2 ? L"订单详情" : L"购买记录", L"title_label");
  Show(m_pm.FindControl(L"title_label"), true);
  Show(m_pm.FindControl(L"btn_back"), index == 2);
  Show(m_pm.FindControl(L"clear_label"), index == 0);
  Show(m_pm.FindControl(L"btn_clear_record"), index == 0);
  if (index == 0) SetControlText(L"清空购买记录", L"btn_clear_record");
  Select(m_pm.FindControl(L"opt_pad_list"), index == 0);
  Select(m_pm.FindControl(L"opt_speed_list"), index == 1);
  Show(m_pm.FindControl(L"opt_layout"), index != 2);
  tabs->SelectItem(index);
}

void COrderListUI::ShowDetail(purchase::OrderListPage* list, int index, int source) {
  OrderInfo order;
  // GetRow copies the order out; a tag outside the stored rows ends here and the current page
  // stays.
  if (!list || !detail_ || index < 0 || !list->GetRow(index, order)) return;
  detail_->Fill(order, source);
  SelectPage(2);
}

void COrderListUI::DeleteOrders(const std::string& ids, bool all) {
  // An empty id goes out only together with isAll 1, so a row without an id sends no request.
  if (ids.empty() && !all) return;
  auto* record = new OPERATION_DATA(m_hWnd);
  record->requestType = kReqDeleteOrders;
  record->AddParam("orderIds", ids);
  record->AddParam("isAll", all ? "1" : "0");
  CServiceDataManage::Instance()->AsyncReq(record);
}

void COrderListUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return WndBaseUI::Notify(msg);
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
    if (name == L"opt_pad" || name == L"opt_speed")
      if (auto* tab = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"detail_tab")))
        tab->SelectItem(name == L"opt_pad" ? 0 : 1);
  }
  // A selection change also goes on to the base class, after the detail's tab was switched above.
  if (msg.sType != DUI_MSGTYPE_CLICK) return WndBaseUI::Notify(msg);
  const int tag = static_cast<int>(msg.pSender->GetTag());
  if (name == L"btn_detail") return ShowDetail(padList_, tag, 0);
  if (name == L"speed_btn_detail") return ShowDetail(speedList_, tag, 1);
  // The detail's source doubles as the number of the list it was opened from: 1 leads back to the
  // speed-up orders.
  if (name == L"btn_back") return SelectPage(detail_ ? detail_->GetSource() : 0);
  if (name == L"btn_delete_record") {
    // The id is copied before the question, so the row's control is not needed once the dialog has
    // closed.
    const std::string id = ::W2U(msg.pSender->GetUserData().GetData());
    if (!Confirm(m_hWnd, L"是否确认删除此条购买记录？")) return;
    ShowWaiting(true);
    return DeleteOrders(id, false);
  }
  if (name == L"btn_clear_record") {
    if (!padList_ || padList_->RowCount() == 0) return;
    if (!Confirm(m_hWnd, L"是否确认删除所有购买记录？")) return;
    ShowWaiting(true);
    return DeleteOrders("", true);
  }
  if (name == L"btn_skip_buy") {
    // Posted, so closing this window does not wait for the parent to act on it.
    if (parentWnd_ && IsWindow(parentWnd_)) PostMessageW(parentWnd_, kMsgBuyFromOrders, 0, 0);
    Close(0);
    return;
  }
  // The option's selection changes after its click: a click on the selected one changes nothing.
  if (name == L"opt_pad_list" || name == L"opt_speed_list") {
    auto* option = dynamic_cast<COptionUI*>(msg.pSender);
    if (option && !option->IsSelected()) SelectPage(name == L"opt_pad_list" ? 0 : 1);
    return;
  }
  WndBaseUI::Notify(msg);
}

void COrderListUI::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  if (!record) return;
  if (record->requestType == kReqFindOrders) {
    // The speed-up list is asked only when the pad list refuses the record; handled ends false if
    // neither takes it.
    handled = (padList_ && padList_->OnResult(record)) || (speedList_ && speedList_->OnResult(record));
    return;
  }
  if (record->requestType != kReqDeleteOrders) return WndBaseUI::OperateServiceEvent(record, handled);
  handled = true;
  // Comes before the result check, so that a failed deletion also ends the waiting mark.
  ShowWaiting(false);
  if (record->resultCode != 0) {
    MsgBoxParams params;
    params.parent = m_hWnd;
    params.text = ::Utf8ToWide(record->message);
    params.width = 300;
    params.height = 180;
    ShowMsgBox(params);
    return;
  }
  // The tags are indices into the stored rows, so the list is rebuilt as a whole and they match
  // again.
  if (padList_) padList_->Reload();
}

LRESULT COrderListUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_MOUSEWHEEL) {
    // The list is asked before the base class gets the message, so it judges the scroll position
    // as it was ahead of this turn.
    const int page = CurrentPage();
    if (page == 0 && padList_) padList_->OnWheel();
    if (page == 1 && speedList_) speedList_->OnWheel();
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}
