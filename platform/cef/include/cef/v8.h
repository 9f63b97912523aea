// Script values and contexts of the renderer side, over the engine's script
// engine. Values and contexts belong to the renderer thread; a value is made
// in the context entered last (or the one whose script is running).
#pragma once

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

// A script value. Null results mean there was no context to make the value in.
class CefV8Value {
 public:
  static CefRefPtr<CefV8Value> CreateUndefined();
  static CefRefPtr<CefV8Value> CreateNull();
  static CefRefPtr<CefV8Value> CreateBool(bool value);
  static CefRefPtr<CefV8Value> CreateInt(int32_t value);
  static CefRefPtr<CefV8Value> CreateDouble(double value);
  static CefRefPtr<CefV8Value> CreateString(const CefString& value);
  static CefRefPtr<CefV8Value> CreateObject();
  static CefRefPtr<CefV8Value> CreateArray(int length);
  static CefRefPtr<CefV8Value> CreateFunction(const CefString& name, CefRefPtr<CefV8Handler> handler);

  // Takes a reference of the engine's value (a JSCValue).
  explicit CefV8Value(void* engineValue);
  ~CefV8Value();
  CefV8Value(const CefV8Value&) = delete;
  CefV8Value& operator=(const CefV8Value&) = delete;
  void* EngineValue() const { return value_; }

  bool IsValid() const { return value_ != nullptr; }
  bool IsUndefined() const;
  bool IsNull() const;
  bool IsBool() const;
  bool IsInt() const;
  bool IsDouble() const;
  bool IsString() const;
  // As in script, arrays and functions are objects too.
  bool IsObject() const;
  bool IsArray() const;
  bool IsFunction() const;
  bool IsSame(CefRefPtr<CefV8Value> that) const;

  bool GetBoolValue() const;
  int32_t GetIntValue() const;
  double GetDoubleValue() const;
  CefString GetStringValue() const;

  bool HasValue(const CefString& key) const;
  CefRefPtr<CefV8Value> GetValue(const CefString& key) const;
  bool SetValue(const CefString& key, CefRefPtr<CefV8Value> value);
  bool DeleteValue(const CefString& key);
  std::vector<CefString> GetKeys() const;

  int GetArrayLength() const;
  CefRefPtr<CefV8Value> GetValue(int index) const;
  bool SetValue(int index, CefRefPtr<CefV8Value> value);

  // Calls the function with `object` as receiver (none when null). The result
  // is null when the call threw; the thrown text is then kept until the next
  // call (HasException/GetException).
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
  void* value_ = nullptr;
  CefRefPtr<CefV8Exception> exception_;
};

// A frame's script context. A new one is made for every document a frame
// loads; the old one is released then and stays invalid.
class CefV8Context : public std::enable_shared_from_this<CefV8Context> {
 public:
  // The innermost entered context of the renderer thread, else the context
  // whose script is running, or null.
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
  // Runs script text in the context; false with the thrown text when it threw.
  virtual bool Eval(const CefString& code, const CefString& scriptUrl, int startLine, CefRefPtr<CefV8Value>& retval,
                    CefRefPtr<CefV8Exception>& exception) = 0;
  bool IsSame(CefRefPtr<CefV8Context> that) const { return that.get() == this; }
};

// Registers an extension, run in every new context of every frame; only valid
// during OnWebKitInitialized. Its code declares the handler's functions as
// "native function name(...);", seen only by the extension's own code.
bool CefRegisterExtension(const CefString& extensionName, const CefString& javascriptCode,
                          CefRefPtr<CefV8Handler> handler);
