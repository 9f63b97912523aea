// The main client's screenshot notices and the record bar's stop, on the window's side.
#include "playkit/Play/ToolBar/tool_bar_ui.h"
#include "playkit/Play/play_ui_wnd.h"
#include "Util/message_window.h"
#include "playkit/Util/play_services.h"

void PlayUIWnd::ShowShotWaiting() {
  // The host calls from its channel thread; the bar is the UI thread's.
  CMessageWindow::Instance()->PostTask(GetHWND(), [this] {
    if (ToolBarUI* bar = toolBars_.ToolBar()) bar->SetNewShotMark(true);
    ShowShutcutWaiting();
  });
}

void PlayUIWnd::UpdateDirImg(int direction) {
  CMessageWindow::Instance()->PostTask(GetHWND(), [this, direction] { toolBars_.SetLandscape(direction == 1); });
}

void PlayUIWnd::StopRecording() {
  const HWND self = GetHWND();
  if (recording_.Stop(video_.Video(), Session()) && ::IsWindow(self) && !params_.macroMode) Close(0);
}
