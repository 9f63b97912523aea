#include "CloudDiskUI/upload_list.h"

#include "CloudDisk/local_file_choice.h"
#include "CloudDiskUI/completed_list.h"
#include "CloudDiskUI/disk_texts.h"
#include "CloudDiskUI/upload_posts.h"
#include "MsgBox/MsgTip.h"
#include "NetCore/data_manager.h"
#include "NetCore/result_records.h"
#include "Util/file_kinds.h"
#include "Util/os_seam.h"
#include "Util/settings.h"
#include "Util/size_text.h"
#include "Util/state_texts.h"
#include "Util/text_convert.h"
#include "Util/time_util.h"
#include "Util/window_messages.h"

using namespace DuiLib;

namespace clouddisk {
namespace {

constexpr int64_t kMaxFileSize = 2147483648LL;  // 2 GiB, inclusive
constexpr int64_t kClickGapMs = 500;
constexpr DWORD kActiveColour = 0xff12b212;
constexpr DWORD kPausedColour = 0xffddddde;

// The engine uploads one file at a time.
constexpr int kUploadSlots = 1;
constexpr const wchar_t* kStartImage = L"file='Upload/img/start_btn.png' dest='4,4,20,20'";
constexpr const wchar_t* kPauseImage = L"file='Upload/img/pause_btn.png' dest='4,4,20,20'";

std::wstring IdText(int64_t id) { return std::to_wstring(id); }

// The hover tip of a state button.
const char* ButtonTip(int state) {
  switch (state) {
    case kRowUploading: return "id_label_pause";
    case kRowPaused: return "id_label_continue";
    case kRowFailed: return "id_label_retry";
    default: return nullptr;
  }
}

}  // namespace

UploadListUI::UploadListUI(CPaintManagerUI* pm, HWND owner)
    : ContainerBaseUI(pm, owner, L"Upload\\CloudDiskTransportUI.xml") {}

void UploadListUI::InitPage() {
  if (pm_ == nullptr || owner_ == nullptr) return;
  list_ = Sub<CContainerUI>(pm_, this, L"file_upload_task_list");
  if (list_ == nullptr) return;
  layout_ = Sub<CTabLayoutUI>(pm_, this, L"record_layout");
  Reset();
}

void UploadListUI::SetEngine(cloud::UploadEngine* engine) {
  engine_ = engine;
  if (list_ != nullptr) list_->RemoveAll();
  if (engine_ != nullptr)
    for (const cloud::UploadItem& item : engine_->Items())
      if (item.state != cloud::UploadState::kFinished && !item.isPad) AddRow(item);
  if (GetRowCount() == 0) ShowEmptyState();
  Counted();
}

void UploadListUI::Reset() {
  stopped_ = false;
  if (list_ != nullptr) list_->RemoveAll();
  ShowEmptyState();
}

void UploadListUI::Suspend() {
  stopped_ = true;
  if (list_ != nullptr) list_->RemoveAll();
}

void UploadListUI::ShowEmptyState() {
  if (layout_ == nullptr) return;
  if (CControlUI* picture = Sub(pm_, this, L"empty_ctr")) picture->SetBkImage(L"Upload/img/file_upload_empty.png");
  if (CControlUI* label = Sub(pm_, this, L"empty_label")) label->SetText(Txt("id_label_no_install_task").c_str());
  layout_->SelectItem(0);
}

void UploadListUI::ShowRecordState(int padCount) {
  if (layout_ == nullptr) return;
  if (padCount < 1)
    layout_->SelectItem(1);
  else if (GetRowCount() == 0)
    ShowEmptyState();
  else
    layout_->SelectItem(2);
}

int UploadListUI::GetRowCount() const { return list_ != nullptr ? list_->GetCount() : 0; }

int UploadListUI::RunningCount() const {
  int running = 0;
  for (int i = 0; i < GetRowCount(); ++i)
    if (CControlUI* button = pm_->FindSubControlByName(list_->GetItemAt(i), L"item_click_btn"))
      running += button->GetTag() == kRowUploading ? 1 : 0;
  return running;
}

CControlUI* UploadListUI::FindRow(int64_t id) const {
  const std::wstring text = IdText(id);
  for (int i = 0; i < GetRowCount(); ++i)
    if (Attr(list_->GetItemAt(i), L"FILEID") == text) return list_->GetItemAt(i);
  return nullptr;
}

bool UploadListUI::Busy(const CControlUI* besides) const {
  int running = 0;
  for (int i = 0; i < GetRowCount(); ++i) {
    CControlUI* row = list_->GetItemAt(i);
    if (row == besides) continue;
    if (CControlUI* button = pm_->FindSubControlByName(row, L"item_click_btn"))
      running += button->GetTag() == kRowUploading ? 1 : 0;
  }
  return running >= kUploadSlots;
}

int UploadListUI::AddRow(const cloud::UploadItem& item) {
  if (list_ == nullptr || item.id < 1 || item.fileName.empty() || item.fileSize < 0) return -1;
  if (FindRow(item.id) != nullptr) return 0;
  CControlUI* row = CreateControlFromXml(L"Upload\\CloudDiskTransportItem.xml");
  if (row == nullptr) return -1;
  for (const wchar_t* name : {L"file_name_label", L"file_size_label", L"progress", L"status_label", L"item_click_btn",
                              L"item_delete_btn", L"file_bg_ctr", L"upload_progress"})
    if (Sub(pm_, row, name) == nullptr) {
      delete row;
      return -1;
    }
  const std::wstring name = ::Utf8ToWide(item.fileName);
  const std::wstring id = IdText(item.id);
  Sub<CTabLayoutUI>(pm_, row, L"upload_progress")->SelectItem(0);
  Sub(pm_, row, L"file_bg_ctr")->SetBkImage(CommonUtil::GetFileIconPath(name).c_str());
  Sub(pm_, row, L"file_name_label")->SetText(name.c_str());
  Sub(pm_, row, L"file_name_label")->SetToolTip(name.c_str());
  Sub(pm_, row, L"file_size_label")->SetText(CommonUtil::FormatSizeGbMb(item.fileSize).c_str());
  auto* progress = Sub<CProgressUI>(pm_, row, L"progress");
  const int percent = item.fileSize > 0 ? static_cast<int>(item.sentBytes * 100 / item.fileSize) : 0;
  if (progress != nullptr) progress->SetValue(percent);
  for (const wchar_t* button : {L"item_click_btn", L"item_delete_btn"}) {
    Sub(pm_, row, button)->AddCustomAttribute(L"LOADTYPE", L"1");
    Sub(pm_, row, button)->AddCustomAttribute(L"FILEID", id.c_str());
  }
  Sub(pm_, row, L"item_delete_btn")->SetToolTip(Txt("id_label_delete").c_str());
  row->AddCustomAttribute(L"FILEID", id.c_str());
  row->SetTag(static_cast<UINT_PTR>(item.fileSize));
  list_->Add(row);
  switch (item.state) {
    case cloud::UploadState::kPaused:
      SetRowButton(row, kRowPaused);
      SetStatus(row, Txt("id_text_upload_paused"), false);
      break;
    case cloud::UploadState::kFailed:
    case cloud::UploadState::kMissing:
      SetRowButton(row, kRowFailed);
      SetStatus(row, CommonUtil::GetUploadErrorText(item.failureCode), false);
      break;
    default:
      if (item.state == cloud::UploadState::kWaiting && Busy(row)) {
        SetRowButton(row, kRowWaiting);
        SetStatus(row, Txt("id_text_waiting_upload"), true);
      } else {
        SetRowButton(row, kRowUploading);
        SetStatus(row, CommonUtil::FormatFileSize(0) + L"/s", true);
      }
      break;
  }
  if (layout_ != nullptr) layout_->SelectItem(2);
  Counted();
  return 0;
}

void UploadListUI::SetRowButton(CControlUI* row, int state) {
  auto* button = Sub<CButtonUI>(pm_, row, L"item_click_btn");
  if (button == nullptr) return;
  const wchar_t* image = kStartImage;
  const char* text = "id_text_start";
  if (state == kRowUploading || state == kRowWaiting) {
    image = kPauseImage;
    text = "id_text_pause";
  } else if (state == kRowFailed) {
    image = L"file='Upload/img/btn_retry.png' dest='4,4,20,20'";
    text = "id_label_retry";
  }
  button->SetTag(static_cast<UINT_PTR>(state));
  button->SetNormalImage(image);
  button->SetText(Txt(text).c_str());
  const char* tip = ButtonTip(state);
  button->SetToolTip(tip != nullptr ? Txt(tip).c_str() : L"");
  if (auto* marker = Sub<CTabLayoutUI>(pm_, row, L"upload_progress")) marker->SelectItem(state == kRowFailed ? 1 : 0);
}

void UploadListUI::SetStatus(CControlUI* row, const std::wstring& text, bool active) {
  if (auto* status = Sub<CLabelUI>(pm_, row, L"status_label")) {
    status->SetText(text.c_str());
    status->SetTextColor(active ? kActiveColour : kPausedColour);
  }
}

bool UploadListUI::AcceptClick(const std::wstring& fileId) {
  const int64_t now = GetCurrentTimeMs();
  auto it = lastClick_.find(fileId);
  if (it != lastClick_.end() && now >= it->second && now - it->second < kClickGapMs) return false;
  lastClick_[fileId] = now;
  return true;
}

bool UploadListUI::OnNotify(TNotifyUI& msg) {
  if (msg.pSender == nullptr || msg.sType != DUI_MSGTYPE_CLICK) return false;
  const std::wstring name = msg.pSender->GetName().GetData();
  if (name == L"upload_file_btn") {
    ChooseLocalFiles();
    return true;
  }
  if (Attr(msg.pSender, L"LOADTYPE") != L"1") return false;
  if (name == L"item_click_btn") {
    OnButton(msg.pSender);
    return true;
  }
  if (name == L"item_delete_btn") {
    const std::wstring id = Attr(msg.pSender, L"FILEID");
    CControlUI* row = id.empty() ? nullptr : FindRow(std::stoll(id));
    if (row == nullptr) return true;
    // The engine removes the item and, once the service knows it, its upload there too.
    if (engine_ != nullptr) engine_->Delete(std::stoll(id));
    RemoveRow(row);
    return true;
  }
  return false;
}

void UploadListUI::OnButton(CControlUI* button) {
  const std::wstring id = Attr(button, L"FILEID");
  if (id.empty() || !AcceptClick(id) || engine_ == nullptr) return;
  CControlUI* row = FindRow(std::stoll(id));
  if (row == nullptr) return;
  const int64_t item = std::stoll(id);
  const int state = static_cast<int>(button->GetTag());
  const bool busy = Busy(row);
  auto* stateButton = static_cast<CButtonUI*>(button);
  switch (state) {
    case kRowPaused:
    case kRowFailed:
      if (!engine_->Continue(item)) return;
      if (state == kRowPaused && busy) {
        SetRowButton(row, kRowWaiting);
        SetStatus(row, Txt("id_text_waiting_upload"), true);
        break;
      }
      SetRowButton(row, kRowUploading);
      SetStatus(row, Txt(state == kRowFailed ? "id_label_continue_upload" : "id_label_installing"), true);
      break;
    case kRowUploading:
      if (!engine_->Pause(item)) return;
      SetRowButton(row, kRowPaused);
      SetStatus(row, Txt("id_text_upload_paused"), false);
      break;
    case kRowWaiting: {
      const bool paused = std::wstring(stateButton->GetNormalImage().GetData()) == kStartImage;
      if (!busy) {
        if (!engine_->Continue(item)) return;
        SetRowButton(row, kRowUploading);
        SetStatus(row, Txt("id_label_installing"), true);
      } else if (paused) {
        // Back in the queue behind the running upload.
        if (!engine_->Continue(item)) return;
        stateButton->SetNormalImage(kPauseImage);
        stateButton->SetText(Txt("id_text_pause").c_str());
        SetStatus(row, Txt("id_text_waiting_upload"), true);
      } else {
        // Held out of the queue: the engine must not start it once the slot frees.
        if (!engine_->Pause(item)) return;
        stateButton->SetNormalImage(kStartImage);
        stateButton->SetText(Txt("id_text_start").c_str());
        SetStatus(row, Txt("id_text_waiting_upload"), true);
      }
      break;
    }
    default: return;
  }
  Counted();
}

bool UploadListUI::DeleteSelected() {
  if (list_ == nullptr) return false;
  std::vector<CControlUI*> chosen;
  for (int i = 0; i < GetRowCount(); ++i) {
    CControlUI* row = list_->GetItemAt(i);
    auto* tick = Sub<COptionUI>(pm_, row, L"select_opt");
    if (tick != nullptr && tick->IsSelected() && !Attr(row, L"FILEID").empty()) chosen.push_back(row);
  }
  for (CControlUI* row : chosen) {
    // The engine removes the item and, once the service knows it, its upload there too.
    if (engine_ != nullptr) engine_->Delete(std::stoll(Attr(row, L"FILEID")));
    RemoveRow(row);
  }
  return !chosen.empty();
}

void UploadListUI::OnChecked(const cloud::UploadItem& item) {
  CControlUI* row = FindRow(item.id);
  if (row == nullptr) return;
  const std::wstring name = ::Utf8ToWide(item.fileName);
  if (CControlUI* label = Sub(pm_, row, L"file_name_label"); label != nullptr && !name.empty()) {
    label->SetText(name.c_str());
    label->SetToolTip(name.c_str());
  }
  if (CControlUI* size = Sub(pm_, row, L"file_size_label"))
    size->SetText(CommonUtil::FormatSizeGbMb(item.fileSize).c_str());
  row->SetTag(static_cast<UINT_PTR>(item.fileSize));
}

void UploadListUI::RemoveRow(CControlUI* row) {
  lastClick_.erase(Attr(row, L"FILEID"));
  list_->Remove(row);
  if (GetRowCount() == 0) ShowEmptyState();
  Counted();
}

bool UploadListUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  const auto id = static_cast<int64_t>(wParam);
  if (msg == kMsgUploadProgress) {
    auto* post = reinterpret_cast<UploadProgressPost*>(lParam);
    CControlUI* row = stopped_ ? nullptr : FindRow(id);
    auto* button = row ? Sub(pm_, row, L"item_click_btn") : nullptr;
    if (button != nullptr && button->GetTag() == kRowWaiting) {
      // The engine took it up.
      SetRowButton(row, kRowUploading);
      Counted();
    }
    if (button != nullptr && button->GetTag() == kRowUploading && post != nullptr) {
      if (auto* progress = Sub<CProgressUI>(pm_, row, L"progress");
          progress != nullptr && post->percent >= 0 && post->percent <= 100 && post->percent > progress->GetValue())
        progress->SetValue(post->percent);
      if (auto speed = SpeedText(post->bytesPerSecond)) SetStatus(row, *speed, true);
    }
    delete post;
    return false;
  }
  if (msg == kMsgUploadFinished) {
    auto* name = reinterpret_cast<std::string*>(lParam);
    if (!stopped_ && id >= 1) {
      MoveRowToCompleted(id, name ? *name : std::string());
      PostMessageW(static_cast<HWND>(owner_), kMsgCloudFilesChanged, 0, 0);
    }
    delete name;
    return !stopped_;
  }
  if (msg == kMsgUploadChecked) {
    auto* item = reinterpret_cast<cloud::UploadItem*>(lParam);
    if (!stopped_ && item != nullptr) OnChecked(*item);
    delete item;
    return !stopped_;
  }
  if (msg == kMsgUploadSameFile) {
    if (stopped_ || id < 1) return false;
    // The file is queued already: its own row stays (or comes back), the new one goes.
    if (CControlUI* row = FindRow(id)) RemoveRow(row);
    if (engine_ != nullptr)
      if (std::optional<cloud::UploadItem> same = engine_->Item(static_cast<int64_t>(lParam))) AddRow(*same);
    return true;
  }
  if (msg == kMsgUploadFailed) {
    if (stopped_ || id < 1) return false;
    ShowMsgTip(static_cast<HWND>(owner_), pm_->GetFont(4), CommonUtil::GetUploadErrorText(static_cast<int>(lParam)), 1);
    if (CControlUI* row = FindRow(id)) {
      SetRowButton(row, kRowFailed);
      SetStatus(row, CommonUtil::GetUploadErrorText(static_cast<int>(lParam)), false);
    }
    Counted();
    return true;
  }
  return false;
}

void UploadListUI::MoveRowToCompleted(int64_t id, const std::string& name) {
  CControlUI* row = FindRow(id);
  if (row == nullptr) return;
  std::wstring shown = ::Utf8ToWide(name);
  if (shown.empty())
    if (CControlUI* label = Sub(pm_, row, L"file_name_label")) shown = label->GetText().GetData();
  if (completed_ != nullptr)
    completed_->AddCompleted(std::to_string(id), shown, static_cast<int64_t>(row->GetTag()), GetCurrentTimeMs(), 1);
  RemoveRow(row);
  if (GetRowCount() == 0) PostMessageW(static_cast<HWND>(owner_), kMsgCloudQueueEmptied, kCountUploading, 0);
}

bool UploadListUI::ChooseLocalFiles() {
  if (engine_ == nullptr) return false;
  std::vector<cloud::LocalFileEntry> files;
  const int64_t total = cloud::SelectLocalFiles(
      files, Txt("id_label_select_file"), CommonUtil::ReadSettingString(L"File_Upload"), static_cast<HWND>(owner_));
  if (files.empty()) return false;
  const CloudDiskEntrance disk = CDataManager::Instance()->GetCloudDiskEntrance();
  if (disk.totalSpace - disk.usedSpace < total) {
    ShowMsgTip(static_cast<HWND>(owner_), pm_->GetFont(4), Txt("id_label_cloud_space_insufficient"), 1);
    return false;
  }
  bool skipped = false;
  bool queued = false;
  for (const cloud::LocalFileEntry& file : files) {
    if (file.size > kMaxFileSize) {
      skipped = true;
      continue;
    }
    // The engine reads the file (and an app package's label) on its own thread.
    const int64_t id = engine_->Add(util::os::NativePath(W2U(file.path)));
    if (id < 1) continue;
    if (std::optional<cloud::UploadItem> item = engine_->Item(id)) queued = AddRow(*item) == 0 || queued;
  }
  if (skipped) ShowMsgTip(static_cast<HWND>(owner_), pm_->GetFont(4), Txt("id_label_filter_2g"), 1);
  if (queued) PostMessageW(static_cast<HWND>(owner_), kMsgCloudFilesQueued, 0, 0);
  return queued;
}

void UploadListUI::Counted() {
  if (host_ != nullptr) host_->OnCountChanged(kCountUploading, RunningCount());
}

}  // namespace clouddisk
