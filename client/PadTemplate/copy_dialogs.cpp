#include "PadTemplate/copy_dialogs.h"

#include <algorithm>
#include <cwchar>

#include "MsgBox/MsgBox.h"
#include "NetCore/request_adapter.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/text_convert.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Control/UIEdit.h"
#include "duilib/Core/UIRender.h"
#include "win/window.h"

using namespace DuiLib;

PadCopyConfirmUI::PadCopyConfirmUI(HWND parent, int templateId, std::string padCodes)
    : WndBaseUI(parent, L"Template/PadMakeCopyConfirmUI.xml", L"PadTemplateDeleteConfirmUI",
                WaitingRect{0, 40, 360, 160}, WS_POPUP, WS_EX_TOOLWINDOW),
      templateId_(templateId),
      padCodes_(std::move(padCodes)) {
  Init();
}

void PadCopyConfirmUI::Init() {
  if (CControlUI* confirm = m_pm.FindControl(L"confirm_btn")) confirm->SetEnabled(false);
  ::SetTimer(m_hWnd, kCountdownTimer, 1000, nullptr);
}

LRESULT PadCopyConfirmUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == kCountdownTimer) {
    CControlUI* confirm = m_pm.FindControl(L"confirm_btn");
    if (--countdown_ <= 0) {
      ::KillTimer(m_hWnd, kCountdownTimer);
      if (confirm) {
        confirm->SetEnabled(true);
        confirm->SetText(L"确定");
      }
    } else if (confirm) {
      confirm->SetText((L"确定(" + std::to_wstring(countdown_) + L")").c_str());
    }
    return 0;
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

void PadCopyConfirmUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (name == L"confirm_btn") {
      OPERATION_DATA* r = RequestAdapter::NewRecord(kReqCopyPadTemplate, m_hWnd);
      r->AddParam("padTemplateId", std::to_string(templateId_));
      r->AddParam("padCodes", padCodes_);
      r->result = -1;
      ShowWaiting(true);
      RequestAdapter::Queue(r, true);
      return;
    }
    if (name == L"close_btn" || name == L"cancel_btn") {
      Close(0);
      return;
    }
  }
  WndBaseUI::Notify(msg);
}

void PadCopyConfirmUI::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  if (record->requestType != kReqCopyPadTemplate) return;
  handled = true;
  ShowWaiting(false);
  const int taskId = record->result.IsType<int>() ? record->result.AnyCast<int>() : -1;
  if (record->resultCode != 0 || taskId < 0) {
    MsgBoxParams params;
    params.parent = m_hWnd;
    params.text = ::Utf8ToWide(record->message) + L"(" + std::to_wstring(record->resultCode) + L")";
    params.width = 300;
    params.height = 180;
    ShowMsgBox(params);
  } else {
    taskId_ = taskId;
    started_ = true;
  }
  Close(0);
}

PadCopyRuleUI::PadCopyRuleUI(HWND parent)
    : TemplateConfirmBox(parent, L"Template/PadMakeCopyRuleUI.xml", L"PadCopyRuleUI", WaitingRect{}, WS_POPUP,
                         WS_EX_TOOLWINDOW) {
  Init();
}

void PadCopyRuleUI::Init() {
  OPERATION_DATA* r = RequestAdapter::NewRecord(kReqPadCopyRule, m_hWnd);
  r->result = std::string();
  RequestAdapter::Queue(r, true);
}

void PadCopyRuleUI::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  if (record->requestType != kReqPadCopyRule) return;
  handled = true;
  if (record->resultCode == 0 && record->result.IsType<std::string>())
    SetControlText(::Utf8ToWide(record->result.AnyCast<std::string>()).c_str(), L"rule_eidt");
}

PadTemplateErrorUI::PadTemplateErrorUI(HWND parent, std::wstring headline, int code, const std::wstring& message)
    : WndBaseUI(parent, L"Template/PadMakeErrorUI.xml", L"PadTemplateErrorUI", WaitingRect{}, WS_POPUP,
                WS_EX_TOOLWINDOW),
      headline_(std::move(headline)),
      content_(message + L"（error " + std::to_wstring(code) + L"）") {
  Init();
}

void PadTemplateErrorUI::Init() {
  SetControlText(headline_.c_str(), L"title_label");
  CControlUI* content = m_pm.FindControl(L"content_eidt");
  RECT rc{};
  ::GetWindowRect(m_hWnd, &rc);
  CDPI* dpi = m_pm.GetDPIObj();
  if (!content) return;
  const RECT inset = content->GetParent() ? static_cast<CContainerUI*>(content->GetParent())->GetInset() : RECT{};
  const int clientWidth = (rc.right - rc.left) - dpi->Scale(inset.left + inset.right);
  if (clientWidth <= 0) return;
  content->SetText(content_.c_str());
  // One line of the text at this width, then as many lines as it wraps into.
  const SIZE extent = CRenderEngine::GetTextSize(nullptr, &m_pm, content_.c_str(), -1, DT_SINGLELINE);
  const int lines = std::max<int>(1, (extent.cx + clientWidth - 1) / clientWidth);
  const int height = std::min(dpi->Scale(140 + extent.cy * lines + 16), dpi->Scale(340));
  const int centre = (rc.top + rc.bottom) / 2;
  ::SetWindowPos(m_hWnd, nullptr, rc.left, centre - height / 2, rc.right - rc.left, height, SWP_NOZORDER);
}

void PadTemplateErrorUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (name == L"close_btn" || name == L"confirm_btn") {
      Close(0);
      return;
    }
  }
  WndBaseUI::Notify(msg);
}
