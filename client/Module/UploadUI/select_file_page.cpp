#include "Module/UploadUI/select_file_page.h"

#include "CloudDisk/local_file_choice.h"
#include "Module/UploadUI/upload_texts.h"
#include "MsgBox/MsgTip.h"
#include "Util/file_io.h"
#include "Util/file_kinds.h"
#include "Util/message_window.h"
#include "duilib/Control/UIButton.h"
#include "win/files.h"
#include "win/window.h"

using namespace DuiLib;

SelectFilePageUI::SelectFilePageUI(CPaintManagerUI* pm, IUSelectFilePageUIObserver* observer)
    : ContainerBase(pm, L"Module/Upload/SelectFilePageUI.xml"), observer_(observer) {
  tiles_ = dynamic_cast<CContainerUI*>(pm ? pm->FindSubControlByName(this, L"tile_file") : nullptr);
  PutAddTile();
}

void SelectFilePageUI::PutAddTile() {
  if (!tiles_) return;
  if (CControlUI* add = CreateControlFromXml(L"Module/Upload/SelectFileItem.xml")) tiles_->Add(add);
}

void SelectFilePageUI::Tip(const char* id) { ShowMsgTip(GetPaintWindow(), pm_->GetFont(14), padupload::Text(id), 1); }

void SelectFilePageUI::ChooseFiles() {
  wchar_t folder[1024] = {};
  ::GetCurrentDirectoryW(1024, folder);
  const auto chosen = cloud::ChooseLocalFiles(padupload::Text("id_text_upload_dlg_sel1"), folder,
                                              ::GetForegroundWindow(), L"(*.*)\0*.*\0\0");
  if (chosen.empty()) return;
  std::vector<std::wstring> accepted;
  bool tooLarge = false, empty = false;
  for (const auto& file : chosen) {
    if (file.size > kMaxFileSize)
      tooLarge = true;
    else if (file.size == 0)
      empty = true;
    else
      accepted.push_back(file.path);
  }
  if (accepted.size() > kMaxTilesPerChoice) Tip("id_text_upload_doc3");
  AddFiles(accepted);
  if (!accepted.empty())
    if (CControlUI* upload = pm_->FindSubControlByName(this, L"btn_upload")) upload->SetEnabled(true);
  if (tooLarge) Tip("id_tips_filter_than_2g");
  if (empty) Tip("id_tips_filter_size_empty");
}

void SelectFilePageUI::AddFiles(const std::vector<std::wstring>& paths) {
  if (!tiles_) return;
  for (size_t i = 0; i < paths.size() && i < kMaxTilesPerChoice; ++i) {
    CControlUI* tile = CreateControlFromXml(L"Module/Upload/SelectUploadFileItem.xml");
    if (!tile) return;
    tile->SetUserData(paths[i].c_str());
    if (CControlUI* icon = pm_->FindSubControlByName(tile, L"file_icon_ctr"))
      icon->SetBkImage(CommonUtil::GetFileIconPath(paths[i]).c_str());
    const std::wstring name = GetFileNameFromPathW(paths[i]);
    if (CControlUI* label = pm_->FindSubControlByName(tile, L"btn_file_name")) {
      label->SetText(name.c_str());
      label->SetToolTip(name.c_str());
    }
    if (CControlUI* del = pm_->FindSubControlByName(tile, L"btn_del_file"))
      del->SetTag(reinterpret_cast<UINT_PTR>(tile));
    tiles_->Add(tile);
  }
}

void SelectFilePageUI::StartUpload() {
  if (!tiles_ || tiles_->GetCount() <= 1) return;
  std::vector<std::wstring> paths;
  for (int i = 1; i < tiles_->GetCount(); ++i) paths.emplace_back(tiles_->GetItemAt(i)->GetUserData().GetData());
  tiles_->RemoveAll();
  PutAddTile();
  auto* install = dynamic_cast<COptionUI*>(pm_->FindSubControlByName(this, L"opt_auto_install"));
  CControlUI* folder = pm_->FindSubControlByName(this, L"edit_path");
  if (observer_ && install && folder)
    observer_->OnLocalFilesChosen(paths, folder->GetText().GetData(), install->IsSelected());
}

void SelectFilePageUI::Notify(TNotifyUI& msg) {
  if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender) return;
  const CDuiString name = msg.pSender->GetName();
  if (name == L"btn_select_file") return ChooseFiles();
  if (name == L"btn_del_file") {
    auto* tile = reinterpret_cast<CControlUI*>(msg.pSender->GetTag());
    if (!tile || !tiles_) return;
    // The tile goes once its button's click is over: the button is part of it.
    CMessageWindow::Instance()->PostTask(GetPaintWindow(), [this, tile] {
      if (tiles_->GetItemIndex(tile) > 0) tiles_->Remove(tile);
    });
    return;
  }
  if (name == L"btn_upload") {
    StartUpload();
    msg.pSender->SetEnabled(false);
  }
}
