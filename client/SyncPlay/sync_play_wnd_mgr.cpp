#include "sync_play_wnd_mgr.h"

#include "NetCore/record/window_hooks.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "SyncPlay/yun_play_manager.h"
#include "devicelist/store/pad_data_manager.h"
#include "win/window.h"

bool SyncPlayWndMgr::Play(const std::string& skinPath, HINSTANCE instance, const std::string& launchText) {
  handler_->Play(skinPath, instance, launchText);
  const int windows = handler_->WindowCount();
  if (notice_ && windows == 1) notice_(handler_->MainPadId(), 1);
  if (notice_ && windows == 2) notice_(handler_->SecondPlayPadId(), 0);
  return true;
}

void SyncPlayWndMgr::SendTouchEvent(int action, int pointerCount, const int* x, const int* y, const float* pressure) {
  YunPlayManager::Instance()->SendTouchEvent(action, pointerCount, x, y, pressure);
}

void SyncPlayWndMgr::SendMouseTouchEvent(const RECT& video, int code, POINT point, int last) {
  YunPlayManager::Instance()->SendPadTouchEvent(video.right - video.left, video.bottom - video.top, code, point.x,
                                                point.y, last);
}

void SyncPlayWndMgr::SendInputAccelerometer(float x, float y, float z) {
  YunPlayManager::Instance()->SendAccelerometer(x, y, z);
}

void SyncPlayWndMgr::SendInputString(const char* text, int length) {
  if (text && length > 0) YunPlayManager::Instance()->SendInputString(text, length);
}

void SyncPlayWndMgr::SendKeyEvent(int action, int keyCode) {
  YunPlayManager::Instance()->SendKeyEvent(action, keyCode);
}

void SyncPlayWndMgr::SendClipperEvent(const char* text, int length) {
  if (text && length > 0) YunPlayManager::Instance()->SendClipperEvent(text, length);
}

void SyncPlayWndMgr::OnWndCreate(HWND hwnd, const char* padCode) {
  if (!padCode) return;
  PlayWndMgr::Instance()->OnWndCreate(padCode, hwnd);
}

void SyncPlayWndMgr::OnWndDestory(const char* padCode) {
  if (padCode) PlayWndMgr::Instance()->RemoveWnd(padCode);
}

void SyncPlayWndMgr::OnSendReset(const char* padCode) {
  if (!padCode) return;
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadByCode(pad, padCode) != 0) return;
  if (HWND main = net::MainWindow(); main && IsWindow(main))
    SendMessageW(main, kResetPadMessage, static_cast<WPARAM>(pad.padId), 0);
}
