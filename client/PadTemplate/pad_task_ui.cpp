#include "PadTemplate/pad_task_ui.h"

#include "MsgBox/MsgBox.h"
#include "NetCore/request_adapter.h"
#include "PadTemplate/cancel_notice.h"
#include "PadTemplate/pad_template_manager.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "RequestRecord/window_hooks.h"
#include "Util/text_convert.h"
#include "duilib/Layout/UILayouts.h"
#include "win/window.h"

using namespace DuiLib;

namespace {
constexpr int kWidth = 312;
constexpr int kCodeNotMaking = 1106241;
}  // namespace

PadTaskUI::PadTaskUI(HWND parent, PadTaskUINotify* owner)
    : WndBaseUI(parent, L"Template/PadTaskUI.xml", L"PadTaskUI", WaitingRect{}, WS_POPUP, WS_EX_TOOLWINDOW),
      owner_(owner) {}

int PadTaskUI::HeightFor(int rows) {
  if (rows < 1) return 64;
  if (rows < 5) return 40 * rows + 24;
  return 184;
}

int PadTaskUI::RowCount() const {
  auto* layout = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"layout"));
  return layout ? layout->GetCount() : 0;
}

void PadTaskUI::Refit() {
  const int n = RowCount();
  if (CControlUI* empty = m_pm.FindControl(L"empty_layout")) empty->SetVisible(n < 1);
  if (CControlUI* layout = m_pm.FindControl(L"layout")) layout->SetVisible(n > 0);
  RECT rc{};
  ::GetWindowRect(m_hWnd, &rc);
  ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, m_pm.GetDPIObj()->Scale(HeightFor(n)),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  if (owner_) owner_->OnTaskCountChanged(n);
}

void PadTaskUI::ShowAt(POINT at) {
  CDPI* dpi = m_pm.GetDPIObj();
  const int width = dpi->Scale(kWidth);
  ::SetWindowPos(m_hWnd, nullptr, at.x - width / 2, at.y + 8, width, dpi->Scale(HeightFor(RowCount())), SWP_NOZORDER);
  ::ShowWindow(m_hWnd, SW_SHOW);
}

void PadTaskUI::Clear() {
  if (auto* layout = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"layout"))) layout->RemoveAll();
  {
    std::lock_guard lock(lock_);
    byTemplate_.clear();
  }
  Refit();
}

void PadTaskUI::SetTasks(const std::vector<Task>& tasks) {
  Clear();
  auto* layout = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"layout"));
  if (!layout) return;
  for (const Task& t : tasks) {
    CControlUI* row = CreateControlFromXml(L"Template/PadTaskItem.xml");
    if (!row) continue;
    layout->Add(row);
    row->SetTag(static_cast<UINT_PTR>(t.templateId >= 0 ? t.templateId : -1));
    if (auto* label = m_pm.FindSubControlByName(row, L"task_label")) label->SetText(t.text.c_str());
    if (auto* button = m_pm.FindSubControlByName(row, L"task_btn")) {
      const bool making = t.templateId >= 0;
      button->SetText(making ? L"停止制作" : L"查看");
      button->SetTag(static_cast<UINT_PTR>(making ? t.templateId : t.taskId));
      button->SetUserData(making ? std::to_wstring(t.userPadId).c_str() : L"");
      button->AddCustomAttribute(L"kind", making ? L"stop" : L"copy");
    }
    if (t.templateId >= 0) {
      std::lock_guard lock(lock_);
      byTemplate_[t.templateId] = t;
    }
  }
  Refit();
}

void PadTaskUI::StopMaking(int templateId, int64_t userPadId) {
  if (templateId < 0 || userPadId < 0) return;
  OPERATION_DATA* r = RequestAdapter::NewRecord(kReqStopMakePadTemplate, m_hWnd);
  r->AddParam("padTemplateId", std::to_string(templateId));
  r->ctx[0] = templateId;
  r->ctx[1] = userPadId;
  ShowWaiting(true);
  RequestAdapter::Queue(r, true);
}

void PadTaskUI::ShowCopyWindow(int taskId) {
  if (taskId < 0) return;
  ::ShowWindow(m_hWnd, SW_HIDE);
  PadTemplateManager::Instance()->ShowCopyWindow();
}

void PadTaskUI::OpenCopyTask(int taskId) {
  if (taskId >= 0) PadTemplateManager::Instance()->OpenCopyTask(taskId);
}

void PadTaskUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender && msg.pSender->GetName() == L"task_btn") {
    const wchar_t* kind = msg.pSender->GetCustomAttribute(L"kind");
    const int id = static_cast<int>(msg.pSender->GetTag());
    if (kind && std::wstring(kind) == L"stop")
      StopMaking(id, std::wcstoll(msg.pSender->GetUserData().GetData(), nullptr, 10));
    else
      ShowCopyWindow(id);
    return;
  }
  WndBaseUI::Notify(msg);
}

LRESULT PadTaskUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KILLFOCUS) {
    ::ShowWindow(m_hWnd, SW_HIDE);
    if (owner_) owner_->OnTaskListHidden();
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

void PadTaskUI::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  if (record->requestType != kReqStopMakePadTemplate) return;
  handled = true;
  ShowWaiting(false);
  if (record->resultCode != 0 && record->resultCode != kCodeNotMaking) {
    MsgBoxParams params;
    params.parent = net::MainWindow();
    params.text = ::Utf8ToWide(record->message) + L"(" + std::to_wstring(record->resultCode) + L")";
    params.width = 300;
    params.height = 180;
    ShowMsgBox(params);
    return;
  }
  const int templateId = static_cast<int>(record->ctx[0]);
  {
    std::lock_guard lock(lock_);
    byTemplate_.erase(templateId);
  }
  if (auto* layout = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"layout")))
    for (int i = 0; i < layout->GetCount(); ++i)
      if (layout->GetItemAt(i)->GetTag() == static_cast<UINT_PTR>(templateId)) {
        layout->RemoveAt(i);
        break;
      }
  Refit();
  if (record->ctx[1] >= 0) PadTemplateManager::Instance()->UnwatchPad(record->ctx[1]);
  PadCancelMsgBox::Show(net::MainWindow() ? net::MainWindow() : m_hWnd);
}
