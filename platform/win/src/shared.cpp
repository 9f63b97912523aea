#include "shared.h"

#include <map>
#include <mutex>
#include <string>

namespace zu::win::detail {

void* ProcessShared(const char* name, void* (*make)()) {
  // Lives as long as the process.
  static auto* items = new std::map<std::string, void*>();
  static auto* m = new std::mutex();
  std::lock_guard<std::mutex> lock(*m);
  void*& item = (*items)[name];
  if (!item) item = make();
  return item;
}

}  // namespace zu::win::detail
