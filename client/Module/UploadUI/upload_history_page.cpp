#include "Module/UploadUI/upload_history_page.h"

#include "Module/UploadUI/upload_texts.h"
#include "Util/string_util.h"
#include "Util/text_convert.h"
#include "Util/ui/ui_helpers.h"
#include "duilib/Control/UILabel.h"

using namespace DuiLib;

namespace {

const char* StateTextId(int state) {
  switch (state) {
    case 0: return "id_text_waiting_upload";
    case kPadStarted: return "id_text_checking_files";
    case kPadUploading: return "id_text_uploading";
    case kPadUploaded: return "id_text_upload_complete";
    case kPadUploadFailed: return "id_text_upload_failed";
    case kPadSyncing: return "id_text_start_syncing";
    case kPadArrived: return "id_text_sync_successful";
    case kPadSyncFailed: return "id_text_sync_failed";
    case kPadInstalling: return "id_text_start_installation";
    case kPadInstalled: return "id_text_installation_successful";
    case kPadFailed: return "id_text_installation_failed";
    default: return nullptr;
  }
}

}  // namespace

UploadHistoryPageUI::UploadHistoryPageUI(CPaintManagerUI* pm)
    : ContainerBase(pm, L"Module/Upload/UploadHistoryPageUI.xml") {
  list_ = dynamic_cast<CContainerUI*>(pm ? pm->FindSubControlByName(this, L"list_upload_result") : nullptr);
}

CControlUI* UploadHistoryPageUI::RowOf(int taskIndex, int64_t padId) const {
  for (int i = list_ ? list_->GetCount() - 1 : -1; i >= 0; --i) {
    CControlUI* row = list_->GetItemAt(i);
    if (row->GetUserData().IsEmpty() && static_cast<int>(row->GetTag()) == taskIndex && GetGroupIdAttr(row) == padId)
      return row;
  }
  return nullptr;
}

void UploadHistoryPageUI::UpdatePadState(const TaskStateReport& report) {
  if (!list_) return;
  CControlUI* row = RowOf(report.taskIndex, report.padId);
  if (!row) {
    row = CreateControlFromXml(L"Module/Upload/UploadFileHistoryItem.xml");
    if (!row) return;
    row->SetTag(static_cast<UINT_PTR>(report.taskIndex));
    SetGroupIdAttr(row, report.padId);
    const std::wstring pad = ::Utf8ToWide(report.padName);
    const std::wstring file = util::StringU::GetFileName(report.path);
    if (CControlUI* label = pm_->FindSubControlByName(row, L"lab_dev_name")) {
      label->SetText(pad.c_str());
      label->SetToolTip(pad.c_str());
    }
    if (CControlUI* label = pm_->FindSubControlByName(row, L"lab_file_name")) {
      label->SetText(file.c_str());
      label->SetToolTip(file.c_str());
    }
    list_->Add(row);
  }
  auto* state = dynamic_cast<CLabelUI*>(pm_->FindSubControlByName(row, L"lab_state"));
  if (!state) return;
  if (state->GetTag() != 0 && report.state < kPadUploaded) return;
  if (report.state == kPadUploadFailed && !report.message.empty())
    state->SetText(::Utf8ToWide(report.message).c_str());
  else if (const char* id = StateTextId(report.state))
    state->SetText(padupload::Text(id).c_str());
  if (report.state == kPadFailed || report.state == kPadSyncFailed || report.state == kPadUploadFailed) {
    state->SetBkImage(L"file='Module/Upload/fail.png' dest='0,0,16,16'");
    state->SetTextColor(0xfff21125);
    state->SetTextPadding(RECT{20, 0, 0, 0});
  } else if ((report.state == kPadInstalled && report.autoInstall) ||
             (report.state == kPadArrived && !report.autoInstall)) {
    state->SetBkImage(L"file='Module/Upload/finish.png' dest='0,0,16,16'");
    state->SetTextPadding(RECT{20, 0, 0, 0});
  }
  if (report.state >= kPadUploaded) state->SetTag(1);
}

void UploadHistoryPageUI::MarkUnfinished(int taskIndex, const std::wstring& text) {
  for (int i = list_ ? list_->GetCount() - 1 : -1; i >= 0; --i) {
    CControlUI* row = list_->GetItemAt(i);
    if (static_cast<int>(row->GetTag()) != taskIndex) continue;
    CControlUI* state = pm_->FindSubControlByName(row, L"lab_state");
    if (!state || state->GetTag() != 0) continue;
    if (!text.empty()) {
      state->SetText(text.c_str());
      continue;
    }
    // Emptied and hidden: the row no longer speaks for the deleted task nor is found for it.
    for (const wchar_t* part : {L"lab_dev_name", L"lab_file_name", L"lab_state"})
      if (CControlUI* c = pm_->FindSubControlByName(row, part)) c->SetText(L"");
    row->SetUserData(L"deleted");
    row->SetVisible(false);
  }
}
