#include "SyncPlay/clip_paste_to_pads.h"

#include <algorithm>
#include <set>
#include <utility>

#include "Log/yx_log.h"
#include "PlayerManager/PlayShowWnd/PlayShowWnd.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "SyncPlay/yun_play_manager.h"
#include "PadStore/pad_data_manager.h"

bool ClipPasteToPads::SendClipBoardText(const std::string& padCode, const std::string& utf8) {
  return PlayWndMgr::Instance()->SendClipBoardText(padCode, utf8);
}

bool ClipPasteToPads::SendClipBoardTextOrder(const std::map<std::string, std::string>& texts) {
  auto* wnds = PlayWndMgr::Instance();
  if (!IsSyncPlaying()) {
    bool ok = true;
    for (const auto& [pad, text] : texts) ok = wnds->SendClipBoardText(pad, text) && ok;
    return ok;
  }
  // Pads shown in this process take the text through their window; the
  // others through their own session in the group.
  std::set<std::string> done, failed;
  std::vector<std::pair<std::string, std::string>> viaGroup;
  for (const auto& [pad, text] : texts) {
    if (!wnds->GetWnd(pad)) {
      viaGroup.emplace_back(pad, text);
      continue;
    }
    (wnds->SendClipBoardText(pad, text) ? done : failed).insert(pad);
  }
  for (const auto& pad : YunPlayManager::Instance()->SendClipboardEventByOrder(viaGroup)) failed.insert(pad);
  for (const auto& [pad, text] : viaGroup)
    if (!failed.count(pad)) done.insert(pad);
  PlayShowWnd::Instance()->NoteCopyResults(done, failed);
  PlayShowWnd::Instance()->NoteShowTimed();
  return failed.empty();
}

bool ClipPasteToPads::IsSyncPlaying() { return YunPlayManager::Instance()->IsSyncPlaying(); }

std::vector<std::string> ClipPasteToPads::GroupPadCodes() {
  auto* group = YunPlayManager::Instance();
  std::vector<std::string> pads;
  if (std::string main = group->MainPadCode(); !main.empty()) pads.push_back(std::move(main));
  for (auto& pad : group->GroupPads())
    if (std::find(pads.begin(), pads.end(), pad) == pads.end()) pads.push_back(std::move(pad));
  return pads;
}

std::vector<std::string> ClipPasteToPads::CheckedPadCodes() {
  std::vector<std::string> checked;
  for (auto& code : GroupPadCodes()) {
    PadInfo pad;
    if (PadDataManager::Instance()->GetPadByCode(pad, code) != 0) continue;
    if (isChecked_ && isChecked_(pad.padId)) checked.push_back(std::move(code));
  }
  return checked;
}
