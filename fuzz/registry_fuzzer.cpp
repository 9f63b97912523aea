// The registry reader: the input is the file of the current user's root; a few keys and values are
// read from it, then one value is written, which saves everything that was read.
#include <string>

#include "fuzz_env.h"
#include "win/paths.h"
#include "win/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = (zu::fuzz::PrivateRoot(), zu::win::paths::RegistryDir() + "/HKCU.reg");
  if (!zu::fuzz::WriteFile(file, zu::fuzz::Text(data, size))) return 0;

  for (const wchar_t* path : {L"k", L"k\\s", L"Software\\ZuCorvanePro"}) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
    for (const wchar_t* value : {L"v", L"", L"n"}) {
      DWORD type = 0, length = 0;
      RegQueryValueExW(key, value, nullptr, &type, nullptr, &length);
      BYTE small[8];
      DWORD smallLength = sizeof small;
      RegQueryValueExW(key, value, nullptr, &type, small, &smallLength);
      std::string bytes(length + 2, '\0');
      DWORD bytesLength = length;
      RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &bytesLength);
    }
    RegCloseKey(key);
  }
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"k", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
      ERROR_SUCCESS) {
    const DWORD one = 1;
    RegSetValueExW(key, L"fuzz", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
    RegCloseKey(key);
  }
  return 0;
}
