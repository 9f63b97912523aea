/*
 * Shows the network test dialog and runs the test on a single worker thread. A click hands the
 * checked pad ids to the worker, whose log lines come back as posted messages, so the controls are
 * touched on the window's thread alone. A last message makes that thread join the worker. Closing
 * the window sets the stop flag, joins, and then frees the log lines still queued; in another
 * order the worker could post more after the queue was emptied.
 */
#include "NetworkTest/network_testing_ui.h"

#include <functional>
#include <vector>

#include "Module/WndBase/PageManage.h"
#include "Module/WndBase/ResetPasswordHelper.h"
#include "MsgBox/MsgBox.h"
#include "NetworkTest/network_test_run.h"
#include "Util/guarded_run.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "devicelist/pad_selection.h"
#include "PadStore/pad_data_manager.h"
#include "duilib/Control/UICombo.h"
#include "duilib/Control/UIEdit.h"
#include "duilib/Control/UIList.h"

using namespace DuiLib;

CNetworkTestingUI::CNetworkTestingUI(HWND parent) {
  Create(parent, _T("NetworkTestingUI"),
         WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU, 0);
  // A failed creation leaves the handle null; Run checks for that before it shows the dialog.
  if (!m_hWnd) return;
  if (CControlUI* count = m_pm.FindControl(_T("lab_cnt")))
    count->SetText((L"有勾选" + std::to_wstring(devlist::CheckedPads::Instance().Count()) + L"台").c_str());
  CenterWindow();
  util::Report::Instance()->ReportStatInfo("btcnetcheckdialog_show", "");
  ResetPasswordHelper::Instance()->AddWindow(this);
}

// The flag is set before the join, which would otherwise last until every probe was done.
// Destroying a thread that is still joinable would end the process. After WM_DESTROY has done this
// work the call finds no worker and returns.
CNetworkTestingUI::~CNetworkTestingUI() {
  stop_ = true;
  StopTest();
}

void CNetworkTestingUI::InitWindow() {
  // The delegate holds its own copy of onClick, since clicks come long after this function has
  // returned. A control absent from the skin is skipped.
  auto bind = [this](const wchar_t* name, std::function<void(CControlUI*)> onClick) {
    if (CControlUI* control = m_pm.FindControl(name))
      control->OnNotify += MakeDelegate(std::function<bool(void*)>([onClick](void* param) {
        auto* msg = static_cast<TNotifyUI*>(param);
        if (msg->sType == DUI_MSGTYPE_CLICK) onClick(msg->pSender);
        return true;
      }));
  };
  bind(L"btn_network_testing", [this](CControlUI* button) { OnTestClick(button); });
  bind(L"btn_close", [this](CControlUI*) { Close(6); });
  FillGroupCombo();
}

void CNetworkTestingUI::FillGroupCombo() {
  auto* combo = static_cast<CComboUI*>(m_pm.FindControl(_T("combo_device_group")));
  if (!combo) return;
  combo->RemoveAll();
  std::vector<PadGroupInfo> groups;
  PadDataManager::Instance()->GetGroups(groups);
  for (const PadGroupInfo& group : groups) {
    auto* item = new CListLabelElementUI;
    item->SetFixedHeight(25);
    item->SetFixedWidth(165);
    // The group id travels in the item's tag, so it can be had from the item without going by the
    // displayed name.
    item->SetTag(static_cast<UINT_PTR>(group.groupId));
    item->SetText(::Utf8ToWide(group.groupName).c_str());
    combo->Add(item);
  }
  if (combo->GetCount() > 0) combo->SelectItem(0);
  combo->SetFocus();
}

// The string's ownership passes to the message: the kMsgLog handler or DropQueuedLogs frees it, or
// this function when posting fails. Posting matters, because a blocking send from the worker would
// deadlock with StopTest, where the window's thread waits for that worker.
void CNetworkTestingUI::PostLog(const std::string& utf8, bool clear) {
  auto* text = new std::wstring(::Utf8ToWide(utf8));
  if (!m_hWnd || !::PostMessageW(m_hWnd, kMsgLog, clear ? 1 : 0, reinterpret_cast<LPARAM>(text))) delete text;
}

// Must not run on the worker, which cannot join itself. Resetting the pointer is what tells
// OnTestClick that no test is running.
void CNetworkTestingUI::StopTest() {
  if (!worker_) return;
  if (worker_->joinable()) worker_->join();
  worker_.reset();
}

void CNetworkTestingUI::OnTestClick(CControlUI* button) {
  button->SetEnabled(false);
  util::Report::Instance()->ReportStatInfo("btcnetcheckdialog_confirm_click", "");
  if (worker_) {
    MsgBoxParams box;
    box.parent = m_hWnd;
    box.text = L"正在测试中. 请稍后再试.";
    box.width = 300;
    box.height = 180;
    ShowMsgBox(box);
    return;
  }
  if (PadDataManager::Instance()->GetPadCount() < 1) {
    PostLog("目前检测到没有云手机...\r\n", true);
    StopTest();
    return;
  }
  // The selection is copied on the window's thread and moved into the worker, so later changes to
  // the checks do not reach a running test.
  std::vector<int64_t> pads = devlist::CheckedPads::Instance().Ids();
  worker_ = std::make_unique<std::thread>([this, pads = std::move(pads)] {
    // The finish message is posted after the guarded part, not inside it, so it does not depend on
    // how far the test got.
    util::RunGuarded("network test", [&] {
      PostLog("", true);
      const nettest::RunSummary summary =
          nettest::RunNetworkTest(pads, stop_, [this](const std::string& line) { PostLog(line, false); });
      PostLog(nettest::SummaryLine(summary), false);
    });
    ::PostMessageW(m_hWnd, kMsgFinished, 0, 0);
  });
}

LRESULT CNetworkTestingUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kMsgFinished) {
    // Posting this message is the worker's last act, so the join here is short.
    StopTest();
    return 0;
  }
  if (msg == kMsgLog) {
    // Takes the string back at once, so it is freed even when the log control is not found.
    std::unique_ptr<std::wstring> text(reinterpret_cast<std::wstring*>(lParam));
    if (auto* log = static_cast<CRichEditUI*>(m_pm.FindControl(_T("edit_network_log")))) {
      // A wParam of 1 empties the log first; the worker's opening PostLog("", true) clears the
      // previous text this way.
      if (wParam == 1) log->SetText(_T(""));
      log->AppendText(text->c_str());
    }
  } else if (msg == WM_DESTROY) {
    // The worker is asked to stop and waited for before the window goes; its last lines are dropped.
    stop_ = true;
    StopTest();
    DropQueuedLogs();
  }
  return WindowImplBase::HandleMessage(msg, wParam, lParam);
}

// Call after the worker has been joined. Each queued kMsgLog carries a heap string that would leak
// if the message vanished with the window; kMsgFinished carries nothing and needs no such care.
void CNetworkTestingUI::DropQueuedLogs() {
  MSG queued;
  while (::PeekMessageW(&queued, m_hWnd, kMsgLog, kMsgLog, PM_REMOVE))
    delete reinterpret_cast<std::wstring*>(queued.lParam);
}

// Undoes the AddModalWindow of Run once the window is gone.
void CNetworkTestingUI::OnFinalMessage(HWND hwnd) {
  CPageManage::Instance()->RemoveModalWindow(hwnd);
  WindowImplBase::OnFinalMessage(hwnd);
}

// The dialog lives on this stack frame, so ShowModal has to return before its destructor runs.
void CNetworkTestingUI::Run(HWND parent) {
  CNetworkTestingUI dialog(parent);
  if (!dialog.GetHWND()) return;
  CPageManage::Instance()->AddModalWindow(dialog.GetHWND());
  dialog.ShowModal();
}
