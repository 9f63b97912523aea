#include "shared.h"

#include <unistd.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace zu::win::detail {
namespace {

constexpr unsigned long kMagic = 0x5A57494E53484152ul;  // "ZWINSHAR"
// The variable names the build layout, so copies of different builds never mix.
constexpr const char* kVariable = "ZU_WIN_PROCESS_STATE_1";

struct Registry {
  unsigned long magic = kMagic;
  std::mutex m;
  std::map<std::string, void*> items;
};

Registry* Find() {
  static Registry* mine = nullptr;  // this copy's cached answer
  if (mine) return mine;
  // The standard streams' lock is one per process: it orders copies starting together.
  flockfile(stderr);
  const std::string pid = std::to_string(getpid());
  if (const char* v = std::getenv(kVariable)) {
    const std::string text = v;
    const auto colon = text.find(':');
    // A value inherited from a parent process names another address space.
    if (colon != std::string::npos && text.substr(0, colon) == pid) {
      auto* r = reinterpret_cast<Registry*>(std::strtoull(text.c_str() + colon + 1, nullptr, 16));
      if (r && r->magic == kMagic) mine = r;
    }
  }
  if (!mine) {
    mine = new Registry();  // lives as long as the process
    char value[64];
    std::snprintf(value, sizeof(value), "%s:%llx", pid.c_str(),
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(mine)));
    setenv(kVariable, value, 1);
  }
  funlockfile(stderr);
  return mine;
}

}  // namespace

void* ProcessShared(const char* name, void* (*make)()) {
  Registry* r = Find();
  std::lock_guard<std::mutex> lock(r->m);
  void*& item = r->items[name];
  if (!item) item = make();
  return item;
}

}  // namespace zu::win::detail
