// What the main window does about play: the play windows follow it when it
// hides and shows, take its top-most state and the clipboard history, and
// closing or refreshing waits while group control plays or a macro runs.
#include <cwchar>
#include <mutex>

#include "MainUI/MainUI.h"
#include "MsgBox/MsgBox.h"
#include "PlayerManager/ClipBoard/ClipboardUI.h"
#include "PlayerManager/Macro/macro_run_manager.h"
#include "PlayerManager/PlayShowWnd/PlayShowWnd.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "SyncPlay/yun_play_manager.h"
#include "Util/text_convert.h"
#include "app/shell_texts.h"
#include "win/window.h"

namespace {

std::mutex& NoticeLock() {
  static auto* lock = new std::mutex();
  return *lock;
}

std::function<void(const std::string&)>& NoticeSink() {
  static auto* sink = new std::function<void(const std::string&)>();
  return *sink;
}

}  // namespace

void SetPlayNoticeSink(std::function<void(const std::string& utf8)> sink) {
  std::lock_guard<std::mutex> lock(NoticeLock());
  NoticeSink() = std::move(sink);
}

bool CMainUI::OnCopyData(LPARAM lParam) {
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (!data || data->dwData != kMsgCopyDataNotice) return false;
  // The text is the sender's: only its whole wide characters are read, up to a terminator if one comes first.
  std::wstring text;
  if (data->lpData && data->cbData >= sizeof(wchar_t)) {
    const auto* chars = static_cast<const wchar_t*>(data->lpData);
    const size_t count = data->cbData / sizeof(wchar_t);
    text.assign(chars, wcsnlen(chars, count));
  }
  std::function<void(const std::string&)> sink;
  {
    std::lock_guard<std::mutex> lock(NoticeLock());
    sink = NoticeSink();
  }
  if (sink) sink(::W2U(text));
  return true;
}

void CMainUI::ShowPlayWindows(bool show) { PlayWndMgr::Instance()->ShowAll(show); }

void CMainUI::ApplyTopMostToPlayWindows() {
  if (topMost_ == 1) {
    PlayWndMgr::Instance()->SetAllTopmost();
    return;
  }
  for (const auto& [pad, hwnd] : PlayWndMgr::Instance()->GetWnds())
    if (IsWindow(hwnd)) SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CMainUI::HandHistoryToPlayWindows() {
  // A play window shows the history in its clipboard window: the shown ones list it again.
  for (const auto& [pad, hwnd] : PlayWndMgr::Instance()->GetWnds()) {
    ClipboardUI* clipboard = PlayShowWnd::Instance()->ClipboardOf(pad);
    if (clipboard && clipboard->GetHWND() && IsWindowVisible(clipboard->GetHWND())) clipboard->RefreshList();
  }
}

bool CMainUI::PlayCheck() {
  YunPlayManager* group = YunPlayManager::Instance();
  if (group->IsStopping()) {
    ShowBox(shell::Text("id_text_ending_playback_please_wait"));
    return false;
  }
  if (group->IsSyncPlaying()) {
    ShowBox(shell::Text("id_text_please_end_playback_first"));
    return false;
  }
  if (PlayWndMgr::Instance()->GetPlayCount() > 0) PlayWndMgr::Instance()->CloseAll();
  return true;
}

bool CMainUI::RefuseForMacro(const std::wstring& text) {
  if (MacroRunManager::Instance()->IsEmpty()) return false;
  ShowBox(text);
  return true;
}
