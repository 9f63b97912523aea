// The library's own setting: the origins whose pages may call host functions,
// key "AllowedOrigins" of section "Bridge" in "webpane.ini" in the browser
// data folder. Without the file or the key, the service's own hosts.
#pragma once

#include <string>

namespace Webpane {

std::string ReadAllowedOrigins(const std::wstring& dataFolder);

}  // namespace Webpane
