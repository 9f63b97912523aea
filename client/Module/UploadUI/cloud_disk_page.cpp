#include "Module/UploadUI/cloud_disk_page.h"

#include "Module/UploadUI/upload_texts.h"
#include "Module/UploadUI/upload_type_list.h"
#include "Util/file_kinds.h"
#include "Util/message_window.h"
#include "Util/size_text.h"
#include "Util/text_convert.h"
#include "Util/time_util.h"
#include "duilib/Control/UIButton.h"
#include "win/window.h"

using namespace DuiLib;

namespace {

const std::vector<std::pair<int, const char*>>& FileTypes() {
  static const std::vector<std::pair<int, const char*>> types = {
      {0, "id_text_All"}, {1, "id_text_Apps"}, {2, "id_text_Files"}, {3, "id_text_Videos"}, {4, "id_text_Images"}};
  return types;
}

const char* KindTextId(int kind) {
  for (const auto& [k, id] : FileTypes())
    if (k == kind) return id;
  return "id_text_All";
}

}  // namespace

UploadCloudDiskPageUI::UploadCloudDiskPageUI(CPaintManagerUI* pm, HWND window, IUCloudDiskPageUIObserver* observer)
    : ContainerBase(pm, L"Module/Upload/UploadDiskListPageUI.xml"), window_(window), observer_(observer) {
  if (pm) {
    shown_ = dynamic_cast<CContainerUI*>(pm->FindSubControlByName(this, L"disk_exist_list"));
    chosen_ = dynamic_cast<CContainerUI*>(pm->FindSubControlByName(this, L"disk_select_list"));
  }
  UpdateCountLabel();
  UpdateUploadButton();
}

CControlUI* UploadCloudDiskPageUI::MakeRow(const wchar_t* skin, size_t index) {
  CControlUI* row = CreateControlFromXml(skin);
  if (!row || index >= records_.size()) return row;
  const CloudFileRecord& r = records_[index];
  row->SetUserData(::Utf8ToWide(r.md5).c_str());
  if (CControlUI* icon = pm_->FindSubControlByName(row, L"file_icon_ctr")) {
    icon->SetBkImage(CommonUtil::GetFileIconPath(r.fileName).c_str());
    icon->SetUserData(std::to_wstring(r.id).c_str());
  }
  if (CControlUI* name = pm_->FindSubControlByName(row, L"file_name_label")) name->SetText(r.fileName.c_str());
  if (CControlUI* size = pm_->FindSubControlByName(row, L"file_size_label"))
    size->SetText(CommonUtil::FormatSizeGbMb(r.fileSize).c_str());
  if (CControlUI* time = pm_->FindSubControlByName(row, L"file_time_label"))
    time->SetText(::Utf8ToWide(util::time::Instance()->FormatDateTime(r.finishTime)).c_str());
  return row;
}

bool UploadCloudDiskPageUI::IsChosen(const std::wstring& md5) const {
  for (int i = 0; chosen_ && i < chosen_->GetCount(); ++i)
    if (chosen_->GetItemAt(i)->GetUserData() == md5.c_str()) return true;
  return false;
}

void UploadCloudDiskPageUI::AddChosenRow(size_t index) {
  if (!chosen_) return;
  const int number = chosen_->GetCount();
  CControlUI* row = MakeRow(L"Module/Upload/UploadDiskFileSelectItem.xml", index);
  if (!row) return;
  row->SetTag(static_cast<UINT_PTR>(number));
  if (CControlUI* del = pm_->FindSubControlByName(row, L"file_delete_opt")) {
    del->SetTag(static_cast<UINT_PTR>(number));
    del->SetUserData(row->GetUserData());
  }
  chosen_->Add(row);
}

void UploadCloudDiskPageUI::ShowRows(int kind) {
  if (!shown_) return;
  shown_->RemoveAll();
  for (size_t i = 0; i < records_.size(); ++i) {
    if (kind != 0 && CommonUtil::GetFileKind(records_[i].fileName) != kind) continue;
    CControlUI* row = MakeRow(L"Module/Upload/UploadDiskFileShowItem.xml", i);
    if (!row) break;
    row->SetTag(static_cast<UINT_PTR>(i));
    if (auto* option = dynamic_cast<COptionUI*>(pm_->FindSubControlByName(row, L"file_select_opt"))) {
      option->SetTag(static_cast<UINT_PTR>(i));
      // A file still chosen shows ticked (a page that arrives keeps the choice).
      if (IsChosen(::Utf8ToWide(records_[i].md5))) option->Selected(true, false);
    }
    shown_->Add(row);
  }
}

void UploadCloudDiskPageUI::ShowTitle(const char* kindTextId) {
  if (CControlUI* title = pm_->FindSubControlByName(this, L"label_apps_title"))
    title->SetText(
        (padupload::Text(kindTextId) + L" (" + std::to_wstring(shown_ ? shown_->GetCount() : 0) + L")").c_str());
}

// Every page of the cloud list arrives here; the chosen files stay chosen across pages, so a choice made
// while later pages load is not lost.
void UploadCloudDiskPageUI::AppendAndShow(const std::vector<CloudFileRecord>& records, int kind) {
  const bool newPage = !records.empty();
  records_.insert(records_.end(), records.begin(), records.end());
  if (!newPage && chosen_) chosen_->RemoveAll();
  kind_ = kind;
  ShowRows(kind);
  ShowTitle("id_text_All");
  UpdateCountLabel();
  UpdateUploadButton();
  UpdateSelectAll();
}

void UploadCloudDiskPageUI::ToggleRecord(bool select, size_t index) {
  if (index >= records_.size()) return;
  if (select)
    AddChosenRow(index);
  else
    RemoveChosen(::Utf8ToWide(records_[index].md5), false);  // the kit turns the clicked option itself
  UpdateCountLabel();
  UpdateUploadButton();
  UpdateSelectAll();
}

void UploadCloudDiskPageUI::RemoveChosen(const std::wstring& md5, bool untickShown) {
  for (int i = chosen_ ? chosen_->GetCount() - 1 : -1; i >= 0; --i)
    if (chosen_->GetItemAt(i)->GetUserData() == md5.c_str()) chosen_->RemoveAt(i);
  for (int i = 0; untickShown && shown_ && i < shown_->GetCount(); ++i) {
    CControlUI* row = shown_->GetItemAt(i);
    if (row->GetUserData() != md5.c_str()) continue;
    if (auto* option = dynamic_cast<COptionUI*>(pm_->FindSubControlByName(row, L"file_select_opt")))
      option->Selected(false, true);
  }
  UpdateCountLabel();
  UpdateUploadButton();
}

void UploadCloudDiskPageUI::SelectAll(bool select) {
  for (int i = 0; shown_ && i < shown_->GetCount(); ++i)
    if (auto* option = dynamic_cast<COptionUI*>(pm_->FindSubControlByName(shown_->GetItemAt(i), L"file_select_opt")))
      option->Selected(select, true);
  if (chosen_) chosen_->RemoveAll();
  if (select)
    for (int i = 0; shown_ && i < shown_->GetCount(); ++i)
      AddChosenRow(static_cast<size_t>(shown_->GetItemAt(i)->GetTag()));
  UpdateCountLabel();
  UpdateUploadButton();
}

void UploadCloudDiskPageUI::Refresh() {
  records_.clear();
  if (shown_) shown_->RemoveAll();
  if (chosen_) chosen_->RemoveAll();
  UpdateCountLabel();
  UpdateUploadButton();
  UpdateSelectAll();
  if (observer_) observer_->OnCloudListRefresh();
}

void UploadCloudDiskPageUI::Upload() {
  auto* install = dynamic_cast<COptionUI*>(pm_->FindSubControlByName(this, L"install_opt"));
  const bool autoInstall = install && install->IsSelected();
  for (int i = 0; chosen_ && observer_ && i < chosen_->GetCount(); ++i) {
    CControlUI* row = chosen_->GetItemAt(i);
    CControlUI* icon = pm_->FindSubControlByName(row, L"file_icon_ctr");
    CControlUI* name = pm_->FindSubControlByName(row, L"file_name_label");
    if (!icon || !name) continue;
    observer_->OnCloudFilesChosen(autoInstall, {name->GetText().GetData()}, ::W2U(icon->GetUserData().GetData()));
  }
}

void UploadCloudDiskPageUI::ChooseKind(CControlUI* sender) {
  auto* option = dynamic_cast<COptionUI*>(sender);
  if (!option || option->IsSelected()) return;
  CUploadTypeSelectListUI popup(window_);
  popup.Fill(FileTypes());
  const RECT pos = option->GetPos();
  POINT corner{pos.left, pos.top};
  ::ClientToScreen(window_, &corner);
  popup.PlaceBelow(corner.x, corner.y);
  if (popup.ShowModal() == 0) {
    if (shown_) shown_->RemoveAll();
    AppendAndShow({}, popup.GetChosenKind());
    ShowTitle(KindTextId(popup.GetChosenKind()));
  }
  // The kit toggles the option once this click is handled.
  option->Selected(!option->IsSelected(), true);
}

void UploadCloudDiskPageUI::UpdateCountLabel() {
  CControlUI* label = pm_ ? pm_->FindSubControlByName(this, L"file_select_cnt_label") : nullptr;
  if (!label) return;
  std::wstring text = padupload::TextWithNumber("id_text_select_file_text", chosen_ ? chosen_->GetCount() : 0);
  if (text.size() > 127) text.resize(127);
  label->SetText(text.c_str());
}

void UploadCloudDiskPageUI::UpdateUploadButton() {
  if (CControlUI* button = pm_ ? pm_->FindSubControlByName(this, L"upload_disk_btn") : nullptr)
    button->SetEnabled(chosen_ && chosen_->GetCount() > 0);
}

void UploadCloudDiskPageUI::UpdateSelectAll() {
  auto* all = dynamic_cast<COptionUI*>(pm_ ? pm_->FindSubControlByName(this, L"file_all_select_opt") : nullptr);
  if (!all) return;
  const int chosen = chosen_ ? chosen_->GetCount() : 0;
  all->Selected(chosen > 0 && shown_ && chosen == shown_->GetCount(), true);
}

void UploadCloudDiskPageUI::Notify(TNotifyUI& msg) {
  if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender) return;
  const CDuiString name = msg.pSender->GetName();
  auto* option = dynamic_cast<COptionUI*>(msg.pSender);
  const bool wasSelected = option && option->IsSelected();
  if (name == L"file_delete_opt") {
    // The row goes once its button's click is over: the button is part of it.
    const std::wstring md5 = msg.pSender->GetUserData().GetData();
    CMessageWindow::Instance()->PostTask(window_, [this, md5] {
      RemoveChosen(md5, true);
      UpdateSelectAll();
    });
  } else if (name == L"file_all_cancel_btn") {
    if (chosen_) chosen_->RemoveAll();
    SelectAll(false);
    UpdateSelectAll();
  } else if (name == L"upload_disk_btn") {
    Upload();
  } else if (name == L"file_all_refresh_btn") {
    Refresh();
  } else if (name == L"file_select_opt") {
    ToggleRecord(!wasSelected, static_cast<size_t>(msg.pSender->GetTag()));
  } else if (name == L"file_all_select_opt") {
    SelectAll(!wasSelected);
  } else if (name == L"select_file_type_opt") {
    ChooseKind(msg.pSender);
  }
}
