#include "PlaySingleApi.h"

#include "Util/os_seam.h"

#include <cstdarg>
#include <mutex>

#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_wnd.h"
#include "playkit/PlayControl/sdk_runtime.h"
#include "playkit/PlaySingleApi/crash_filter.h"
#include "playkit/Util/play_services.h"
#include "playkit/Util/tool_path.h"
#include "playkit/Util/tool_string.h"
#include "duilib/UIlib.h"

using DuiLib::CPaintManagerUI;

namespace {

void WriteV(int level, const char* format, va_list args) {
  // The host logs before it sets up the UI (its "exits..." line among others).
  static std::once_flag folder;
  std::call_once(folder, InitPlayLog);
  Logger::Instance()->WriteLogV(level, "PlaySingleApi", __LINE__, format, args);
}

// The window pointer is read by the host's channel thread and cleared by the
// window's final message on the UI thread.
PlayWnd* Load(PlayWnd* const* p) { return __atomic_load_n(p, __ATOMIC_ACQUIRE); }

}  // namespace

// Called by a window when its native window has gone.
void ForgetPlayWnd(PlaySingleHandler* handler);

struct PlaySingleHandlerAccess {
  static void Forget(PlaySingleHandler* h) { __atomic_store_n(&h->m_pPlayWnd, nullptr, __ATOMIC_RELEASE); }
};

void ForgetPlayWnd(PlaySingleHandler* handler) { PlaySingleHandlerAccess::Forget(handler); }

DataManager* DataManager::Instance() {
  static DataManager instance;
  return &instance;
}

PlaySingleHandler::PlaySingleHandler() = default;
PlaySingleHandler::PlaySingleHandler(const PlaySingleHandler& other) : m_pPlayWnd(other.m_pPlayWnd) {}
PlaySingleHandler& PlaySingleHandler::operator=(const PlaySingleHandler& other) {
  m_pPlayWnd = other.m_pPlayWnd;
  return *this;
}
PlaySingleHandler::~PlaySingleHandler() = default;

void PlaySingleHandler::InitUI(HINSTANCE instance) {
  InstallPlayCrashFilter();
  InitPlayLog();
  CPaintManagerUI::SetInstance(instance);
  CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
  CPaintManagerUI::SetResourcePath((CPaintManagerUI::GetInstancePath() + L"Skin\\").GetData());
  // The dispatcher belongs to the thread that first asks for it: this one.
  CMessageWindow::Instance();
}

void PlaySingleHandler::InitSdk() {
  const std::string folder = Tool::Path::Instance()->GetLogPath();
  const SdkRuntime runtime = CurrentSdkRuntime();
  // The SDK is a native library: it gets the folder's native path.
  if (runtime.init) runtime.init(kSdkClientPlatform, util::os::NativePath(folder));
  PLOG_I("sdk log folder %s", folder.c_str());
}

void PlaySingleHandler::DeInitSdk() {
  const SdkRuntime runtime = CurrentSdkRuntime();
  if (runtime.deinit) runtime.deinit();
}

void PlaySingleHandler::Play(const std::string& launchText) {
  // A text the window cannot play still opens it, with the start values of what it does not give: the user
  // sees the window and closes it.
  const LaunchInfo launch = ReadLaunchTextAsFarAsItGoes(launchText);
  if (launch.padCode.empty()) SLOGE("launch text without a pad (%zu characters)", launchText.size());
  auto* settings = DataManager::Instance();
  settings->syncMode.store(launch.syncMode);
  settings->mainWnd.store(launch.mainWnd);
  PlayWnd* wnd = MakePlayWnd();
  __atomic_store_n(&m_pPlayWnd, wnd, __ATOMIC_RELEASE);
  if (!wnd->Create(this, launch)) {
    SLOGE("play window of %s not created", launch.padCode.c_str());
    __atomic_store_n(&m_pPlayWnd, nullptr, __ATOMIC_RELEASE);
    delete wnd;
    // No window will end the loop: it ends at once.
    ::PostQuitMessage(0);
    return;
  }
  if (auto* kit = dynamic_cast<DuiLib::CWindowWnd*>(wnd)) {
    kit->SetIcon(static_cast<UINT>(GetIconId()));
    kit->ShowWindow(true, true);
  }
}

void PlaySingleHandler::GetPadCode(std::string& padCode) {
  if (PlayWnd* w = Load(&m_pPlayWnd)) {
    padCode = w->PadCode();
    SLOGW("padCode %s", padCode.c_str());
  }
}

void PlaySingleHandler::MessageLoop() { CPaintManagerUI::MessageLoop(); }

#define WITH_WINDOW(call)                        \
  do {                                           \
    if (PlayWnd* w = Load(&m_pPlayWnd)) w->call; \
  } while (0)

void PlaySingleHandler::MainSendVideo(int type, const char* data, int length) {
  PlayWnd* w = Load(&m_pPlayWnd);
  if (w && !w->IsClosing()) w->SendVideo(type, data, length);
}

void PlaySingleHandler::MainSendAudio(int type, const char* data, int length) {
  PlayWnd* w = Load(&m_pPlayWnd);
  if (w && !w->IsClosing()) w->SendAudio(type, data, length);
}

void PlaySingleHandler::MainSwitchDev(const std::string& json) { WITH_WINDOW(SwitchDev(json)); }
void PlaySingleHandler::MainListKeyMapping(const std::string& json) { WITH_WINDOW(ListKeyMapping(json)); }

void PlaySingleHandler::MainSwitchKeyMapping() {
  PlayWnd* w = Load(&m_pPlayWnd);
  if (!w) return;
  // Runs on the UI thread, and only while that window still exists.
  CMessageWindow::Instance()->PostTask(w->Hwnd(), [this] { WITH_WINDOW(SwitchKeyMapping()); });
}

void PlaySingleHandler::MainSaveKeyMapping(int result) { WITH_WINDOW(SaveKeyMapping(result)); }
void PlaySingleHandler::MainOnRecvHotKeyInfo(const std::string& json) { WITH_WINDOW(HotKeyInfo(json)); }
void PlaySingleHandler::MainOnRecvPadInfo(const std::string& json) { WITH_WINDOW(PadInfo(json)); }
void PlaySingleHandler::MainOnRecvReloadToopBar() { WITH_WINDOW(ReloadToolBar()); }

void PlaySingleHandler::MainSetWndCnt(int count) {
  PlayWnd* w = Load(&m_pPlayWnd);
  if (!w) return;
  DataManager::Instance()->wndCount.store(count);
  w->WndCountChanged(count);
}

void PlaySingleHandler::MainSetRecordCnt(int count) {
  PlayWnd* w = Load(&m_pPlayWnd);
  if (!w) return;
  DataManager::Instance()->recordCount.store(count);
  w->RecordCountChanged(count);
}

void PlaySingleHandler::MainSendShowShutcutWaiting() { WITH_WINDOW(ShowShotWaiting()); }
void PlaySingleHandler::MainSendScreenshotClick() { WITH_WINDOW(ScreenshotClick()); }
void PlaySingleHandler::MainSendUpdateDirImg(int direction) { WITH_WINDOW(UpdateDirImg(direction)); }
void PlaySingleHandler::MainOnRecvSetMacroMode(bool on) { WITH_WINDOW(SetMacroMode(on)); }
void PlaySingleHandler::MainOnRecvSendGetIOSADBk(const std::string& json) { WITH_WINDOW(IosAdAnswer(json)); }

void PlaySingleHandler::MainOnRecvApassSessionIdInfo(const std::string& json) {
  PlayWnd* w = Load(&m_pPlayWnd);
  if (!w) return;
  CMessageWindow::Instance()->PostTask(w->Hwnd(), [this, json] { WITH_WINDOW(SessionInfo(json)); });
}

void PlaySingleHandler::MainOnRecvSSHInfo(const std::string& json) { WITH_WINDOW(SshInfo(json)); }
void PlaySingleHandler::MainOnRecvSendTouchEvent(int action, int x, int y, int pointer, float pressure) {
  WITH_WINDOW(TouchEvent(action, x, y, pointer, pressure));
}
void PlaySingleHandler::MainOnRecvSendKeyEvent(int action, int keyCode) { WITH_WINDOW(KeyEvent(action, keyCode)); }
void PlaySingleHandler::MainOnRecvSendInputAccelerometer(float x, float y, float z) {
  WITH_WINDOW(Accelerometer(x, y, z));
}
void PlaySingleHandler::MainOnRecvClipBoardText(const std::string& text) { WITH_WINDOW(ClipboardText(text)); }
void PlaySingleHandler::MainOnRecvSendInputLocation(float longitude, float latitude) {
  WITH_WINDOW(Location(longitude, latitude));
}
void PlaySingleHandler::MainOnDeepReboot(const std::string& json) { WITH_WINDOW(DeepReboot(json)); }

#undef WITH_WINDOW

void PlaySingleHandler::SLOG(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteV(1, format, args);
  va_end(args);
}

void PlaySingleHandler::SLOGW(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteV(2, format, args);
  va_end(args);
}

void PlaySingleHandler::SLOGE(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteV(3, format, args);
  va_end(args);
}
