/*
 * Runs one stream session on top of the SDK's data source. InitCoreSdk sets the parameters, the
 * levels and the start level and then attaches the source to the player; SetConnectInfo hands it
 * the node and session. The input methods share one path: refuse without a source, add a macro
 * line if this session records, send, and report a failure. The recorder is shared by the whole
 * process, while the flag that lets lines through to it belongs to the session.
 */
#include "playkit/PlayerManager/yun_player.h"

#include <cstdarg>
#include <cstdio>

#include "playkit/Play/play_settings.h"
#include "playkit/PlayControl/play_control.h"
#include "playkit/PlayerManager/stream_listener.h"
#include "playkit/PlayControl/sdk_runtime.h"
#include "playkit/PlayerManager/video_levels.h"
#include "playkit/Util/play_services.h"
#include "playkit/Util/play_record.h"
#include "playkit/Util/tool_path.h"
#include "playkit/Util/tool_string.h"
#include "qvplay/runtime.h"
#include "win/ini.h"

namespace {

constexpr int kHalvedTouchPadType = 4;

int SystemSetting(const char* key, int def) {
  const std::string ini = Tool::Path::Instance()->GetSystemIniPath();
  // The API returns an unsigned value; the cast brings a default of -1 back as -1, which callers
  // use for a missing key.
  return static_cast<int>(GetPrivateProfileIntA("System Settings", key, def, ini.c_str()));
}

LevelSettings CurrentLevelSettings() {
  const DataManager* s = DataManager::Instance();
  return LevelSettings{s->enableH265, s->h265Levels, s->h264Levels, s->controlMaxFps, s->controlMaxFpsMaxSpeed};
}

}  // namespace

YunPlayer::YunPlayer(std::string padCode, std::int64_t padId, int uType, HWND hwnd)
    : padCode_(std::move(padCode)), padId_(padId), uType_(uType), hwnd_(hwnd) {
  // The source is built with a raw pointer to the listener, so the listener has to exist first and
  // go last, the order the destructor keeps.
  listener_ = std::make_unique<MyQvDataSourceListener>(padId_, padCode_, this);
  dataSource_ = std::make_unique<QvDataSourceWebrtc>(getId(), listener_.get());
}

int StartLevelFromSettings() { return LevelForQualitySetting(SystemSetting("Quality", -1)); }

YunPlayer::~YunPlayer() {
  // No callback runs once stop() returned; then the source and listener go.
  stop();
  dataSource_.reset();
  listener_.reset();
}

// gradeKey is read here, so it must be set before this call. The first refused step ends the setup
// with -1, before the source is attached to the player.
int YunPlayer::InitCoreSdk(int type) {
  if (!dataSource_) return -1;
  const StreamLevels l =
      BuildStreamLevels(gradeKey, PlayControl::Instance()->GetQualityList(padCode_), CurrentLevelSettings());
  // The last argument is true only for connect type 3, WebRTC.
  if (dataSource_->setPlayParams("", l.codec, 720, l.height, 20, 10, l.bitRate, 60, l.flag, -1, 3, type, type == 3) !=
      0)
    return -1;
  if (dataSource_->setVideoLevels(l.levels.data(), static_cast<int>(l.levels.size())) != 0) return -1;
  // Without a "Quality" entry the start level is 3. Setting 4 gives level 0, which turns the
  // automatic control on in the next line.
  const int level = StartLevelFromSettings();
  dataSource_->setAutoControlVideoQuality(level == 0);
  dataSource_->setVideoLevel(level);
  dataSource_->setReconnectable(true);
  setDataSource(dataSource_.get());
  if (SystemSetting("InputLocal", -1) == 1) {
    PLOG_W("locl keyboard");
    view_setKeyboardParams();
  }
  return 0;
}

// A null ip or session id is treated as empty text. An empty address is logged as an error but
// still passed on, so the result is whatever the source answers. The address is stored before that
// answer, and ConnectIp returns it even after a failure.
int YunPlayer::SetConnectInfo(const char* ip, int port, const char* sessionId) {
  if (!dataSource_) return -1;
  const std::string address = ip ? ip : "";
  PLOG_I("SetConnectInfo:%s %d", address.c_str(), port);
  PLOG_I("%s SetConnectInfo controlIp:%s sessionId:%s", padCode_.c_str(), address.c_str(),
         Tool::StringU::MaskText(sessionId ? sessionId : "").c_str());
  if (address.empty()) PLOG_E("error:controlIp is empty! padCode:%s", padCode_.c_str());
  ip_ = address;
  port_ = port;
  const int result =
      dataSource_->setLoginParams(address.c_str(), static_cast<unsigned short>(port), DataManager::Instance()->userId,
                                  sessionId ? sessionId : "", padCode_.c_str(), 1);
  // Reported directly and not through ReportFailure, which would drop the failure while the source
  // is offline.
  if (result != 0) ReportStreamMetric("view_init_sdk", result, "connect info fail", padCode_);
  return result;
}

// Level 0 switches the automatic control on, any other level switches it off; both calls are
// needed to leave automatic mode for a fixed level.
int YunPlayer::SetVideoLevel(int level) {
  if (!dataSource_) return -1;
  dataSource_->setAutoControlVideoQuality(level == 0);
  return dataSource_->setVideoLevel(level);
}

void YunPlayer::SendSdkInformation() {
  if (dataSource_)
    dataSource_->sendSdkInformation("{\"sdkVersion\":\"\",\"sdkPlatform\": 4,\"playMode\": 0,\"clientInfo\":\"\"}");
}

// Failures while the stream is offline are dropped, so input sent before the connection or after
// its loss causes no metrics.
void YunPlayer::ReportFailure(const char* key, int result, const std::string& text) {
  if (result != 0 && dataSource_ && dataSource_->isOnline()) ReportStreamMetric(key, result, text, padCode_);
}

void YunPlayer::StartInputRecord() {
  // The recorder starts before the flag is set. The other way round, a line from another thread
  // could reach a recorder that is still off, or be emptied by Start.
  Tool::PlayRecord::Instance()->Start();
  recordInput_.store(true);
}

void YunPlayer::StopInputRecord() {
  // The exchange lets just one caller stop the recorder, and a session that is not recording
  // cannot end the recording of another one.
  if (!recordInput_.exchange(false)) return;
  Tool::PlayRecord::Instance()->Stop();
}

void YunPlayer::Record(const std::string& line) {
  if (recordInput_.load()) Tool::PlayRecord::Instance()->AddLine(line);
}

namespace {
std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Line(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  // Longer output is cut to 255 characters plus the terminator.
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  return text;
}
// "3,<text>,<length>" on one line: a line break or backslash of the text is written escaped.
std::string TextLine(const char* text, int length) {
  std::string line = "3,";
  // A null text adds nothing, which leaves "3,,<length>".
  for (int i = 0; text && i < length; ++i) {
    const char c = text[i];
    if (c == '\\') {
      line += "\\\\";
    } else if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else {
      line += c;
    }
  }
  // The length is the caller's, not that of the escaped text: "a", a line break and "b" with
  // length 3 give 3,a\nb,3, where \n is two characters.
  return line + "," + std::to_string(length);
}
}  // namespace

int YunPlayer::view_sendKeyEvent(int action, int keyCode) {
  if (!dataSource_) return -1;
  // The line is added before sending, so the macro keeps a key even when the SDK refuses it. The
  // leading 1 is the input type; touch uses 0, accelerometer 2, text 3 and location 4.
  Record(Line("%d,%d,%d", 1, action, keyCode));
  const int r = dataSource_->sendKeyEvent(action, keyCode);
  ReportFailure("view_sendKeyEvent", r, std::to_string(action) + "," + std::to_string(keyCode));
  return r;
}

int YunPlayer::view_sendTouchEvent(int action, int count, const int* x, const int* y, const float* pressure, int refX,
                                   int refY) {
  if (!dataSource_) return -1;
  // Only the first point is recorded, in the caller's coordinates and not the halved ones sent
  // below; -1 stands for a null array.
  Record(Line("%d,%d,%d,%d,%d,%d,%d", 0, action, count, x ? x[0] : -1, y ? y[0] : -1, refX, refY));
  int r = 0;
  // For this pad type at level 2 just the first point is sent, at half its coordinates: (301, 90)
  // goes out as (150, 45) with a count of 1. The unused slots hold -1 and every pressure is 0.
  if (uType_ == kHalvedTouchPadType && dataSource_->getVideoLevel() == 2 && count > 0) {
    int hx[10], hy[10];
    float hp[10] = {};
    for (int i = 0; i < 10; ++i) hx[i] = hy[i] = -1;
    hx[0] = x[0] / 2;
    hy[0] = y[0] / 2;
    r = dataSource_->sendTouchEvent(action, 1, hx, hy, hp);
  } else {
    r = dataSource_->sendTouchEvent(action, count, x, y, pressure);
  }
  char text[128];
  std::snprintf(text, sizeof(text), "%d, %d, (%d,%d)", action, count, x ? x[0] : -1, y ? y[0] : -1);
  ReportFailure("view_sendTouchEvent", r, text);
  return r;
}

int YunPlayer::view_sendInputLocation(const float v[8]) {
  if (!dataSource_) return -1;
  // All eight values are sent, but the macro line holds only the first two.
  Record(Line("%d,%f,%f", 4, v[0], v[1]));
  const int r = dataSource_->sendInputLocation(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], nullptr);
  char text[128];
  std::snprintf(text, sizeof(text), "%f, %f, %f, %f, %f, %f, %f, %f, %s", v[0], v[1], v[2], v[3], v[4], v[5], v[6],
                v[7], "");
  ReportFailure("view_sendInputLocation", r, text);
  return r;
}

int YunPlayer::view_sendInputAccelerometer(float x, float y, float z) {
  if (!dataSource_) return -1;
  Record(Line("%d,%f,%f,%f", 2, x, y, z));
  const int r = dataSource_->sendInputAccelerometer(x, y, z);
  char text[128];
  std::snprintf(text, sizeof(text), "%f, %f, %f", x, y, z);
  ReportFailure("view_sendInputAccelerometer", r, text);
  return r;
}

int YunPlayer::view_sendInputString(const char* text, int length) {
  if (!dataSource_) return -1;
  Record(TextLine(text, length));
  const int r = dataSource_->sendInputString(text, length);
  // The report carries at most the first 127 bytes of the text.
  ReportFailure("view_sendInputString", r, std::string(text ? text : "").substr(0, 127));
  return r;
}

int YunPlayer::view_copyToRemote(const char* text, int length) {
  if (!dataSource_) return -1;
  // Written as the same type 3 line as view_sendInputString, so a recording does not tell the two
  // apart.
  Record(TextLine(text, length));
  const int r = dataSource_->copyToRemote(text, length);
  ReportFailure("view_copyToRemote", r, std::string(text ? text : "").substr(0, 127));
  return r;
}

// Video and audio data are not recorded, and their reports carry no text.
int YunPlayer::view_sendVideo(int type, const char* data, int length) {
  if (!dataSource_) return -1;
  const int r = dataSource_->sendVideo(type, data, length);
  ReportFailure("view_sendVideo", r, "");
  return r;
}

int YunPlayer::view_sendAudio(int type, const char* data, int length) {
  if (!dataSource_) return -1;
  const int r = dataSource_->sendAudio(type, data, length);
  ReportFailure("view_sendAudio", r, "");
  return r;
}

int YunPlayer::view_setKeyboardParams() {
  if (!dataSource_) return -1;
  const int r = dataSource_->setKeyboardParams(4, 0);
  ReportFailure("view_setKeyboardParams", r, "");
  return r;
}

namespace {
// The handlers start the SDK's runtime through this registration.
const bool kSdkRuntimeRegistered = [] {
  // Runs while this file's static objects are initialized. The SDK runtime is touched only when
  // one of the two handlers is called, not here.
  SetSdkRuntime(
      {[](int platform, const std::string& folder) { return QvRuntime::getInstance()->init(platform, folder.c_str()); },
       [] { QvRuntime::getInstance()->deinit(); }});
  return true;
}();
}  // namespace
