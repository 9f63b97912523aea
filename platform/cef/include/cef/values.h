// Value lists and process messages exchanged between the browser side and the
// renderer side. Messages are copied when sent, so a sender may reuse its own.
#pragma once

#include <variant>

#include "cef/base.h"

enum CefValueType { VTYPE_INVALID = 0, VTYPE_NULL, VTYPE_BOOL, VTYPE_INT, VTYPE_DOUBLE, VTYPE_STRING };

class CefListValue {
 public:
  static CefRefPtr<CefListValue> Create() { return std::make_shared<CefListValue>(); }

  size_t GetSize() const { return values_.size(); }
  bool SetSize(size_t size);
  CefValueType GetType(size_t index) const;

  // Getters of a missing index or of another type give the type's zero value.
  bool GetBool(size_t index) const;
  int GetInt(size_t index) const;
  double GetDouble(size_t index) const;
  CefString GetString(size_t index) const;

  // Setters grow the list as needed.
  bool SetNull(size_t index);
  bool SetBool(size_t index, bool value);
  bool SetInt(size_t index, int value);
  bool SetDouble(size_t index, double value);
  bool SetString(size_t index, const CefString& value);

  CefRefPtr<CefListValue> Copy() const { return std::make_shared<CefListValue>(*this); }

 private:
  using Value = std::variant<std::monostate, std::nullptr_t, bool, int, double, CefString>;
  Value& Slot(size_t index);
  std::vector<Value> values_;
};

// Extra creation data for a browser; this engine carries none.
class CefDictionaryValue;

class CefProcessMessage {
 public:
  static CefRefPtr<CefProcessMessage> Create(const CefString& name);
  explicit CefProcessMessage(const CefString& name) : name_(name), args_(CefListValue::Create()) {}

  CefString GetName() const { return name_; }
  CefRefPtr<CefListValue> GetArgumentList() const { return args_; }
  CefRefPtr<CefProcessMessage> Copy() const;

 private:
  CefString name_;
  CefRefPtr<CefListValue> args_;
};
