#include "play_listener.h"

#include "PlayerManager/video_stream_manager.h"
#include "Util/report.h"
#include "SyncPlay/yun_play_manager.h"

void PlayListener::onFrame(const char* padCode, const uint8_t* data, int length, int width, int height) {
  if (!padCode || !data || length <= 0) return;
  VideoStreamManager::Instance()->StoreFrame(padCode, data, length, width, height);
  // A preview's first picture ends its wait in the stream batch; later frames find nothing waiting.
  util::ReportHelper::Instance()->MarkPadStreamShown(padCode);
}

void PlayListener::onConnected(const char* padCode) {
  if (padCode) YunPlayManager::Instance()->OnPadConnectState(padCode, 0, 0);
}

void PlayListener::onError(const char* padCode, int errorCode) {
  if (padCode) YunPlayManager::Instance()->OnPadConnectState(padCode, 1, errorCode);
}

void PlayListener::onCopyToRemoteRes(const char* padCode, int result) {
  if (padCode) YunPlayManager::Instance()->OnRecvCopyToRemoteRes(padCode, result);
}
