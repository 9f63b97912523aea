// The script-value model of the renderer side. This engine runs no script
// text: pages are played by code that works on these values (tests, and the
// compiled form of extensions). Values and contexts belong to the renderer
// thread.
#pragma once

#include <map>

#include "cef/base.h"

class CefBrowser;
class CefFrame;
class CefV8Context;
class CefV8Handler;
class CefV8Value;

using CefV8ValueList = std::vector<CefRefPtr<CefV8Value>>;

class CefV8Exception {
 public:
  explicit CefV8Exception(const CefString& message) : message_(message) {}
  CefString GetMessage() const { return message_; }

 private:
  CefString message_;
};

// Native code behind a script function. An exception text set by Execute is
// thrown into the calling script whatever Execute returns; the return value
// is used only when Execute returns true.
class CefV8Handler {
 public:
  virtual ~CefV8Handler() = default;
  virtual bool Execute(const CefString& name, CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments,
                       CefRefPtr<CefV8Value>& retval, CefString& exception) = 0;
};

class CefV8Value : public std::enable_shared_from_this<CefV8Value> {
 public:
  enum class Kind { Undefined, Null, Bool, Int, Double, String, Object, Array, Function };

  static CefRefPtr<CefV8Value> CreateUndefined();
  static CefRefPtr<CefV8Value> CreateNull();
  static CefRefPtr<CefV8Value> CreateBool(bool value);
  static CefRefPtr<CefV8Value> CreateInt(int32_t value);
  static CefRefPtr<CefV8Value> CreateDouble(double value);
  static CefRefPtr<CefV8Value> CreateString(const CefString& value);
  static CefRefPtr<CefV8Value> CreateObject();
  static CefRefPtr<CefV8Value> CreateArray(int length);
  static CefRefPtr<CefV8Value> CreateFunction(const CefString& name, CefRefPtr<CefV8Handler> handler);

  explicit CefV8Value(Kind kind) : kind_(kind) {}

  bool IsValid() const { return true; }
  bool IsUndefined() const { return kind_ == Kind::Undefined; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsBool() const { return kind_ == Kind::Bool; }
  bool IsInt() const { return kind_ == Kind::Int; }
  bool IsDouble() const { return kind_ == Kind::Int || kind_ == Kind::Double; }
  bool IsString() const { return kind_ == Kind::String; }
  // As in script, arrays and functions are objects too.
  bool IsObject() const { return kind_ == Kind::Object || kind_ == Kind::Array || kind_ == Kind::Function; }
  bool IsArray() const { return kind_ == Kind::Array; }
  bool IsFunction() const { return kind_ == Kind::Function; }
  bool IsSame(CefRefPtr<CefV8Value> that) const { return that.get() == this; }

  bool GetBoolValue() const;
  int32_t GetIntValue() const;
  double GetDoubleValue() const;
  CefString GetStringValue() const;

  // Object members keep their insertion order, as script objects do.
  bool HasValue(const CefString& key) const;
  CefRefPtr<CefV8Value> GetValue(const CefString& key) const;
  bool SetValue(const CefString& key, CefRefPtr<CefV8Value> value);
  bool DeleteValue(const CefString& key);
  std::vector<CefString> GetKeys() const;

  int GetArrayLength() const;
  CefRefPtr<CefV8Value> GetValue(int index) const;
  bool SetValue(int index, CefRefPtr<CefV8Value> value);

  CefString GetFunctionName() const { return name_; }
  CefRefPtr<CefV8Handler> GetFunctionHandler() const { return handler_; }
  // Calls the function. The result is null when the call threw; the thrown
  // text is then kept until the next call (HasException/GetException).
  CefRefPtr<CefV8Value> ExecuteFunction(CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments);
  CefRefPtr<CefV8Value> ExecuteFunctionWithContext(CefRefPtr<CefV8Context> context, CefRefPtr<CefV8Value> object,
                                                   const CefV8ValueList& arguments);
  bool HasException() const { return exception_ != nullptr; }
  CefRefPtr<CefV8Exception> GetException() const { return exception_; }
  bool ClearException() {
    exception_.reset();
    return true;
  }

 private:
  Kind kind_;
  bool bool_ = false;
  int32_t int_ = 0;
  double double_ = 0;
  CefString string_;
  std::vector<std::pair<CefString, CefRefPtr<CefV8Value>>> members_;
  std::vector<CefRefPtr<CefV8Value>> elements_;
  CefString name_;
  CefRefPtr<CefV8Handler> handler_;
  CefRefPtr<CefV8Exception> exception_;
};

// A frame's script context. A new one is made for every document a frame
// loads; the old one is released then and stays invalid.
class CefV8Context : public std::enable_shared_from_this<CefV8Context> {
 public:
  // The innermost entered context of the renderer thread, or null.
  static CefRefPtr<CefV8Context> GetCurrentContext();
  static CefRefPtr<CefV8Context> GetEnteredContext() { return GetCurrentContext(); }
  static bool InContext() { return GetCurrentContext() != nullptr; }

  virtual ~CefV8Context() = default;
  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  virtual CefRefPtr<CefFrame> GetFrame() = 0;
  virtual CefRefPtr<CefV8Value> GetGlobal() = 0;
  virtual bool IsValid() = 0;
  virtual bool Enter() = 0;
  virtual bool Exit() = 0;
  bool IsSame(CefRefPtr<CefV8Context> that) const { return that.get() == this; }
};

// This engine runs no script text, so an extension also brings its compiled
// form: a function that sets up, in every new context, what its script would
// define, given the handler behind the script's native functions.
using CefExtensionInstaller = std::function<void(CefRefPtr<CefV8Context> context, CefRefPtr<CefV8Handler> handler)>;

// Registers an extension; only valid during OnWebKitInitialized.
bool CefRegisterExtension(const CefString& extensionName, const CefString& javascriptCode,
                          CefRefPtr<CefV8Handler> handler, CefExtensionInstaller installer = {});
