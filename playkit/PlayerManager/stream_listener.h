// The SDK's events of one session, handed to the pad's window through WndBridge.
#pragma once

#include <cstdint>
#include <string>

#include "qvplay/listener.h"

class YunPlayer;

class MyQvDataSourceListener : public QvDataSourceListener {
 public:
  MyQvDataSourceListener(std::int64_t padId, std::string padCode, YunPlayer* player);

  void onReconnecting(int attempt) override;
  void onConnected() override;
  void onDisconnected(int errorCode) override;
  void onSensorInput(int type, int state, int width, int height) override;
  void onSensorInput(int type, int state) override;
  void onDelayInfo(const char* json) override;
  void onControlRequest(int value) override;
  void onControlAuthChange(int state) override;
  void onControlTime(int seconds) override;
  void onCopyToRemoteRes(int result) override;
  void onTransparentMsgReq(int type, const char* data, const char* binderService) override;
  void onOutputCursor(int state) override;
  void onCopyFromRemote(const char* text, int length) override;

 private:
  int padId_;  // low 32 bits
  std::string padCode_;
  YunPlayer* player_;
};
