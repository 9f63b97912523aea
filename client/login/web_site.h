// Addresses of the service's web site and of the Google sign-in, which are settings.
#pragma once

#include <string>

namespace login {

inline constexpr const char* kWebSiteSetting = "web_site_url";
inline constexpr const char* kGoogleAuthSetting = "google_auth_url";
inline constexpr const char* kGoogleClientSetting = "google_client_id";

// A page of the service's web site ("/user/index.html").
std::wstring WebSitePage(const std::string& path);
std::string GoogleAuthEndpoint();
std::string GoogleClientId();

}  // namespace login
