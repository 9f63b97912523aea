#include "json_text.h"

#include <memory>

namespace util {

std::string CompactJson(const Json::Value& value) {
  Json::StreamWriterBuilder b;
  b["indentation"] = "";
  b["emitUTF8"] = true;
  return Json::writeString(b, value) + "\n";
}

bool ParseJson(const std::string& text, Json::Value& out) {
  if (text.empty()) return false;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  std::string errs;
  try {
    return r->parse(text.data(), text.data() + text.size(), &out, &errs);
  } catch (const Json::Exception&) {
    // Nesting past the reader's stack limit throws instead of failing.
    out = Json::Value();
    return false;
  }
}

}  // namespace util
