// Small readers shared by the parse functions.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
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

// The result record of T held by value or by pointer (the pointer's owner keeps it alive); null when empty.
template <typename T>
T* HeldValueOrPtr(OPERATION_DATA* r) {
  if (!r || r->result.IsNull()) return nullptr;
  return r->result.IsType<T>() ? &r->result.AnyCast<T>() : r->result.AnyCast<T*>();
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
// Reads of a reply's values through the foundation's checked readers. A missing or null member gives
// the default; a value of another kind or out of the type's range, or a member asked of a value that is
// neither null nor an object, throws WrongKind: the reply fails its parse as a whole, as the sender
// counts any throw of a parse function.
class WrongKind : public std::runtime_error {
 public:
  explicit WrongKind(const char* what) : std::runtime_error(std::string("type unmatch[") + what + "]") {}
};
// The member `key` of `obj` (null when missing).
const Json::Value& Field(const Json::Value& obj, const char* key);

int IntOf(const Json::Value& v, const char* what, int def = 0);
int64_t Int64Of(const Json::Value& v, const char* what, int64_t def = 0);
uint64_t UInt64Of(const Json::Value& v, const char* what, uint64_t def = 0);
bool BoolOf(const Json::Value& v, const char* what, bool def = false);
double DoubleOf(const Json::Value& v, const char* what, double def = 0);
// A text; a whole number gives its digits (some replies write ids either way).
std::string TextOf(const Json::Value& v, const char* what, const std::string& def = {});
// A 64-bit number, also from its decimal text.
int64_t Int64OrTextOf(const Json::Value& v, const char* what, int64_t def = 0);

inline int Int(const Json::Value& o, const char* k, int def = 0) { return IntOf(Field(o, k), k, def); }
inline int64_t Int64(const Json::Value& o, const char* k, int64_t def = 0) { return Int64Of(Field(o, k), k, def); }
inline uint64_t UInt64(const Json::Value& o, const char* k, uint64_t def = 0) { return UInt64Of(Field(o, k), k, def); }
inline bool Bool(const Json::Value& o, const char* k, bool def = false) { return BoolOf(Field(o, k), k, def); }
inline double Double(const Json::Value& o, const char* k, double def = 0) { return DoubleOf(Field(o, k), k, def); }
inline std::string Text(const Json::Value& o, const char* k, const std::string& def = {}) {
  return TextOf(Field(o, k), k, def);
}
inline int64_t Int64OrText(const Json::Value& o, const char* k, int64_t def = 0) {
  return Int64OrTextOf(Field(o, k), k, def);
}

}  // namespace parse
