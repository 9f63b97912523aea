// Events of one session. Every callback runs on an SDK thread, never on the thread that called the SDK;
// none runs after QvPlayer::stop() has returned. The defaults do nothing.
#pragma once

#include "qvplay/export.h"

class QVPLAY_API QvDataSourceListener {
 public:
  virtual ~QvDataSourceListener();

  virtual void onReconnecting(int attempt);
  virtual void onConnected();
  virtual void onDisconnected(int errorCode);
  // Camera requests (types 199 and 212) carry the wanted size.
  virtual void onSensorInput(int type, int state, int width, int height);
  virtual void onSensorInput(int type, int state);
  // {"delayTime":<round trip in ms>}
  virtual void onDelayInfo(const char* json);
  virtual void onControlRequest(int value);
  virtual void onControlAuthChange(int state);
  virtual void onControlTime(int seconds);
  virtual void onCopyToRemoteRes(int result);
  virtual void onTransparentMsgReq(int type, const char* data, const char* binderService);
  // 32767: a text field of the pad is active; 32764: input finished.
  virtual void onOutputCursor(int state);
  virtual void onCopyFromRemote(const char* text, int length);
};
