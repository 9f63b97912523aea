/*
 * Ties the exchange, template and renewal-queue windows to the rest of the client through
 * callbacks. InstallExchangeEntries puts them into the hooks of the batch menu and the device
 * area, and they open their windows over the main window passed in there. Running work reports
 * back in messages to the main window, which TakeMainWindowMessage consumes together with the
 * records they carry. The state kept here is the task list window, which OpenTasks reuses while it
 * lives and CloseExchangeEntries ends along with the workers.
 */
#include "PadExchange/exchange_entry.h"

#include <memory>

#include "DeviceOps/PopBatchUI.h"
#include "MsgBox/MsgBox.h"
#include "PadExchange/exchange_ui.h"
#include "PadExchange/lossless_ui.h"
#include "PadStore/pad_data_manager.h"
#include "PadTemplate/batch_copy_ui.h"
#include "PadTemplate/copy_dialogs.h"
#include "PadTemplate/pad_task_ui.h"
#include "PadTemplate/pad_template_manager.h"
#include "PadTemplate/template_records.h"
#include "PlayerManager/Macro/macro_run_manager.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "RenewalQueue/renewal_queue.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "devicelist/device_area_hooks.h"
#include "win/window.h"

namespace padexchange {

namespace {

void Box(HWND main, const wchar_t* text) {
  MsgBoxParams params;
  params.parent = main;
  params.text = text;
  params.width = 300;
  params.height = 180;
  ShowMsgBox(params);
}

// Hands out the slot itself, so that OpenTasks can put a new window into it and
// CloseExchangeEntries can empty it. The slot is empty until the task list is first opened.
std::unique_ptr<PadTaskUI>& TaskList() {
  static std::unique_ptr<PadTaskUI> list;
  return list;
}

// The template tasks: templates being made (from the store's template list) and the copy tasks found.
void OpenTasks(HWND mainWindow, POINT at) {
  // The object can outlast its window, so both are tested: once the window has been destroyed, a
  // new PadTaskUI replaces the old one.
  if (!TaskList() || !::IsWindow(TaskList()->GetHWND())) TaskList() = std::make_unique<PadTaskUI>(mainWindow, nullptr);
  std::vector<PadTaskUI::Task> tasks;
  std::vector<PadTemplateInfo> templates;
  PadDataManager::Instance()->CopyTemplates(templates);
  // Templates with status 0 are listed as being made, the rest are left out. Their rows carry -1
  // as the task id, while the copy rows below carry the task id and -1 in the first two fields, so
  // the two kinds can be told apart.
  for (const PadTemplateInfo& t : templates)
    if (t.status == 0) tasks.push_back({t.id, t.userPadId, -1, ::Utf8ToWide(t.name) + L" 制作中"});
  std::vector<PadCopyProgressData> copies;
  PadTemplateManager::Instance()->GetCopyTasks(copies);
  for (const PadCopyProgressData& c : copies)
    tasks.push_back({-1, -1, c.taskId, ::Utf8ToWide(c.padTemplateName) + L" 复制中"});
  TaskList()->SetTasks(tasks);
  TaskList()->ShowAt(at);
}

}  // namespace

void OpenExchange(HWND mainWindow, const std::vector<PadInfo>& pads, bool batch) {
  // Both refusals come before the window is built, so a refused call shows its message and has no
  // other effect.
  if (PlayWndMgr::Instance()->GetPlayCount() > 0) return Box(mainWindow, L"请先关闭播放窗口");
  if (!MacroRunManager::Instance()->IsEmpty()) return Box(mainWindow, L"宏命令正在进行时，请关闭宏命令再进行操作");
  // The window lives in this stack frame, which ShowModal holds until the exchange is closed.
  BatchExchangeDevUI window(mainWindow, batch);
  window.ShowPads(pads);
  window.ShowModal();
}

void InstallExchangeEntries(HWND mainWindow) {
  // The hooks are read, changed and written back, so callbacks that others have set in the same
  // structure stay in place.
  deviceops::BatchMenuHooks batch = deviceops::GetBatchMenuHooks();
  batch.exchange = [mainWindow](const std::vector<PadInfo>& pads) { OpenExchange(mainWindow, pads, true); };
  deviceops::SetBatchMenuHooks(std::move(batch));
  devlist::DeviceAreaHooks area = devlist::AreaHooks();
  area.openExchange = [mainWindow](const std::string& padCode) {
    PadInfo pad;
    // A result of 0 means that the pad was found; with an unknown code the click does nothing.
    if (PadDataManager::Instance()->GetPadByCode(pad, padCode) == 0) OpenExchange(mainWindow, {pad}, false);
  };
  area.openTasks = [mainWindow](POINT at) { OpenTasks(mainWindow, at); };
  // The poller reads whether the service offers templates to this account, then follows their making.
  PadTemplateManager::Instance()->ReqPadTemplateList(nullptr, true);
  area.templateEntrance = [] { return PadTemplateManager::Instance()->CopyEntrance(); };
  // The pad menu's template entries: making a template of its pad, and copying the chosen one onto it.
  area.templateMakeChecked = [mainWindow](const PadInfo& pad, int result, const std::string& message) {
    // Result 0 leads to the making window. Any other result is counted in the statistics and shown
    // with its code and the message that came with it.
    if (result == 0) return PadTemplateManager::Instance()->ShowMakeWindow(pad);
    util::Report::Instance()->ReportStatInfo("popover_failed_to_create_snapshot", "");
    PadTemplateErrorUI(mainWindow, L"此设备无法用于制作复制模板", result, ::Utf8ToWide(message)).ShowModal();
  };
  area.templateCopyChecked = [](const std::string& padCode, int64_t userPadId, int templateId,
                                const std::list<PadCopyCheckData>* checks) {
    PadTemplateManager::Instance()->StartCopyFromTemplate(padCode, userPadId, templateId, checks);
  };
  // A lossless renewal the device list retried goes back into the queue; one it cancelled leaves it.
  area.renewalQueued = [](int32_t key, int64_t padId, int64_t secondId, const std::string& text) {
    RenewalQueueHelper::Instance()->Add(key, padId, secondId, text);
  };
  area.renewalCancelled = [](int32_t key) { RenewalQueueHelper::Instance()->Remove(key); };
  // The callbacks for the device area take effect here, once the whole structure is filled.
  devlist::SetDeviceAreaHooks(std::move(area));
}

// For the record messages wParam is the address of a heap object, which has to be freed exactly
// once. A new message that carries a record needs its own case here, otherwise the default leaves
// the record unfreed.
bool TakeMainWindowMessage(HWND mainWindow, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case kMsgTemplateProgress: delete reinterpret_cast<TemplateProgressRecord*>(wParam); return true;
    case kMsgCopyTaskFound: delete reinterpret_cast<CopyTaskRecord*>(wParam); return true;
    case kMsgCopyProgress: delete reinterpret_cast<CopyProgressNotice*>(wParam); return true;
    case kMsgDataTransferProgress:
      // This list is handed on instead of deleted: the unique_ptr makes TakeProgress its owner.
      renewal::TakeProgress(
          std::unique_ptr<DataTransferProgressList>(reinterpret_cast<DataTransferProgressList*>(wParam)));
      return true;
    case kMsgLosslessExchangeStarted: return true;
    case kMsgExchangeSucceeded: {
      // The exchange window posts this message just before it closes itself, so the success box
      // belongs to the main window and not to a window that is going away.
      ExChangeMsgBoxUI box(mainWindow, true, L"");
      box.ShowModal();
      return true;
    }
    default: return false;
  }
}

void CloseExchangeEntries() {
  // The window is destroyed while its object still exists to take the last messages; the slot is
  // emptied afterwards.
  if (TaskList() && ::IsWindow(TaskList()->GetHWND())) ::DestroyWindow(TaskList()->GetHWND());
  TaskList().reset();
  RenewalQueueHelper::Instance()->Shutdown();
  PadTemplateManager::Instance()->Shutdown();
  if (PadBatchCopyUI* copy = PadTemplateManager::Instance()->CopyWindow()) ::DestroyWindow(copy->GetHWND());
}

}  // namespace padexchange
