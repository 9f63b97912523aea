// Value lists and process messages.
#include "cef/values.h"

CefListValue::Value& CefListValue::Slot(size_t index) {
  if (index >= values_.size()) values_.resize(index + 1);
  return values_[index];
}

bool CefListValue::SetSize(size_t size) {
  values_.resize(size);
  return true;
}

CefValueType CefListValue::GetType(size_t index) const {
  if (index >= values_.size()) return VTYPE_INVALID;
  switch (values_[index].index()) {
    case 1: return VTYPE_NULL;
    case 2: return VTYPE_BOOL;
    case 3: return VTYPE_INT;
    case 4: return VTYPE_DOUBLE;
    case 5: return VTYPE_STRING;
    default: return VTYPE_INVALID;
  }
}

bool CefListValue::GetBool(size_t index) const {
  if (index < values_.size())
    if (auto* v = std::get_if<bool>(&values_[index])) return *v;
  return false;
}

int CefListValue::GetInt(size_t index) const {
  if (index < values_.size())
    if (auto* v = std::get_if<int>(&values_[index])) return *v;
  return 0;
}

double CefListValue::GetDouble(size_t index) const {
  if (index < values_.size()) {
    if (auto* v = std::get_if<double>(&values_[index])) return *v;
    if (auto* i = std::get_if<int>(&values_[index])) return *i;
  }
  return 0;
}

CefString CefListValue::GetString(size_t index) const {
  if (index < values_.size())
    if (auto* v = std::get_if<CefString>(&values_[index])) return *v;
  return {};
}

bool CefListValue::SetNull(size_t index) {
  Slot(index) = nullptr;
  return true;
}
bool CefListValue::SetBool(size_t index, bool value) {
  Slot(index) = value;
  return true;
}
bool CefListValue::SetInt(size_t index, int value) {
  Slot(index) = value;
  return true;
}
bool CefListValue::SetDouble(size_t index, double value) {
  Slot(index) = value;
  return true;
}
bool CefListValue::SetString(size_t index, const CefString& value) {
  Slot(index) = value;
  return true;
}

CefRefPtr<CefProcessMessage> CefProcessMessage::Create(const CefString& name) {
  return std::make_shared<CefProcessMessage>(name);
}

CefRefPtr<CefProcessMessage> CefProcessMessage::Copy() const {
  auto copy = Create(name_);
  copy->args_ = args_->Copy();
  return copy;
}
