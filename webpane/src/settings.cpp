#include "settings.h"

#include <vector>

#include "cef/base.h"
#include "origin_policy.h"
#include "win/ini.h"

namespace Webpane {

std::string ReadAllowedOrigins(const std::wstring& dataFolder) {
  if (dataFolder.empty()) return OriginPolicy::kDefaultAllowed;
  const std::wstring file = dataFolder + L"\\webpane.ini";
  std::vector<wchar_t> buffer(8192);
  GetPrivateProfileStringW(L"Bridge", L"AllowedOrigins", L"", buffer.data(), static_cast<DWORD>(buffer.size()),
                           file.c_str());
  const std::string value = CefString(std::wstring(buffer.data())).ToString();
  return value.empty() ? OriginPolicy::kDefaultAllowed : value;
}

}  // namespace Webpane
