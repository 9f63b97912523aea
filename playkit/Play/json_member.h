// A member of a peer's JSON object as text: a number or a flag given where text was meant reads as its
// text, anything else as empty.
#pragma once

#include <json/json.h>

#include <string>

namespace playkit {

inline std::string TextMember(const Json::Value& root, const char* key) {
  const Json::Value& v = root[key];
  if (v.isString()) return v.asString();
  if (v.isNumeric() || v.isBool()) return v.asString();
  return {};
}

}  // namespace playkit
