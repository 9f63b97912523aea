/*
 * Writes the object's braces, commas and keys by hand because Json::Value sorts its keys; an
 * object nested as a value is therefore still sorted.
 */
#include "ordered_json.h"

#include <memory>
#include <sstream>

namespace play {

std::string OrderedJson::Text() const {
  Json::StreamWriterBuilder builder;
  // An empty indentation keeps each value on one line.
  builder["indentation"] = "";
  std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
  std::string out = "{";
  for (size_t i = 0; i < members_.size(); ++i) {
    if (i) out += ',';
    out += Json::valueToQuotedString(members_[i].first.c_str());
    out += ':';
    std::ostringstream value;
    writer->write(members_[i].second, &value);
    out += value.str();
  }
  return out + "}\n";
}

}  // namespace play
