// Deployment values the client was built with (keys, vectors, salts, hosts).
// Each is a setting: an override set in code, else the "Deployment" section
// of <root>/deployment.ini, else the built-in default.
#pragma once

#include <functional>
#include <string>

namespace util::deployment {

inline constexpr const char* kAesIv = "aes_iv";
inline constexpr const char* kSwitchAccountPublicKey = "rsa_switch_account_public";
inline constexpr const char* kSignKeyA = "rsa_sign_key_a";
inline constexpr const char* kSignKeyB = "rsa_sign_key_b";
inline constexpr const char* kReportKey = "report_key";
inline constexpr const char* kReportUrl = "g_reportUrl";
inline constexpr const char* kMetricsBaseUrl = "metrics_base_url";
inline constexpr const char* kClientSignSalt = "client_sign_salt";

std::string Value(const std::string& key);
// The override or the file's value; empty when neither is set (no built-in default).
std::string Configured(const std::string& key);
void SetValue(const std::string& key, const std::string& value);
void ClearValue(const std::string& key);

// Server environment of the endpoint table: 0 test, 1 production, 2 development.
int ServerEnvironment();
void SetServerEnvironmentProvider(std::function<int()> provider);

}  // namespace util::deployment
