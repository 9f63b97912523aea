// The play window's key-mapping entry points: each goes to the window's key-mapping controller, on
// the UI thread.
#include "playkit/KeySettings/key_cover_wnd.h"
#include "playkit/Play/VideoImage/video_image_ui.h"
#include "playkit/Play/play_ui_wnd.h"
#include "Util/message_window.h"

using namespace DuiLib;

// The callbacks capture this window, so the controller must not call them once the window is gone.
// Each one asks for the video when called, so a control created or replaced later is picked up.
KeyMappingController::Host PlayUIWnd::KeyMappingHost() {
  return KeyMappingController::Host{
      .video = [this] { return video_.Video(); },
      .coverControl = [this]() -> CControlUI* {
        // With no video control, as when there is no session, the window's video area stands in
        // for it.
        return video_.Video() ? static_cast<CControlUI*>(video_.Video()) : fullScreen_.WindowVideoArea();
      },
      .hideMoreBar = [this] { toolBars_.HideMoreBar(); },
      .closeByUser = [this] { CloseByUser(); },
      .report = [this](const char* keyword, const std::string& params) { RaiseReport(keyword, params); },
  };
}

void PlayUIWnd::HandleMappedKey(int vk, UINT message) { keys_.HandleKey(vk, message); }

bool PlayUIWnd::HandleMappedMouse(int uiEvent, POINT cursor) { return keys_.HandleMouse(uiEvent, cursor); }

void PlayUIWnd::OnEditorRightClick() {
  CMessageWindow::Instance()->PostTask(GetHWND(), [this] { keys_.AddKeyByRightClick(); });
}

void PlayUIWnd::OnVideoRectChanged() {
  // After the paint that laid the video out.
  if (keys_.Cover()) CMessageWindow::Instance()->PostTask(GetHWND(), [this] { keys_.RelayoutCover(); });
}

void PlayUIWnd::OpenKeySetting() { keys_.OpenSetting(); }

void PlayUIWnd::ListKeyMapping(const std::string& json) {
  // The task owns a copy of the JSON, since the caller's string may be gone when it runs. A
  // SwitchKeyMapping call made right after this one runs before the mapping is applied.
  CMessageWindow::Instance()->PostTask(GetHWND(), [this, json] { keys_.ApplyMapping(json); });
}

void PlayUIWnd::SaveKeyMapping(int result) {
  // A result of 0 closes the editor and puts the saved keys in force; 1 leaves it open with its
  // edits.
  CMessageWindow::Instance()->PostTask(GetHWND(), [this, result] { keys_.ApplySaved(result); });
}

void PlayUIWnd::SwitchKeyMapping() { keys_.Switch(); }

void PlayUIWnd::ToggleOperationMode() { keys_.ToggleMode(); }

void PlayUIWnd::SaveEditedKeys(const std::string& json) { keys_.SaveEditedKeys(json); }

void PlayUIWnd::RelayoutKeyCover() { keys_.RelayoutCover(); }
