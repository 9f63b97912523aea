// The stream session of one play window: the SDK player with its data
// source and listener, the session's levels, and the window's input to the pad.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "qvplay/customer_p2p.h"
#include "qvplay/data_source.h"
#include "qvplay/player.h"
#include "win/types.h"

class MyQvDataSourceListener;

// The level a session starts with, from the user's "Quality" setting.
int StartLevelFromSettings();

class YunPlayer : public QvPlayer, public customerp2p::CustomerP2PObserver {
 public:
  YunPlayer(std::string padCode, std::int64_t padId, int uType, HWND hwnd);
  ~YunPlayer() override;

  // Play parameters, levels and the starting level; 0 or -1.
  int InitCoreSdk(int connectType);
  int SetConnectInfo(const char* ip, int port, const char* sessionId);
  int SetVideoLevel(int level);
  void SendSdkInformation();
  // Every input from now on is also a line of the macro recorder.
  void StartInputRecord();
  // A session that takes over a recording one (a reconnect): its input joins the lines so far.
  void ContinueInputRecord() { recordInput_.store(true); }
  void StopInputRecord();
  bool RecordsInput() const { return recordInput_.load(); }

  // Input to the pad: -1 without a data source, else the SDK's result.
  int view_sendKeyEvent(int action, int keyCode);
  // While a macro records, refX and refY are the first point on the 288 x 512 reference frame.
  int view_sendTouchEvent(int action, int count, const int* x, const int* y, const float* pressure, int refX = -1,
                          int refY = -1);
  int view_sendInputLocation(const float values[8]);
  int view_sendInputAccelerometer(float x, float y, float z);
  int view_sendInputString(const char* text, int length);
  int view_copyToRemote(const char* text, int length);
  int view_sendVideo(int type, const char* data, int length);
  int view_sendAudio(int type, const char* data, int length);
  int view_setKeyboardParams();

  QvDataSourceWebrtc* DataSource() { return dataSource_.get(); }
  const std::string& GetPadCode() const { return padCode_; }
  std::int64_t PadId() const { return padId_; }
  HWND Hwnd() const { return hwnd_; }
  int GetVideoLevel() const { return dataSource_ ? dataSource_->getVideoLevel() : -1; }
  // The node address last given to SetConnectInfo.
  const std::string& ConnectIp() const { return ip_; }

  std::atomic<bool> connected{false};
  int connectType = 0;  // 1 old TCP, 2 new TCP, 3 WebRTC
  int gradeKey = 0;     // the pad's code keys its quality list; 15 selects the tall levels

 private:
  void ReportFailure(const char* key, int result, const std::string& text);

  std::string padCode_;
  std::int64_t padId_;
  int uType_;
  HWND hwnd_;
  std::string ip_;
  int port_ = 0;
  std::atomic<bool> recordInput_{false};  // read by the window's pinch thread too
  void Record(const std::string& line);
  std::unique_ptr<MyQvDataSourceListener> listener_;
  std::unique_ptr<QvDataSourceWebrtc> dataSource_;
};
