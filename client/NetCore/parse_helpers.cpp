#include "NetCore/parse_helpers.h"

#include <limits>

#include "Util/json_read.h"

namespace parse {
namespace {

// The checked reader gives its default for a value it refuses; asked with two different defaults, a
// refused value shows as both, a value equal to one of them as that value both times.
template <typename T, typename Read>
T Checked(const Json::Value& v, const char* what, T def, T other, Read read) {
  if (v.isNull()) return def;
  const T got = read(v, def);
  if (got == def && read(v, other) == other) throw WrongKind(what);
  return got;
}

template <typename T>
T Other(T def) {
  return def == std::numeric_limits<T>::max() ? def - 1 : def + 1;
}

}  // namespace

const Json::Value& Field(const Json::Value& obj, const char* key) {
  if (!obj.isNull() && !obj.isObject()) throw WrongKind(key);
  return util::json::Member(obj, key);
}

int IntOf(const Json::Value& v, const char* what, int def) {
  return Checked(v, what, def, Other(def), [](const Json::Value& x, int d) { return util::json::IntOf(x, d); });
}

int64_t Int64Of(const Json::Value& v, const char* what, int64_t def) {
  return Checked(v, what, def, Other(def), [](const Json::Value& x, int64_t d) { return util::json::Int64Of(x, d); });
}

uint64_t UInt64Of(const Json::Value& v, const char* what, uint64_t def) {
  if (v.isNull()) return def;
  if (v.isIntegral() && v.isUInt64()) return v.asUInt64();
  throw WrongKind(what);
}

bool BoolOf(const Json::Value& v, const char* what, bool def) {
  return Checked(v, what, def, !def, [](const Json::Value& x, bool d) { return util::json::BoolOf(x, d); });
}

double DoubleOf(const Json::Value& v, const char* what, double def) {
  return Checked(v, what, def, def + 1, [](const Json::Value& x, double d) { return util::json::DoubleOf(x, d); });
}

std::string TextOf(const Json::Value& v, const char* what, const std::string& def) {
  if (v.isIntegral()) {
    if (v.isInt64()) return std::to_string(v.asInt64());
    return std::to_string(v.asUInt64());
  }
  return Checked(v, what, def, def + "?",
                 [](const Json::Value& x, const std::string& d) { return util::json::StringOf(x, d); });
}

int64_t Int64OrTextOf(const Json::Value& v, const char* what, int64_t def) {
  return Checked(v, what, def, Other(def),
                 [](const Json::Value& x, int64_t d) { return util::json::Int64OrTextOf(x, d); });
}

}  // namespace parse
