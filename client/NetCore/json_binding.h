// Binding of plain model records to JSON text over the RapidJSON DOM. A record
// lists its members once with ZU_JSON_FIELDS; the JSON key is the member name.
// Failures throw std::runtime_error whose text names the JSON path.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <rapidjson/document.h>

namespace jb {

constexpr unsigned kMandatory = 2;

// One place in the JSON tree: parent, key or index under which it was reached.
class Node {
 public:
  Node(const Node* parent, const char* key, int index, const rapidjson::Value* value)
      : parent_(parent), key_(key ? key : ""), index_(index), value_(value) {}
  const rapidjson::Value* Value() const { return value_; }
  std::string Path() const;
  [[noreturn]] void Fail(const char* text, const char* key) const;

 private:
  const Node* parent_;
  std::string key_;
  int index_;
  const rapidjson::Value* value_;
};

// Finds the member value; null when absent or JSON null. No key: the node's own value.
const rapidjson::Value* Lookup(const Node& node, const char* key, unsigned options);

bool Decode(const Node& node, const char* key, int32_t& out, unsigned options);
bool Decode(const Node& node, const char* key, int16_t& out, unsigned options);
bool Decode(const Node& node, const char* key, int64_t& out, unsigned options);
bool Decode(const Node& node, const char* key, float& out, unsigned options);
bool Decode(const Node& node, const char* key, double& out, unsigned options);
bool Decode(const Node& node, const char* key, bool& out, unsigned options);
bool Decode(const Node& node, const char* key, std::string& out, unsigned options);

class FieldVisitor;

template <typename T, typename = decltype(std::declval<T&>().JsonFields(std::declval<FieldVisitor&>()))>
bool Decode(const Node& node, const char* key, T& out, unsigned options);

template <typename T>
bool Decode(const Node& node, const char* key, std::vector<T>& out, unsigned options);

// Calls the decode of each listed field on one node.
class FieldVisitor {
 public:
  FieldVisitor(const Node& node, unsigned options) : node_(node), options_(options) {}
  template <typename M>
  void operator()(const char* key, M& member) {
    Decode(node_, key, member, options_);
  }

 private:
  const Node& node_;
  unsigned options_;
};

template <typename T, typename>
bool Decode(const Node& node, const char* key, T& out, unsigned options) {
  const rapidjson::Value* v = Lookup(node, key, options);
  if (!v) return false;
  if (!key) {
    FieldVisitor visitor(node, 0);
    out.JsonFields(visitor);
    return true;
  }
  Node child(&node, key, -1, v);
  FieldVisitor visitor(child, 0);
  out.JsonFields(visitor);
  return true;
}

template <typename T>
bool Decode(const Node& node, const char* key, std::vector<T>& out, unsigned options) {
  const rapidjson::Value* v = Lookup(node, key, options);
  if (!v) return false;
  if (!v->IsArray()) node.Fail("type unmatch", key);
  const Node* arrayNode = &node;
  std::unique_ptr<Node> child;
  if (key) {
    child = std::make_unique<Node>(&node, key, -1, v);
    arrayNode = child.get();
  }
  out.resize(v->Size());
  for (rapidjson::SizeType i = 0; i < v->Size(); ++i) {
    Node element(arrayNode, nullptr, static_cast<int>(i), &(*v)[i]);
    Decode(element, nullptr, out[i], 0);
  }
  return true;
}

// Owns one parsed document; the root reader node.
class JsonDocument {
 public:
  static JsonDocument FromText(const std::string& text);
  static JsonDocument FromFile(const std::string& path);
  Node Root() const { return Node(nullptr, nullptr, -1, doc_.get()); }

 private:
  JsonDocument() : doc_(std::make_unique<rapidjson::Document>()) {}
  std::unique_ptr<rapidjson::Document> doc_;
};

// Text entry of a record (or a vector of records).
template <typename T>
void DecodeText(const std::string& text, T& out) {
  JsonDocument doc = JsonDocument::FromText(text);
  Node root = doc.Root();
  Decode(root, nullptr, out, 0);
}

template <typename T>
T FromJsonText(const std::string& text) {
  T out{};
  DecodeText(text, out);
  return out;
}

}  // namespace jb

// Field list of a record: JSON keys are the member names, in this order.
#define ZU_JF_ONE(m) v(#m, m);
#define ZU_JF_EXPAND(x) x
#define ZU_JF_GET(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, _21, _22, \
                  _23, _24, NAME, ...)                                                                                 \
  NAME
#define ZU_JF_1(a) ZU_JF_ONE(a)
#define ZU_JF_2(a, ...) ZU_JF_ONE(a) ZU_JF_EXPAND(ZU_JF_1(__VA_ARGS__))
#define ZU_JF_3(a, ...) ZU_JF_ONE(a) ZU_JF_EXPAND(ZU_JF_2(__VA_ARGS__))
#define ZU_JF_4(a, ...) ZU_JF_ONE(a) ZU_JF_EXPAND(ZU_JF_3(__VA_ARGS__))
#define ZU_JF_5(a, ...) ZU_JF_ONE(a) ZU_JF_EXPAND(ZU_JF_4(__VA_ARGS__))
#define ZU_JF_6(a, ...) ZU_JF_ONE(a) ZU_JF_EXPAND(ZU_JF_5(__VA_ARGS__))
#define ZU_JF_7(a, ...) ZU_JF_ONE(a) ZU_JF_EXPAND(ZU_JF_6(__VA_ARGS__))
#define ZU_JF_8(a, ...) ZU_JF_ONE(a) ZU_JF_EXPAND(ZU_JF_7(__VA_ARGS__))
#define ZU_JF_9(a, ...) ZU_JF_ONE(a) ZU_JF_EXPAND(ZU_JF_8(__VA_ARGS__))
#define ZU_JF_10(a, ...) ZU_JF_ONE(a) ZU_JF_EXPAND(ZU_JF_9(__VA_ARGS__))
#define ZU_JF_11(a, ...) ZU_JF_ONE(a) ZU_JF_EXPAND(ZU_JF_10(__VA_ARGS__))
#define ZU_JF_12(a, ...) ZU_JF_ONE(a) ZU_JF_EXPAND(ZU_JF_11(__VA_ARGS__))
#define ZU_JF_13(a, ...) ZU_JF_ONE(a) ZU_JF_EXPAND(ZU_JF_12(__VA_ARGS__))
#define ZU_JF_14(a, ...) ZU_JF_ONE(a) ZU_JF_EXPAND(ZU_JF_13(__VA_ARGS__))
#define ZU_JF_15(a, ...) ZU_JF_ONE(a) ZU_JF_EXPAND(ZU_JF_14(__VA_ARGS__))
#define ZU_JF_16(a, ...) ZU_JF_ONE(a) ZU_JF_EXPAND(ZU_JF_15(__VA_ARGS__))
#define ZU_JF_17(a, ...) ZU_JF_ONE(a) ZU_JF_EXPAND(ZU_JF_16(__VA_ARGS__))
#define ZU_JF_18(a, ...) ZU_JF_ONE(a) ZU_JF_EXPAND(ZU_JF_17(__VA_ARGS__))
#define ZU_JF_19(a, ...) ZU_JF_ONE(a) ZU_JF_EXPAND(ZU_JF_18(__VA_ARGS__))
#define ZU_JF_20(a, ...) ZU_JF_ONE(a) ZU_JF_EXPAND(ZU_JF_19(__VA_ARGS__))
#define ZU_JF_21(a, ...) ZU_JF_ONE(a) ZU_JF_EXPAND(ZU_JF_20(__VA_ARGS__))
#define ZU_JF_22(a, ...) ZU_JF_ONE(a) ZU_JF_EXPAND(ZU_JF_21(__VA_ARGS__))
#define ZU_JF_23(a, ...) ZU_JF_ONE(a) ZU_JF_EXPAND(ZU_JF_22(__VA_ARGS__))
#define ZU_JF_24(a, ...) ZU_JF_ONE(a) ZU_JF_EXPAND(ZU_JF_23(__VA_ARGS__))
#define ZU_JSON_FIELDS(...)                                                                                         \
  template <typename V>                                                                                             \
  void JsonFields(V& v) {                                                                                           \
    ZU_JF_EXPAND(ZU_JF_GET(__VA_ARGS__, ZU_JF_24, ZU_JF_23, ZU_JF_22, ZU_JF_21, ZU_JF_20, ZU_JF_19, ZU_JF_18,       \
                           ZU_JF_17, ZU_JF_16, ZU_JF_15, ZU_JF_14, ZU_JF_13, ZU_JF_12, ZU_JF_11, ZU_JF_10, ZU_JF_9, \
                           ZU_JF_8, ZU_JF_7, ZU_JF_6, ZU_JF_5, ZU_JF_4, ZU_JF_3, ZU_JF_2, ZU_JF_1)(__VA_ARGS__))    \
  }
