// The inside of QvDataSource: its parameters, its session on its own SDK thread, the video path into
// the display and the listener's events.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "qvplay/video_level.h"
#include "session.h"
#include "session_loop.h"
#include "video_decoder.h"

class QvDataSourceListener;
class VideoDisplay;

namespace qvplay {

class DataSourceCore : public SessionHandler {
 public:
  explicit DataSourceCore(QvDataSourceListener* listener) : listener_(listener) {}
  ~DataSourceCore() override;

  // Parameters (before start; later values apply to the next start unless said otherwise).
  std::mutex paramsLock;
  int businessType = 0;
  VideoLevel playLevel{2, 720, 1280, 20, 10, 4096, 60, 1, 1, 100, 50};
  int connectType = 2;
  std::vector<VideoLevel> levels;
  bool autoQuality = false;
  bool reconnectable = false;
  bool keyboardSet = false;
  int keyboardMode = 0, keyboardOption = 0;
  NodeTarget node;
  int64_t userId = 0;
  std::string sessionId;

  int Start(VideoDisplay* display);
  void Stop();
  void ChangeDisplay(VideoDisplay* display);
  // 0 when the live session queued it, -1 otherwise.
  int Send(const std::function<void(std::vector<uint8_t>&)>& write);
  bool Online() const;
  int SetVideoLevel(int level);
  int VideoLevelNumber() const { return levelNumber_; }
  int ControlMode() const { return controlMode_; }

  // SessionHandler, on the loop thread.
  void OnConnected(int controlMode, int rotation) override;
  void OnReconnecting(int attempt) override;
  void OnDisconnected(int code) override;
  int OnVideo(const wire::PadMessage& frame) override;
  void OnPadEvent(const wire::PadMessage& event) override;
  void OnDelay(int ms) override;

 private:
  bool LevelFor(int number, VideoLevel& level) const;  // under paramsLock
  void DropRetiredLoops();

  QvDataSourceListener* listener_;
  mutable std::mutex sessionLock_;
  std::shared_ptr<Session> session_;
  std::unique_ptr<SessionLoop> loop_;
  // Loops stopped from their own thread (a callback): joined later from another thread.
  std::vector<std::unique_ptr<SessionLoop>> retired_;

  std::mutex displayLock_;
  VideoDisplay* display_ = nullptr;
  VideoDecoder decoder_;
  bool waitingKey_ = true;
  int rotation_ = 0;

  std::atomic<int> levelNumber_{0};
  std::atomic<int> controlMode_{0};
};

}  // namespace qvplay
