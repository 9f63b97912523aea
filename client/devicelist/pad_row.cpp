#include "devicelist/pad_row.h"

#include "NetCore/data_manager.h"
#include "PadStore/pad_data_manager.h"
#include "PlayerManager/Macro/macro_run_manager.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "SyncPlay/yun_play_manager.h"
#include "Util/text_convert.h"
#include "Util/time_util.h"
#include "controls/foreign_controls.h"
#include "devicelist/device_texts.h"
#include "devicelist/name_filter.h"
#include "devicelist/pad_center_req_adapter.h"
#include "devicelist/pad_grades.h"
#include "devicelist/pad_marks.h"
#include "devicelist/pad_selection.h"
#include "devicelist/view_item_manager.h"

#include <algorithm>
#include <atomic>

using namespace DuiLib;

namespace devlist {

PadStateLook StateLook(const PadInfo& pad, int64_t serverTimeMs) {
  if (pad.maintStatus == 1) return {"id_text_state_dev_maintain", 0xFFFF9929};
  if (pad.expireTime >= serverTimeMs) return {"id_text_state_dev_normal", 0xFF000000};
  return {"id_text_state_dev_Expired", 0xFFFF4D8C};
}

std::wstring RemainingText(const PadInfo& pad, int64_t serverTimeMs) {
  const int64_t seconds = (pad.EffectiveExpireTime() - serverTimeMs) / 1000;
  if (seconds < 0) return L"0" + Text("id_text_second");
  return ::Utf8ToWide(util::time::Instance()->FormatDuration(seconds));
}

int64_t ServerTimeMs() { return util::time::Instance()->GetTimeMs() + CDataManager::Instance()->GetServerTimeOffset(); }

void ShowGrantMark(DuiLib::CControlUI* grant, const std::string& authStatus) {
  if (authStatus != "1" && authStatus != "2") {
    grant->SetVisible(false);
    return;
  }
  const bool granted = authStatus == "1";
  grant->SetBkImage(granted ? L"Module/Authorization/img/granted_ico.png"
                            : L"Module/Authorization/img/begranted_ico.png");
  grant->SetToolTip(Text(granted ? "id_text_authorized" : "id_text_being_authorized").c_str());
  grant->SetVisible(true);
}

}  // namespace devlist

LPVOID CListContainerElementExUI::GetInterface(LPCTSTR name) {
  if (name && std::wstring(name) == L"ListContainerElementExUI") return this;
  return CListContainerElementUI::GetInterface(name);
}

void CListContainerElementExUI::Bind() {
  if (bound_ || !m_pManager) return;
  auto find = [this](LPCTSTR n) { return m_pManager->FindSubControlByName(this, n); };
  nameLayout_ = find(L"name_layout");
  renameLayout_ = find(L"rename_layout");
  stateIconLayout_ = find(L"state_icon_layout");
  rename_ = find(L"btn_rename");
  edit_ = dynamic_cast<CEditUI*>(find(L"edit_rename"));
  nameLabel_ = dynamic_cast<CLabelUI*>(find(L"lab_name"));
  speed_ = find(L"speed_label");
  gradeIcon_ = find(L"lab_ico");
  time_ = dynamic_cast<CLabelUI*>(find(L"lab_time"));
  system_ = dynamic_cast<CLabelUI*>(find(L"lab_system"));
  state_ = dynamic_cast<CLabelUI*>(find(L"lab_state"));
  root_ = find(L"lab_ico_root");
  check_ = dynamic_cast<COptionUI*>(find(L"checkbox_sel"));
  grant_ = find(L"label_grant_status");
  gradeName_ = dynamic_cast<CLabelUI*>(find(L"lab_grade_name"));
  connect_ = find(L"lab_list_connect");
  secondSwitch_ = find(L"lab_second_switch");
  if (nameLayout_) nameLayout_->SetVisible(true);
  if (renameLayout_) renameLayout_->SetVisible(false);
  if (speed_) speed_->SetVisible(false);
  if (rename_) rename_->OnNotify += MakeDelegate(this, &CListContainerElementExUI::OnRenameClick);
  if (edit_) edit_->OnNotify += MakeDelegate(this, &CListContainerElementExUI::OnEditNotify);
  bound_ = true;
}

void CListContainerElementExUI::Fill(std::shared_ptr<PadInfo> pad, int index, int64_t serverTimeMs) {
  if (!pad) return;
  Bind();
  pad_ = std::move(pad);
  const PadInfo& p = *pad_;
  groupId_ = p.groupId;
  padId_ = p.padId;
  padCode_ = p.padCode;
  SetUserData(::Utf8ToWide(p.padCode).c_str());
  AddCustomAttribute(L"groupId", std::to_wstring(p.padId).c_str());
  name_ = ::Utf8ToWide(p.padName);
  renamable_ = p.authStatus != "2";
  CloseEditor();
  if (nameLabel_) {
    nameLabel_->SetText(name_.c_str());
    nameLabel_->SetToolTip(name_.c_str());
  }
  if (system_) system_->SetText(::Utf8ToWide(p.romVersion).c_str());
  if (gradeIcon_)
    gradeIcon_->SetAttribute(L"url", ::Utf8ToWide(CDataManager::Instance()->GetGradeIconUrl(p.padGrade)).c_str());
  if (gradeName_) gradeName_->SetText(devlist::GradeName(p.padType, p.padGrade).c_str());
  if (state_) {
    const devlist::PadStateLook look = devlist::StateLook(p, serverTimeMs);
    state_->SetText(devlist::Text(look.textId).c_str());
    state_->SetTextColor(look.color);
  }
  SetTaskStatus(p.taskStatus);
  if (check_) {
    check_->AddCustomAttribute(L"groupId", std::to_wstring(p.padId).c_str());
    check_->SetUserData(std::to_wstring(p.groupId).c_str());
    check_->SetAttribute(L"index", std::to_wstring(index).c_str());
  }
  if (grant_) devlist::ShowGrantMark(grant_, p.authStatus);
  if (connect_) connect_->SetVisible(false);
  const bool selected = devlist::CheckedPads::Instance().IsChecked(p.padId);
  if (p.padType == "IOS") {
    const bool rebooting = CDataManager::Instance()->IsRebootingIosPad(p.padId);
    UpdateConnectionMark(rebooting ? devlist::kMarkRestarting : devlist::kMarkNone, selected, false);
    if (root_) root_->SetVisible(rebooting);
  } else {
    // A running group keeps the marks its connection states set.
    if (!YunPlayManager::Instance()->IsSyncPlaying()) UpdateConnectionMark(devlist::kMarkDisabled, selected, false);
    if (root_) root_->SetVisible(false);
  }
  if (time_) time_->SetText(devlist::RemainingText(p, serverTimeMs).c_str());
  if (speed_) speed_->SetVisible(p.speedBindStatus == 1 || p.speedBindStatus == 2);
  Invalidate();
}

void CListContainerElementExUI::SetTaskStatus(int taskStatus) {
  if (pad_) pad_->taskStatus = taskStatus;
  if (!state_) return;
  // The state colours draw opaque; the kit paints text alpha as given.
  switch (taskStatus) {
    case 1:
      state_->SetText(devlist::Text("id_text_state_dev_normal").c_str());
      state_->SetTextColor(0xFF000000);
      break;
    case 2:
      state_->SetText(devlist::Text("id_text_state_dev_reboot").c_str());
      state_->SetTextColor(0xFF4060FF);
      break;
    case 3:
      state_->SetText(devlist::Text("id_text_state_dev_reset").c_str());
      state_->SetTextColor(0xFF4060FF);
      break;
    default: break;
  }
}

namespace {

std::atomic<int64_t> g_mainSyncPad{-1};

// Our mark pictures carry no words: a group's mark says master or controlled beside its picture.
void ShowMark(CLabelUI* mark, int width, const std::wstring& picture, const std::wstring& text) {
  mark->SetFixedWidth(width);
  mark->SetBkImage(picture.empty() ? L"" : (L"file='" + picture + L"' dest='0,12,16,28'").c_str());
  mark->SetAttribute(L"textpadding", picture.empty() ? L"0,0,0,0" : L"18,0,0,0");
  mark->SetText(text.c_str());
  mark->SetVisible(true);
}

}  // namespace

void CListContainerElementExUI::SetMainSyncPad(int64_t padId) { g_mainSyncPad = padId; }

void CListContainerElementExUI::SetSyncMark(bool main, bool second) {
  auto* mark = dynamic_cast<CLabelUI*>(connect_);
  if (!mark) return;
  if (!main && !second) {
    mark->SetVisible(false);
    return;
  }
  // The group's own pads: their rows are marked whether ticked or not.
  UpdateConnectionMark(devlist::kMarkSuccess, true, false);
}

void CListContainerElementExUI::UpdateConnectionMark(int kind, bool selected, bool macro) {
  auto* mark = dynamic_cast<CLabelUI*>(connect_);
  if (!mark || !selected) return;
  const std::wstring controlled = devlist::Text("id_text_sync_nomaster");
  if (MacroRunManager::Instance()->IsPadRunning(padCode_)) {
    ShowMark(mark, 90, devlist::RowMarkPicture(devlist::kMarkSuccess, true), L"");
    mark->Invalidate();
    return;
  }
  switch (kind) {
    case devlist::kMarkSuccess:
      if (padId_ == g_mainSyncPad)
        ShowMark(mark, 42, L"", devlist::Text("id_text_sync_master"));
      else if (padId_ == YunPlayManager::Instance()->SecondPlayPadId())
        ShowMark(mark, 52, L"", controlled);
      else
        ShowMark(mark, 78, devlist::RowMarkPicture(kind, macro), macro ? L"" : controlled);
      break;
    case devlist::kMarkDisabled: {
      PadInfo pad;
      if (PadDataManager::Instance()->GetPadById(pad, padId_) != 0) return;
      if (pad.padType == "IOS" && pad.padGrade == "5" && pad.rebootStatus == 1)
        ShowMark(mark, 66, devlist::RowMarkPicture(devlist::kMarkRestarting, false), L"");
      else if (YunPlayManager::Instance()->IsSyncPlaying())
        ShowMark(mark, macro ? 90 : 78, devlist::RowMarkPicture(kind, macro), macro ? L"" : controlled);
      else if (ViewItemManager::GroupControlMode())
        mark->SetBkImage(L"");
      break;
    }
    case devlist::kMarkFailed:
      ShowMark(mark, macro ? 90 : 78, devlist::RowMarkPicture(kind, macro), macro ? L"" : controlled);
      break;
    case devlist::kMarkRestarting:
      ShowMark(mark, 66, devlist::RowMarkPicture(kind, false), L"");
      mark->Invalidate();
      return;
    default:
      mark->SetVisible(false);
      mark->SetBkImage(L"");
      if (secondSwitch_) secondSwitch_->SetVisible(false);
      break;
  }
  if (PlayWndMgr::Instance()->GetPlayCount() == 0) {
    mark->SetVisible(false);
    mark->SetBkImage(L"");
  }
  mark->Invalidate();
}

void CListContainerElementExUI::SetPreviewingMark() {
  auto* mark = dynamic_cast<CLabelUI*>(connect_);
  if (!mark) return;
  mark->SetFixedWidth(66);
  mark->SetText(devlist::Text("id_text_previewing_in_progress").c_str());
  mark->SetVisible(true);
}

void CListContainerElementExUI::SetChecked(bool checked) {
  if (check_ && check_->IsSelected() != checked) check_->Selected(checked, false);
}

bool CListContainerElementExUI::IsChecked() const { return check_ && check_->IsSelected(); }

void CListContainerElementExUI::OpenEditor(bool keepTyped) {
  // Group control's windows show the pads' names: no rename meanwhile.
  if (!renamable_ || !edit_ || !nameLabel_ || ViewItemManager::GroupControlMode()) return;
  if (nameLayout_) nameLayout_->SetVisible(false);
  if (stateIconLayout_) stateIconLayout_->SetVisible(false);
  if (renameLayout_) renameLayout_->SetVisible(true);
  edit_->SetVisible(true);
  const std::wstring shown = nameLabel_->GetText().GetData();
  edit_->SetText(keepTyped && shown != name_ ? shown.c_str() : name_.c_str());
  edit_->SetFocus();
  edit_->SetSelAll();
}

void CListContainerElementExUI::CloseEditor() {
  if (renameLayout_) renameLayout_->SetVisible(false);
  if (edit_) edit_->SetVisible(false);
  if (nameLayout_) nameLayout_->SetVisible(true);
  if (stateIconLayout_) stateIconLayout_->SetVisible(true);
  if (rename_) rename_->SetVisible(false);
}

void CListContainerElementExUI::CommitRename() {
  if (!edit_ || !edit_->IsVisible() || !nameLabel_) return;
  const std::wstring typed = edit_->GetText().GetData();
  const std::wstring shown = nameLabel_->GetText().GetData();
  if (typed.empty()) {
    edit_->SetText(name_.c_str());
  } else if (typed == name_) {
    nameLabel_->SetText(name_.c_str());
    nameLabel_->SetToolTip(name_.c_str());
  } else if (typed != shown && !padCode_.empty()) {
    PadCenterReqAdpater::ReqUpdatePadName(m_pManager ? m_pManager->GetPaintWindow() : nullptr,
                                          static_cast<int32_t>(groupId_), static_cast<int32_t>(groupId_ >> 32), padId_,
                                          W2U(typed), GetIndex(), false);
    nameLabel_->SetText(typed.c_str());
    nameLabel_->SetToolTip(typed.c_str());
  }
  CloseEditor();
}

void CListContainerElementExUI::SetName(const std::string& name) {
  if (name.empty()) return;
  name_ = ::Utf8ToWide(name);
  if (nameLabel_) {
    nameLabel_->SetText(name_.c_str());
    nameLabel_->SetToolTip(name_.c_str());
  }
  if (edit_ && (!m_pManager || m_pManager->GetFocus() != edit_)) edit_->SetText(name_.c_str());
}

bool CListContainerElementExUI::OnRenameClick(void* param) {
  auto* msg = static_cast<TNotifyUI*>(param);
  if (msg && msg->sType == DUI_MSGTYPE_CLICK) OpenEditor(false);
  return true;
}

bool CListContainerElementExUI::OnEditNotify(void* param) {
  auto* msg = static_cast<TNotifyUI*>(param);
  if (!msg) return true;
  if (msg->sType == DUI_MSGTYPE_RETURN || msg->sType == DUI_MSGTYPE_KILLFOCUS)
    CommitRename();
  else if (msg->sType == DUI_MSGTYPE_TEXTCHANGED)
    devlist::FilterNameEdit(edit_);
  return true;
}

void CListContainerElementExUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
      // The row takes no click of its own while its editor is open: the click ends the rename.
      if (edit_ && edit_->IsVisible() && event.pSender != edit_) {
        CommitRename();
        return;
      }
      break;
    case UIEVENT_KILLFOCUS:
      if (edit_ && edit_->IsVisible() && event.pSender != edit_) CommitRename();
      break;
    case UIEVENT_MOUSEENTER:
      if (ViewItemManager::GroupControlMode() && IsChecked() && padId_ != g_mainSyncPad &&
          padId_ != YunPlayManager::Instance()->SecondPlayPadId()) {
        // A controlled pad can take the second window's place once two windows are open.
        if (secondSwitch_ && PlayWndMgr::Instance()->GetPlayCount() >= 2) secondSwitch_->SetVisible(true);
      } else if (renamable_ && rename_ && !(edit_ && edit_->IsVisible())) {
        rename_->SetVisible(true);
      }
      break;
    case UIEVENT_MOUSELEAVE:
      if (rename_) rename_->SetVisible(false);
      if (secondSwitch_) secondSwitch_->SetVisible(false);
      break;
    default: break;
  }
  CListContainerElementUI::DoEvent(event);
}

void RegisterPadRowControl() {
  SetForeignControlCreator(ForeignControl::kListContainerElementEx,
                           []() -> CControlUI* { return new CListContainerElementExUI(); });
}

namespace devlist {

void FillPadRows(CListUI* list, CDialogBuilder& rowSkin, const std::vector<std::shared_ptr<PadInfo>>& pads, int first,
                 int last, int64_t serverTimeMs) {
  if (!list) return;
  const int wanted = std::max(0, last - first);
  while (list->GetCount() > wanted) list->RemoveAt(list->GetCount() - 1);
  while (list->GetCount() < wanted) {
    CControlUI* root = rowSkin.Create(nullptr, list->GetManager(), nullptr);
    auto* row = dynamic_cast<CListContainerElementExUI*>(root);
    if (!row) {
      delete root;
      break;
    }
    if (!list->Add(row)) break;
  }
  const auto& checked = CheckedPads::Instance();
  for (int i = 0; i < wanted && i < list->GetCount(); ++i) {
    auto* row = dynamic_cast<CListContainerElementExUI*>(list->GetItemAt(i));
    if (!row) continue;
    const auto& pad = pads[static_cast<size_t>(first + i)];
    row->Fill(pad, first + i, serverTimeMs);
    row->SetChecked(checked.IsChecked(pad->padId));
  }
}

void SortPads(std::vector<std::shared_ptr<PadInfo>>& pads, int sortType) {
  if (sortType == 4) return;
  std::stable_sort(pads.begin(), pads.end(),
                   [sortType](const auto& a, const auto& b) { return PadSortLess(sortType, *a, *b); });
}

}  // namespace devlist
