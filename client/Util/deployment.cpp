#include "deployment.h"

#include <map>
#include <mutex>

#include "os_seam.h"

namespace util::deployment {
namespace {

std::mutex gLock;
std::map<std::string, std::string>& Overrides() {
  static auto* m = new std::map<std::string, std::string>();
  return *m;
}
std::function<int()>& EnvProvider() {
  static auto* f = new std::function<int()>();
  return *f;
}

const std::map<std::string, std::string>& Defaults() {
  static const auto* m = new std::map<std::string, std::string>{
      {kAesIv, "1029384756102938"},
      // The public key keeps the blank before its final padding.
      {kSwitchAccountPublicKey,
       "MFwwDQYJKoZIhvcNAQEBBQADSwAwSAJBANGVwVtb2RRxUuWUa0Fx6z1u1M6pn5650rCBwipjyk7M7XYI14fssVufUKjAW/"
       "oA+u5l8NPaYUlLyoQryiOqSKUCAwEAAQ =="},
      {kSignKeyA,
       "MIICeAIBADANBgkqhkiG9w0BAQEFAASCAmIwggJeAgEAAoGBAKCCbBj7mEJW9yyEjMbgCxxi52BMu5jXhnB9oB5FUUaPVfWqX6HRWg7+"
       "YG3rrMrAngnX/gpborSAtR/mrFmT2zg/uoYnWoPAACeHYX4/e19XZyt7+lLVI40Kn7lSXSVCS0J6T7uH8BhS6rSBkgnY+4bqGW40w5/"
       "4n1ZP9x+e6g0nAgMBAAECgYArVSqT0BC6EDpoxVwwMLovLrBiejTHPaBo7DF3GqWnk/"
       "jT+uwYhql2lMw5wL+EeV3xMGPALh8N9hVwCFmNUXKEHpIx0LvDpTMFW2p9ax0kQmTwuREA6nZYNnKKF7xOZVsT8OoScdv6Rd5QR/"
       "b8jxANqqr2zSgz8YMhnqq4PqIIGQJBAM17K4m+dgBTr2g7giM1aQrjHE66jqLecMnnLVgs1P0XE8+Xe7fQ/"
       "pe1qmNrOQrPqnRLbvbltdY7YLQmghFIm5MCQQDH+MTC40dznXE+GYs6orerV8DmPTwNAi51NBquWdZyPS1+"
       "uCSN63G75Kl9YfjIUSbVuZp6UXoelYOJuUc54UydAkEAqEr1AcAIjYP86fWzRHr+"
       "KXiROrn5ENP2tKausMUnPJKmGyQKpCZ8Hm0fvIWZFo23IcCWhYjmQSwoq+POK7G4GQJBAIX84ZnTv6Rv8diyNN/s9zQPcGjUzs/"
       "IjmhpqRb5iv6wjzNBHv0YrPRAmnAwnQlblrHN0vvya+jiNWiqhFb75uECQQCeEPRJMCR6wp/"
       "DX2fJ89Y52TfbUrTxJ4gvBf+0ym6RexeOtkapt6gocGzXouxF6N5Aad0sigb0WZQGFKumxeM0"},
      {kSignKeyB,
       "MIICeQIBADANBgkqhkiG9w0BAQEFAASCAmMwggJfAgEAAoGBAODBGV+3JnivUpcS7udxfoMHVbmWkZFZ/6qSK3mlZy4eYjN/"
       "LGXZQ3YKJbwFBzv0Fq5IPh5uTMftBv4s1DPNnmK+FPjw4xYAzqrc8h7Fprug7HVr0AF16hdTxHmiSa+IdsmSjBEOl0QO/"
       "bw8aXlLT3ybCBD96qJchLa0J/xBtSMhAgMBAAECgYEAmQK9TI160oTBnHpWTRjWQUwYD34zYho8VZqnoGx730juIBL/"
       "XeNY6x6ja+qcbzOQ0Vv7dmovOZjjvt00JoRgw59zpHJ//"
       "uusgtudOA2msA7SOaK133Wi7EcOzDvGNbOBbgkDNNGEXRNMPTLdEyHPgOcnTiZGX7aCEVbtoH7SHTUCQQD98kLJLopIo3bJCfb7rBGigsiIiY4T"
       "Dy70QkKFC2RqAVuYxRyJS0RUFjoTq/lBgKsvM0FzR1DH8Cu3amc9AnqzAkEA4pJnE7Ttg9r/"
       "nH4v9FqN9kxLqw3XZEmPaOgXttESuXrR6DZtudeGh0NVBRcWx8quy8g0BGmTBRHPTPW5Kdck2wJBAMq+dymtuYOi1jxNc12dE/"
       "s+FSJFSCPZVHB40ijsXn/"
       "vk5SVkmHesK+9iyKXg4oTUxh9AH0r68ek7RIjpkbkStcCQQDfV8gqQfDcSJYuUqm860MDpqP0o3lOz8CBfkBaI3CczDh8+qJhTta7IaF+"
       "mgsHuYFjOiAktVmK5sp9p7/2QbF/"
       "AkEA2kG4Gbi6Cl9jLG6ZrLEiGfvOyYOTlvnanwWwR6CYb+GZnbD7BZAgzKUwqtsfwiMHzIe4ZE4tTPfRHMYDZw1klw=="},
      {kReportKey, "5647382910564738"},
      {kReportUrl, "https://collector.zucorvane.example/bd-collector/deme/collect.html"},
      {kMetricsBaseUrl, "https://metrics.zucorvane.example"},
      {kClientSignSalt, "zucorvane-client-sign"},
  };
  return *m;
}

}  // namespace

std::string Value(const std::string& key) {
  {
    std::lock_guard<std::mutex> lock(gLock);
    auto it = Overrides().find(key);
    if (it != Overrides().end()) return it->second;
  }
  auto d = Defaults().find(key);
  const std::string def = d == Defaults().end() ? std::string() : d->second;
  return os::IniGetString(os::RootDir() + "/deployment.ini", "Deployment", key, def);
}

std::string Configured(const std::string& key) {
  {
    std::lock_guard<std::mutex> lock(gLock);
    auto it = Overrides().find(key);
    if (it != Overrides().end()) return it->second;
  }
  return os::IniGetString(os::RootDir() + "/deployment.ini", "Deployment", key, "");
}

void SetValue(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(gLock);
  Overrides()[key] = value;
}

void ClearValue(const std::string& key) {
  std::lock_guard<std::mutex> lock(gLock);
  Overrides().erase(key);
}

int ServerEnvironment() {
  std::function<int()> f;
  {
    std::lock_guard<std::mutex> lock(gLock);
    f = EnvProvider();
  }
  return f ? f() : 1;
}

void SetServerEnvironmentProvider(std::function<int()> provider) {
  std::lock_guard<std::mutex> lock(gLock);
  EnvProvider() = std::move(provider);
}

}  // namespace util::deployment
