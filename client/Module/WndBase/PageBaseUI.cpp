#include "Module/WndBase/PageBaseUI.h"

#include <algorithm>

#include "Log/yx_log.h"
#include "Module/WndBase/PageManage.h"
#include "Module/WndBase/WndBaseUI.h"
#include "Module/WndBase/shell_open.h"
#include "MsgBox/MsgBox.h"
#include "RequestRecord/operation_data.h"
#include "Util/guarded_run.h"
#include "Util/path.h"
#include "Util/process_mutex.h"
#include "Util/text_convert.h"
#include "Module/WndBase/ResetPasswordHelper.h"
#include "win/process.h"

using namespace DuiLib;

CPageBaseUI::CPageBaseUI() {
  CPageManage* manager = CPageManage::Instance();
  pageId_ = manager->GetCurrentPageId();
  PageEntry entry = manager->GetEntry(pageId_);
  skinFile_ = entry.skinFile;
  title_ = entry.title;
  Create(nullptr, title_.c_str(), WS_VISIBLE | WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX, 0, 0, 0, 0, 0);
  ShowWindow(true, true);
  SetIcon(102);
  CenterWindow();
  ResetPasswordHelper::Instance()->AddWindow(this);
  constructed_ = true;
}

CPageBaseUI::~CPageBaseUI() {
  {
    std::lock_guard<std::mutex> lock(childrenLock_);
    children_.clear();
  }
  CPageManage::Instance()->ForgetPage(this);
}

void CPageBaseUI::Close(UINT code) { WindowImplBase::Close(code); }

void CPageBaseUI::InitPage(int, void*) {}

void CPageBaseUI::AddChildControl(const CDuiString& containerName, UControlBase* child) {
  if (!child || std::find(children_.begin(), children_.end(), child) != children_.end()) return;
  CControlUI* found = m_pm.FindControl(containerName);
  auto* container = found ? static_cast<IContainerUI*>(found->GetInterface(_T("IContainer"))) : nullptr;
  if (!container) {
    YXLOG(3, "not find container:%s", W2U(containerName.GetData()).c_str());
    return;
  }
  container->Add(child);
  children_.push_back(child);
}

void CPageBaseUI::CreateWaiting(const RECT& rect) {
  if (waiting_ || !m_hWnd) return;
  waiting_.Create(m_hWnd, rect);
}

void CPageBaseUI::ShowWaiting(bool show) {
  if (waiting_) waiting_->Show(show);
}

void CPageBaseUI::OnForcedUpdate(const std::string& message) {
  ReleaseClientMutex();
  MsgBoxParams params;
  params.parent = m_hWnd;
  params.text = ::Utf8ToWide(message);
  params.kind = 1;
  params.width = 300;
  params.height = 180;
  ShowMsgBox(params);
  std::wstring updater;
  const std::wstring parameters = L"Client " + std::to_wstring(GetCurrentProcessId());
  // Only a started updater ends the client; otherwise it runs on and holds its mutex again.
  if (util::Path::Instance()->GetUpdateExePath(updater) && !updater.empty() &&
      wndbase::StartProgram(updater, parameters)) {
    ShowWindow(false, true);
    PostQuitMessage(0);
    return;
  }
  CreateClientMutex();
}

LRESULT CPageBaseUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_MOVE) {
    if (waiting_) waiting_->FollowParent();
  } else if (msg == kMsgShowWaiting) {
    ShowWaiting(wParam == 1);
  } else if (msg == kMsgRequestResult && wParam) {
    auto* record = reinterpret_cast<OPERATION_DATA*>(wParam);
    if (record->resultCode == -7777) OnForcedUpdate(record->message);
    if (!closing_) {
      for (UControlBase* child : children_) {
        if (!child) continue;
        bool handled = false;
        // A panel that throws on a hostile reply has not handled it.
        if (!util::RunGuarded("panel result", [&] { child->OperateServiceEvent(msg, wParam, lParam, handled); }))
          handled = false;
        if (handled) {
          delete record;
          return 0;
        }
      }
    }
    bool handled = false;
    if (!util::RunGuarded("page result", [&] { OperateServiceEvent(msg, wParam, lParam, handled); })) handled = false;
    if (handled && record->requestType >= 0) {
      delete record;
      return 0;
    }
  }
  if (!closing_)
    for (UControlBase* child : children_)
      if (child) child->HandleMessage(msg, wParam, lParam);
  return WindowImplBase::HandleMessage(msg, wParam, lParam);
}

void CPageBaseUI::Notify(TNotifyUI& msg) {
  if (!closing_)
    for (UControlBase* child : children_)
      if (child) child->OnNotify(msg);
  WindowImplBase::Notify(msg);
}

void CPageBaseUI::OnFinalMessage(HWND hwnd) {
  closing_ = true;
  waiting_.Release();
  FreeQueuedResults(hwnd);
  WindowImplBase::OnFinalMessage(hwnd);
  if (constructed_) delete this;
}
