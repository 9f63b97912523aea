#include "PadTemplate/pad_template_manager.h"

#include <algorithm>

#include "Log/yx_log.h"
#include "NetCore/data_manager.h"
#include "NetCore/http_request.h"
#include "NetCore/request_adapter.h"
#include "NetCore/sync_reply.h"
#include "PadStore/pad_data_manager.h"
#include "PadTemplate/batch_copy_ui.h"
#include "PadTemplate/copy_dialogs.h"
#include "PadTemplate/make_template_ui.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "RequestRecord/window_hooks.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "win/clock.h"
#include "win/window.h"

namespace {

constexpr int64_t kListThrottleMs = 5000;

bool SignedIn() { return CDataManager::Instance()->CopyUserRecord().userId != 0; }

}  // namespace

PadTemplateManager* PadTemplateManager::Instance() {
  // Lives to the process's end: its thread may still post when statics go.
  static PadTemplateManager* instance = new PadTemplateManager;
  return instance;
}

PadTemplateManager::PadTemplateManager() : BaseThread("pad_template_query") {}

void PadTemplateManager::WatchPad(int64_t userPadId) {
  if (userPadId < 0) return;
  {
    std::lock_guard lock(lock_);
    if (std::find(watchList_.begin(), watchList_.end(), userPadId) == watchList_.end()) watchList_.push_back(userPadId);
  }
  StartPolling();
}

void PadTemplateManager::StartPolling() {
  std::lock_guard lock(wakeLock_);
  if (!IsRunning()) bodyGeneration_ = generation_.load();
  Start();
}

void PadTemplateManager::UnwatchPad(int64_t userPadId) {
  if (userPadId < 0) return;
  std::lock_guard lock(lock_);
  auto it = std::find(watchList_.begin(), watchList_.end(), userPadId);
  if (it != watchList_.end()) watchList_.erase(it);
}

std::vector<int64_t> PadTemplateManager::WatchedPads() const {
  std::lock_guard lock(lock_);
  return watchList_;
}

bool PadTemplateManager::ReqPadTemplateList(HWND receiver, bool force) {
  if (!SignedIn()) return false;
  const int64_t now = static_cast<int64_t>(zu::win::clock::NowMs());
  if (!force && lastListRequestMs_ != 0 && now - lastListRequestMs_ < kListThrottleMs) return false;
  lastListRequestMs_ = now;
  if (!receiver) {
    listWanted_ = true;
    StartPolling();
    wake_.notify_all();
    return true;
  }
  RequestAdapter::Queue(RequestAdapter::NewRecord(kReqPadTemplateList, receiver), true);
  return true;
}

void PadTemplateManager::ShowMakeWindow(const PadInfo& pad) {
  HWND main = net::MainWindow();
  PadMakeTemplateUI window(main, pad);
  receiver_ = window.GetHWND();
  window.ShowModal();
  receiver_ = main;
}

void PadTemplateManager::StartCopyFromTemplate(const std::string& padCode, int64_t userPadId, int templateId,
                                               const std::list<PadCopyCheckData>* checks) {
  if (padCode.empty() || userPadId < 0 || templateId < 0) return;
  HWND main = net::MainWindow();
  if (!checks || checks->empty()) {
    util::Report::Instance()->ReportStatInfo("popover_failed_copy_from_snapshot", "");
    PadTemplateErrorUI(main, L"暂无可用复制模板", 0, L"此设备无法用于制作复制模板").ShowModal();
    return;
  }
  const PadCopyCheckData& first = checks->front();
  if (first.padCode != padCode) return;
  if (first.code != 0) {
    const std::wstring title = first.errorMsg.empty() ? L"暂无可用复制模板" : ::Utf8ToWide(first.errorMsg);
    PadTemplateErrorUI(main, title, first.code, L"此设备无法用于制作复制模板").ShowModal();
    return;
  }
  PadCopyRuleUI rule(main);
  rule.ShowModal();
  if (!rule.IsConfirmed()) return;
  PadCopyConfirmUI confirm(main, templateId, padCode);
  confirm.ShowModal();
  if (confirm.GetTaskId() < 0 || !confirm.IsStarted()) return;
  if (PlayWndMgr::Instance()->IsPlaying(padCode)) PlayWndMgr::Instance()->ClosePlayer(padCode);
  EnsureCopyWindow()->StartTask(templateId, confirm.GetTaskId(), userPadId);
}

void PadTemplateManager::OnCopyProgressList(std::unique_ptr<std::list<PadCopyProgressData>> list) {
  if (!list) return;
  HWND main = net::MainWindow();
  for (const PadCopyProgressData& entry : *list) {
    if (entry.taskId < 0 || entry.copyList.empty()) continue;
    {
      std::lock_guard lock(lock_);
      copyTasks_.push_back(entry);
    }
    auto* record = new CopyTaskRecord{entry.taskId, {}, entry.padTemplateName};
    for (const PadCopyItem& p : entry.copyList) record->userPadIds.push_back(p.userPadId);
    if (!main || !::PostMessageW(main, kMsgCopyTaskFound, reinterpret_cast<WPARAM>(record), 0)) delete record;
  }
}

void PadTemplateManager::GetCopyTasks(std::vector<PadCopyProgressData>& out) const {
  out.clear();
  std::lock_guard lock(lock_);
  out = copyTasks_;
}

PadBatchCopyUI* PadTemplateManager::EnsureCopyWindow() {
  if (!copyWindow_) copyWindow_ = new PadBatchCopyUI(net::MainWindow());
  return copyWindow_;
}

void PadTemplateManager::OpenCopyTask(int taskId) {
  if (taskId < 0) return;
  EnsureCopyWindow()->ReadTask(taskId);
}

void PadTemplateManager::ShowCopyWindow() { EnsureCopyWindow()->Show(); }

void PadTemplateManager::ReleaseCopyWindow() {
  delete copyWindow_;
  copyWindow_ = nullptr;
}

void PadTemplateManager::ReadEntrance() {
  if (!SignedIn()) return;
  OPERATION_DATA record(nullptr);
  record.requestType = kReqCopyPadTemplateEntrance;
  Json::Value data;
  if (net::SendForData(record, data) && data["entrance"].isInt()) copyEntrance_ = data["entrance"].asInt() == 1;
}

void PadTemplateManager::FetchTemplateList() {
  listWanted_ = false;
  if (!SignedIn()) return;
  OPERATION_DATA record(nullptr);
  record.requestType = kReqPadTemplateList;
  HttpRequest sender;
  if (sender.Req(&record) != 0) return;  // parsed: the store holds the new list
  std::vector<PadTemplateInfo> templates;
  PadDataManager::Instance()->CopyTemplates(templates);
  for (const PadTemplateInfo& t : templates)
    if (t.status == 0 && t.userPadId > 0) WatchPad(t.userPadId);
}

void PadTemplateManager::Publish(std::unique_ptr<TemplateProgressRecord> record) {
  HWND main = net::MainWindow();
  HWND receiver = receiver_.load();
  if (!receiver) receiver = main;
  if (receiver && receiver != main) {
    auto* copy = new TemplateProgressRecord(*record);
    if (!::PostMessageW(receiver, kMsgTemplateProgress, reinterpret_cast<WPARAM>(copy), 0)) delete copy;
  }
  if (main && ::PostMessageW(main, kMsgTemplateProgress, reinterpret_cast<WPARAM>(record.get()), 0)) record.release();
}

void PadTemplateManager::PollOnce() {
  std::string ids;
  {
    std::lock_guard lock(lock_);
    ids = padtemplate::JoinIds(watchList_);
  }
  if (ids.empty()) return;
  OPERATION_DATA record(nullptr);
  record.requestType = kReqLosslessRenewalProgress;
  record.AddParam("userPadIdsStr", ids);
  Json::Value data;
  if (!net::SendForData(record, data) || !data["rows"].isArray()) return;
  for (const Json::Value& row : data["rows"]) {
    auto progress = std::make_unique<TemplateProgressRecord>();
    if (!padtemplate::ReadProgressRow(row, *progress)) continue;
    if (padtemplate::SettleProgress(*progress)) UnwatchPad(progress->userPadId);
    Publish(std::move(progress));
  }
}

bool PadTemplateManager::SleepInterval(std::uint64_t generation) {
  const int seconds = std::max(1, pollIntervalSec_.load());
  std::unique_lock lock(wakeLock_);
  zu::win::clock::WaitFor(lock, wake_, static_cast<std::uint64_t>(seconds) * 1000,
                          [&] { return Ended(generation) || listWanted_.load(); });
  return !Ended(generation);
}

void PadTemplateManager::DoRun() {
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(wakeLock_);
    generation = bodyGeneration_;
  }
  if (Ended(generation)) return;
  ReadEntrance();
  FetchTemplateList();
  if (!receiver_.load()) receiver_ = net::MainWindow();
  while (!Ended(generation)) {
    if (listWanted_.load()) FetchTemplateList();
    PollOnce();
    if (!SleepInterval(generation)) break;
  }
}

void PadTemplateManager::Shutdown() {
  {
    std::lock_guard lock(wakeLock_);
    ++generation_;
  }
  wake_.notify_all();
  Stop();
  // The offer was the signed-in account's; the next sign-in reads it again.
  copyEntrance_ = false;
}
