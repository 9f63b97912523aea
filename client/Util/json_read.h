// Checked readers for JSON from outside the process (service replies, pad events, host
// messages, files): each gives the value of the wanted type or the caller's default, and
// never throws.
//   - Integers: a number whose value fits the type, a fraction cut toward zero as the
//     plain reads did; a value out of range, a bool, null or any text gives the default.
//   - ...OrText: an integer also from its decimal text (the whole text, an optional sign);
//     for ids and counts that some replies write in quotes.
//   - Bool: true or false, or a number (not zero is true); text such as "true" gives the
//     default.
//   - String: a text only; a number gives the default.
// A missing key, or a container that is not an object, reads as null.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>

namespace util::json {

int IntOf(const Json::Value& v, int def = 0);
std::int64_t Int64Of(const Json::Value& v, std::int64_t def = 0);
unsigned UIntOf(const Json::Value& v, unsigned def = 0);
double DoubleOf(const Json::Value& v, double def = 0);
bool BoolOf(const Json::Value& v, bool def = false);
std::string StringOf(const Json::Value& v, const std::string& def = {});
int IntOrTextOf(const Json::Value& v, int def = 0);
std::int64_t Int64OrTextOf(const Json::Value& v, std::int64_t def = 0);

// The member `key` of `obj`; null when `obj` is no object or has no such member.
const Json::Value& Member(const Json::Value& obj, const char* key);

inline int Int(const Json::Value& obj, const char* key, int def = 0) { return IntOf(Member(obj, key), def); }
inline std::int64_t Int64(const Json::Value& obj, const char* key, std::int64_t def = 0) {
  return Int64Of(Member(obj, key), def);
}
inline unsigned UInt(const Json::Value& obj, const char* key, unsigned def = 0) {
  return UIntOf(Member(obj, key), def);
}
inline double Double(const Json::Value& obj, const char* key, double def = 0) {
  return DoubleOf(Member(obj, key), def);
}
inline bool Bool(const Json::Value& obj, const char* key, bool def = false) { return BoolOf(Member(obj, key), def); }
inline std::string String(const Json::Value& obj, const char* key, const std::string& def = {}) {
  return StringOf(Member(obj, key), def);
}
inline int IntOrText(const Json::Value& obj, const char* key, int def = 0) {
  return IntOrTextOf(Member(obj, key), def);
}
inline std::int64_t Int64OrText(const Json::Value& obj, const char* key, std::int64_t def = 0) {
  return Int64OrTextOf(Member(obj, key), def);
}

}  // namespace util::json
