// Text forms of the wire: query texts, percent-decoding, compact JSON and the service's envelope.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zu::demo::wire {

// %XX becomes its byte; with plusAsSpace a "+" becomes a blank (form texts), else it stays "+".
std::string PercentDecode(const std::string& text, bool plusAsSpace);

// "a=1&b=2" -> ordered pairs, each key and value percent-decoded ("+" kept). Empty pieces are skipped.
std::vector<std::pair<std::string, std::string>> SplitQuery(const std::string& query, bool plusAsSpace);
std::map<std::string, std::string> QueryMap(const std::string& query, bool plusAsSpace);

// "a,b,,c" split at sep, empty pieces dropped.
std::vector<std::string> Split(const std::string& text, char sep);

// The part of a request target after "?" (empty when none), and the path before it.
std::string TargetQuery(const std::string& target);
std::string TargetPath(const std::string& target);

// Keys and values joined without separators, in key order.
std::string Concat(const std::map<std::string, std::string>& pairs);

// Compact JSON text without a trailing line break.
std::string Compact(const Json::Value& value);
std::optional<Json::Value> Parse(const std::string& text);

int64_t NowMs();

// {"code":..,"msg":..,"ts":..} to which callers add "data", "response" and other members.
Json::Value Envelope(int code, const std::string& message);

}  // namespace zu::demo::wire
