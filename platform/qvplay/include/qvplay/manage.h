// The group manager: many pad sessions at once, run in groups of up to 50 sessions per SDK thread.
// Frames of visible pads reach the listener as 32-bit pixels (B, G, R, A) with the pad code; group
// input goes to every pad of the manager except the control pad.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qvplay/export.h"
#include "qvplay/video_level.h"

// Events of the manager's sessions, each with its pad code first; on SDK threads, none after
// stopAllDevices() or removeDevices() of that pad has returned. The defaults do nothing.
class QVPLAY_API QvManageListener {
 public:
  virtual ~QvManageListener();

  virtual void onFrame(const char* padCode, const uint8_t* data, int length, int width, int height);
  virtual void onConnected(const char* padCode);
  virtual void onError(const char* padCode, int errorCode);
  virtual void onReconnecting(const char* padCode, int attempt);
  virtual void onCopyToRemoteRes(const char* padCode, int result);
  virtual void onSensorInput(const char* padCode, int type, int state, int width, int height);
  virtual void onSensorInput(const char* padCode, int type, int state);
  virtual void onDelayInfo(const char* padCode, const char* json);
  virtual void onControlRequest(const char* padCode, int value);
  virtual void onControlAuthChange(const char* padCode, int state);
  virtual void onControlTime(const char* padCode, int seconds);
  virtual void onTransparentMsgReq(const char* padCode, int type, const char* data, const char* binderService);
  virtual void onOutputCursor(const char* padCode, int state);
  virtual void onCopyFromRemote(const char* padCode, const char* text, int length);
  virtual void onScreenRotation(const char* padCode, int rotation);
};

struct QvManageNode {
  int64_t port = 0;
  int64_t userId = 0;
  int kind = 1;  // connect type: 1 old TCP, 2 new TCP
  std::string ip;
  std::string sessionId;
  std::string padCode;
};

struct QvManagePlayer {
  int playMode = 1;
  int levelIndex = 0;  // which of `levels` to start with
  int visible = 0;     // 1: stream video from the start
  int codec = 2;
  VideoLevel level{};
  int levelCount = 1;
  VideoLevel levels[2]{};
  QvManageListener* listener = nullptr;  // the device's own listener; null: the manager's
  int flags = 0;
};

struct QvManageParams {
  std::string padCode;
  QvManagePlayer player;
  std::vector<QvManageNode> nodes;  // tried in order
};

namespace qvplay {
class ManageCore;
class DeviceSession;
}  // namespace qvplay

// One device of the manager; valid until the device is removed.
class QVPLAY_API QvCoreSDK {
 public:
  bool isOnline() const;
  int copyToRemote(const char* text, int length);
  int sendInputString(const char* text, int length);

 private:
  friend class qvplay::DeviceSession;
  explicit QvCoreSDK(qvplay::DeviceSession* device) : m_device(device) {}
  qvplay::DeviceSession* m_device;
};

class QVPLAY_API QvCoreSDKManage {
 public:
  QvCoreSDKManage(QvManageListener* listener, int groupCount);
  ~QvCoreSDKManage();  // stops every device
  QvCoreSDKManage(const QvCoreSDKManage&) = delete;
  QvCoreSDKManage& operator=(const QvCoreSDKManage&) = delete;

  // Starts a session per device (a pad code already present is replaced); returns how many started.
  int addDevices(const QvManageParams* devices, int count);
  int removeDevices(const char* const* padCodes, int count);
  int stopAllDevices();
  // Only these pads stream video; frames reach the listener at most once per intervalMs per pad.
  int updateVisiblePad(const char* const* padCodes, int count, int intervalMs);
  // 1 or 2: the first or second level of each named device's table.
  int setDevicesVideoLevel(const char* const* padCodes, int count, int levelNumber);
  // Turns the video of the named pads on (1) or off (0).
  int controlPlay(const char* const* padCodes, int count, int on);
  // The pad played in its own window: group input skips it.
  int setControlPadCode(const char* padCode);
  QvCoreSDK* getSdkbyPadcode(const char* padCode);

  // Group input: sent to every device; the result is 0 when every online device took it.
  int sendTouchevent(int action, int count, const int* x, const int* y, const float* pressure);
  // Points in a frame of width × height; the pads scale them. Four entries each.
  int sendClientTouchevent(int action, int count, const int* x, const int* y, const float* pressure, int width,
                           int height, int extra);
  int sendKeyevent(int action, int keyCode);
  int sendInputstring(const char* text, int length);
  int sendClipperevent(const char* text, int length);
  int sendAccelerometer(float x, float y, float z);
  int sendAudio(const char* data, int length);
  int sendVideo(int type, const char* data, int length);

 private:
  std::unique_ptr<qvplay::ManageCore> m_core;
};
