// Script values over the engine's script engine values.
#include <jsc/jsc.h>

#include <cmath>

#include "cef/v8.h"
#include "renderer.h"

namespace {

using zu::cef::renderer::CurrentJsc;

JSCValue* V(const CefV8Value* v) { return static_cast<JSCValue*>(v->EngineValue()); }

CefRefPtr<CefV8Value> Wrap(JSCValue* value) {
  // Takes over the reference the engine handed out.
  if (!value) return nullptr;
  auto out = std::make_shared<CefV8Value>(value);
  g_object_unref(value);
  return out;
}

JSCValue* Raw(const CefRefPtr<CefV8Value>& v) { return v && v->EngineValue() ? V(v.get()) : nullptr; }

struct NativeFunction {
  std::string name;
  CefRefPtr<CefV8Handler> handler;
};

JSCValue* CallNative(GPtrArray* args, gpointer data) {
  auto* fn = static_cast<NativeFunction*>(data);
  JSCContext* context = jsc_context_get_current();
  CefV8ValueList arguments;
  for (guint i = 0; args && i < args->len; ++i)
    arguments.push_back(std::make_shared<CefV8Value>(g_ptr_array_index(args, i)));
  CefRefPtr<CefV8Value> retval;
  CefString exception;
  const bool handled = fn->handler && fn->handler->Execute(fn->name, nullptr, arguments, retval, exception);
  if (!exception.empty()) {
    jsc_context_throw(context, exception.ToString().c_str());
    return jsc_value_new_undefined(context);
  }
  if (handled && retval && retval->EngineValue()) return JSC_VALUE(g_object_ref(V(retval.get())));
  return jsc_value_new_undefined(context);
}

}  // namespace

CefV8Value::CefV8Value(void* engineValue) : value_(engineValue ? g_object_ref(engineValue) : nullptr) {}

CefV8Value::~CefV8Value() {
  if (value_) g_object_unref(value_);
}

CefRefPtr<CefV8Value> CefV8Value::CreateUndefined() {
  JSCContext* c = CurrentJsc();
  return c ? Wrap(jsc_value_new_undefined(c)) : nullptr;
}

CefRefPtr<CefV8Value> CefV8Value::CreateNull() {
  JSCContext* c = CurrentJsc();
  return c ? Wrap(jsc_value_new_null(c)) : nullptr;
}

CefRefPtr<CefV8Value> CefV8Value::CreateBool(bool value) {
  JSCContext* c = CurrentJsc();
  return c ? Wrap(jsc_value_new_boolean(c, value)) : nullptr;
}

CefRefPtr<CefV8Value> CefV8Value::CreateInt(int32_t value) {
  JSCContext* c = CurrentJsc();
  return c ? Wrap(jsc_value_new_number(c, value)) : nullptr;
}

CefRefPtr<CefV8Value> CefV8Value::CreateDouble(double value) {
  JSCContext* c = CurrentJsc();
  return c ? Wrap(jsc_value_new_number(c, value)) : nullptr;
}

CefRefPtr<CefV8Value> CefV8Value::CreateString(const CefString& value) {
  JSCContext* c = CurrentJsc();
  return c ? Wrap(jsc_value_new_string(c, value.ToString().c_str())) : nullptr;
}

CefRefPtr<CefV8Value> CefV8Value::CreateObject() {
  JSCContext* c = CurrentJsc();
  return c ? Wrap(jsc_value_new_object(c, nullptr, nullptr)) : nullptr;
}

CefRefPtr<CefV8Value> CefV8Value::CreateArray(int length) {
  JSCContext* c = CurrentJsc();
  if (!c) return nullptr;
  auto array = Wrap(jsc_value_new_array(c, G_TYPE_NONE));
  if (array && length > 0) {
    JSCValue* n = jsc_value_new_number(c, length);
    jsc_value_object_set_property(V(array.get()), "length", n);
    g_object_unref(n);
  }
  return array;
}

CefRefPtr<CefV8Value> CefV8Value::CreateFunction(const CefString& name, CefRefPtr<CefV8Handler> handler) {
  JSCContext* c = CurrentJsc();
  if (!c || !handler) return nullptr;
  auto* fn = new NativeFunction{name.ToString(), std::move(handler)};
  return Wrap(jsc_value_new_function_variadic(
      c, fn->name.c_str(), G_CALLBACK(&CallNative), fn, [](gpointer d) { delete static_cast<NativeFunction*>(d); },
      JSC_TYPE_VALUE));
}

bool CefV8Value::IsUndefined() const { return value_ && jsc_value_is_undefined(V(this)); }
bool CefV8Value::IsNull() const { return value_ && jsc_value_is_null(V(this)); }
bool CefV8Value::IsBool() const { return value_ && jsc_value_is_boolean(V(this)); }
bool CefV8Value::IsDouble() const { return value_ && jsc_value_is_number(V(this)); }
bool CefV8Value::IsInt() const {
  if (!IsDouble()) return false;
  const double d = jsc_value_to_double(V(this));
  return std::isfinite(d) && d == std::trunc(d) && d >= INT32_MIN && d <= INT32_MAX;
}
bool CefV8Value::IsString() const { return value_ && jsc_value_is_string(V(this)); }
bool CefV8Value::IsObject() const { return value_ && jsc_value_is_object(V(this)); }
bool CefV8Value::IsArray() const { return value_ && jsc_value_is_array(V(this)); }
bool CefV8Value::IsFunction() const { return value_ && jsc_value_is_function(V(this)); }
bool CefV8Value::IsSame(CefRefPtr<CefV8Value> that) const {
  // The engine keeps one wrapper per script value of a context.
  return that && value_ && value_ == that->value_;
}

bool CefV8Value::GetBoolValue() const { return value_ && jsc_value_to_boolean(V(this)); }
int32_t CefV8Value::GetIntValue() const { return value_ ? jsc_value_to_int32(V(this)) : 0; }
double CefV8Value::GetDoubleValue() const { return value_ ? jsc_value_to_double(V(this)) : 0; }

CefString CefV8Value::GetStringValue() const {
  if (!IsString()) return {};
  gchar* s = jsc_value_to_string(V(this));
  CefString out(s ? s : "");
  g_free(s);
  return out;
}

bool CefV8Value::HasValue(const CefString& key) const {
  return IsObject() && jsc_value_object_has_property(V(this), key.ToString().c_str());
}

CefRefPtr<CefV8Value> CefV8Value::GetValue(const CefString& key) const {
  if (!IsObject()) return nullptr;
  return Wrap(jsc_value_object_get_property(V(this), key.ToString().c_str()));
}

bool CefV8Value::SetValue(const CefString& key, CefRefPtr<CefV8Value> value) {
  if (!IsObject() || !value || !value->value_) return false;
  jsc_value_object_set_property(V(this), key.ToString().c_str(), V(value.get()));
  return true;
}

bool CefV8Value::DeleteValue(const CefString& key) {
  return IsObject() && jsc_value_object_delete_property(V(this), key.ToString().c_str());
}

std::vector<CefString> CefV8Value::GetKeys() const {
  std::vector<CefString> keys;
  if (!IsObject()) return keys;
  gchar** names = jsc_value_object_enumerate_properties(V(this));
  for (gchar** n = names; n && *n; ++n) keys.emplace_back(*n);
  g_strfreev(names);
  return keys;
}

int CefV8Value::GetArrayLength() const {
  if (!IsArray()) return 0;
  auto length = GetValue("length");
  return length ? length->GetIntValue() : 0;
}

CefRefPtr<CefV8Value> CefV8Value::GetValue(int index) const {
  if (!IsObject() || index < 0) return nullptr;
  return Wrap(jsc_value_object_get_property_at_index(V(this), static_cast<guint>(index)));
}

bool CefV8Value::SetValue(int index, CefRefPtr<CefV8Value> value) {
  if (!IsObject() || index < 0 || !value || !value->value_) return false;
  jsc_value_object_set_property_at_index(V(this), static_cast<guint>(index), V(value.get()));
  return true;
}

CefRefPtr<CefV8Value> CefV8Value::ExecuteFunction(CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments) {
  exception_.reset();
  if (!IsFunction()) return nullptr;
  JSCContext* c = jsc_value_get_context(V(this));
  std::vector<JSCValue*> args;
  JSCValue* receiver = Raw(object);
  for (const auto& a : arguments) {
    JSCValue* raw = Raw(a);
    args.push_back(raw ? JSC_VALUE(g_object_ref(raw)) : jsc_value_new_undefined(c));
  }
  jsc_context_clear_exception(c);
  JSCValue* result = nullptr;
  if (receiver) {
    // Function.prototype.call gives the receiver.
    args.insert(args.begin(), JSC_VALUE(g_object_ref(receiver)));
    result = jsc_value_object_invoke_methodv(V(this), "call", static_cast<guint>(args.size()), args.data());
  } else {
    result = jsc_value_function_callv(V(this), static_cast<guint>(args.size()), args.data());
  }
  for (auto* a : args) g_object_unref(a);
  if (JSCException* e = jsc_context_get_exception(c)) {
    exception_ = std::make_shared<CefV8Exception>(jsc_exception_get_message(e));
    jsc_context_clear_exception(c);
    if (result) g_object_unref(result);
    result = nullptr;
  }
  return result ? Wrap(result) : nullptr;
}

CefRefPtr<CefV8Value> CefV8Value::ExecuteFunctionWithContext(CefRefPtr<CefV8Context> context,
                                                             CefRefPtr<CefV8Value> object,
                                                             const CefV8ValueList& arguments) {
  if (!context || !context->Enter()) return nullptr;
  auto result = ExecuteFunction(object, arguments);
  context->Exit();
  return result;
}
