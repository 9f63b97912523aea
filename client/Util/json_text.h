// Compact JSON texts as the client writes them: members in key order, no
// blanks, a trailing line feed.
#pragma once

#include <json/json.h>

#include <string>

namespace util {
std::string CompactJson(const Json::Value& value);
// Indented text, one member per line, for files a person may read.
std::string StyledJson(const Json::Value& value);
// False for empty, malformed or too deeply nested text; never throws.
bool ParseJson(const std::string& text, Json::Value& out);
}  // namespace util
