#include "settings.h"

#include <fstream>

#include "origin_policy.h"
#include "win/paths.h"

namespace Webpane {

std::string ReadAllowedOrigins(const std::wstring& dataFolder) {
  if (dataFolder.empty()) return OriginPolicy::kDefaultAllowed;
  std::ifstream in(zu::win::paths::ToLinux(dataFolder + L"\\webpane.ini"));
  std::string line;
  bool inSection = false;
  auto trim = [](std::string s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    const size_t b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
  };
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
  };
  while (std::getline(in, line)) {
    line = trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[') {
      inSection = line.back() == ']' && lower(trim(line.substr(1, line.size() - 2))) == "bridge";
      continue;
    }
    const size_t eq = line.find('=');
    if (inSection && eq != std::string::npos && lower(trim(line.substr(0, eq))) == "allowedorigins")
      return trim(line.substr(eq + 1));
  }
  return OriginPolicy::kDefaultAllowed;
}

}  // namespace Webpane
