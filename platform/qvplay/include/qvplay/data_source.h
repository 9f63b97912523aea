// One pad session: its parameters, its input calls and its state. Input calls return 0 on success and
// may come from any thread; they never block on the network (they queue and the session thread sends).
#pragma once

#include <memory>

#include "qvplay/export.h"
#include "qvplay/video_level.h"

class QvDataSourceListener;
class QvPlayer;
class VideoDisplay;

namespace qvplay {
class DataSourceCore;
}

class QVPLAY_API QvDataSource {
 public:
  virtual ~QvDataSource();
  QvDataSource(const QvDataSource&) = delete;
  QvDataSource& operator=(const QvDataSource&) = delete;

  int setBusinessType(int type);
  // codec, width, height, frame rate, second frame rate, bit rate, key interval, flag, reserved,
  // reserved, connect type (1 old TCP, 2 new TCP, 3 WebRTC), WebRTC flag.
  int setPlayParams(const char* extra, int codec, int width, int height, int frameRate, int secondFrameRate,
                    int bitRate, int keyInterval, int flag, int reserved1, int reserved2, int connectType, int webrtc);
  int setVideoLevels(const VideoLevel* levels, int count);
  int setAutoControlVideoQuality(int on);
  // 0 lets the SDK choose; 1..n picks the level with that number.
  int setVideoLevel(int level);
  int setReconnectable(bool on);
  int setKeyboardParams(int mode, int option);
  int setLoginParams(const char* ip, unsigned short port, int userId, const char* sessionId, const char* padCode,
                     int loginType);

  int sendKeyEvent(int action, int keyCode);
  // action 0 down, 1 up, 2 move; at most 10 points; an up may carry 0 points.
  int sendTouchEvent(int action, int count, const int* x, const int* y, const float* pressure);
  int sendInputLocation(float longitude, float latitude, float altitude, float accuracy, float speed, float bearing,
                        float spare1, float spare2, const char* extra);
  int sendInputAccelerometer(float x, float y, float z);
  int sendInputString(const char* text, int length);
  int copyToRemote(const char* text, int length);
  int sendVideo(int type, const char* data, int length);
  int sendAudio(int type, const char* data, int length);
  int sendSdkInformation(const char* json);
  // Answer to onControlRequest: non-zero lets the other client take control.
  int replyControlRequest(int accept);

  bool isOnline() const;
  int getVideoLevel() const;
  int currentControlMode() const;

 protected:
  QvDataSource(int playerId, QvDataSourceListener* listener);
  qvplay::DataSourceCore& core() { return *m_core; }

 private:
  friend class QvPlayer;
  int start(VideoDisplay* display);
  void stop();
  void changeDisplay(VideoDisplay* display);

  std::unique_ptr<qvplay::DataSourceCore> m_core;
  QvPlayer* m_player = nullptr;  // the player that uses this source, told when the source goes
};

class QVPLAY_API QvDataSourceWebrtc : public QvDataSource {
 public:
  QvDataSourceWebrtc(int playerId, QvDataSourceListener* listener);
  ~QvDataSourceWebrtc() override;
  // The UDP peer of the WebRTC kind; the WebSocket node comes from setLoginParams.
  int setWebRTCP2PInfo(const char* ip, int port);
};
