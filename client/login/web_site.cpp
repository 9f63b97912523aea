#include "login/web_site.h"

#include "Util/deployment.h"
#include "Util/text_convert.h"

namespace login {
namespace {
std::string SettingOr(const char* key, const char* fallback) {
  const std::string value = util::deployment::Value(key);
  return value.empty() ? fallback : value;
}
}  // namespace

std::wstring WebSitePage(const std::string& path) {
  return ::Utf8ToWide(SettingOr(kWebSiteSetting, "https://www.zucorvane.example") + path);
}

std::string GoogleAuthEndpoint() { return SettingOr(kGoogleAuthSetting, "https://accounts.google.com"); }

std::string GoogleClientId() { return SettingOr(kGoogleClientSetting, "zucorvane-pc.apps.googleusercontent.com"); }

}  // namespace login
