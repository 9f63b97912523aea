/*
 * Reads the library's settings from webpane.ini through one helper, which gives an empty string
 * when there is no data folder or no such key.
 */
#include "settings.h"

#include <vector>

#include "cef/base.h"
#include "origin_policy.h"
#include "win/ini.h"

namespace Webpane {

namespace {

std::string Read(const std::wstring& dataFolder, const wchar_t* key) {
  if (dataFolder.empty()) return {};
  const std::wstring file = dataFolder + L"\\webpane.ini";
  std::vector<wchar_t> buffer(8192);
  GetPrivateProfileStringW(L"Bridge", key, L"", buffer.data(), static_cast<DWORD>(buffer.size()), file.c_str());
  return CefString(std::wstring(buffer.data())).ToString();
}

}  // namespace

std::string ReadAllowedOrigins(const std::wstring& dataFolder) {
  const std::string value = Read(dataFolder, L"AllowedOrigins");
  // An empty value counts as unset, so a blank key gives the default list too.
  return value.empty() ? OriginPolicy::kDefaultAllowed : value;
}

std::string ReadTrustedCaFile(const std::wstring& dataFolder) { return Read(dataFolder, L"TrustedCaFile"); }

}  // namespace Webpane
