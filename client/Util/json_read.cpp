#include "json_read.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace util::json {
namespace {

// The number as T when its value (cut toward zero) lies in T's range.
template <typename T>
bool NumberAs(const Json::Value& v, T& out) {
  if (v.isIntegral() && !v.isBool()) {
    if (v.isInt64()) {
      const std::int64_t n = v.asInt64();
      if (n < static_cast<std::int64_t>(std::numeric_limits<T>::min())) return false;
      if (n >= 0 && static_cast<std::uint64_t>(n) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
        return false;
      out = static_cast<T>(n);
      return true;
    }
    const std::uint64_t n = v.asUInt64();  // above the int64 range
    if (n > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(n);
    return true;
  }
  if (v.isDouble()) {
    const double d = std::trunc(v.asDouble());
    // Both ends compared as doubles; the upper one exclusive, as 2^63 itself does not fit.
    if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
          d < static_cast<double>(std::numeric_limits<T>::max()) + 1.0))
      return false;
    out = static_cast<T>(d);
    return true;
  }
  return false;
}

// A whole decimal text with an optional sign, in T's range.
template <typename T>
bool TextAs(const Json::Value& v, T& out) {
  if (!v.isString()) return false;
  const std::string s = v.asString();
  if (s.empty() || s.size() > 24) return false;
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i == s.size()) return false;
  for (size_t j = i; j < s.size(); ++j)
    if (s[j] < '0' || s[j] > '9') return false;
  errno = 0;
  char* end = nullptr;
  const long long n = std::strtoll(s.c_str(), &end, 10);
  if (errno == ERANGE || *end != '\0') return false;
  if (n < static_cast<long long>(std::numeric_limits<T>::min()) ||
      n > static_cast<long long>(std::numeric_limits<T>::max()))
    return false;
  out = static_cast<T>(n);
  return true;
}

const Json::Value& Null() {
  static const Json::Value null;
  return null;
}

}  // namespace

const Json::Value& Member(const Json::Value& obj, const char* key) {
  if (!obj.isObject() || !key) return Null();
  const Json::Value* found = obj.find(key, key + std::char_traits<char>::length(key));
  return found ? *found : Null();
}

int IntOf(const Json::Value& v, int def) {
  int out = def;
  return NumberAs(v, out) ? out : def;
}

std::int64_t Int64Of(const Json::Value& v, std::int64_t def) {
  std::int64_t out = def;
  return NumberAs(v, out) ? out : def;
}

unsigned UIntOf(const Json::Value& v, unsigned def) {
  unsigned out = def;
  return NumberAs(v, out) ? out : def;
}

double DoubleOf(const Json::Value& v, double def) {
  if (v.isNumeric() && !v.isBool()) return v.asDouble();
  return def;
}

bool BoolOf(const Json::Value& v, bool def) {
  if (v.isBool()) return v.asBool();
  if (v.isNumeric()) return v.asDouble() != 0;
  return def;
}

std::string StringOf(const Json::Value& v, const std::string& def) { return v.isString() ? v.asString() : def; }

int IntOrTextOf(const Json::Value& v, int def) {
  int out = def;
  return NumberAs(v, out) || TextAs(v, out) ? out : def;
}

std::int64_t Int64OrTextOf(const Json::Value& v, std::int64_t def) {
  std::int64_t out = def;
  return NumberAs(v, out) || TextAs(v, out) ? out : def;
}

}  // namespace util::json
