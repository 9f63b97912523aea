#include "Module/WndBase/WndBaseUI.h"

#include <exception>

#include "Log/yx_log.h"
#include "Module/WndBase/PageManage.h"
#include "RequestRecord/operation_data.h"
#include "Module/WndBase/ResetPasswordHelper.h"

using namespace DuiLib;

WndBaseUI::WndBaseUI(HWND parent, const wchar_t* skinFile, const wchar_t* className, WaitingRect waiting, DWORD style,
                     DWORD exStyle)
    : parentWnd_(parent), skinFile_(skinFile ? skinFile : L""), className_(className) {
  Create(parentWnd_, className_, style, exStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  if (waiting.height != 0 && m_hWnd) waiting_.Create(m_hWnd, RECT{waiting.x, waiting.y, waiting.width, waiting.height});
  CenterWindow();
  CPageManage::Instance()->AddWindow(m_hWnd);
  ResetPasswordHelper::Instance()->AddWindow(this);
}

WndBaseUI::~WndBaseUI() {
  // A window that goes with its object (not through its final message) frees the replies queued for it.
  if (m_hWnd) FreeQueuedResults(m_hWnd);
}

void WndBaseUI::InitWindow() {
  if (CControlUI* close = m_pm.FindControl(_T("btn_close"))) {
    close->OnNotify += MakeDelegate(std::function<bool(void*)>([this](void* param) {
      auto* msg = static_cast<TNotifyUI*>(param);
      if (msg && msg->sType.CompareNoCase(DUI_MSGTYPE_CLICK) == 0) Close(0);
      return true;
    }));
  }
}

void WndBaseUI::OperateServiceEvent(OPERATION_DATA*, bool&) {}

LRESULT WndBaseUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kMsgShowWaiting) {
    ShowWaiting(wParam == 1);
  } else if (msg == WM_MOVE) {
    if (waiting_) waiting_->FollowParent();
  } else if (msg == WM_CLOSE) {
    if (waiting_) waiting_->Show(false);
  } else if (msg == kMsgRequestResult) {
    bool handled = false;
    auto* record = reinterpret_cast<OPERATION_DATA*>(wParam);
    if (record) {
      try {
        OperateServiceEvent(record, handled);
      } catch (const std::exception& e) {
        YXLOG(3, "%s", e.what());
        handled = false;
      }
    }
    if (handled) {
      delete record;
      return 0;
    }
  }
  return WindowImplBase::HandleMessage(msg, wParam, lParam);
}

void WndBaseUI::OnFinalMessage(HWND hwnd) {
  waiting_.Release();
  FreeQueuedResults(hwnd);
  WindowImplBase::OnFinalMessage(hwnd);
  CPageManage::Instance()->RemoveWindow(hwnd);
}

void WndBaseUI::ShowWaiting(bool show) {
  if (waiting_) waiting_->Show(show);
}

CControlUI* WndBaseUI::CreateControlFromXml(const CDuiString& xml) {
  CDialogBuilder builder;
  return builder.Create(xml, nullptr, nullptr, &m_pm, nullptr);
}

void WndBaseUI::SetControlText(const wchar_t* text, const wchar_t* controlName) {
  if (CControlUI* c = m_pm.FindControl(controlName)) c->SetText(text);
}

void WndBaseUI::CoverParent() {
  if (!m_hWnd || !parentWnd_ || !IsWindow(parentWnd_)) return;
  if (IsIconic(parentWnd_)) ::ShowWindow(parentWnd_, SW_RESTORE);
  RECT rc{};
  GetWindowRect(parentWnd_, &rc);
  MoveWindow(m_hWnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
}
