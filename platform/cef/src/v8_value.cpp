// The script-value model: values, objects, arrays and native functions.
#include "cef/v8.h"

CefRefPtr<CefV8Value> CefV8Value::CreateUndefined() { return std::make_shared<CefV8Value>(Kind::Undefined); }
CefRefPtr<CefV8Value> CefV8Value::CreateNull() { return std::make_shared<CefV8Value>(Kind::Null); }

CefRefPtr<CefV8Value> CefV8Value::CreateBool(bool value) {
  auto v = std::make_shared<CefV8Value>(Kind::Bool);
  v->bool_ = value;
  return v;
}

CefRefPtr<CefV8Value> CefV8Value::CreateInt(int32_t value) {
  auto v = std::make_shared<CefV8Value>(Kind::Int);
  v->int_ = value;
  v->double_ = value;
  return v;
}

CefRefPtr<CefV8Value> CefV8Value::CreateDouble(double value) {
  auto v = std::make_shared<CefV8Value>(Kind::Double);
  v->double_ = value;
  v->int_ = static_cast<int32_t>(value);
  return v;
}

CefRefPtr<CefV8Value> CefV8Value::CreateString(const CefString& value) {
  auto v = std::make_shared<CefV8Value>(Kind::String);
  v->string_ = value;
  return v;
}

CefRefPtr<CefV8Value> CefV8Value::CreateObject() { return std::make_shared<CefV8Value>(Kind::Object); }

CefRefPtr<CefV8Value> CefV8Value::CreateArray(int length) {
  auto v = std::make_shared<CefV8Value>(Kind::Array);
  for (int i = 0; i < length; ++i) v->elements_.push_back(CreateUndefined());
  return v;
}

CefRefPtr<CefV8Value> CefV8Value::CreateFunction(const CefString& name, CefRefPtr<CefV8Handler> handler) {
  if (!handler) return nullptr;
  auto v = std::make_shared<CefV8Value>(Kind::Function);
  v->name_ = name;
  v->handler_ = std::move(handler);
  return v;
}

bool CefV8Value::GetBoolValue() const {
  switch (kind_) {
    case Kind::Bool: return bool_;
    case Kind::Int:
    case Kind::Double: return double_ != 0 && double_ == double_;
    case Kind::String: return !string_.empty();
    case Kind::Object:
    case Kind::Array:
    case Kind::Function: return true;
    default: return false;
  }
}

int32_t CefV8Value::GetIntValue() const { return kind_ == Kind::Bool ? bool_ : int_; }
double CefV8Value::GetDoubleValue() const { return kind_ == Kind::Bool ? bool_ : double_; }
CefString CefV8Value::GetStringValue() const { return kind_ == Kind::String ? string_ : CefString(); }

bool CefV8Value::HasValue(const CefString& key) const {
  for (const auto& m : members_)
    if (m.first == key) return true;
  return false;
}

CefRefPtr<CefV8Value> CefV8Value::GetValue(const CefString& key) const {
  for (const auto& m : members_)
    if (m.first == key) return m.second;
  return kind_ == Kind::Array && key == CefString("length") ? CreateInt(GetArrayLength()) : CreateUndefined();
}

bool CefV8Value::SetValue(const CefString& key, CefRefPtr<CefV8Value> value) {
  if (!IsObject()) return false;
  if (!value) value = CreateUndefined();
  for (auto& m : members_)
    if (m.first == key) {
      m.second = std::move(value);
      return true;
    }
  members_.emplace_back(key, std::move(value));
  return true;
}

bool CefV8Value::DeleteValue(const CefString& key) {
  for (auto it = members_.begin(); it != members_.end(); ++it)
    if (it->first == key) {
      members_.erase(it);
      return true;
    }
  return false;
}

std::vector<CefString> CefV8Value::GetKeys() const {
  std::vector<CefString> keys;
  if (kind_ == Kind::Array)
    for (size_t i = 0; i < elements_.size(); ++i) keys.emplace_back(std::to_string(i));
  for (const auto& m : members_) keys.push_back(m.first);
  return keys;
}

int CefV8Value::GetArrayLength() const { return static_cast<int>(elements_.size()); }

CefRefPtr<CefV8Value> CefV8Value::GetValue(int index) const {
  if (index < 0 || index >= static_cast<int>(elements_.size())) return CreateUndefined();
  return elements_[index];
}

bool CefV8Value::SetValue(int index, CefRefPtr<CefV8Value> value) {
  if (kind_ != Kind::Array || index < 0) return false;
  if (index >= static_cast<int>(elements_.size())) elements_.resize(index + 1);
  for (auto& e : elements_)
    if (!e) e = CreateUndefined();
  elements_[index] = value ? std::move(value) : CreateUndefined();
  return true;
}

CefRefPtr<CefV8Value> CefV8Value::ExecuteFunction(CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments) {
  exception_.reset();
  if (kind_ != Kind::Function || !handler_) return nullptr;
  // Missing arguments arrive as undefined, as in script.
  CefV8ValueList args;
  for (const auto& a : arguments) args.push_back(a ? a : CreateUndefined());
  CefRefPtr<CefV8Value> retval;
  CefString exception;
  const bool handled = handler_->Execute(name_, object, args, retval, exception);
  if (!exception.empty()) {
    exception_ = std::make_shared<CefV8Exception>(exception);
    return nullptr;
  }
  return handled && retval ? retval : CreateUndefined();
}

CefRefPtr<CefV8Value> CefV8Value::ExecuteFunctionWithContext(CefRefPtr<CefV8Context> context,
                                                             CefRefPtr<CefV8Value> object,
                                                             const CefV8ValueList& arguments) {
  if (!context || !context->IsValid()) return nullptr;
  context->Enter();
  auto result = ExecuteFunction(std::move(object), arguments);
  context->Exit();
  return result;
}
