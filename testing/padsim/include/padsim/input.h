// One input a simulated pad received from its client, as tests read it back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zu::padsim {

enum class InputKind {
  Key,              // action, code = key code
  Touch,            // action, points (count = points.size()); values: reference width, height (0, 0: pad pixels)
  Location,         // values: eight numbers
  Accelerometer,    // values: x, y, z
  Text,             // text typed into the pad
  Clipboard,        // text copied to the pad's clipboard
  Video,            // code = type, dataSize (a camera frame into the pad)
  Audio,            // code = type, dataSize (a microphone frame into the pad)
  SdkInformation,   // text: the JSON the client sent
  ControlAnswer,    // code: the client's answer to a control request
  VideoLevel,       // code = level number; values: the level's eleven integers
  KeyFrameRequest,  // the client asked for a key frame
  StreamControl,    // code: 1 send video, 0 hold it
  KeyboardParams,   // action = mode, code = option
};

const char* InputKindName(InputKind kind);

struct TouchPoint {
  int x = 0;
  int y = 0;
  float pressure = 0;
};

struct Input {
  InputKind kind = InputKind::Key;
  int64_t timeUs = 0;  // when it arrived, microseconds since the simulator started
  int action = 0;
  int code = 0;
  std::vector<TouchPoint> points;
  std::vector<double> values;
  std::string text;
  size_t dataSize = 0;
};

// One line of JSON: {"pad":...,"kind":"touch","timeUs":...,...}; only the fields the kind uses.
std::string InputToJson(const std::string& padCode, const Input& input);

}  // namespace zu::padsim
