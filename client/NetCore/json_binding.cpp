#include "NetCore/json_binding.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>

#include <rapidjson/error/en.h>

namespace jb {

std::string Node::Path() const {
  if (!parent_) return std::string();
  std::string path = parent_->Path();
  if (index_ >= 0) return path + "[" + std::to_string(index_) + "]";
  if (!path.empty()) path += ".";
  return path + key_;
}

void Node::Fail(const char* text, const char* key) const {
  std::string msg(text);
  msg += "[";
  std::string path = Path();
  if (!path.empty()) msg += path + ".";
  if (key) msg += key;
  msg += "]";
  throw std::runtime_error(msg);
}

const rapidjson::Value* Lookup(const Node& node, const char* key, unsigned options) {
  const rapidjson::Value* v = node.Value();
  if (key) {
    v = nullptr;
    const rapidjson::Value* self = node.Value();
    if (self && self->IsObject()) {
      auto it = self->FindMember(key);
      if (it != self->MemberEnd()) v = &it->value;
    }
  }
  if (v && v->IsNull()) v = nullptr;
  if (!v && key && (options & kMandatory)) node.Fail("mandatory key not found", key);
  return v;
}

bool Decode(const Node& node, const char* key, int32_t& out, unsigned options) {
  const rapidjson::Value* v = Lookup(node, key, options);
  if (!v) return false;
  if (!v->IsInt()) node.Fail("type unmatch", key);
  out = v->GetInt();
  return true;
}

bool Decode(const Node& node, const char* key, int16_t& out, unsigned options) {
  int32_t wide = 0;
  if (!Decode(node, key, wide, options)) return false;
  out = static_cast<int16_t>(static_cast<uint32_t>(wide) & 0xffffu);
  return true;
}

bool Decode(const Node& node, const char* key, int64_t& out, unsigned options) {
  const rapidjson::Value* v = Lookup(node, key, options);
  if (!v) return false;
  if (!v->IsInt64()) node.Fail("type unmatch", key);
  out = v->GetInt64();
  return true;
}

bool Decode(const Node& node, const char* key, float& out, unsigned options) {
  const rapidjson::Value* v = Lookup(node, key, options);
  if (!v) return false;
  if (!v->IsNumber()) node.Fail("type unmatch", key);
  out = static_cast<float>(v->GetDouble());
  return true;
}

bool Decode(const Node& node, const char* key, double& out, unsigned options) {
  const rapidjson::Value* v = Lookup(node, key, options);
  if (!v) return false;
  if (!v->IsNumber()) node.Fail("type unmatch", key);
  out = v->GetDouble();
  return true;
}

bool Decode(const Node& node, const char* key, bool& out, unsigned options) {
  const rapidjson::Value* v = Lookup(node, key, options);
  if (!v) return false;
  if (v->IsBool())
    out = v->GetBool();
  else if (v->IsInt64())
    out = v->GetInt64() != 0;
  else if (v->IsUint64())
    out = v->GetUint64() != 0;
  else
    node.Fail("wish bool, but not bool or int", key);
  return true;
}

bool Decode(const Node& node, const char* key, std::string& out, unsigned options) {
  const rapidjson::Value* v = Lookup(node, key, options);
  if (!v) return false;
  if (!v->IsString()) node.Fail("type unmatch", key);
  out.assign(v->GetString(), v->GetStringLength());
  return true;
}

namespace {

std::string ErrorTail(const std::string& text, size_t offset) {
  std::string tail = offset < text.size() ? text.substr(offset, 32) : std::string();
  return tail;
}

}  // namespace

JsonDocument JsonDocument::FromText(const std::string& text) {
  JsonDocument d;
  d.doc_->Parse(text.c_str(), text.size());
  if (d.doc_->HasParseError()) {
    size_t off = d.doc_->GetErrorOffset();
    throw std::runtime_error(std::string("Parse json string fail. err=") +
                             rapidjson::GetParseError_En(d.doc_->GetParseError()) + ". offset=" + ErrorTail(text, off));
  }
  return d;
}

JsonDocument JsonDocument::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Open file[" + path + "] fail.");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  JsonDocument d;
  d.doc_->Parse(text.c_str(), text.size());
  if (d.doc_->HasParseError()) {
    size_t off = d.doc_->GetErrorOffset();
    throw std::runtime_error("Parse json file \"" + path + "\" fail. err=" +
                             rapidjson::GetParseError_En(d.doc_->GetParseError()) + ". offset=" + ErrorTail(text, off));
  }
  return d;
}

}  // namespace jb
