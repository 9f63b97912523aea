// Module handles and file names. A module handle is the module's load address.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cwctype>
#include <string>

#include "win/utf.h"
#include "internal.h"
#include "utf.h"
#include "win/paths.h"

using namespace zu::win::detail;

namespace {

// readlink adds no terminator, so the string is built from the returned length. A failed read
// gives an empty string, which callers treat as an unknown path.
std::string ExePath() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// Search state passed through the untyped data pointer of dl_iterate_phdr. first is true until the
// first callback has read it, which marks the entry for the program itself.
struct Found {
  std::wstring want;
  HMODULE base = nullptr;
  bool first = true;
};

// Compares a Windows module name ("PlayKit.dll") with a shared object ("libPlayKit.so").
bool SameModule(const std::wstring& want, const std::string& path) {
  std::wstring file = zu::win::utf::FoldCase(Widen(path.substr(path.find_last_of('/') + 1)));
  std::wstring stem = zu::win::utf::FoldCase(want);
  const auto dot = stem.rfind(L'.');
  if (dot != std::wstring::npos) stem.erase(dot);
  // Cutting at the first ".so" lets versioned files match too: "libfoo.so.1.2" leaves "libfoo".
  const auto fdot = file.find(L".so");
  std::wstring fstem = fdot == std::wstring::npos ? file : file.substr(0, fdot);
  // The "lib" prefix goes only when the wanted name lacks it, so a request for "libfoo.dll" still
  // matches "libfoo.so".
  if (fstem.rfind(L"lib", 0) == 0 && stem.rfind(L"lib", 0) != 0) fstem.erase(0, 3);
  // The full-name test serves requests already in Linux form: "libfoo.so.1" gives the stem
  // "libfoo.so", which differs from "libfoo", yet the whole names are equal.
  return fstem == stem || file == zu::win::utf::FoldCase(want);
}

HMODULE MainBase() {
  HMODULE base = nullptr;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        *static_cast<HMODULE*>(data) = reinterpret_cast<HMODULE>(info->dlpi_addr ? info->dlpi_addr : 0x400000);
        return 1;  // the first entry is the program itself
      },
      &base);
  return base;
}

}  // namespace

HMODULE GetModuleHandleW(LPCWSTR name) {
  if (!name) return MainBase();
  Found f;
  f.want = name;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* found = static_cast<Found*>(data);
        const bool first = found->first;
        found->first = false;
        // The loader usually reports the program itself with an empty name, so its path comes from
        // ExePath instead.
        std::string path = first ? ExePath() : std::string(info->dlpi_name ? info->dlpi_name : "");
        if (!path.empty() && SameModule(found->want, path)) {
          // Using MainBase here gives the program the same handle whether it is asked for by name
          // or by null.
          found->base = first ? MainBase() : reinterpret_cast<HMODULE>(info->dlpi_addr);
          return 1;
        }
        return 0;
      },
      &f);
  if (!f.base) SetError(126);  // ERROR_MOD_NOT_FOUND
  return f.base;
}

namespace {

std::string ModulePath(HMODULE module) {
  // The program is handled apart because dladdr may report it under the name it was started with,
  // which need not be a full path.
  if (!module || module == MainBase()) return ExePath();
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(module), &info) && info.dli_fname) {
    char real[PATH_MAX];
    if (realpath(info.dli_fname, real)) return real;
    return info.dli_fname;
  }
  return {};
}

}  // namespace

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  const std::string path = ModulePath(module);
  if (path.empty()) {
    SetError(126);
    return 0;
  }
  const std::wstring w = zu::win::paths::ToWindows(path);
  if (!buffer || size == 0) {
    SetError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // Equality counts as too small because the terminator needs a place. With ten characters and
  // size 10, nine are copied, the terminator goes to index 9 and 10 is returned. A complete path
  // returns less than size.
  if (w.size() >= size) {
    std::copy_n(w.data(), size - 1, buffer);
    buffer[size - 1] = L'\0';
    SetError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::copy(w.begin(), w.end(), buffer);
  buffer[w.size()] = L'\0';
  SetError(ERROR_SUCCESS);
  return static_cast<DWORD>(w.size());
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  wchar_t wide[PATH_MAX];
  if (!GetModuleFileNameW(module, wide, PATH_MAX)) return 0;
  const std::string s = Narrow(wide);
  if (!buffer || size == 0) return 0;
  // The size is checked again after conversion, in bytes, because a character outside ASCII can
  // take several.
  if (s.size() >= size) {
    std::copy_n(s.data(), size - 1, buffer);
    buffer[size - 1] = '\0';
    SetError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::copy(s.begin(), s.end(), buffer);
  buffer[s.size()] = '\0';
  return static_cast<DWORD>(s.size());
}

namespace zu::win {

// The module that holds this copy of the layer (a shared library carries its own copy).
__attribute__((noinline)) HMODULE ThisModule() {
  Dl_info info{};
  // The function looks up its own address, so the loader names whichever object contains this copy
  // of the code.
  if (dladdr(reinterpret_cast<void*>(&ThisModule), &info) && info.dli_fbase) {
    if (reinterpret_cast<HMODULE>(info.dli_fbase) == MainBase()) return MainBase();
    return reinterpret_cast<HMODULE>(info.dli_fbase);
  }
  return MainBase();
}

}  // namespace zu::win
