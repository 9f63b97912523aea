// The library's own settings, section "Bridge" of "webpane.ini" in the browser
// data folder: "AllowedOrigins", the origins whose pages may call host
// functions (without the file or the key, the service's own hosts), and
// "TrustedCaFile", a certificate authority file the engine trusts for pages
// besides the system's (empty: none).
#pragma once

#include <string>

namespace Webpane {

std::string ReadAllowedOrigins(const std::wstring& dataFolder);
std::string ReadTrustedCaFile(const std::wstring& dataFolder);

}  // namespace Webpane
