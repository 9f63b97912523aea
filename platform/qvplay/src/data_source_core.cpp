#include "data_source_core.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <string>

#include "log.h"
#include "qvplay/error_codes.h"
#include "qvplay/listener.h"
#include "qvplay/video_display.h"
#include "wire_writer.h"

namespace qvplay {

DataSourceCore::~DataSourceCore() { Stop(); }

bool DataSourceCore::LevelFor(int number, VideoLevel& level) const {
  for (const VideoLevel& l : levels) {
    if (l.level == number) {
      level = l;
      return true;
    }
  }
  if (number >= 1 && number <= static_cast<int>(levels.size())) {
    level = levels[number - 1];
    return true;
  }
  if (levels.empty() && number == 1) {
    level = playLevel;
    return true;
  }
  return false;
}

int DataSourceCore::Start(VideoDisplay* display) {
  Stop();
  SessionParams params;
  {
    std::lock_guard lock(paramsLock);
    NodeTarget target = node;
    target.kind = connectType;
    if (target.ip.empty() || target.port == 0 || target.padCode.empty() || sessionId.empty()) {
      Log("start without login parameters");
      return kErrConnectFailed;
    }
    params.nodes.push_back(target);
    params.userId = userId;
    params.sessionId = sessionId;
    params.businessType = businessType;
    const int wanted = levelNumber_ == 0 ? 1 : levelNumber_.load();
    if (!LevelFor(wanted, params.level)) params.level = playLevel;
    params.autoQuality = autoQuality || levelNumber_ == 0;
    params.reconnectable = reconnectable;
  }
  {
    std::lock_guard lock(displayLock_);
    display_ = display;
    waitingKey_ = true;
    rotation_ = 0;
    decoder_.Reset();
  }
  auto session = std::make_shared<Session>(std::move(params), this);
  if (int error = session->ConnectNow()) return error;
  DropRetiredLoops();
  loop_ = std::make_unique<SessionLoop>();
  {
    std::lock_guard lock(sessionLock_);
    session_ = session;
  }
  loop_->Add(std::move(session));
  return 0;
}

void DataSourceCore::Stop() {
  std::shared_ptr<Session> session;
  {
    std::lock_guard lock(sessionLock_);
    session.swap(session_);
  }
  if (!loop_) return;
  if (session) loop_->Remove(session);
  if (loop_->OnLoopThread())
    retired_.push_back(std::move(loop_));
  else
    loop_.reset();
  DropRetiredLoops();
}

void DataSourceCore::DropRetiredLoops() {
  std::erase_if(retired_, [](const std::unique_ptr<SessionLoop>& loop) { return !loop->OnLoopThread(); });
}

void DataSourceCore::ChangeDisplay(VideoDisplay* display) {
  std::lock_guard lock(displayLock_);
  display_ = display;
}

int DataSourceCore::Send(const std::function<void(std::vector<uint8_t>&)>& write) {
  std::shared_ptr<Session> session;
  {
    std::lock_guard lock(sessionLock_);
    session = session_;
  }
  return session && session->Send(write) ? 0 : -1;
}

bool DataSourceCore::Online() const {
  std::lock_guard lock(sessionLock_);
  return session_ && session_->Online();
}

int DataSourceCore::SetVideoLevel(int number) {
  VideoLevel level{};
  bool autoOn = false;
  {
    std::lock_guard lock(paramsLock);
    if (!LevelFor(number == 0 ? 1 : number, level)) return -1;
    autoOn = autoQuality || number == 0;
  }
  levelNumber_ = number;
  std::shared_ptr<Session> session;
  {
    std::lock_guard lock(sessionLock_);
    session = session_;
  }
  if (session) session->SetLevel(level, autoOn);
  return 0;
}

void DataSourceCore::OnConnected(int controlMode, int rotation) {
  controlMode_ = controlMode;
  {
    std::lock_guard lock(displayLock_);
    waitingKey_ = true;
    decoder_.Reset();
    if (display_ && rotation != rotation_) display_->onScreenRotation(rotation);
    rotation_ = rotation;
  }
  bool keyboard = false;
  int mode = 0, option = 0;
  {
    std::lock_guard lock(paramsLock);
    keyboard = keyboardSet;
    mode = keyboardMode;
    option = keyboardOption;
  }
  if (keyboard) Send([&](std::vector<uint8_t>& out) { wire::WriteKeyboardParams(out, mode, option); });
  if (listener_) listener_->onConnected();
}

void DataSourceCore::OnReconnecting(int attempt) {
  if (listener_) listener_->onReconnecting(attempt);
}

void DataSourceCore::OnDisconnected(int code) {
  if (listener_) listener_->onDisconnected(code);
}

int DataSourceCore::OnVideo(const wire::PadMessage& frame) {
  std::lock_guard lock(displayLock_);
  if (waitingKey_ && !frame.keyFrame) return 0;
  waitingKey_ = false;
  const AVFrame* picture = nullptr;
  if (!decoder_.Decode(frame.codec, frame.keyFrame, frame.data, &picture)) return kErrVideoRejected;
  if (!picture || !display_) return 0;
  display_->lockFrameBuffer();
  uint8_t* dst = display_->prepareFrameBuffer(picture->width, picture->height);
  const bool converted = dst && ConvertToBgra(*picture, dst);
  if (converted) display_->markNewFrame(static_cast<int64_t>(frame.timeUs));
  display_->unlockFrameBuffer();
  if (!dst) return 0;
  if (!converted) return kErrVideoRejected;
  display_->onFrameRendered();
  return 0;
}

void DataSourceCore::OnPadEvent(const wire::PadMessage& m) {
  using wire::MsgType;
  if (m.type == MsgType::Rotation) {
    std::lock_guard lock(displayLock_);
    rotation_ = m.value;
    if (display_) display_->onScreenRotation(m.value);
    return;
  }
  if (m.type == MsgType::ControlAuth) controlMode_ = m.value;
  if (!listener_) return;
  switch (m.type) {
    case MsgType::ControlRequest: listener_->onControlRequest(m.value); break;
    case MsgType::ControlAuth: listener_->onControlAuthChange(m.value); break;
    case MsgType::ControlTime: listener_->onControlTime(m.value); break;
    case MsgType::CopyResult: listener_->onCopyToRemoteRes(m.result); break;
    case MsgType::ClipboardFromPad: listener_->onCopyFromRemote(m.text.c_str(), static_cast<int>(m.text.size())); break;
    case MsgType::Cursor: listener_->onOutputCursor(m.value); break;
    case MsgType::SensorRequest:
      if (m.sensor[0] == 199 || m.sensor[0] == 212)
        listener_->onSensorInput(m.sensor[0], m.sensor[1], m.sensor[2], m.sensor[3]);
      else
        listener_->onSensorInput(m.sensor[0], m.sensor[1]);
      break;
    case MsgType::Transparent: listener_->onTransparentMsgReq(m.value, m.text.c_str(), m.text2.c_str()); break;
    default: break;
  }
}

void DataSourceCore::OnDelay(int ms) {
  if (!listener_) return;
  const std::string json = "{\"delayTime\":" + std::to_string(ms) + "}";
  listener_->onDelayInfo(json.c_str());
}

}  // namespace qvplay
