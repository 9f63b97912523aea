#include "qvplay/data_source.h"

#include <cstring>

#include "data_source_core.h"
#include "qvplay/player.h"
#include "wire_writer.h"

using qvplay::wire::MsgType;

namespace {

std::string_view Text(const char* text, int length) {
  if (!text) return {};
  return length < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(length));
}

}  // namespace

QvDataSource::QvDataSource(int /*playerId*/, QvDataSourceListener* listener)
    : m_core(std::make_unique<qvplay::DataSourceCore>(listener)) {}

QvDataSource::~QvDataSource() {
  m_core->Stop();
  if (m_player) m_player->setDataSource(nullptr);
}

int QvDataSource::setBusinessType(int type) {
  std::lock_guard lock(m_core->paramsLock);
  m_core->businessType = type;
  return 0;
}

int QvDataSource::setPlayParams(const char* /*extra*/, int codec, int width, int height, int frameRate,
                                int secondFrameRate, int bitRate, int keyInterval, int flag, int /*reserved1*/,
                                int /*reserved2*/, int connectType, int /*webrtc*/) {
  if ((codec != 2 && codec != 10) || width <= 0 || height <= 0 || connectType < 1 || connectType > 3) return -1;
  std::lock_guard lock(m_core->paramsLock);
  m_core->playLevel = {codec, width, height, frameRate, secondFrameRate, bitRate, keyInterval, flag, 1, 100, 50};
  m_core->connectType = connectType;
  return 0;
}

int QvDataSource::setVideoLevels(const VideoLevel* levels, int count) {
  if (!levels || count <= 0) return -1;
  for (int i = 0; i < count; ++i)
    if ((levels[i].codec != 2 && levels[i].codec != 10) || levels[i].width <= 0 || levels[i].height <= 0) return -1;
  std::lock_guard lock(m_core->paramsLock);
  m_core->levels.assign(levels, levels + count);
  return 0;
}

int QvDataSource::setAutoControlVideoQuality(int on) {
  std::lock_guard lock(m_core->paramsLock);
  m_core->autoQuality = on != 0;
  return 0;
}

int QvDataSource::setVideoLevel(int level) { return m_core->SetVideoLevel(level); }

int QvDataSource::setReconnectable(bool on) {
  std::lock_guard lock(m_core->paramsLock);
  m_core->reconnectable = on;
  return 0;
}

int QvDataSource::setKeyboardParams(int mode, int option) {
  {
    std::lock_guard lock(m_core->paramsLock);
    m_core->keyboardSet = true;
    m_core->keyboardMode = mode;
    m_core->keyboardOption = option;
  }
  // Applied at every login; a live session gets it now as well.
  if (m_core->Online())
    return m_core->Send([&](std::vector<uint8_t>& out) { qvplay::wire::WriteKeyboardParams(out, mode, option); });
  return 0;
}

int QvDataSource::setLoginParams(const char* ip, unsigned short port, int userId, const char* sessionId,
                                 const char* padCode, int /*loginType*/) {
  if (!ip || !*ip || port == 0 || !sessionId || !padCode || !*padCode) return -1;
  std::lock_guard lock(m_core->paramsLock);
  m_core->node.ip = ip;
  m_core->node.port = port;
  m_core->node.padCode = padCode;
  m_core->userId = userId;
  m_core->sessionId = sessionId;
  return 0;
}

int QvDataSource::sendKeyEvent(int action, int keyCode) {
  return m_core->Send([&](std::vector<uint8_t>& out) { qvplay::wire::WriteKey(out, action, keyCode); });
}

int QvDataSource::sendTouchEvent(int action, int count, const int* x, const int* y, const float* pressure) {
  if (count < 0 || count > qvplay::wire::kMaxTouchPoints || (count > 0 && (!x || !y))) return -1;
  return m_core->Send([&](std::vector<uint8_t>& out) {
    qvplay::wire::WriteTouch(out, {.action = action, .count = count, .x = x, .y = y, .pressure = pressure});
  });
}

int QvDataSource::sendInputLocation(float longitude, float latitude, float altitude, float accuracy, float speed,
                                    float bearing, float spare1, float spare2, const char* extra) {
  const float values[8] = {longitude, latitude, altitude, accuracy, speed, bearing, spare1, spare2};
  return m_core->Send([&](std::vector<uint8_t>& out) { qvplay::wire::WriteLocation(out, values, Text(extra, -1)); });
}

int QvDataSource::sendInputAccelerometer(float x, float y, float z) {
  return m_core->Send([&](std::vector<uint8_t>& out) { qvplay::wire::WriteAccelerometer(out, x, y, z); });
}

int QvDataSource::sendInputString(const char* text, int length) {
  if (!text) return -1;
  return m_core->Send(
      [&](std::vector<uint8_t>& out) { qvplay::wire::WriteText(out, MsgType::Text, Text(text, length)); });
}

int QvDataSource::copyToRemote(const char* text, int length) {
  if (!text) return -1;
  return m_core->Send(
      [&](std::vector<uint8_t>& out) { qvplay::wire::WriteText(out, MsgType::Clipboard, Text(text, length)); });
}

int QvDataSource::sendVideo(int type, const char* data, int length) {
  if (!data || length <= 0 || type < 0 || type > 3) return -1;
  return m_core->Send([&](std::vector<uint8_t>& out) {
    qvplay::wire::WriteTypedData(out, MsgType::VideoIn, type, data, static_cast<size_t>(length));
  });
}

int QvDataSource::sendAudio(int type, const char* data, int length) {
  if (!data || length <= 0) return -1;
  return m_core->Send([&](std::vector<uint8_t>& out) {
    qvplay::wire::WriteTypedData(out, MsgType::AudioIn, type, data, static_cast<size_t>(length));
  });
}

int QvDataSource::sendSdkInformation(const char* json) {
  if (!json) return -1;
  return m_core->Send([&](std::vector<uint8_t>& out) { qvplay::wire::WriteText(out, MsgType::SdkInfo, json); });
}

int QvDataSource::replyControlRequest(int accept) {
  return m_core->Send(
      [&](std::vector<uint8_t>& out) { qvplay::wire::WriteU8Message(out, MsgType::ControlAnswer, accept ? 1 : 0); });
}

bool QvDataSource::isOnline() const { return m_core->Online(); }
int QvDataSource::getVideoLevel() const { return m_core->VideoLevelNumber(); }
int QvDataSource::currentControlMode() const { return m_core->ControlMode(); }

int QvDataSource::start(VideoDisplay* display) { return m_core->Start(display); }
void QvDataSource::stop() { m_core->Stop(); }
void QvDataSource::changeDisplay(VideoDisplay* display) { m_core->ChangeDisplay(display); }

QvDataSourceWebrtc::QvDataSourceWebrtc(int playerId, QvDataSourceListener* listener)
    : QvDataSource(playerId, listener) {}

QvDataSourceWebrtc::~QvDataSourceWebrtc() = default;

int QvDataSourceWebrtc::setWebRTCP2PInfo(const char* ip, int port) {
  if (!ip || !*ip || port <= 0 || port > 65535) return -1;
  std::lock_guard lock(core().paramsLock);
  core().node.udpIp = ip;
  core().node.udpPort = static_cast<uint16_t>(port);
  return 0;
}
