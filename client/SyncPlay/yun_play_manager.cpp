#include "yun_play_manager.h"

#include "Log/yx_log.h"
#include "NetCore/data_manager.h"
#include "PlayerManager/PlayShowWnd/PlayShowWnd.h"
#include "PlayerManager/launch_params.h"
#include "PlayerManager/play_request_adapter.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "PlayerManager/video_stream_manager.h"
#include "SyncPlay/master_switch_dialog.h"
#include "RequestRecord/window_hooks.h"
#include "Util/report.h"
#include "Util/message_window.h"
#include "PadStore/pad_data_manager.h"
#include "win/window.h"

YunPlayManager* YunPlayManager::Instance() {
  static YunPlayManager* instance = new YunPlayManager();  // never freed: SDK threads may call in late
  return instance;
}

void YunPlayManager::Attach() {
  PlayWndMgr::Instance()->SetGroupControl(this);
  PlayRequestAdapter::Instance()->SetGroupSource([this] { return IsSyncPlaying(); },
                                                 [this] {
                                                   std::vector<std::int64_t> ids;
                                                   PadInfo pad;
                                                   for (const auto& code : GroupPads())
                                                     if (PadDataManager::Instance()->GetPadByCode(pad, code) == 0)
                                                       ids.push_back(pad.padId);
                                                   return ids;
                                                 });
}

void YunPlayManager::SetListener(PlayConnectListener* listener) {
  std::lock_guard<std::mutex> lock(stateLock_);
  listener_ = listener;
}

void YunPlayManager::SetInProcessHandler(SyncPlayWndMgr* handler, std::string skinPath, HINSTANCE instance) {
  {
    std::lock_guard<std::mutex> lock(stateLock_);
    handler_ = handler;
    skinPath_ = std::move(skinPath);
    instance_ = instance;
  }
  PlayRequestAdapter::Instance()->SetSyncHandler(handler);
}

SyncPlayWndMgr* YunPlayManager::Handler() {
  std::lock_guard<std::mutex> lock(stateLock_);
  return handler_;
}

std::int64_t YunPlayManager::UserId() { return CDataManager::Instance()->CopyUserRecord().userId; }

template <typename F>
int YunPlayManager::WithSession(F f) {
  std::shared_lock<std::shared_mutex> lock(sessionLock_);
  return sync_ ? f(*sync_) : -1;
}

void YunPlayManager::StartGroup(const std::string& mainPadCode, const std::vector<std::string>& groupPadCodes) {
  StopPreview();
  WaitStopped();
  PlayConnectListener* listener = nullptr;
  {
    std::lock_guard<std::mutex> lock(stateLock_);
    listener = listener_;
  }
  {
    std::unique_lock<std::shared_mutex> lock(sessionLock_);
    if (sync_ || !listener) return;
    sync_ = std::make_unique<SyncManager>();
    std::vector<std::string> visible = listener->VisiblePads();
    std::erase(visible, mainPadCode);
    sync_->Start(UserId(), mainPadCode, groupPadCodes, visible, listener->QualityFlag());
    running_.store(true);
  }
  PlayShowWnd::Instance()->OnGroupStarted();
}

void YunPlayManager::AddToGroup(const std::string& padCode) {
  PlayConnectListener* listener = nullptr;
  {
    std::lock_guard<std::mutex> lock(stateLock_);
    listener = listener_;
  }
  if (!listener) return;
  WithSession([&](SyncManager& s) {
    s.Play(UserId(), padCode, listener->VisiblePads(), listener->QualityFlag());
    return 0;
  });
}

void YunPlayManager::RestartOfflinePads() {
  PlayConnectListener* listener = nullptr;
  {
    std::lock_guard<std::mutex> lock(stateLock_);
    listener = listener_;
  }
  if (!listener) return;
  WithSession([&](SyncManager& s) {
    s.RestartOffline(UserId(), listener->MainPadCode(), listener->VisiblePads(), listener->QualityFlag());
    return 0;
  });
}

void YunPlayManager::RemoveFromGroup(const std::string& padCode) {
  WithSession([&](SyncManager& s) {
    s.Remove(padCode);
    return 0;
  });
}

void YunPlayManager::UpdateVisible(const std::vector<std::string>& visible) {
  PlayConnectListener* listener = nullptr;
  {
    std::lock_guard<std::mutex> lock(stateLock_);
    listener = listener_;
  }
  const bool large = listener && listener->QualityFlag();
  WithSession([&](SyncManager& s) {
    s.UpdateVisible(visible, large);
    return 0;
  });
}

int YunPlayManager::CountOfflinePads() {
  const int n = WithSession([](SyncManager& s) { return s.CountOffline(); });
  return n < 0 ? 0 : n;
}

int YunPlayManager::GroupCount() {
  const int n = WithSession([](SyncManager& s) { return s.GroupCount(); });
  return n < 0 ? 0 : n;
}

std::vector<std::string> YunPlayManager::GroupPads() {
  std::vector<std::string> out;
  WithSession([&](SyncManager& s) {
    out = s.PadList();
    return 0;
  });
  return out;
}

void YunPlayManager::OnPadConnectState(const std::string& padCode, int state, int code) {
  if (state == 1) {
    std::lock_guard<std::mutex> lock(captureLock_);
    if (capture_) capture_->RemovePad(padCode);
  }
  PlayConnectListener* listener = nullptr;
  {
    std::lock_guard<std::mutex> lock(stateLock_);
    listener = listener_;
  }
  if (listener) listener->OnConnectState(padCode, state, code);
}

void YunPlayManager::OnRecvCopyToRemoteRes(const std::string& padCode, int result) {
  if (!PlayShowWnd::Instance()->HasNote()) return;
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadByCode(pad, padCode) != 0) {
    YXLOG_E("not find dev :%s", padCode.c_str());
    return;
  }
  PlayShowWnd::Instance()->NotePadResult(pad.padId, result == 0);
}

void YunPlayManager::StopAsync() {
  if (stopping_.exchange(true)) return;
  if (stopper_.joinable()) stopper_.join();
  // Not detached: the next start or stop waits for it, and the session leaves
  // the forwarders' reach before it is freed.
  stopper_ = std::thread([this] {
    std::unique_ptr<SyncManager> session;
    {
      std::unique_lock<std::shared_mutex> lock(sessionLock_);
      session = std::move(sync_);
    }
    if (session) session->StopAll();
    session.reset();
    VideoStreamManager::Instance()->Clear();
    PlayConnectListener* listener = nullptr;
    {
      std::lock_guard<std::mutex> lock(stateLock_);
      listener = listener_;
    }
    if (listener) listener->OnSyncStopped();
    running_.store(false);
    stopping_.store(false);
    PlayShowWnd::Instance()->OnGroupStopped();
  });
}

void YunPlayManager::StopAll() {
  StopPreview();
  StopAsync();
}

void YunPlayManager::CloseWindows() {
  // The main window's close takes its second window with it.
  if (SyncPlayWndMgr* handler = Handler()) handler->ExitSync();
  StopAll();
}

void YunPlayManager::WaitStopped() {
  if (stopper_.joinable() && stopper_.get_id() != std::this_thread::get_id()) stopper_.join();
}

void YunPlayManager::UpdatePreview(const std::vector<std::string>& visible, bool quality) {
  if (visible.empty()) return StopPreview();
  std::lock_guard<std::mutex> op(previewOpLock_);
  CaptureManager* capture = nullptr;
  {
    std::lock_guard<std::mutex> lock(captureLock_);
    if (!capture_) capture_ = std::make_unique<CaptureManager>();
    capture = capture_.get();
  }
  // Only preview operations free it, and they wait for this one.
  if (capture->PadList().empty())
    capture->Play(UserId(), visible, quality);
  else
    capture->Update(UserId(), visible, quality);
}

void YunPlayManager::StopPreview() {
  std::lock_guard<std::mutex> op(previewOpLock_);
  std::unique_ptr<CaptureManager> gone;
  {
    std::lock_guard<std::mutex> lock(captureLock_);
    gone = std::move(capture_);
  }
  // Freed outside the pointer's lock: its sessions' last events may still ask for it.
  gone.reset();
  VideoStreamManager::Instance()->Clear();
}

bool YunPlayManager::IsPreviewed(const std::string& padCode) {
  std::lock_guard<std::mutex> lock(captureLock_);
  return capture_ && capture_->Has(padCode);
}

int YunPlayManager::SendTouchEvent(int action, int count, const int* x, const int* y, const float* pressure) {
  return WithSession([&](SyncManager& s) { return s.SendTouchEvent(action, count, x, y, pressure); });
}
int YunPlayManager::SendPadTouchEvent(int width, int height, int code, int x, int y, int extra) {
  return WithSession([&](SyncManager& s) { return s.SendPadTouchEvent(width, height, code, x, y, extra); });
}
int YunPlayManager::SendKeyEvent(int action, int keyCode) {
  return WithSession([&](SyncManager& s) { return s.SendKeyEvent(action, keyCode); });
}
int YunPlayManager::SendInputString(const char* text, int length) {
  return WithSession([&](SyncManager& s) { return s.SendInputString(text, length); });
}
int YunPlayManager::SendClipperEvent(const char* text, int length) {
  return WithSession([&](SyncManager& s) { return s.SendClipperEvent(text, length); });
}
int YunPlayManager::SendAccelerometer(float x, float y, float z) {
  return WithSession([&](SyncManager& s) { return s.SendAccelerometer(x, y, z); });
}
int YunPlayManager::SendGroupAudio(const char* data, int length) {
  return WithSession([&](SyncManager& s) { return s.SendAudio(data, length); });
}
int YunPlayManager::SendGroupVideo(int type, const char* data, int length) {
  return WithSession([&](SyncManager& s) { return s.SendVideo(type, data, length); });
}

std::vector<std::string> YunPlayManager::SendClipboardEventByOrder(
    const std::vector<std::pair<std::string, std::string>>& texts) {
  std::vector<std::string> failed;
  if (WithSession([&](SyncManager& s) {
        failed = s.SendClipboardEventByOrder(texts);
        return 0;
      }) < 0) {
    for (const auto& [pad, text] : texts) failed.push_back(pad);
  }
  return failed;  // the caller puts them on the paste note with the others' results
}

void YunPlayManager::PlayInGroup(const PadInfo& pad) {
  SyncPlayWndMgr* handler = nullptr;
  std::string skin;
  HINSTANCE instance = nullptr;
  {
    std::lock_guard<std::mutex> lock(stateLock_);
    handler = handler_;
    skin = skinPath_;
    instance = instance_;
  }
  if (!handler) {
    YXLOG_E("no in-process play handler for %s", pad.padCode.c_str());
    return;
  }
  // A pad played beside the master's window opens as the non-master one when the user agrees.
  const int holding = handler->GetAmount();
  std::int32_t uType = 0;
  if (holding > 0 && !handler->IsExitDev(pad.padCode.c_str())) {
    HWND main = net::MainWindow();
    if (!sync_play::AskOpenAsNonMaster(main && IsWindow(main) ? main : nullptr, holding)) return;
    // The master's window may have closed, and group control with it, while the user was asked.
    if (handler->GetAmount() == 0) return;
    uType = 1;
  }
  const std::string launch = play::BuildLaunchParams({pad.padCode, uType}, PlayWndMgr::Instance()->Records());
  if (launch.empty()) return;
  if (holding > 0) util::Report::Instance()->ReportStatInfo("syncop_swmain", "");
  if (holding > 1) util::Report::Instance()->ReportStatInfo("swmain_report", "");
  handler->Play(skin, instance, launch);
}

std::string YunPlayManager::MainPadCode() {
  std::string code;
  if (SyncPlayWndMgr* handler = Handler()) handler->GetMainPlayPadCode(code);
  return code;
}

std::int64_t YunPlayManager::SecondPlayPadId() {
  std::lock_guard<std::mutex> lock(stateLock_);
  return handler_ ? handler_->SecondPlayPadId() : 0;
}

bool YunPlayManager::HoldsWindow(const std::string& padCode) {
  SyncPlayWndMgr* handler = Handler();
  return handler && !padCode.empty() && handler->HoldsWindow(padCode);
}

void YunPlayManager::ScreenshotClick(const std::string& padCode) {
  if (SyncPlayWndMgr* handler = Handler()) handler->MainSendScreenshotClick(padCode.c_str());
}

void YunPlayManager::SwitchDevHotKeys(const std::string& previous, const std::string& next) {
  if (SyncPlayWndMgr* handler = Handler()) handler->SwitchDevHotKeys(previous, next);
}

void YunPlayManager::SendClipboardText(const std::string& padCode, const std::string& text) {
  SyncPlayWndMgr* handler = Handler();
  PadInfo pad;
  if (handler && PadDataManager::Instance()->GetPadByCode(pad, padCode) == 0)
    handler->MainSendClipboardEvent(pad.padId, text.data(), static_cast<int>(text.size()));
}

void YunPlayManager::SendVideo(const std::string& padCode, int kind, const char* data, int length) {
  if (SyncPlayWndMgr* handler = Handler()) handler->MainSendVideo(padCode.c_str(), kind, data, length);
  // The main pad's camera reaches the whole group.
  if (padCode == MainPadCode()) SendGroupVideo(kind, data, length);
}

void YunPlayManager::SendAudio(const std::string& padCode, int kind, const char* data, int length) {
  if (SyncPlayWndMgr* handler = Handler()) handler->MainSendAudio(padCode.c_str(), kind, data, length);
  if (padCode == MainPadCode()) SendGroupAudio(data, length);
}

void YunPlayManager::ShowShutcutWaiting() {
  SyncPlayWndMgr* handler = Handler();
  if (!handler) return;
  std::string main;
  handler->GetMainPlayPadCode(main);
  // Runs on the screenshot worker: the window hears it on the UI thread.
  if (HWND wnd = PlayWndMgr::Instance()->GetWnd(main))
    CMessageWindow::Instance()->PostTask(wnd, [handler, main] { handler->MainShowShutcutWaiting(main.c_str()); });
}
