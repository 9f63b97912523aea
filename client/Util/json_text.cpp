#include "json_text.h"

#include <memory>
#include <sstream>

namespace util {

// Reader and writer are made once per thread: making one costs more than a
// short text takes to read or write.

std::string CompactJson(const Json::Value& value) {
  thread_local const std::unique_ptr<Json::StreamWriter> writer = [] {
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    b["emitUTF8"] = true;
    return std::unique_ptr<Json::StreamWriter>(b.newStreamWriter());
  }();
  std::ostringstream out;
  writer->write(value, &out);
  out << '\n';
  return std::move(out).str();
}

bool ParseJson(const std::string& text, Json::Value& out) {
  if (text.empty()) return false;
  thread_local const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  std::string errs;
  try {
    return reader->parse(text.data(), text.data() + text.size(), &out, &errs);
  } catch (const Json::Exception&) {
    // Nesting past the reader's stack limit throws instead of failing.
    out = Json::Value();
    return false;
  }
}

}  // namespace util
