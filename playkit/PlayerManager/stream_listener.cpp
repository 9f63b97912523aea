#include "playkit/PlayerManager/stream_listener.h"

#include <json/json.h>

#include "playkit/PlayerManager/wnd_bridge.h"
#include "playkit/PlayerManager/yun_player.h"
#include "Util/json_read.h"
#include "Util/json_text.h"
#include "playkit/Util/play_services.h"

MyQvDataSourceListener::MyQvDataSourceListener(std::int64_t padId, std::string padCode, YunPlayer* player)
    : padId_(static_cast<int>(padId & 0xFFFFFFFF)), padCode_(std::move(padCode)), player_(player) {}

void MyQvDataSourceListener::onReconnecting(int attempt) { PLOG_I("%s onReconnecting %d", padCode_.c_str(), attempt); }

void MyQvDataSourceListener::onConnected() {
  player_->connected.store(true);
  player_->SendSdkInformation();
  const int mode = player_->DataSource() ? player_->DataSource()->currentControlMode() : 0;
  WndBridge::Instance()->Post(padCode_, [mode](StreamEventSink& w) { w.OnStreamConnected(mode); });
}

void MyQvDataSourceListener::onDisconnected(int errorCode) {
  PLOG_W("%s onDisconnected errcode:%d", padCode_.c_str(), errorCode);
  player_->connected.store(false);
  if (errorCode != 0) ReportStreamMetric("disconnect", errorCode, "", padCode_);
  WndBridge::Instance()->Post(padCode_, [errorCode](StreamEventSink& w) { w.OnStreamDisconnected(errorCode); });
}

void MyQvDataSourceListener::onSensorInput(int type, int state, int width, int height) {
  if (type != 199 && type != 212) {
    onSensorInput(type, state);
    return;
  }
  WndBridge::Instance()->Post(padCode_, [=](StreamEventSink& w) { w.OnCameraRequest(type, state, width, height); });
}

void MyQvDataSourceListener::onSensorInput(int type, int state) {
  WndBridge::Instance()->Post(padCode_, [=](StreamEventSink& w) { w.OnAudioRequest(type, state); });
}

void MyQvDataSourceListener::onDelayInfo(const char* json) {
  Json::Value root;
  if (!json || !util::ParseJson(json, root) || !root.isObject() || !root["delayTime"].isIntegral()) return;
  const int ms = util::json::Int(root, "delayTime");
  WndBridge::Instance()->Post(padCode_, [ms](StreamEventSink& w) { w.OnNetworkDelay(ms); });
}

void MyQvDataSourceListener::onControlRequest(int value) {
  WndBridge::Instance()->Post(padCode_, [value](StreamEventSink& w) { w.OnControlRequest(value); });
}

void MyQvDataSourceListener::onControlAuthChange(int state) {
  WndBridge::Instance()->Post(padCode_, [state](StreamEventSink& w) { w.OnRecvControlAuthChangeNotify(state); });
}

void MyQvDataSourceListener::onControlTime(int seconds) {
  WndBridge::Instance()->Post(padCode_, [seconds](StreamEventSink& w) { w.OnControlTime(seconds); });
}

void MyQvDataSourceListener::onCopyToRemoteRes(int result) {
  if (result != 0) ReportStreamMetric("copy_to_remote", result, "", padCode_);
  WndBridge::Instance()->Post(padCode_, [result](StreamEventSink& w) { w.OnCopyToRemoteResult(result); });
}

void MyQvDataSourceListener::onTransparentMsgReq(int type, const char* data, const char* binderService) {
  PLOG_I("type:%d  data:%s  binderService:%s", type, data ? data : "", binderService ? binderService : "");
}

void MyQvDataSourceListener::onOutputCursor(int state) {
  WndBridge::Instance()->Post(padCode_, [state](StreamEventSink& w) { w.OnRecvOutputCursor(state); });
}

void MyQvDataSourceListener::onCopyFromRemote(const char* text, int length) {
  if (!text || length < 0) return;
  std::string copy(text, static_cast<size_t>(length));
  WndBridge::Instance()->Post(padCode_, [copy = std::move(copy)](StreamEventSink& w) { w.OnRecvCopyFromRemote(copy); });
}
