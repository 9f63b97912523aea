// Per-control event sources: OnNotify += MakeDelegate(this, &X::OnFoo).
// A delegate returns false to stop the event (the control then skips its own handling).
#pragma once

#include <cstring>
#include <functional>
#include <vector>

namespace DuiLib {

class CDelegateBase {
 public:
  CDelegateBase(const void* obj, std::vector<unsigned char> key, std::function<bool(void*)> fn)
      : m_obj(obj), m_key(std::move(key)), m_fn(std::move(fn)) {}
  bool operator()(void* param) const { return m_fn(param); }
  bool Equals(const CDelegateBase& o) const { return m_obj == o.m_obj && m_key == o.m_key; }
  const void* GetObject() const { return m_obj; }
  bool IsAnonymous() const { return m_key.empty(); }

 private:
  const void* m_obj;
  std::vector<unsigned char> m_key;
  std::function<bool(void*)> m_fn;
};

template <class O, class T>
CDelegateBase MakeDelegate(O* obj, bool (T::*fn)(void*)) {
  std::vector<unsigned char> key(sizeof(fn));
  std::memcpy(key.data(), &fn, sizeof(fn));
  return CDelegateBase(obj, std::move(key), [obj, fn](void* p) { return (static_cast<T*>(obj)->*fn)(p); });
}

inline CDelegateBase MakeDelegate(bool (*fn)(void*)) {
  std::vector<unsigned char> key(sizeof(fn));
  std::memcpy(key.data(), &fn, sizeof(fn));
  return CDelegateBase(nullptr, std::move(key), fn);
}

// Any callable; removable only through Clear().
inline CDelegateBase MakeDelegate(std::function<bool(void*)> fn) { return CDelegateBase(nullptr, {}, std::move(fn)); }

class CEventSource {
 public:
  operator bool() const { return !m_delegates.empty(); }
  void operator+=(const CDelegateBase& d);
  void operator-=(const CDelegateBase& d);
  void Clear() { m_delegates.clear(); }
  // Calls every delegate in order; false as soon as one returns false.
  bool operator()(void* param);

 private:
  std::vector<CDelegateBase> m_delegates;
};

}  // namespace DuiLib
