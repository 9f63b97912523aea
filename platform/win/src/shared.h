// One instance per process of every piece of layer state. The layer is one
// shared library that the program and every shared library link, so state
// kept here is seen by all of them. Items are never destroyed: threads still
// running while the process ends may use them.
#pragma once

namespace zu::win::detail {

void* ProcessShared(const char* name, void* (*make)());

template <class T>
T& Shared(const char* name) {
  return *static_cast<T*>(ProcessShared(name, []() -> void* { return new T(); }));
}

}  // namespace zu::win::detail
