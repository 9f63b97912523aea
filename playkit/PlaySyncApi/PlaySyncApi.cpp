#include "PlaySyncApi.h"

#include <vector>

#include "playkit/Play/launch_info.h"
#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_wnd.h"
#include "Util/message_window.h"
#include "playkit/Util/play_services.h"
#include "duilib/UIlib.h"

using DuiLib::CPaintManagerUI;

#define SYNC_LOG(level, ...) Logger::Instance()->WriteLog((level), "PlaySyncApi", __LINE__, __func__, __VA_ARGS__)

namespace {

// The host's skins and module instance serve every window of the process;
// the dispatcher belongs to the thread that plays the first pad.
void PrepareUiKit(const wchar_t* skinFolder, void* instance) {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  InitPlayLog();
  CPaintManagerUI::SetInstance(static_cast<HINSTANCE>(instance));
  CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
  if (skinFolder && *skinFolder) CPaintManagerUI::SetResourcePath(skinFolder);
  CMessageWindow::Instance();
}

void Raise(HWND hwnd) {
  if (!::IsWindow(hwnd)) return;
  if (::IsIconic(hwnd)) ::ShowWindow(hwnd, SW_RESTORE);
  ::BringWindowToTop(hwnd);
}

bool Named(const char* padCode) { return padCode && *padCode; }

}  // namespace

PlayWndHandler::PlayWndHandler() = default;

PlayWndHandler::PlayWndHandler(const PlayWndHandler& other) {
  std::lock_guard<std::mutex> lock(other.m_mapLock);
  m_wndMap = other.m_wndMap;
  m_mainClosing = other.m_mainClosing;
}

PlayWndHandler& PlayWndHandler::operator=(const PlayWndHandler& other) {
  if (this == &other) return *this;
  std::scoped_lock lock(m_mapLock, other.m_mapLock);
  m_wndMap = other.m_wndMap;
  m_mainClosing = other.m_mainClosing;
  return *this;
}

PlayWndHandler::~PlayWndHandler() = default;

PlayWnd* PlayWndHandler::FindLocked(const char* padCode) const {
  if (!padCode) return nullptr;
  auto it = m_wndMap.find(padCode);
  return it == m_wndMap.end() ? nullptr : it->second.wnd;
}

const PlayWndHandler::WndEntry* PlayWndHandler::FirstOfRoleLocked(int role, std::string* padCode) const {
  for (const auto& [code, entry] : m_wndMap) {
    if (entry.role != role) continue;
    if (padCode) *padCode = code;
    return &entry;
  }
  return nullptr;
}

PlayWnd* PlayWndHandler::Find(const char* padCode) {
  std::lock_guard<std::mutex> lock(m_mapLock);
  return FindLocked(padCode);
}

void PlayWndHandler::PostToWindow(const char* padCode, std::function<void(PlayWnd&)> command) {
  PlayWnd* wnd = Find(padCode);
  if (!wnd) return;
  // Looked up again when the task runs: the window may have gone meanwhile.
  CMessageWindow::Instance()->PostTask(wnd->Hwnd(), [this, code = std::string(padCode), command] {
    if (PlayWnd* w = Find(code.c_str())) command(*w);
  });
}

void PlayWndHandler::Play(const wchar_t* skinFolder, void* instance, const std::string& launchText) {
  const auto launch = ReadLaunchText(launchText);
  if (!launch) {
    SYNC_LOG(3, "launch text unreadable (%zu characters)", launchText.size());
    return;
  }
  PrepareUiKit(skinFolder, instance);
  DataManager::Instance()->syncMode.store(launch->syncMode);
  DataManager::Instance()->mainWnd.store(launch->mainWnd);

  // A pad shows in one window only: an open pad is brought to the front.
  if (PlayWnd* open = Find(launch->padCode.c_str())) {
    Raise(open->Hwnd());
    return;
  }

  // A third pad takes the second window over.
  PlayWnd* second = nullptr;
  std::string oldCode;
  std::int64_t oldId = 0;
  {
    std::lock_guard<std::mutex> lock(m_mapLock);
    if (m_wndMap.size() == 2) {
      if (const WndEntry* entry = FirstOfRoleLocked(1, &oldCode)) {
        second = entry->wnd;
        oldId = entry->padId;
      }
    }
  }
  if (second) {
    second->SwitchPad(*launch);
    const std::string newCode = second->PadCode();
    {
      std::lock_guard<std::mutex> lock(m_mapLock);
      m_wndMap.erase(oldCode);
      m_wndMap[newCode] = WndEntry{second, second->Role(), second->PadId()};
    }
    ReplacePad(oldCode.c_str(), newCode.c_str());
    OnSecondPadClosed(oldId, oldCode.c_str());
    return;
  }

  PlayWnd* wnd = MakePlayWnd();
  if (!wnd->CreateSync(this, *launch)) {
    SYNC_LOG(3, "play window of %s not created", launch->padCode.c_str());
    delete wnd;
    return;
  }
  if (wnd->Role() == 0) m_mainClosing = 0;
  const std::string code = wnd->PadCode();
  {
    std::lock_guard<std::mutex> lock(m_mapLock);
    m_wndMap.emplace(code, WndEntry{wnd, wnd->Role(), wnd->PadId()});
  }
  auto* kit = dynamic_cast<DuiLib::CWindowWnd*>(wnd);
  if (kit) kit->SetIcon(static_cast<UINT>(GetIconId()));
  OnWndCreate(code.c_str(), wnd->Hwnd());
  if (kit) kit->ShowWindow(true, true);
}

void PlayWndHandler::OnRecvClose(const char* padCode) {
  if (!padCode) return;
  const std::string code = padCode;  // the caller's text may belong to the window
  WndEntry closed;
  size_t before = 0;
  std::vector<PlayWnd*> seconds;
  {
    // Out of the map first: no forwarder reaches the window from here on.
    std::lock_guard<std::mutex> lock(m_mapLock);
    auto it = m_wndMap.find(code);
    if (it == m_wndMap.end()) {
      SYNC_LOG(2, "not find pad:%s", code.c_str());
      return;
    }
    closed = it->second;
    before = m_wndMap.size();
    m_wndMap.erase(it);
    if (closed.role == 0)
      for (const auto& [other, entry] : m_wndMap)
        if (entry.role == 1) seconds.push_back(entry.wnd);
  }
  RemoveWnd(code.c_str());
  if (closed.role == 0) {
    m_mainClosing = 1;
    OnMainWndClosed();
    // They close later, on their own messages: the map holds them until then.
    for (PlayWnd* w : seconds) {
      w->CloseForGroup();
      OnSendReport("shutmain_report", "");
    }
  } else if (closed.role == 1 && before > 1 && m_mainClosing == 0) {
    OnSecondPadClosed(closed.padId, code.c_str());
  }
}

void PlayWndHandler::ExitSync() {
  PlayWnd* main = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_mapLock);
    if (const WndEntry* entry = FirstOfRoleLocked(0)) main = entry->wnd;
  }
  if (main) main->CloseForGroup();
}

int PlayWndHandler::GetAmount() {
  std::lock_guard<std::mutex> lock(m_mapLock);
  return static_cast<int>(m_wndMap.size());
}

void PlayWndHandler::GetMainPlayPadCode(std::string& padCode) {
  std::lock_guard<std::mutex> lock(m_mapLock);
  FirstOfRoleLocked(0, &padCode);
}

void PlayWndHandler::GetSecondPlayPadCode(std::string& padCode) {
  std::lock_guard<std::mutex> lock(m_mapLock);
  FirstOfRoleLocked(1, &padCode);
}

std::int64_t PlayWndHandler::GetMainPlayPadId() {
  std::lock_guard<std::mutex> lock(m_mapLock);
  const WndEntry* entry = FirstOfRoleLocked(0);
  return entry ? entry->padId : -1;
}

std::int64_t PlayWndHandler::GetSecondPlayPadId() {
  std::lock_guard<std::mutex> lock(m_mapLock);
  const WndEntry* entry = FirstOfRoleLocked(1);
  return entry ? entry->padId : -1;
}

bool PlayWndHandler::IsDevConnected(std::int64_t padId) {
  std::lock_guard<std::mutex> lock(m_mapLock);
  for (const auto& [code, entry] : m_wndMap)
    if (entry.padId == padId) return entry.wnd->IsConnected();
  return false;
}

bool PlayWndHandler::IsExit(std::int64_t padId, bool bringToFront) {
  HWND hwnd = nullptr;
  bool found = false;
  {
    std::lock_guard<std::mutex> lock(m_mapLock);
    for (const auto& [code, entry] : m_wndMap)
      if (entry.padId == padId) {
        found = true;
        hwnd = entry.wnd->Hwnd();
        break;
      }
  }
  if (found && bringToFront) Raise(hwnd);
  return found;
}

bool PlayWndHandler::IsExitDev(const char* padCode) { return Find(padCode) != nullptr; }

bool PlayWndHandler::IsExitDev(std::int64_t padId) { return IsExit(padId, false); }

// The forwarders call the window under the map's lock: a window leaves the
// map (under the same lock) before it ends.
void PlayWndHandler::MainSendVideo(const char* padCode, int type, const char* data, int length) {
  std::lock_guard<std::mutex> lock(m_mapLock);
  if (PlayWnd* w = FindLocked(padCode); w && !w->IsClosing()) w->SendVideo(type, data, length);
}

void PlayWndHandler::MainSendAudio(const char* padCode, int type, const char* data, int length) {
  std::lock_guard<std::mutex> lock(m_mapLock);
  if (PlayWnd* w = FindLocked(padCode); w && !w->IsClosing()) w->SendAudio(type, data, length);
}

void PlayWndHandler::MainSendClipboardEvent(std::int64_t padId, const char* data, int length) {
  if (!data || length < 0) return;
  std::lock_guard<std::mutex> lock(m_mapLock);
  for (const auto& [code, entry] : m_wndMap) {
    if (entry.padId != padId) continue;
    PlayWnd* w = entry.wnd;
    if (!w->IsClosing() && w->IsConnected()) w->ClipboardText(std::string(data, static_cast<size_t>(length)));
    return;
  }
}

void PlayWndHandler::MainSendInputLocation(const char* padCode, float longitude, float latitude) {
  std::lock_guard<std::mutex> lock(m_mapLock);
  if (PlayWnd* w = FindLocked(padCode); w && !w->IsClosing() && w->IsConnected()) w->Location(longitude, latitude);
}

void PlayWndHandler::MainShowShutcutWaiting(const char* padCode) {
  if (PlayWnd* w = Find(padCode)) w->ShowShotWaiting();
}

void PlayWndHandler::MainRecvSendUpdateDirImg(const char* padCode, int direction) {
  PostToWindow(padCode, [direction](PlayWnd& w) { w.UpdateDirImg(direction); });
}

void PlayWndHandler::MainUpdateApassSessionIdInfo(const char* padCode, const std::string& json) {
  if (PlayWnd* w = Find(padCode)) w->SessionInfo(json);
}

void PlayWndHandler::MainUpdateSShInfo(const char* padCode, const std::string& json) {
  if (PlayWnd* w = Find(padCode)) w->SshInfo(json);
}

void PlayWndHandler::MainSendScreenshotClick(const char* padCode) {
  if (!Named(padCode)) return;
  if (PlayWnd* w = Find(padCode)) w->ScreenshotClick();
}

void PlayWndHandler::MainOnRecvReloadToopBar(const char* padCode) {
  if (!Named(padCode)) return;
  if (PlayWnd* w = Find(padCode)) w->ReloadToolBar();
}

void PlayWndHandler::MainGetPadInfo(const char* padCode, const std::string& json) {
  if (PlayWnd* w = Find(padCode)) w->PadInfo(json);
}

void PlayWndHandler::MainListKeyMapping(const char* padCode, const std::string& json) {
  if (PlayWnd* w = Find(padCode)) w->ListKeyMapping(json);
}

void PlayWndHandler::MainSwitchKeyMapping(const char* padCode) {
  PostToWindow(padCode, [](PlayWnd& w) { w.SwitchKeyMapping(); });
}

void PlayWndHandler::MainSaveKeyMapping(const char* padCode, int result) {
  PostToWindow(padCode, [result](PlayWnd& w) { w.SaveKeyMapping(result); });
}

std::vector<PlayWnd*> PlayWndHandler::AllWindows() {
  std::vector<PlayWnd*> all;
  std::lock_guard<std::mutex> lock(m_mapLock);
  for (const auto& [code, entry] : m_wndMap) all.push_back(entry.wnd);
  return all;
}

void PlayWndHandler::MainCheckDevConnectAll(int interval) {
  for (PlayWnd* w : AllWindows()) w->CheckDevConnect(interval);
}

void PlayWndHandler::MainUpdateSwitchDevBtnToolTip(const char* previousText, const char* nextText) {
  for (PlayWnd* w : AllWindows()) w->SwitchDevToolTips(previousText ? previousText : "", nextText ? nextText : "");
}
