#include "PadTemplate/batch_copy_ui.h"

#include <algorithm>
#include <cstdio>

#include "MsgBox/MsgBox.h"
#include "NetCore/request_adapter.h"
#include "PadStore/pad_data_manager.h"
#include "PadTemplate/copy_dialogs.h"
#include "PadTemplate/pad_template_manager.h"
#include "PadTemplate/template_records.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/message_window.h"
#include "Util/monitor_report.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Control/UIList.h"
#include "duilib/Layout/UILayouts.h"
#include "win/window.h"

using namespace DuiLib;

namespace {

constexpr int kTemplateRowGap = 16;
constexpr int kTemplateListMaxHeight = 224;

std::wstring Format(const wchar_t* format, int a, int b = 0) {
  wchar_t text[64];
  std::swprintf(text, 64, format, a, b);
  return text;
}

bool Copyable(const PadTemplateInfo& t) { return t.status != 0 && t.status != 4 && t.status != 5 && t.status != 6; }

void Report(const char* event, const std::string& params = "") {
  util::Report::Instance()->ReportStatInfo(event, params);
}

std::string ResultJson(int total, int successes, int failures, bool full) {
  char text[160];
  std::snprintf(text, sizeof text, "{\"copyCount\":%d,\"successCount\":%d,\"failuresCount\":%d,\"isFullySuccess\":%s}",
                total, successes, failures, full ? "true" : "false");
  return text;
}

// What a template row says of its template's state.
std::pair<std::wstring, DWORD> StateText(const PadTemplateInfo& t) {
  switch (t.status) {
    case 0: return {L"制作中", 0xFF4060FF};
    case 1: return {L"未使用", 0xFF12B212};
    case 2: return {L"复制中", 0xFFFF6600};
    case 3:
      return {t.mountTemplatePadCount > 0 ? std::to_wstring(t.mountTemplatePadCount) + L"台云手机使用中" : L"",
              0xFF12B212};
    case 4: return {L"删除中", 0xFFFF015B};
    case 5: return {L"失败（" + ::Utf8ToWide(t.failReason) + L"）", 0xFF4A4A4A};
    default: return {L"", 0xFF4A4A4A};
  }
}

}  // namespace

PadBatchCopyUI::PadBatchCopyUI(HWND mainWindow)
    : WndBaseUI(mainWindow, L"Template/PadBatchCopyUI.xml", L"PadBatchCopyUI", WaitingRect{0, 40, 680, 520}, WS_POPUP,
                WS_EX_TOOLWINDOW),
      main_(mainWindow) {
  Init();
}

void PadBatchCopyUI::Init() {
  if (CControlUI* layout = m_pm.FindControl(L"template_layout")) layout->SetFixedHeight(198);
  SetMode(kIdle);
  OPERATION_DATA* rule = RequestAdapter::NewRecord(kReqPadCopyRule, m_hWnd);
  rule->result = std::string();
  RequestAdapter::Queue(rule, true);
}

void PadBatchCopyUI::SetMode(int mode) {
  if (mode != 1) mode_ = mode;
  auto* cancel = m_pm.FindControl(L"cancel_btn");
  auto* copy = m_pm.FindControl(L"copy_btn");
  auto* numbers = m_pm.FindControl(L"number_layout");
  auto* refresh = m_pm.FindControl(L"refresh_btn");
  if (!cancel || !copy) return;
  if (numbers) numbers->SetVisible(mode == kCopying || mode == kFinished);
  if (refresh && mode == kCopying) refresh->SetVisible(false);
  if (refresh && mode == kFinished) refresh->SetVisible(failureCount_ > 0);
  if (refresh && (mode == kIdle || mode == kReady)) refresh->SetVisible(false);
  cancel->SetVisible(mode != kFinished);
  if (mode == kIdle || mode == kReady) cancel->SetText(L"取消");
  if (mode == kCopying || mode == kFinished) cancel->SetText(L"后台运行");
  copy->SetText(mode == kFinished ? L"完成" : L"开始复制");
  copy->SetEnabled(mode == kReady || mode == kFinished);
}

void PadBatchCopyUI::StartTimer() {
  StopTimer();
  int seconds = PadTemplateManager::Instance()->GetPollInterval();
  if (seconds < 0) seconds = 5;
  ::SetTimer(m_hWnd, kProgressTimer, static_cast<UINT>(seconds) * 1000, nullptr);
  timerOn_ = true;
}

void PadBatchCopyUI::StopTimer() {
  if (timerOn_) ::KillTimer(m_hWnd, kProgressTimer);
  timerOn_ = false;
}

void PadBatchCopyUI::Reset() {
  StopTimer();
  for (const wchar_t* name : {L"enable_pad_list", L"unable_pad_list", L"template_list"})
    if (auto* c = dynamic_cast<CContainerUI*>(m_pm.FindControl(name))) c->RemoveAll();
  if (CControlUI* empty = m_pm.FindControl(L"app_empty_layout")) empty->SetVisible(true);
  if (CControlUI* list = m_pm.FindControl(L"template_list")) list->SetVisible(false);
  successCount_ = failureCount_ = copyingCount_ = 0;
  taskId_ = -1;
  templateId_ = -1;
  templates_.clear();
  {
    std::lock_guard lock(lock_);
    candidates_.clear();
  }
  failedUserPadIds_.clear();
  SetMode(kIdle);
  ShowCounters();
}

void PadBatchCopyUI::Show() {
  ::ShowWindow(m_hWnd, SW_SHOW);
  if (main_) ::EnableWindow(main_, FALSE);
  bool empty;
  {
    std::lock_guard lock(lock_);
    empty = candidates_.empty();
  }
  if (empty && mode_ != kFinished) {
    Reset();
    ShowWaiting(true);
    OPERATION_DATA* r = RequestAdapter::NewRecord(kReqCopyPadProgress, m_hWnd);
    r->ctx[0] = -1;
    r->result = std::list<PadCopyProgressData>();
    RequestAdapter::Queue(r, true);
  }
}

void PadBatchCopyUI::Hide(bool reset) {
  if (reset) Reset();
  if (main_) ::EnableWindow(main_, TRUE);
  ::ShowWindow(m_hWnd, SW_HIDE);
}

void PadBatchCopyUI::ChoosePads(const std::vector<PadInfo>& pads) {
  Reset();
  chosenCodes_.clear();
  for (const PadInfo& p : pads)
    if (!p.padCode.empty()) chosenCodes_.push_back(p.padCode);
  ::ShowWindow(m_hWnd, SW_SHOW);
  if (main_) ::EnableWindow(main_, FALSE);
  ShowWaiting(true);
  RequestAdapter::Queue(RequestAdapter::NewRecord(kReqPadTemplateList, m_hWnd), true);
}

void PadBatchCopyUI::StartTask(int templateId, int taskId, int64_t userPadId) {
  PadInfo pad;
  if (templateId < 0 || taskId < 0 || userPadId < 0 || PadDataManager::Instance()->GetPadById(pad, userPadId) != 0)
    return;
  Reset();
  Candidate c{pad.padCode, userPadId, pad.padName, "", pad.padType, true};
  {
    std::lock_guard lock(lock_);
    candidates_.push_back(c);
  }
  AddPadRow(c, true);
  std::vector<PadTemplateInfo> all;
  PadDataManager::Instance()->CopyTemplates(all);
  PadTemplateInfo chosen;
  chosen.id = templateId;
  for (const auto& t : all)
    if (t.id == templateId) chosen = t;
  templates_ = {chosen};
  AddTemplateRow(chosen, true);
  templateId_ = templateId;
  templateName_ = chosen.name;
  taskId_ = taskId;
  copyingCount_ = 1;
  SetMode(kCopying);
  ShowCounters();
  if (main_) {
    auto* record = new CopyTaskRecord{taskId, {static_cast<int>(userPadId)}, chosen.name};
    if (!::PostMessageW(main_, kMsgCopyTaskFound, reinterpret_cast<WPARAM>(record), 0)) delete record;
  }
  StartTimer();
}

void PadBatchCopyUI::ReadTask(int taskId) {
  OPERATION_DATA* r = RequestAdapter::NewRecord(kReqReadLosslessRenewalTask, m_hWnd);
  r->AddParam("taskIds", std::to_string(taskId));
  r->ctx[0] = taskId;
  RequestAdapter::Queue(r, true);
}

std::string PadBatchCopyUI::CopyCodes() const {
  std::lock_guard lock(lock_);
  std::string codes;
  for (const Candidate& c : candidates_) {
    if (!c.copyable) continue;
    if (!codes.empty()) codes += ',';
    codes += c.padCode;
  }
  return codes;
}

void PadBatchCopyUI::AddPadRow(const Candidate& c, bool copyable) {
  auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(copyable ? L"enable_pad_list" : L"unable_pad_list"));
  if (!list) return;
  CControlUI* row = CreateControlFromXml(L"Template/PadCopytem.xml");
  if (!row) return;
  row->SetTag(static_cast<UINT_PTR>(c.userPadId));
  list->Add(row);
  if (auto* name = m_pm.FindSubControlByName(row, L"pad_name_label")) name->SetText(::Utf8ToWide(c.padName).c_str());
  if (auto* type = m_pm.FindSubControlByName(row, L"pad_type_ctrl")) type->SetText(::Utf8ToWide(c.padType).c_str());
  if (auto* time = m_pm.FindSubControlByName(row, L"pad_time_label")) time->SetText(::Utf8ToWide(c.padCode).c_str());
  if (auto* del = m_pm.FindSubControlByName(row, L"pad_delete_btn")) del->SetTag(static_cast<UINT_PTR>(c.userPadId));
}

void PadBatchCopyUI::AddTemplateRow(const PadTemplateInfo& t, bool selected) {
  auto* list = dynamic_cast<CListUI*>(m_pm.FindControl(L"template_list"));
  if (!list) return;
  CControlUI* row = CreateControlFromXml(L"Template/TemplateCopyItem.xml");
  if (!row) return;
  row->SetTag(static_cast<UINT_PTR>(t.id));
  list->Add(row);
  if (auto* name = m_pm.FindSubControlByName(row, L"name_label")) name->SetText(::Utf8ToWide(t.name).c_str());
  if (auto* state = dynamic_cast<CLabelUI*>(m_pm.FindSubControlByName(row, L"state_label"))) {
    auto [text, colour] = StateText(t);
    state->SetText(text.c_str());
    state->SetTextColor(colour);
  }
  if (auto* space = m_pm.FindSubControlByName(row, L"space_label")) {
    char size[32];
    std::snprintf(size, sizeof size, "%.1fGB", static_cast<double>(t.size) / (1024.0 * 1024 * 1024));
    space->SetText(::Utf8ToWide(size).c_str());
  }
  if (auto* system = m_pm.FindSubControlByName(row, L"system_label"))
    system->SetText(::Utf8ToWide(t.romVersion).c_str());
  if (auto* empty = m_pm.FindControl(L"app_empty_layout")) empty->SetVisible(false);
  list->SetVisible(true);
  int height = 0;
  for (int i = 0; i < list->GetCount(); ++i) height += list->GetItemAt(i)->GetFixedHeight() + kTemplateRowGap;
  list->SetFixedHeight(std::min(height, kTemplateListMaxHeight));
  if (selected) list->SelectItem(list->GetCount() - 1, false, false);
}

void PadBatchCopyUI::ShowTemplates() {
  auto* list = dynamic_cast<CListUI*>(m_pm.FindControl(L"template_list"));
  if (list) list->RemoveAll();
  std::vector<PadTemplateInfo> all;
  PadDataManager::Instance()->CopyTemplates(all);
  templates_.clear();
  for (const auto& t : all)
    if (Copyable(t)) templates_.push_back(t);
  const int chosen =
      templates_.empty() ? -1 : std::min<int>(selectedTemplate_, static_cast<int>(templates_.size()) - 1);
  for (size_t i = 0; i < templates_.size(); ++i) AddTemplateRow(templates_[i], static_cast<int>(i) == chosen);
  if (CControlUI* empty = m_pm.FindControl(L"app_empty_layout")) empty->SetVisible(templates_.empty());
  if (list) list->SetVisible(!templates_.empty());
  if (chosen >= 0) SelectTemplate(chosen);
}

void PadBatchCopyUI::SelectTemplate(int index) {
  if (index < 0 || index >= static_cast<int>(templates_.size()) || mode_ == kCopying || mode_ == kFinished) return;
  selectedTemplate_ = index;
  templateId_ = templates_[static_cast<size_t>(index)].id;
  templateName_ = templates_[static_cast<size_t>(index)].name;
  char params[96];
  std::snprintf(params, sizeof params, "{\"snapshotSize\":%lld,\"snapshotOSVersion\":\"%s\"}",
                static_cast<long long>(templates_[static_cast<size_t>(index)].size),
                templates_[static_cast<size_t>(index)].romVersion.substr(0, 32).c_str());
  Report("choose_template_to_copy", params);
  CheckSelected();
}

void PadBatchCopyUI::CheckSelected() {
  if (templateId_ < 0 || chosenCodes_.empty()) return;
  std::string codes;
  for (const std::string& c : chosenCodes_) codes += (codes.empty() ? "" : ",") + c;
  for (const wchar_t* name : {L"enable_pad_list", L"unable_pad_list"})
    if (auto* c = dynamic_cast<CContainerUI*>(m_pm.FindControl(name))) c->RemoveAll();
  {
    std::lock_guard lock(lock_);
    candidates_.clear();
  }
  OPERATION_DATA* r = RequestAdapter::NewRecord(kReqCheckCopyPadTemplate, m_hWnd);
  r->AddParam("padCodes", codes);
  r->AddParam("padTemplateId", std::to_string(templateId_));
  r->result = std::list<PadCopyCheckData>();
  ShowWaiting(true);
  RequestAdapter::Queue(r, true);
}

void PadBatchCopyUI::ShowChecks(const std::list<PadCopyCheckData>& checks) {
  for (const PadCopyCheckData& d : checks) {
    Candidate c{d.padCode, d.userPadId, d.padName, d.mountPadTemplateName, d.padType, d.code == 0};
    {
      std::lock_guard lock(lock_);
      if (std::any_of(candidates_.begin(), candidates_.end(),
                      [&](const Candidate& k) { return k.userPadId == c.userPadId; }))
        continue;
      candidates_.push_back(c);
    }
    AddPadRow(c, c.copyable);
  }
  int enable = 0, all = 0;
  {
    std::lock_guard lock(lock_);
    all = static_cast<int>(candidates_.size());
    enable = static_cast<int>(
        std::count_if(candidates_.begin(), candidates_.end(), [](const Candidate& c) { return c.copyable; }));
  }
  if (auto* o = m_pm.FindControl(L"enable_copy_opt")) o->SetText(Format(L"可复制(%d/%d)", enable, all).c_str());
  if (auto* o = m_pm.FindControl(L"unable_copy_opt")) o->SetText(Format(L"不可复制(%d/%d)", all - enable, all).c_str());
  SetMode(enable > 0 ? kReady : kIdle);
}

void PadBatchCopyUI::ShowCounters() {
  if (auto* c = m_pm.FindControl(L"success_label")) c->SetText(Format(L"成功%d台", successCount_).c_str());
  if (auto* c = m_pm.FindControl(L"fail_label")) c->SetText(Format(L"失败%d台", failureCount_).c_str());
  if (auto* c = m_pm.FindControl(L"copy_label")) c->SetText(Format(L"复制中%d台", copyingCount_).c_str());
}

CControlUI* PadBatchCopyUI::RowOf(int64_t userPadId) const {
  for (const wchar_t* name : {L"enable_pad_list", L"unable_pad_list"}) {
    auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(name));
    if (!list) continue;
    for (int i = 0; i < list->GetCount(); ++i)
      if (list->GetItemAt(i)->GetTag() == static_cast<UINT_PTR>(userPadId)) return list->GetItemAt(i);
  }
  return nullptr;
}

void PadBatchCopyUI::ProgressStep(const PadCopyProgressData& entry) {
  if (entry.taskId != taskId_) return;
  // Counted afresh on every tick, the failed pads too: the retry's list names each failed pad once.
  int successes = 0, failures = 0, copying = 0;
  std::vector<int64_t> failed;
  for (const PadCopyItem& p : entry.copyList) {
    if (p.userPadId < 0) continue;
    CControlUI* row = RowOf(p.userPadId);
    CControlUI* result = row ? m_pm.FindSubControlByName(row, L"result_label") : nullptr;
    if (p.copyStatus == 2) {
      ++successes;
      if (result) {
        result->SetText(L"成功");
        result->SetVisible(true);
      }
      PadDataManager::Instance()->ClearCopyMark(p.userPadId);
      ConfigThread::Instance()->AddPad(p.userPadId);
    } else if (p.copyStatus == 3) {
      ++failures;
      failed.push_back(p.userPadId);
      if (result) {
        result->SetText(p.failReason.empty() ? L"失败" : ::Utf8ToWide(p.failReason).c_str());
        result->SetVisible(true);
      }
      PadCopyMark mark;
      mark.state = 3;
      mark.taskNumber = taskId_;
      mark.text = p.failReason;
      PadDataManager::Instance()->SetCopyMark(p.userPadId, mark);
    } else {
      ++copying;
      if (result) result->SetVisible(false);
    }
  }
  successCount_ = successes;
  failureCount_ = failures;
  copyingCount_ = copying;
  failedUserPadIds_ = padtemplate::JoinIds(failed);
  const int total = successes + failures + copying;
  const int progress = total == 0 ? 0 : (successes + failures) * 100 / total;
  ShowCounters();
  if (auto* list = dynamic_cast<CListUI*>(m_pm.FindControl(L"template_list"))) {
    const int sel = list->GetCurSel();
    if (CControlUI* row = list->GetItemAt(sel < 0 ? 0 : sel))
      if (auto* p = m_pm.FindSubControlByName(row, L"progress"))
        p->SetText(Format(progress > 99 ? L"完成(%d/%d)" : L"复制中(%d/%d)", successes + failures, total).c_str());
  }
  int enableRows = 0;
  if (auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"enable_pad_list"))) enableRows = list->GetCount();
  if (main_) {
    auto* notice = new CopyProgressNotice{taskId_, progress, false, enableRows == successes, entry.taskStop};
    if (!::PostMessageW(main_, kMsgCopyProgress, reinterpret_cast<WPARAM>(notice), 0)) delete notice;
  }
  if (progress > 99) {
    StopTimer();
    SetMode(kFinished);
    Report("popover_copy_complete", ResultJson(total, successes, failures, total == successes));
  }
}

void PadBatchCopyUI::RebuildFrom(const PadCopyProgressData& entry) {
  Reset();
  taskId_ = entry.taskId;
  templateId_ = entry.padTemplateId;
  templateName_ = entry.padTemplateName;
  for (const PadCopyItem& p : entry.copyList) {
    Candidate c{p.padCode, p.userPadId, p.padName, entry.padTemplateName, p.padType, true};
    {
      std::lock_guard lock(lock_);
      candidates_.push_back(c);
    }
    AddPadRow(c, true);
  }
  PadTemplateInfo t;
  t.id = entry.padTemplateId;
  t.name = entry.padTemplateName;
  t.romVersion = entry.romVersion;
  t.status = 2;
  templates_ = {t};
  AddTemplateRow(t, true);
  SetMode(kCopying);
  ProgressStep(entry);
  if (mode_ == kCopying) StartTimer();
}

void PadBatchCopyUI::StartCopy() {
  if (templateId_ < 0) return;
  const std::string codes = CopyCodes();
  if (codes.empty()) return;
  PadCopyConfirmUI confirm(m_hWnd, templateId_, codes);
  confirm.ShowModal();
  if (confirm.GetTaskId() < 0 || !confirm.IsStarted()) return;
  std::vector<int> ids;
  {
    std::lock_guard lock(lock_);
    for (const Candidate& c : candidates_) {
      if (!c.copyable) continue;
      ids.push_back(static_cast<int>(c.userPadId));
      if (PlayWndMgr::Instance()->IsPlaying(c.padCode)) PlayWndMgr::Instance()->ClosePlayer(c.padCode);
    }
  }
  taskId_ = confirm.GetTaskId();
  int rows = 0;
  if (auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"enable_pad_list"))) {
    rows = list->GetCount();
    for (int i = 0; i < rows; ++i)
      if (auto* del = m_pm.FindSubControlByName(list->GetItemAt(i), L"pad_delete_btn")) del->SetVisible(false);
  }
  copyingCount_ = rows;
  if (auto* list = dynamic_cast<CListUI*>(m_pm.FindControl(L"template_list")))
    if (CControlUI* row = list->GetItemAt(std::max(0, list->GetCurSel())))
      if (auto* p = m_pm.FindSubControlByName(row, L"progress")) p->SetText(Format(L"复制中(%d/%d)", 0, rows).c_str());
  SetMode(kCopying);
  ShowCounters();
  if (main_) {
    auto* record = new CopyTaskRecord{taskId_, ids, templateName_};
    if (!::PostMessageW(main_, kMsgCopyTaskFound, reinterpret_cast<WPARAM>(record), 0)) delete record;
  }
  StartTimer();
}

void PadBatchCopyUI::Retry() {
  Report("click_retry_copy");
  if (taskId_ < 0 || failedUserPadIds_.empty()) return;
  OPERATION_DATA* r = RequestAdapter::NewRecord(kReqRetryCopyPadTemplate, m_hWnd);
  r->AddParam("taskId", std::to_string(taskId_));
  r->AddParam("userPadIds", failedUserPadIds_);
  ShowWaiting(true);
  RequestAdapter::Queue(r, true);
}

void PadBatchCopyUI::RemoveCandidate(int64_t userPadId) {
  if (CControlUI* row = RowOf(userPadId))
    if (auto* parent = dynamic_cast<CContainerUI*>(row->GetParent())) parent->Remove(row);
  bool none;
  {
    std::lock_guard lock(lock_);
    std::erase_if(candidates_, [&](const Candidate& c) { return c.userPadId == userPadId; });
    none = candidates_.empty();
  }
  if (none) {
    Hide(true);
    return;
  }
  Recount();
}

void PadBatchCopyUI::Recount() {
  int enable = 0, all = 0;
  {
    std::lock_guard lock(lock_);
    all = static_cast<int>(candidates_.size());
    for (const Candidate& c : candidates_) enable += c.copyable ? 1 : 0;
  }
  if (auto* o = m_pm.FindControl(L"enable_copy_opt")) o->SetText(Format(L"可复制(%d/%d)", enable, all).c_str());
  if (auto* o = m_pm.FindControl(L"unable_copy_opt")) o->SetText(Format(L"不可复制(%d/%d)", all - enable, all).c_str());
  if (mode_ == kReady && enable == 0) SetMode(kIdle);
}

void PadBatchCopyUI::Box(const OPERATION_DATA& record) {
  MsgBoxParams params;
  params.parent = m_hWnd;
  params.text = ::Utf8ToWide(record.message) + L"(" + std::to_wstring(record.resultCode) + L")";
  params.width = 300;
  params.height = 180;
  ShowMsgBox(params);
}

void PadBatchCopyUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return WndBaseUI::Notify(msg);
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (name == L"close_btn" || name == L"cancel_btn") {
      Hide(false);
      return;
    }
    if (name == L"copy_btn") {
      if (mode_ == kReady) {
        int rows = 0;
        if (auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"enable_pad_list"))) rows = list->GetCount();
        Report("click_copy", "{\"copyCount\":" + std::to_string(rows) + "}");
        StartCopy();
      } else if (mode_ == kFinished) {
        Report("click_finish_copy",
               ResultJson(copyingCount_, successCount_, failureCount_, copyingCount_ == 0 && failureCount_ == 0));
        ReadTask(taskId_);
      }
      return;
    }
    if (name == L"refresh_btn") {
      Retry();
      return;
    }
    if (name == L"enable_copy_opt" || name == L"unable_copy_opt") {
      auto* tabs = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"pad_list_layout"));
      const int page = name == L"enable_copy_opt" ? 0 : 1;
      if (tabs && tabs->GetCurSel() != page) {
        tabs->SelectItem(page);
        Report("click_devicelist_tag");
      }
      return;
    }
    if (name == L"pad_delete_btn") {
      // The row goes once its button's click is over: the button is part of it.
      const auto id = static_cast<int64_t>(msg.pSender->GetTag());
      CMessageWindow::Instance()->PostTask(m_hWnd, [this, id] { RemoveCandidate(id); });
      return;
    }
  } else if (msg.sType == DUI_MSGTYPE_ITEMSELECT && name == L"template_list") {
    SelectTemplate(static_cast<int>(msg.wParam));
    return;
  }
  WndBaseUI::Notify(msg);
}

LRESULT PadBatchCopyUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == kProgressTimer) {
    OPERATION_DATA* r = RequestAdapter::NewRecord(kReqCopyPadProgress, m_hWnd);
    r->ctx[0] = taskId_;
    r->result = std::list<PadCopyProgressData>();
    RequestAdapter::Queue(r, true);
    return 0;
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

void PadBatchCopyUI::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  handled = true;
  const int type = record->requestType;
  ShowWaiting(false);
  const bool failed = record->resultCode != 0;
  if (type == kReqCopyPadProgress && record->ctx[0] >= 0) {
    if (failed) return;  // the next tick asks again
    if (auto* list = record->result.IsType<std::list<PadCopyProgressData>>()
                         ? &record->result.AnyCast<std::list<PadCopyProgressData>>()
                         : nullptr)
      for (const auto& entry : *list) ProgressStep(entry);
    return;
  }
  if (failed) {
    Box(*record);
    return;
  }
  switch (type) {
    case kReqPadCopyRule:
      if (record->result.IsType<std::string>())
        SetControlText(::Utf8ToWide(record->result.AnyCast<std::string>()).c_str(), L"rule_eidt");
      break;
    case kReqPadTemplateList: ShowTemplates(); break;
    case kReqCheckCopyPadTemplate:
      if (record->result.IsType<std::list<PadCopyCheckData>>())
        ShowChecks(record->result.AnyCast<std::list<PadCopyCheckData>>());
      break;
    case kReqCopyPadProgress:
      if (record->result.IsType<std::list<PadCopyProgressData>>())
        for (const auto& entry : record->result.AnyCast<std::list<PadCopyProgressData>>())
          if (entry.taskId >= 0 && !entry.copyList.empty()) {
            RebuildFrom(entry);
            break;
          }
      break;
    case kReqRetryCopyPadTemplate:
      // The retried pads copy again: the window is back to copying until they are done.
      SetMode(kCopying);
      StartTimer();
      break;
    case kReqReadLosslessRenewalTask:
      if (main_) {
        auto* notice = new CopyProgressNotice{static_cast<int>(record->ctx[0]), 100, true, failureCount_ == 0, false};
        if (!::PostMessageW(main_, kMsgCopyProgress, reinterpret_cast<WPARAM>(notice), 0)) delete notice;
      }
      Hide(true);
      break;
    default: handled = false;
  }
}

void PadBatchCopyUI::OnFinalMessage(HWND hwnd) {
  StopTimer();
  if (main_) ::EnableWindow(main_, TRUE);
  WndBaseUI::OnFinalMessage(hwnd);
  PadTemplateManager::Instance()->ReleaseCopyWindow();
}
