// The play window's handlers of outside input, called directly (outside the UI task runner's
// catch): pad events of the stream session (the pad's clipboard, the refresh answer) and the
// main client's messages with text (pad and session information, key mappings, clipboard text,
// the next pads' names, the SSH details). One window on a simulated pad serves every input; it is made again
// when an input closed it. Input: byte 0 chooses the handler; the rest is its text.
#include <cstdlib>
#include <string>

#include "playkit/Play/launch_info.h"
#include "playkit/Play/play_launch_text.h"
#include "playkit/Play/play_ui_wnd.h"
#include "playkit/PlayerManager/yun_player.h"
#include "Util/message_window.h"
#include "duilib/UIlib.h"
#include "duilib/testing/Driver.h"
#include "fuzz_env.h"
#include "padsim/simulator.h"
#include "win/window.h"

namespace {

zu::padsim::Simulator* g_sim = nullptr;
std::string g_launch;
PlayUIWnd* g_wnd = nullptr;
HWND g_hwnd = nullptr;

// The window's stream threads would outlive the layers' statics on the way out (what a host avoids
// by closing its window first): the target ends without destroying them. libFuzzer still checks
// every input for leaks while it runs.
void EndAtOnce() { std::_Exit(0); }

PlayUIWnd* Window() {
  if (g_wnd && IsWindow(g_hwnd)) return g_wnd;
  playtest::DropQuit();
  auto launch = ReadLaunchText(g_launch);
  g_wnd = new PlayUIWnd();
  if (!launch || !g_wnd->Create(nullptr, *launch)) __builtin_trap();
  g_hwnd = g_wnd->GetHWND();
  playtest::PumpUntil([] { return g_wnd->Session() && g_wnd->Session()->connected.load(); });
  // Registered once the window made its statics, so it runs before they are destroyed.
  static const bool endAtExit = std::atexit(EndAtOnce) == 0;
  (void)endAtExit;
  return g_wnd;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zu::fuzz::PrivateRoot();
  CMessageWindow::Instance();
  DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
  DuiLib::CPaintManagerUI::SetResourcePath(ZU_SKIN_SOURCE_DIR L"/");
  // A box an input opens is closed at once instead of waiting for a user.
  DuiLib::testing::AnswerNextModalWithCode(0);
  DuiLib::testing::ClearModalAnswers();
  g_sim = new zu::padsim::Simulator();
  if (!g_sim->Start()) __builtin_trap();
  auto ports = g_sim->AddPad({.padCode = "FUZZ1", .sessionIds = {"fuzz"}, .ports = {}});
  if (!ports) __builtin_trap();
  g_launch = playtest::LaunchText("FUZZ1", playtest::ControlList(*ports, "FUZZ1", "fuzz", "1"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string text = zu::fuzz::Text(data + 1, size - 1);
  PlayUIWnd* w = Window();
  switch (data[0] % 8) {
    case 0: w->OnRecvCopyFromRemote(text); break;
    case 1: w->OnRecvRefreshResult(text); break;
    case 2: w->PadInfo(text); break;
    case 3: w->SessionInfo(text); break;
    case 4: w->ListKeyMapping(text); break;
    case 5: w->ClipboardText(text); break;
    case 6: w->SwitchDevToolTips(text, text); break;
    default: w->SshInfo(text); break;
  }
  DuiLib::testing::RunUntilIdle();
  DuiLib::testing::TakeModalErrors();
  return 0;
}
