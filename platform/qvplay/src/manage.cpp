#include "qvplay/manage.h"

#include <string_view>

#include "manage_core.h"
#include "wire_writer.h"

using qvplay::wire::MsgType;

namespace {

std::vector<std::string> Codes(const char* const* padCodes, int count) {
  std::vector<std::string> codes;
  for (int i = 0; padCodes && i < count; ++i)
    if (padCodes[i]) codes.emplace_back(padCodes[i]);
  return codes;
}

std::string_view Text(const char* text, int length) {
  if (!text) return {};
  return length < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(length));
}

}  // namespace

QvManageListener::~QvManageListener() = default;
void QvManageListener::onFrame(const char*, const uint8_t*, int, int, int) {}
void QvManageListener::onConnected(const char*) {}
void QvManageListener::onError(const char*, int) {}
void QvManageListener::onReconnecting(const char*, int) {}
void QvManageListener::onCopyToRemoteRes(const char*, int) {}
void QvManageListener::onSensorInput(const char*, int, int, int, int) {}
void QvManageListener::onSensorInput(const char*, int, int) {}
void QvManageListener::onDelayInfo(const char*, const char*) {}
void QvManageListener::onControlRequest(const char*, int) {}
void QvManageListener::onControlAuthChange(const char*, int) {}
void QvManageListener::onControlTime(const char*, int) {}
void QvManageListener::onTransparentMsgReq(const char*, int, const char*, const char*) {}
void QvManageListener::onOutputCursor(const char*, int) {}
void QvManageListener::onCopyFromRemote(const char*, const char*, int) {}
void QvManageListener::onScreenRotation(const char*, int) {}

bool QvCoreSDK::isOnline() const { return m_device->Online(); }

int QvCoreSDK::copyToRemote(const char* text, int length) {
  if (!text) return -1;
  return m_device->Send(
      [&](std::vector<uint8_t>& out) { qvplay::wire::WriteText(out, MsgType::Clipboard, Text(text, length)); });
}

int QvCoreSDK::sendInputString(const char* text, int length) {
  if (!text) return -1;
  return m_device->Send(
      [&](std::vector<uint8_t>& out) { qvplay::wire::WriteText(out, MsgType::Text, Text(text, length)); });
}

QvCoreSDKManage::QvCoreSDKManage(QvManageListener* listener, int groupCount)
    : m_core(std::make_unique<qvplay::ManageCore>(listener, groupCount)) {}

QvCoreSDKManage::~QvCoreSDKManage() = default;

int QvCoreSDKManage::addDevices(const QvManageParams* devices, int count) { return m_core->Add(devices, count); }
int QvCoreSDKManage::removeDevices(const char* const* padCodes, int count) {
  return m_core->Remove(Codes(padCodes, count));
}
int QvCoreSDKManage::stopAllDevices() { return m_core->RemoveAll(); }
int QvCoreSDKManage::updateVisiblePad(const char* const* padCodes, int count, int intervalMs) {
  return m_core->UpdateVisible(Codes(padCodes, count), intervalMs);
}
int QvCoreSDKManage::setDevicesVideoLevel(const char* const* padCodes, int count, int levelNumber) {
  return m_core->SetLevel(Codes(padCodes, count), levelNumber);
}
int QvCoreSDKManage::controlPlay(const char* const* padCodes, int count, int on) {
  return m_core->ControlPlay(Codes(padCodes, count), on != 0);
}
int QvCoreSDKManage::setControlPadCode(const char* padCode) {
  m_core->SetControlPad(padCode ? padCode : "");
  return 0;
}
QvCoreSDK* QvCoreSDKManage::getSdkbyPadcode(const char* padCode) { return padCode ? m_core->Find(padCode) : nullptr; }

int QvCoreSDKManage::sendTouchevent(int action, int count, const int* x, const int* y, const float* pressure) {
  if (count < 0 || count > qvplay::wire::kMaxTouchPoints || (count > 0 && (!x || !y))) return -1;
  return m_core->Broadcast([&](std::vector<uint8_t>& out) {
    qvplay::wire::WriteTouch(out, {.action = action, .count = count, .x = x, .y = y, .pressure = pressure});
  });
}

int QvCoreSDKManage::sendClientTouchevent(int action, int count, const int* x, const int* y, const float* pressure,
                                          int width, int height, int /*extra*/) {
  if (count < 0 || count > 4 || (count > 0 && (!x || !y)) || width <= 0 || height <= 0) return -1;
  return m_core->Broadcast([&](std::vector<uint8_t>& out) {
    qvplay::wire::WriteTouch(out, {.action = action,
                                   .refWidth = width,
                                   .refHeight = height,
                                   .count = count,
                                   .x = x,
                                   .y = y,
                                   .pressure = pressure});
  });
}

int QvCoreSDKManage::sendKeyevent(int action, int keyCode) {
  return m_core->Broadcast([&](std::vector<uint8_t>& out) { qvplay::wire::WriteKey(out, action, keyCode); });
}

int QvCoreSDKManage::sendInputstring(const char* text, int length) {
  if (!text) return -1;
  return m_core->Broadcast(
      [&](std::vector<uint8_t>& out) { qvplay::wire::WriteText(out, MsgType::Text, Text(text, length)); });
}

int QvCoreSDKManage::sendClipperevent(const char* text, int length) {
  if (!text) return -1;
  return m_core->Broadcast(
      [&](std::vector<uint8_t>& out) { qvplay::wire::WriteText(out, MsgType::Clipboard, Text(text, length)); });
}

int QvCoreSDKManage::sendAccelerometer(float x, float y, float z) {
  return m_core->Broadcast([&](std::vector<uint8_t>& out) { qvplay::wire::WriteAccelerometer(out, x, y, z); });
}

int QvCoreSDKManage::sendAudio(const char* data, int length) {
  if (!data || length <= 0) return -1;
  return m_core->Broadcast([&](std::vector<uint8_t>& out) {
    qvplay::wire::WriteTypedData(out, MsgType::AudioIn, 1, data, static_cast<size_t>(length));
  });
}

int QvCoreSDKManage::sendVideo(int type, const char* data, int length) {
  if (!data || length <= 0 || type < 0 || type > 3) return -1;
  return m_core->Broadcast([&](std::vector<uint8_t>& out) {
    qvplay::wire::WriteTypedData(out, MsgType::VideoIn, type, data, static_cast<size_t>(length));
  });
}
