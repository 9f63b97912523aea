// The device area's side of group control: the "opt_sync" switch, the group
// that starts when its master pad's window opens, the master's marks, and what
// play management reads of the area while a group runs.
#include "PlayerManager/play_wnd_mgr.h"
#include "SyncPlay/yun_play_manager.h"
#include "devicelist/PadCenterUI.h"
#include "Util/message_window.h"
#include "devicelist/pad_center_messages.h"
#include "devicelist/pad_marks.h"
#include "devicelist/pad_row.h"
#include "devicelist/pad_selection.h"
#include "PadStore/pad_data_manager.h"
#include "devicelist/view_item_manager.h"

using namespace DuiLib;

namespace {

std::vector<std::string> CheckedPadCodes() {
  std::vector<std::string> codes;
  PadInfo pad;
  for (int64_t id : devlist::CheckedPads::Instance().Ids())
    if (PadDataManager::Instance()->GetPadById(pad, id) == 0) codes.push_back(pad.padCode);
  return codes;
}

}  // namespace

void PadCenterUI::SetSyncMode(bool on) {
  if (on == syncMode_) return;
  syncMode_ = on;
  if (auto* box = dynamic_cast<COptionUI*>(pm_->FindSubControlByName(this, L"opt_sync"));
      box && box->IsSelected() != on)
    box->Selected(on, false);
  if (CControlUI* icon = pm_->FindSubControlByName(this, L"sync_image_ctrl"))
    icon->SetBkImage(on ? L"MainUI/img/icon_sync_selected.png" : L"MainUI/img/icon_sync_unselect.png");
  ViewItemManager::SetGroupControlMode(on);
  auto* group = YunPlayManager::Instance();
  syncClosedFromView_ = !on;
  if (on)
    group->SetSyncMode(true);
  else
    group->StopAsync();  // also without a group: its end is what switches play management off
  // Group control takes the streams over; the previews come back after it.
  if (tileView_.LivePreviews()) tileView_.RefreshLivePreviews();
}

void PadCenterUI::OnSyncPadPlayed(const PadInfo& pad) {
  auto* group = YunPlayManager::Instance();
  if (!syncStarted_) {
    // A master whose window did not open leaves no group behind.
    if (!PlayWndMgr::Instance()->GetWnd(pad.padCode)) return;
    {
      std::lock_guard<std::mutex> lock(syncLock_);
      syncMainCode_ = pad.padCode;
    }
    RefreshInView();
    group->StartGroup(pad.padCode, CheckedPadCodes());
    if (!group->IsSyncPlaying()) {
      std::lock_guard<std::mutex> lock(syncLock_);
      syncMainCode_.clear();
      return;
    }
    syncStarted_ = true;
    syncMainPad_ = pad.padId;
  }
  ApplySyncMarks();
}

void PadCenterUI::OnSyncEnded() {
  syncStarted_ = false;
  operations_.CancelWaitingPlay();
  syncMainPad_ = -1;
  CListContainerElementExUI::SetMainSyncPad(-1);
  marks_.clear();
  {
    std::lock_guard<std::mutex> lock(syncLock_);
    syncMainCode_.clear();
  }
  // The controlled pads changed under the group: their pictures are asked for again.
  PadInfo pad;
  for (int64_t id : devlist::CheckedPads::Instance().Ids())
    if (PadDataManager::Instance()->GetPadById(pad, id) == 0)
      PadDataManager::Instance()->SetPreviewState(pad.padCode, 2);
  if (syncClosedFromView_ && !syncMode_) YunPlayManager::Instance()->SetSyncMode(false);
  syncClosedFromView_ = false;
  if (!closing_) Redraw(false);
}

void PadCenterUI::ApplySyncMarks() {
  if (!syncStarted_) return;
  const int64_t second = YunPlayManager::Instance()->SecondPlayPadId();
  tileView_.SetSyncMarks(syncMainPad_, second);
  listView_.SetSyncMarks(syncMainPad_, second);
}

std::vector<std::string> PadCenterUI::CodesInView() {
  return viewMode_ != PadCenterMenu::kListMode ? tileView_.VisibleCodes() : listView_.VisibleCodes();
}

void PadCenterUI::RefreshInView() {
  std::vector<std::string> codes = CodesInView();
  {
    std::lock_guard<std::mutex> lock(syncLock_);
    if (codes == inView_) return;
    inView_ = codes;
  }
  if (syncStarted_) YunPlayManager::Instance()->UpdateVisible(codes);
}

bool PadCenterUI::QualityFlag() { return devlist::CheckedPads::Instance().Count() < 2; }

std::vector<std::string> PadCenterUI::VisiblePads() {
  std::lock_guard<std::mutex> lock(syncLock_);
  return inView_;
}

std::string PadCenterUI::MainPadCode() {
  std::lock_guard<std::mutex> lock(syncLock_);
  return syncMainCode_;
}

// Runs on the streaming SDK's threads: the area hears of it on its own.
void PadCenterUI::OnConnectState(const std::string& padCode, int state, int) {
  std::weak_ptr<bool> alive = alive_;
  const int mark = devlist::MarkOfConnectState(state);
  CMessageWindow::Instance()->PostTask(Window(), [this, alive, padCode, mark] {
    auto live = alive.lock();
    if (live && *live) SetPadMark(padCode, mark, false, false);
  });
}

void PadCenterUI::SetPadMark(const std::string& padCode, int type, bool macro, bool force) {
  const bool playing = YunPlayManager::Instance()->IsSyncPlaying() || PlayWndMgr::Instance()->GetPlayCount() > 0;
  if (closing_ || padCode.empty() || (!force && !macro && !playing)) return;
  if (!macro && !syncMode_) type = devlist::kMarkNone;
  if (type == devlist::kMarkNone)
    marks_.erase(padCode);
  else
    marks_[padCode] = Mark{type, macro};
  ApplyPadMarks();
}

int PadCenterUI::PadMarkOf(const std::string& padCode) const {
  auto it = marks_.find(padCode);
  return it == marks_.end() ? devlist::kMarkNone : it->second.type;
}

void PadCenterUI::ApplyPadMarks() {
  // The master's own window shows its state: its tile and row keep their master mark.
  const bool smallTiles = tileView_.TileSizeIndex() > 3;
  for (int i = 0; i < tileView_.TileCount(); ++i) {
    ViewItemManager* tile = tileView_.TileAt(i);
    if (!tile || tile->PadId() == syncMainPad_) continue;
    auto it = marks_.find(tile->PadCode());
    tile->SetStateMark(it == marks_.end()
                           ? std::wstring()
                           : devlist::TileMarkPicture(it->second.type, it->second.macro, smallTiles, false));
  }
  CListUI* list = listView_.List();
  if (!list) return;
  for (int i = 0; i < list->GetCount(); ++i) {
    auto* row = dynamic_cast<CListContainerElementExUI*>(list->GetItemAt(i));
    if (!row || row->PadId() == syncMainPad_) continue;
    auto it = marks_.find(row->PadCode());
    if (it != marks_.end()) row->UpdateConnectionMark(it->second.type, row->IsChecked(), it->second.macro);
  }
}

// Runs on the group's stop thread: the area hears of it on its own.
void PadCenterUI::OnSyncStopped() {
  if (HWND window = Window()) PostMessageW(window, kMsgSyncEnded, 0, 0);
}
