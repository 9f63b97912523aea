// Main client entry: the start-up order lives in app/startup; this file
// fills in the window layers' steps.
#include <memory>

#include "AdbTunnel/adb_connect_manager.h"
#include "RegionPrompt/area_language_setting_wnd.h"
#include "Log/yx_log.h"
#include "RequestRecord/window_hooks.h"
#include "Module/LiveStream/player/VideoPlayer.h"
#include "Module/LiveStream/window/LiveStreamWnd.h"
#include "Module/LiveStream/window/live_hooks.h"
#include "PlayerManager/Camera/camera.h"
#include "PlayerManager/Camera/play_inputs.h"
#include "PlayerManager/PlayShowWnd/PlayShowWnd.h"
#include "PlayerManager/nodes_manager.h"
#include "PlayerManager/play_request_adapter.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "SyncPlay/clip_paste_to_pads.h"
#include "SyncPlay/sync_play_wnd_mgr.h"
#include "SyncPlay/yun_play_manager.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "qvplay/runtime.h"
#include "MainUI/MainUI.h"
#include "Module/WndBase/PageManage.h"
#include "MsgBox/MsgTip.h"
#include "Util/crash_report.h"
#include "Util/language.h"
#include "Util/message_window.h"
#include "Util/text_convert.h"
#include "Util/ui/ui_helpers.h"
#include "app/startup.h"
#include "app/ver_check.h"
#include "controls/control_factory.h"
#include "controls/download_img_manager.h"
#include "controls/browser/url_view.h"
#include "devicelist/pad_selection.h"
#include "devicelist/play_hooks.h"
#include "duilib/UIlib.h"
#include "duilib/Window/UIFileDialog.h"
#include "login/LoginPage.h"
#include "login/old_user_bind_phone_ui.h"
#include "x11/display.h"

using DuiLib::CPaintManagerUI;

int main() {
  // On a display the windows are shown, whichever copy of the UI kit painted
  // them; without one they stay off-screen.
  zu::x11::StartDisplay();

  shell::StartupHooks hooks;
  hooks.initBrowser = [] {
    return util::util_cef::Instance()->Init(reinterpret_cast<HINSTANCE>(GetModuleHandleW(nullptr)));
  };
  hooks.installCrashHandler = [] { ApplicationCrashHandler(); };
  hooks.registerControls = [] {
    CMessageWindow::Instance();
    control_ex::RegisterUrlViewControl();
    RegisterCustomControls();
  };
  hooks.setupSkins = [] {
    CPaintManagerUI::SetInstance(reinterpret_cast<HINSTANCE>(GetModuleHandleW(nullptr)));
    CPaintManagerUI::SetResuoreNotify(CPageManage::Instance());
    CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
    CPaintManagerUI::SetResourcePath((CPaintManagerUI::GetInstancePath() + L"Skin\\").GetData());
    // Text ids resolve through the kit's language tables, which the language choice loads.
    InstallUiKitLanguageBridge();
    // The open-file dialog is a window of this kit.
    DuiLib::InstallFileDialog();
  };
  hooks.initStreaming = [] {
    // The SDK writes its log with the system's own paths.
    QvRuntime::getInstance()->init(4, util::os::NativePath(util::Path::LoggerFolder()).c_str());
    play::PlayWndHooks playHooks;
    playHooks.showToast = [](const std::string& text) {
      if (HWND main = net::MainWindow()) ShowMsgTip(main, nullptr, ::Utf8ToWide(text), 2);
    };
    devlist::InstallPlayHooks(playHooks);
    PlayShowWnd::Instance()->Install(playHooks);
    InstallPlayInputs();
    InstallVideoPlayer();
    InstallLiveStreamWindow();
    live::LiveHooks liveHooks;
    liveHooks.isGroupPlaying = [] { return YunPlayManager::Instance()->IsSyncPlaying(); };
    live::SetLiveHooks(std::move(liveHooks));
    PlayWndMgr::Instance()->SetHooks(std::move(playHooks));
    PlayWndMgr::Instance()->Activate();
    NodesManager::Instance()->ListenToService();
    YunPlayManager::Instance()->Attach();
    // Group control opens its play windows in this process, with this
    // process's skins; the handler lives until the process ends.
    static SyncPlayWndMgr syncPlayWnds;
    YunPlayManager::Instance()->SetInProcessHandler(&syncPlayWnds, W2U(CPaintManagerUI::GetResourcePath().GetData()),
                                                    reinterpret_cast<HINSTANCE>(GetModuleHandleW(nullptr)));
    // Pastes from the clipboard windows reach the pads; line by line, the device list's checked ones.
    static ClipPasteToPads clipPaste(
        [](std::int64_t padId) { return devlist::CheckedPads::Instance().IsChecked(padId); });
    SetClipPasteTarget(&clipPaste);
  };
  hooks.deinitStreaming = [] {
    StopPlayInputs();
    PlayWndMgr::Instance()->Deactivate();
    // Group sessions and previews end before the runtime their sessions run on.
    YunPlayManager::Instance()->StopAll();
    YunPlayManager::Instance()->WaitStopped();
    // The play requests' worker answers through the in-process handler: it ends, and lets the
    // handler go, before the handler's static is destroyed at exit.
    PlayRequestAdapter::Instance()->Stop();
    YunPlayManager::Instance()->SetInProcessHandler(nullptr, "", nullptr);
    QvRuntime::getInstance()->deinit();
  };
  hooks.startImageDownloader = [] { DownloadImgManager::Instance()->Start(); };
  hooks.stopImageDownloader = [] { DownloadImgManager::Instance()->Stop(); };
  // The private font stays registered until the process ends.
  static util::CAddFont fonts;
  hooks.showLogin = [] {
    fonts.AddFont("DINCond-Bold");
    RegisterLoginPage();
    RegisterMainPage();
    SetBindPhoneStage(&OldUserBindPhoneUI::ShowBindPhone);
    CPageManage::Instance()->ShowPage(kPageLogin, 0, nullptr);
  };
  hooks.regionPrompt = [] { CheckAreaLanguageSetting(); };
  hooks.messageLoop = [] { CPaintManagerUI::MessageLoop(); };
  hooks.closeAllPages = [] { CPageManage::Instance()->CloseAllPages(); };
  // Capture threads end before the process's objects go (they post to the UI thread's dispatcher).
  hooks.stopCamera = [] {
    CCamera::Instance()->Stop();
    PlayShowWnd::Instance()->CloseAllLiveStreams();
  };
  // Last of the shut-down: every tunnel still up ends, each with its own adb connection.
  hooks.endAdb = [] { adbtunnel::ADBConnectManager::Instance()->EndSSH(); };
  VerCheck::Instance()->SetUpdatePrompt([](const std::wstring& version, const std::wstring& description) {
    return ShowUpdateTip(nullptr, W2U(version), W2U(description));
  });

  const int code = shell::RunClient(hooks);
  zu::x11::StopDisplay();
  return code;
}
