// The INI reader: the input is the file; every section and key it names is read back through the
// profile functions, with a buffer size taken from the file's length, then one key is written.
#include <string>
#include <vector>

#include "fuzz_env.h"
#include "win/ini.h"
#include "win/paths.h"

namespace {

std::vector<std::wstring> Names(const wchar_t* list, DWORD length) {
  std::vector<std::wstring> out;
  for (DWORD at = 0; at < length && list[at];) {
    std::wstring name(list + at);
    at += static_cast<DWORD>(name.size()) + 1;
    out.push_back(std::move(name));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = zu::fuzz::PrivateRoot() + "/fuzz.ini";
  static const std::wstring name = zu::win::paths::ToWindows(file);
  if (!zu::fuzz::WriteFile(file, zu::fuzz::Text(data, size))) return 0;

  const DWORD small = static_cast<DWORD>(size % 17 + 1);
  std::vector<wchar_t> buffer(4096), tiny(small);
  const DWORD sectionsLength = GetPrivateProfileSectionNamesW(buffer.data(), 4096, name.c_str());
  GetPrivateProfileSectionNamesW(tiny.data(), small, name.c_str());
  for (const std::wstring& section : Names(buffer.data(), sectionsLength)) {
    std::vector<wchar_t> keys(4096), value(512);
    GetPrivateProfileSectionW(section.c_str(), value.data(), 512, name.c_str());
    const DWORD keysLength = GetPrivateProfileStringW(section.c_str(), nullptr, L"", keys.data(), 4096, name.c_str());
    for (const std::wstring& key : Names(keys.data(), keysLength)) {
      GetPrivateProfileStringW(section.c_str(), key.c_str(), L"d", value.data(), 512, name.c_str());
      GetPrivateProfileStringW(section.c_str(), key.c_str(), L"d", tiny.data(), small, name.c_str());
      GetPrivateProfileIntW(section.c_str(), key.c_str(), 7, name.c_str());
    }
  }
  WritePrivateProfileStringW(L"fuzz", L"key", L"value", name.c_str());
  return 0;
}
