/*
 * Writes an input as one line of JSON. The pad, kind and time go into every line, and the kind
 * then picks the members that mean something for it. Values and text are added afterwards, mostly
 * by whether they are filled, so a kind without a case of its own still shows them.
 */
#include "padsim/input.h"

#include <json/json.h>

namespace zu::padsim {

const char* InputKindName(InputKind kind) {
  switch (kind) {
    case InputKind::Key: return "key";
    case InputKind::Touch: return "touch";
    case InputKind::Location: return "location";
    case InputKind::Accelerometer: return "accelerometer";
    case InputKind::Text: return "text";
    case InputKind::Clipboard: return "clipboard";
    case InputKind::Video: return "video";
    case InputKind::Audio: return "audio";
    case InputKind::SdkInformation: return "sdkInformation";
    case InputKind::ControlAnswer: return "controlAnswer";
    case InputKind::VideoLevel: return "videoLevel";
    case InputKind::KeyFrameRequest: return "keyFrameRequest";
    case InputKind::StreamControl: return "streamControl";
    case InputKind::KeyboardParams: return "keyboardParams";
  }
  return "unknown";
}

std::string InputToJson(const std::string& padCode, const Input& in) {
  Json::Value v(Json::objectValue);
  v["pad"] = padCode;
  v["kind"] = InputKindName(in.kind);
  v["timeUs"] = Json::Int64(in.timeUs);
  switch (in.kind) {
    case InputKind::Key:
    case InputKind::KeyboardParams:
      v["action"] = in.action;
      v["code"] = in.code;
      break;
    case InputKind::Touch:
      v["action"] = in.action;
      for (const auto& p : in.points) {
        Json::Value point(Json::objectValue);
        point["x"] = p.x;
        point["y"] = p.y;
        point["pressure"] = p.pressure;
        v["points"].append(point);
      }
      // The array comes into being with the first append, so without this a touch with no points
      // would lack the member instead of showing [].
      if (in.points.empty()) v["points"] = Json::Value(Json::arrayValue);
      break;
    case InputKind::Video:
    case InputKind::Audio:
      v["code"] = in.code;
      // Just the size of the payload is written, never its bytes.
      v["bytes"] = Json::UInt64(in.dataSize);
      break;
    case InputKind::ControlAnswer:
    case InputKind::StreamControl:
    case InputKind::VideoLevel: v["code"] = in.code; break;
    default: break;
  }
  if (!in.values.empty()) {
    v["values"] = Json::Value(Json::arrayValue);
    for (double d : in.values) v["values"].append(d);
  }
  // An empty text or clipboard input keeps its member, so clearing the clipboard shows as "".
  if (!in.text.empty() || in.kind == InputKind::Text || in.kind == InputKind::Clipboard) v["text"] = in.text;
  Json::StreamWriterBuilder builder;
  // No indentation keeps the object on one line, as one input per line needs.
  builder["indentation"] = "";
  return Json::writeString(builder, v);
}

}  // namespace zu::padsim
