#include "PlayerManager/Camera/play_inputs.h"

#include "PlayerManager/Camera/CameraUI.h"
#include "PlayerManager/Camera/camera.h"
#include "PlayerManager/PlayShowWnd/PlayShowWnd.h"
#include "PlayerManager/SoundRecord/sound_record.h"
#include "PlayerManager/play_wnd_mgr.h"

void InstallPlayInputs() {
  CCamera::Instance()->SetSender([](const std::string& pad, int kind, const char* data, int length) {
    PlayWndMgr::Instance()->SendVideo(pad, kind, data, length);
  });
  CCamera::Instance()->SetFailureHook([](HWND playWnd) { PlayShowWnd::Instance()->OnCameraFailed(playWnd); });
  CSoundRecord::Instance()->SetSender([](const std::string& pad, int kind, const char* data, int length) {
    PlayWndMgr::Instance()->SendAudio(pad, kind, data, length);
  });
  PlayShowWnd::Instance()->UpdateServices([](PlayShowServices& s) {
    s.cameraPadCode = [] { return CCamera::Instance()->PadCode(); };
    s.stopCamera = [] { CCamera::Instance()->Stop(); };
    s.showCamera = [](HWND owner, const std::string& pad, int inputType, int width, int height) {
      CameraUI::Run(owner, pad, inputType, width, height);
    };
    s.startRecord = [](const std::string& pad) { CSoundRecord::Instance()->StartRecord(pad); };
    s.stopRecord = [](const std::string& pad) { CSoundRecord::Instance()->StopRecord(pad); };
  });
}

void StopPlayInputs() {
  CCamera::Instance()->Stop();
  for (const std::string& pad : CSoundRecord::Instance()->Subscribers()) CSoundRecord::Instance()->StopRecord(pad);
}
