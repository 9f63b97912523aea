#include "PlayerManager/PlayShowWnd/PlayShowWnd.h"

#include <cstdio>
#include <utility>

#include "Log/yx_log.h"
#include "MsgBox/MsgBox.h"
#include "RequestRecord/window_hooks.h"
#include "PlayerManager/ClipBoard/ClipboardNoteUI.h"
#include "PlayerManager/ClipBoard/ClipboardUI.h"
#include "PlayerManager/main_bridge.h"
#include "PlayerManager/play_request_adapter.h"
#include "PlayerManager/play_wnd_hooks.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "Util/language.h"
#include "Util/message_window.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "PadStore/pad_data_manager.h"
#include "win/sync.h"
#include "win/window.h"

namespace {

HWND Alive(HWND hwnd) { return hwnd && ::IsWindow(hwnd) ? hwnd : nullptr; }

HWND PlayWindowOf(const std::string& padCode) { return Alive(PlayWndMgr::Instance()->GetWnd(padCode)); }

// Only a window of this process can own ours: a play host's window lives in
// the host's process, and our window then stands on its own.
HWND LocalOwner(HWND hwnd) {
  DWORD pid = 0;
  if (!Alive(hwnd) || !::GetWindowThreadProcessId(hwnd, &pid)) return nullptr;
  return pid == ::GetCurrentProcessId() ? hwnd : nullptr;
}

bool InGroupControl() {
  auto* group = PlayWndMgr::Instance()->Group();
  return group && group->IsSyncMode();
}

// Runs on the UI thread while owner (when given) still exists.
void Post(HWND owner, std::function<void()> task) { CMessageWindow::Instance()->PostTask(owner, std::move(task)); }

void Box(HWND owner, const std::wstring& text) {
  MsgBoxParams params;
  params.parent = LocalOwner(owner);
  params.text = text;
  params.title = L"提示";
  params.width = PlayShowWnd::kBoxWidth;
  params.height = PlayShowWnd::kBoxHeight;
  ShowMsgBox(params);
}

void Missing(const char* what, const std::string& padCode) {
  YXLOG_W("%s is not available for %s", what, padCode.c_str());
}

}  // namespace

PlayShowWnd* PlayShowWnd::Instance() {
  static PlayShowWnd* instance = new PlayShowWnd();  // windows may still go while the process ends
  return instance;
}

void PlayShowWnd::SetServices(PlayShowServices services) {
  std::lock_guard<std::mutex> lock(servicesLock_);
  services_ = std::move(services);
}

void PlayShowWnd::UpdateServices(const std::function<void(PlayShowServices&)>& change) {
  std::lock_guard<std::mutex> lock(servicesLock_);
  change(services_);
}

PlayShowServices PlayShowWnd::Services() {
  std::lock_guard<std::mutex> lock(servicesLock_);
  return services_;
}

void PlayShowWnd::Install(play::PlayWndHooks& hooks) {
  hooks.cameraInput = [this](const std::string& pad, int inputType, int state, int width, int height) {
    ShowCamera(pad, inputType, state, width, height);
  };
  hooks.audioInput = [this](const std::string& pad, int inputType, int state) {
    OnAudioRequest(pad, inputType, state);
  };
  hooks.liveStream = [this](const std::string& pad, int inputType, int width, int height) {
    ShowLiveStream(pad, inputType, width, height);
  };
  hooks.clipboardWindow = [this](const std::string& pad, std::int64_t padId, int screenDirect) {
    OpenClipboard(PlayWndMgr::Instance()->GetWnd(pad), pad, padId, screenDirect, false);
  };
  hooks.clipNote = [this](const std::string&, HWND hwnd) { CreateClipNote(hwnd); };
  hooks.padIds = [this](const std::string& pad, const std::string& padIds) { ChangeLocation(pad, padIds); };
  hooks.wndClosed = [this](const std::string& pad) { CloseForPad(pad); };
  hooks.padSwitched = [this](const std::string& from, const std::string& to) { UpdatePadInfo(from, to); };
  hooks.screenDirect = [this](const std::string& pad, int screenDirect) { ShowClipboardAgain(pad, screenDirect); };
  hooks.screenshotDone = [this](const std::string& pad, int saved, int failed, int errorCode) {
    if (errorCode != 0)
      ShowScreenshotFailed(pad, errorCode);
    else
      ShowScreenshotCounts(pad, saved, failed);
  };
  PlayRequestAdapter::Instance()->SetErrorSink(
      [this](const std::string& pad, const std::string& text) { ShowText(pad, text); });
}

void PlayShowWnd::OpenClipboard(HWND playWnd, const std::string& padCode, std::int64_t padId, int screenDirect,
                                bool keepState) {
  if (!Alive(playWnd)) return;
  Post(playWnd, [this, playWnd, padCode, padId, screenDirect, keepState] {
    auto& slot = clipboards_[padCode];
    if (slot && ::IsWindow(slot->GetHWND())) {
      slot->ShowClipboard(screenDirect, true);
      return;
    }
    if (auto* group = PlayWndMgr::Instance()->Group();
        group && group->IsSyncMode() && group->SecondPlayPadId() != padId) {
      CClipboardNoteUI::PostToCurrent(kMsgClipNoteRefresh);
      if (note_ && ::IsWindow(note_->GetHWND())) note_->Init();
    }
    slot = std::make_unique<ClipboardUI>(LocalOwner(playWnd), padCode, padId, keepState);
    if (!slot->GetHWND()) {
      YXLOG_E("clipboard window of %s not created", padCode.c_str());
      clipboards_.erase(padCode);
      return;
    }
    slot->ShowClipboard(screenDirect, true);
  });
}

void PlayShowWnd::ShowClipboardAgain(const std::string& padCode, int screenDirect) {
  Post(nullptr, [this, padCode, screenDirect] {
    ClipboardUI* ui = ClipboardOf(padCode);
    if (ui && ::IsWindowVisible(ui->GetHWND())) ui->ShowClipboard(screenDirect, true);
  });
}

void PlayShowWnd::UpdatePadInfo(const std::string& oldPadCode, const std::string& newPadCode) {
  StopCamera(oldPadCode);
  Post(nullptr, [this, oldPadCode, newPadCode] {
    auto it = clipboards_.begin();
    while (it != clipboards_.end() && !(it->second && it->second->PadCode() == oldPadCode)) ++it;
    if (it == clipboards_.end()) return;
    PadInfo pad;
    if (PadDataManager::Instance()->GetPadByCode(pad, newPadCode) != 0) {
      YXLOG_E("not find pad :%s", newPadCode.c_str());
      return;
    }
    it->second->UpdatePadInfo(pad.padCode, pad.padId);
    // Later requests name the new pad.
    std::unique_ptr<ClipboardUI> ui = std::move(it->second);
    clipboards_.erase(it);
    CloseClipboard(pad.padCode);
    clipboards_[pad.padCode] = std::move(ui);
  });
}

void PlayShowWnd::CloseForPad(const std::string& padCode) {
  // Untagged: the play window is already gone.
  Post(nullptr, [this, padCode] {
    StopCamera(padCode);
    if (auto it = liveStreams_.find(padCode); it != liveStreams_.end()) {
      std::unique_ptr<LiveStreamWindow> live = std::move(it->second);
      liveStreams_.erase(it);
      if (live) live->CloseLive();
    }
    CloseClipboard(padCode);
    if (!InGroupControl()) CloseNote();
  });
}

void PlayShowWnd::CloseClipboard(const std::string& padCode) {
  auto it = clipboards_.find(padCode);
  if (it == clipboards_.end()) return;
  std::unique_ptr<ClipboardUI> ui = std::move(it->second);
  clipboards_.erase(it);
  if (ui && ui->InModal()) {
    // One of its boxes runs a nested loop that returns into it: it is freed once that loop has ended.
    ClipboardUI* closing = ui.release();
    closing->CloseAfterModals([closing] { delete closing; });
    return;
  }
  if (ui && ::IsWindow(ui->GetHWND())) ::DestroyWindow(ui->GetHWND());
}

void PlayShowWnd::CloseNote() {
  std::unique_ptr<CClipboardNoteUI> note = std::move(note_);
  if (note && ::IsWindow(note->GetHWND())) ::DestroyWindow(note->GetHWND());
}

void PlayShowWnd::CreateClipNote(HWND parent) {
  if (!Alive(parent)) {
    YXLOG_E("hParentWnd is destory");
    return;
  }
  Post(parent, [this, parent] {
    if (note_ && ::IsWindow(note_->GetHWND())) return;
    note_ = std::make_unique<CClipboardNoteUI>(LocalOwner(parent));
    note_->Init();
    note_->Hide();
  });
}

void PlayShowWnd::PostToNote(std::function<void(CClipboardNoteUI&)> work) {
  HWND current = CClipboardNoteUI::Current();
  if (!current) return;
  Post(current, [this, work = std::move(work)] {
    if (note_ && ::IsWindow(note_->GetHWND())) work(*note_);
  });
}

void PlayShowWnd::NoteInit() {
  PostToNote([](CClipboardNoteUI& note) { note.Init(); });
}

void PlayShowWnd::NoteRefresh() {
  PostToNote([](CClipboardNoteUI& note) { ::SendMessageW(note.GetHWND(), kMsgClipNoteRefresh, 0, 0); });
}

void PlayShowWnd::NoteShowTimed() {
  PostToNote([](CClipboardNoteUI& note) { note.ShowTimed(); });
}

void PlayShowWnd::NoteCopyResults(const std::set<std::string>& done, const std::set<std::string>& failed) {
  PostToNote([done, failed](CClipboardNoteUI& note) { note.SetResults(done, failed); });
}

void PlayShowWnd::NotePadResult(std::int64_t padId, bool ok) {
  PostToNote([padId, ok](CClipboardNoteUI& note) {
    note.SetPadResult(padId, ok);
    note.ShowTimed();
  });
}

bool PlayShowWnd::HasNote() const {
  HWND note = CClipboardNoteUI::Current();
  return note && ::IsWindow(note);
}

void PlayShowWnd::ShowCamera(const std::string& padCode, int inputType, int state, int width, int height) {
  HWND playWnd = PlayWindowOf(padCode);
  if (!playWnd) return;
  if (state != 1) {
    StopCamera(padCode);
    return;
  }
  YXLOG_I("open camera");
  if (width <= 0 || height <= 0) {
    width = kDefaultCameraWidth;
    height = kDefaultCameraHeight;
  }
  Post(playWnd, [this, playWnd, padCode, inputType, width, height] {
    const PlayShowServices services = Services();
    if (!services.showCamera) return Missing("camera window", padCode);
    services.showCamera(LocalOwner(playWnd), padCode, inputType, width, height);
  });
}

void PlayShowWnd::StopCamera(const std::string& padCode) {
  const PlayShowServices services = Services();
  if (!services.cameraPadCode || !services.stopCamera) return;
  if (services.cameraPadCode() != padCode) return;
  YXLOG_I("close camera");
  services.stopCamera();
}

void PlayShowWnd::OnCameraFailed(HWND playWnd) {
  if (const PlayShowServices services = Services(); services.stopCamera) services.stopCamera();
  if (!Alive(playWnd)) return;
  Post(playWnd, [playWnd] { Box(playWnd, ::Utf8ToWide(util::LookupText("id_text_camera_disconnected_reconnect"))); });
}

void PlayShowWnd::OnAudioRequest(const std::string& padCode, int inputType, int state) {
  const PlayShowServices services = Services();
  auto stop = [&] {
    if (services.stopRecord) services.stopRecord(padCode);
  };
  if (!PlayWindowOf(padCode)) return stop();
  if (inputType != kMicInputType) return;
  if (state != 1) return stop();
  if (util::os::IniGetInt(util::Path::Instance()->GetSystemIniPath(), "MicroPhone", "open", 0) < 1) return;
  if (!services.startRecord) return Missing("microphone capture", padCode);
  services.startRecord(padCode);
}

void PlayShowWnd::ShowLiveStream(const std::string& padCode, int inputType, int width, int height) {
  HWND playWnd = PlayWindowOf(padCode);
  if (!playWnd) return;
  Post(playWnd, [this, playWnd, padCode, inputType, width, height] {
    auto& slot = liveStreams_[padCode];
    if (!slot) {
      const PlayShowServices services = Services();
      if (services.stopCamera) services.stopCamera();
      if (services.createLiveStream) slot = services.createLiveStream(LocalOwner(playWnd), padCode);
      if (!slot) {
        liveStreams_.erase(padCode);
        return Missing("live-stream window", padCode);
      }
      slot->SetPadCameraInfo(inputType, width, height);
    }
    slot->Show();
  });
}

void PlayShowWnd::CloseLiveStream(const std::string& padCode) {
  Post(nullptr, [this, padCode] {
    auto it = liveStreams_.find(padCode);
    if (it == liveStreams_.end()) return;
    std::unique_ptr<LiveStreamWindow> live = std::move(it->second);
    liveStreams_.erase(it);
    if (live) live->CloseLive();
  });
}

void PlayShowWnd::CloseAllLiveStreams() {
  auto streams = std::move(liveStreams_);
  liveStreams_.clear();
  for (auto& [padCode, live] : streams)
    if (live) live->CloseLive();
}

void PlayShowWnd::ChangeLocation(const std::string& padCode, const std::string& padIds) {
  HWND playWnd = PlayWindowOf(padCode);
  if (!playWnd) return;
  Post(playWnd, [this, playWnd, padCode, padIds] {
    const PlayShowServices services = Services();
    if (!services.changeLocation) return Missing("change-location window", padCode);
    services.changeLocation(LocalOwner(playWnd), padIds);
  });
}

void PlayShowWnd::ShowScreenshotFailed(const std::string& padCode, int errorCode) {
  char text[128];
  std::snprintf(text, sizeof(text), "截图失败，错误码%d，请稍后重试", errorCode);
  ShowText(padCode, text);
}

void PlayShowWnd::ShowScreenshotCounts(const std::string& padCode, int saved, int failed) {
  char text[64];
  std::snprintf(text, sizeof(text), "成功：%d, 失败：%d", saved, failed);
  ShowText(padCode, text);
}

void PlayShowWnd::ShowText(const std::string& padCode, const std::string& text) {
  HWND playWnd = PlayWindowOf(padCode);
  if (!playWnd) return;
  Post(playWnd, [playWnd, text] { Box(playWnd, ::Utf8ToWide(text)); });
}

void PlayShowWnd::ShowMainText(const std::string& text) {
  HWND main = Alive(net::MainWindow());
  if (!main) return;
  Post(main, [main, text] { Box(main, ::Utf8ToWide(text)); });
}

void PlayShowWnd::HandMainText(const std::string& text) {
  HWND main = Alive(net::MainWindow());
  if (!main) return;
  Post(main, [text] { play::MainBridge::Instance().HandText(play::kMainTextTip, text); });
}

void PlayShowWnd::OnGroupStarted() { NoteInit(); }

void PlayShowWnd::OnGroupStopped() {
  Post(nullptr, [this] { CloseNote(); });
}

ClipboardUI* PlayShowWnd::ClipboardOf(const std::string& padCode) {
  auto it = clipboards_.find(padCode);
  return it == clipboards_.end() || !it->second || !::IsWindow(it->second->GetHWND()) ? nullptr : it->second.get();
}

HWND PlayShowWnd::NoteWindow() { return note_ && ::IsWindow(note_->GetHWND()) ? note_->GetHWND() : nullptr; }
