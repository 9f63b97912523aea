// One instance per process of every piece of layer state. The layer is a
// static library that the program and each shared library link in; like the
// platform's own system libraries, all copies in a process must see the same
// windows, queues, handles and settings. The first copy creates a registry and
// publishes its address; the others find it.
#pragma once

namespace zu::win::detail {

void* ProcessShared(const char* name, void* (*make)());

template <class T>
T& Shared(const char* name) {
  return *static_cast<T*>(ProcessShared(name, []() -> void* { return new T(); }));
}

}  // namespace zu::win::detail
