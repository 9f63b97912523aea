// Small readers shared by the parse functions.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "RequestRecord/operation_data.h"
#include "NetCore/pares_adapter.h"
#include "Util/json_text.h"

namespace parse {

// The held value of type T (throws "bad cast" for another type); null when empty.
template <typename T>
T* Held(OPERATION_DATA* r) {
  if (!r || r->result.IsNull()) return nullptr;
  return &r->result.AnyCast<T>();
}
// The pointer held as T*; null when empty or null.
template <typename T>
T* HeldPtr(OPERATION_DATA* r) {
  if (!r || r->result.IsNull()) return nullptr;
  return r->result.AnyCast<T*>();
}

// Checked reads: the member is set only when the value has the expected kind.
inline void CText(const Json::Value& o, const char* k, std::string& m) {
  const Json::Value& v = o[k];
  if (v.isString()) m = v.asString();
}
inline void CInt(const Json::Value& o, const char* k, int& m) {
  const Json::Value& v = o[k];
  if (v.isInt()) m = v.asInt();
}
inline void CInt64(const Json::Value& o, const char* k, int64_t& m) {
  const Json::Value& v = o[k];
  if (v.isInt64()) m = v.asInt64();
}
inline void CBool(const Json::Value& o, const char* k, bool& m) {
  const Json::Value& v = o[k];
  if (v.isBool()) m = v.asBool();
}
// Each element of a JSON array decoded through the model binding and appended.
template <typename T>
void AppendDecoded(const Json::Value& arr, std::vector<T>& out) {
  for (const auto& e : arr) {
    T item{};
    DecodeValue(e, item);
    out.push_back(item);
  }
}
// A 64-bit number, also from a text of digits (throws for other kinds).
inline int64_t Int64Of(const Json::Value& v) {
  if (v.isString()) return std::stoll(v.asString());
  return v.asInt64();
}

}  // namespace parse
