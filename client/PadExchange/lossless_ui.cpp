#include "PadExchange/lossless_ui.h"

#include <algorithm>

#include "MsgBox/MsgTip.h"
#include "NetCore/request_adapter.h"
#include "RenewalQueue/renewal_queue.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "RequestRecord/window_hooks.h"
#include "Util/clipboard.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "duilib/Layout/UILayouts.h"
#include "win/window.h"

using namespace DuiLib;

LosslessConfirmUI::LosslessConfirmUI(HWND parent, bool waitMode, const std::string& message,
                                     std::map<int64_t, BatchExchangeDevUI::Selected> pads)
    : WndBaseUI(parent, L"Batch/LosslessConfigmUI.xml", L"LosslessConfirmUI", WaitingRect{0, 40, 380, 180}, WS_POPUP,
                WS_EX_TOOLWINDOW),
      parent_(parent),
      waitMode_(waitMode),
      pads_(std::move(pads)) {
  util::Report::Instance()->ReportStatInfo("losslessexchgdialog_show",
                                           std::string("{\"isWait\":") + (waitMode_ ? "1" : "0") + "}");
  SetControlText(message.empty() ? L"无损更换会把云手机的数据迁移到新的云手机上，迁移期间云手机不可使用，确定更换吗？"
                                 : ::Utf8ToWide(message).c_str(),
                 L"content_rich_edit");
}

void LosslessConfirmUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (name == L"cancel_btn" || name == L"btn_close") {
      Close(0);
      return;
    }
    if (name == L"confirm_btn") {
      util::Report::Instance()->ReportStatInfo(
          waitMode_ ? "losslessexchgdialog_wait_click" : "losslessexchgdialog_yes_click", "");
      // After a check that named the eligible pads only those go; after the service's own notice
      // (codes 1106220, 1106221) all that were chosen.
      const bool checked = std::any_of(pads_.begin(), pads_.end(), [](const auto& p) { return p.second.eligible; });
      std::string codes;
      for (const auto& [id, pad] : pads_)
        if (pad.eligible || !checked) codes += (codes.empty() ? "" : ",") + pad.padCode;
      OPERATION_DATA* r = RequestAdapter::NewRecord(kReqRenewal, m_hWnd);
      r->AddParam("renewalType", "3");
      r->AddParam("padCodes", codes);
      r->AddParam("losslessConfirm", "true");
      r->result = std::vector<RenewalInfo>();
      ShowWaiting(true);
      RequestAdapter::Queue(r, true);
      return;
    }
  }
  WndBaseUI::Notify(msg);
}

void LosslessConfirmUI::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  if (record->requestType != kReqRenewal) return;
  handled = true;
  ShowWaiting(false);
  if (record->resultCode != 0 || !record->result.IsType<std::vector<RenewalInfo>>()) {
    confirmed_ = false;
    Finish(0);
    return;
  }
  int successes = 0;
  HWND main = net::MainWindow();
  for (const RenewalInfo& info : record->result.AnyCast<std::vector<RenewalInfo>>()) {
    if (!info.result) continue;
    ++successes;
    auto it = pads_.find(info.padId);
    if (it == pads_.end()) continue;
    RenewalQueueHelper::Instance()->Add(static_cast<int32_t>(it->first), it->first, it->first, it->second.padCode);
    if (main) ::PostMessageW(main, kMsgLosslessExchangeStarted, static_cast<WPARAM>(it->first), it->first);
  }
  confirmed_ = successes > 0;
  Finish(successes);
}

void LosslessConfirmUI::Finish(int successes) {
  const int failures = static_cast<int>(pads_.size()) - successes;
  Close(0);
  // Not modal: it goes by itself when closed.
  auto* tip = new LosslessResultTipUI(parent_, successes, failures);
  ::ShowWindow(tip->GetHWND(), SW_SHOW);
}

LosslessResultTipUI::LosslessResultTipUI(HWND parent, int successes, int failures)
    : WndBaseUI(parent, L"Batch/LosslessResultTipUI.xml", L"LosslessResultTipUI", WaitingRect{}, WS_POPUP,
                WS_EX_TOOLWINDOW) {
  SetControlText((std::to_wstring(successes) + L" 台成功， " + std::to_wstring(failures) + L" 台失败， " +
                  L"可在云手机页面查看状态")
                     .c_str(),
                 L"label");
  if (failures == 0)
    if (CControlUI* icon = m_pm.FindControl(L"icon_ctr")) icon->SetBkImage(L"Batch/ico-all-scc.png");
}

void LosslessResultTipUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender && msg.pSender->GetName() == L"close_btn") {
    Close(0);
    return;
  }
  WndBaseUI::Notify(msg);
}

void LosslessResultTipUI::OnFinalMessage(HWND hwnd) {
  WndBaseUI::OnFinalMessage(hwnd);
  delete this;
}

ExChangeMsgBoxUI::ExChangeMsgBoxUI(HWND parent, bool success, std::wstring failedCodes)
    : WndBaseUI(parent, L"Batch/ExChangeMsgBoxUI.xml", L"ExChangeMsgBoxUI", WaitingRect{}, WS_POPUP, WS_EX_TOOLWINDOW),
      failedCodes_(std::move(failedCodes)) {
  if (auto* tab = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_main"))) tab->SelectItem(success ? 1 : 0);
  SetControlText(failedCodes_.c_str(), L"lab_fail_codes");
}

void ExChangeMsgBoxUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (name == L"btn_copy") {
      const bool copied = util::ClipBoard::Instance()->SetClipboardText(failedCodes_);
      ShowMsgTip(m_hWnd, m_pm.GetFont(0), copied ? L"复制成功" : L"复制失败", 2);
      return;
    }
    if (name == L"btn_retry" || name == L"btn_cancel" || name == L"btn_ok" || name == L"btn_close") {
      retry_ = name == L"btn_retry";
      Close(0);
      return;
    }
  }
  WndBaseUI::Notify(msg);
}
