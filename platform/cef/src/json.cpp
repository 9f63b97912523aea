/*
 * Gives scripts a JSON object with parse and stringify, converting between rapidjson and V8
 * values. JsonParse reads text into a rapidjson document, which FromJson copies into values;
 * JsonStringify goes the other way through Write. JsonHandler serves both script functions and
 * turns the error texts into script exceptions. The error pointers must not be null, because
 * failures write through them unchecked.
 */
#include "json.h"

#include <cmath>
#include <set>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace zu::cef {
namespace {

// Copies the tree recursively. Whole numbers that fit 32 bits become ints and other numbers
// doubles, so 3000000000 arrives as a double.
CefRefPtr<CefV8Value> FromJson(const rapidjson::Value& v) {
  if (v.IsNull()) return CefV8Value::CreateNull();
  if (v.IsBool()) return CefV8Value::CreateBool(v.GetBool());
  if (v.IsInt()) return CefV8Value::CreateInt(v.GetInt());
  if (v.IsNumber()) return CefV8Value::CreateDouble(v.GetDouble());
  // The length is passed along so that a NUL character inside the string does not cut it short.
  if (v.IsString()) return CefV8Value::CreateString(std::string(v.GetString(), v.GetStringLength()));
  if (v.IsArray()) {
    auto array = CefV8Value::CreateArray(static_cast<int>(v.Size()));
    for (rapidjson::SizeType i = 0; i < v.Size(); ++i) array->SetValue(static_cast<int>(i), FromJson(v[i]));
    return array;
  }
  auto object = CefV8Value::CreateObject();
  for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it)
    object->SetValue(std::string(it->name.GetString(), it->name.GetStringLength()), FromJson(it->value));
  return object;
}

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Undefined and functions have no JSON form. In an array they are written as null, in an object
// their member is left out, and at the top level JsonStringify returns no text.
bool HasJsonForm(const CefRefPtr<CefV8Value>& v) { return v && !v->IsUndefined() && !v->IsFunction(); }

// The path set holds just the arrays and objects now being written, from the root down to this
// one. Meeting one of them again is a cycle, while the same object appearing twice side by side is
// fine.
bool Write(Writer& w, const CefRefPtr<CefV8Value>& v, std::set<const CefV8Value*>& path, std::string* error) {
  if (v->IsNull()) return w.Null();
  if (v->IsBool()) return w.Bool(v->GetBoolValue());
  if (v->IsInt()) return w.Int(v->GetIntValue());
  if (v->IsDouble()) {
    // NaN and the infinities become null; 3.0 is written as 3 and 2.5 keeps its fraction.
    const double d = v->GetDoubleValue();
    if (!std::isfinite(d)) return w.Null();
    // Script prints integral numbers without a fraction.
    if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0) return w.Int64(static_cast<int64_t>(d));
    return w.Double(d);
  }
  if (v->IsString()) {
    const std::string s = v->GetStringValue().ToString();
    return w.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
  }
  if (!path.insert(v.get()).second) {
    *error = "Converting circular structure to JSON";
    return false;
  }
  bool ok = true;
  if (v->IsArray()) {
    w.StartArray();
    for (int i = 0; ok && i < v->GetArrayLength(); ++i) {
      auto e = v->GetValue(i);
      ok = HasJsonForm(e) ? Write(w, e, path, error) : w.Null();
    }
    w.EndArray();
  } else {
    w.StartObject();
    for (const auto& key : v->GetKeys()) {
      auto m = v->GetValue(key);
      if (!HasJsonForm(m)) continue;
      w.Key(key.ToString().c_str(), static_cast<rapidjson::SizeType>(key.length()));
      if (!(ok = Write(w, m, path, error))) break;
    }
    w.EndObject();
  }
  // Taken out on the way back up, so that a later sibling may refer to the same object.
  path.erase(v.get());
  return ok;
}

class JsonHandler : public CefV8Handler {
 public:
  // Returns true even for errors: the call was handled, and the exception text carries the failure
  // to the script.
  bool Execute(const CefString& name, CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString& exception) override {
    const auto arg = arguments.empty() ? CefV8Value::CreateUndefined() : arguments[0];
    std::string error;
    if (name == CefString("parse")) {
      // Script turns the argument into text first; undefined becomes "undefined".
      const std::string text = arg->IsString()      ? arg->GetStringValue().ToString()
                               : arg->IsUndefined() ? "undefined"
                                                    : JsonStringify(arg, &error).value_or("");
      retval = JsonParse(text, &error);
      if (!retval) exception = "SyntaxError: " + error;
      return true;
    }
    // No text with an empty error means the value has no JSON form, and the script gets undefined;
    // an error text means a cycle.
    auto text = JsonStringify(arg, &error);
    if (!error.empty()) {
      exception = "TypeError: " + error;
      return true;
    }
    retval = text ? CefV8Value::CreateString(*text) : CefV8Value::CreateUndefined();
    return true;
  }
};

}  // namespace

// An error at or past the end of the text is reported as input that ended early, as for "[1,". In
// "[x]" the message names position 1.
CefRefPtr<CefV8Value> JsonParse(const std::string& text, std::string* error) {
  rapidjson::Document doc;
  doc.Parse(text.c_str(), text.size());
  if (doc.HasParseError()) {
    if (doc.GetParseError() == rapidjson::kParseErrorDocumentEmpty || doc.GetErrorOffset() >= text.size())
      *error = "Unexpected end of JSON input";
    else
      *error = "Unexpected token in JSON at position " + std::to_string(doc.GetErrorOffset());
    return nullptr;
  }
  return FromJson(doc);
}

std::optional<std::string> JsonStringify(CefRefPtr<CefV8Value> value, std::string* error) {
  if (!HasJsonForm(value)) return std::nullopt;
  rapidjson::StringBuffer buffer;
  Writer writer(buffer);
  std::set<const CefV8Value*> path;
  if (!Write(writer, value, path, error)) return std::nullopt;
  return std::string(buffer.GetString(), buffer.GetSize());
}

// One handler serves both functions and tells them apart by the name it is called with.
CefRefPtr<CefV8Value> MakeJsonObject() {
  auto handler = std::make_shared<JsonHandler>();
  auto json = CefV8Value::CreateObject();
  json->SetValue("parse", CefV8Value::CreateFunction("parse", handler));
  json->SetValue("stringify", CefV8Value::CreateFunction("stringify", handler));
  return json;
}

}  // namespace zu::cef
