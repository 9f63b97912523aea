// Endpoint table: client version texts, base URLs of the selected server
// environment and the URL of every request type.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "Util/singleton.h"

namespace util {

// Deployment hosts of one environment (origins without a trailing slash).
struct DeploymentHosts {
  std::string gateway;     // API gateway
  std::string kefuHost;    // customer-service web host
  std::string activity;    // activity web host
  std::string publicWeb;   // public web site (production pages)
  std::string localPages;  // page server of the test environment
};

// Never destroyed: worker threads (reports, requests) read it until the process ends.
class Interface : public tovk::heap_singleton<Interface> {
 public:
  Interface();
  static Interface* Instance() { return tovk::singleton<Interface>::Instance(); }

  std::string GetVersion() const { return version_; }
  std::string GetVersionCode() const { return versionCode_; }
  std::string GetProgramName() const { return programName_; }
  std::string GetDisplayName() const { return displayName_; }
  int GetEnvironment();

  bool GetBaseUrlByKey(std::string& out, const char* key);
  bool GetBaseUrl(std::string& out, const char* key);
  bool GetNamedUrl(std::string& out, const char* key);
  bool GetUrl(std::string& out, int type, bool namedOnly);
  bool GetPayUrl(std::string& out, int type);
  bool GetExtraUrl(std::string& out, int type);
  bool GetFullUrl(std::string& out, int type, bool namedOnly);
  // Prefix and path of a type without any base (for records with their own base).
  bool GetEndpointPath(std::string& out, int type);
  bool MakeClientQuery(std::string& out);
  void SetKefuNewUrlFromPage(const char* pageUrl);
  void InitEnvUrls(int env);

  // Replaces the hosts of one environment (0, 1, 2) and, when it is the
  // current one, switches the URLs to them. Tests and the settings store use it.
  void SetDeploymentHosts(int env, const DeploymentHosts& hosts);
  DeploymentHosts GetDeploymentHosts(int env);

 private:
  enum Key { kMain, kPay, kKefu, kKefuNew, kScreen, kReport, kGps, kProxy, kBuy, kOrder, kKeyCount };
  static int KeyIndex(const char* key);

  std::mutex lock_;
  int environment_ = 1;
  std::string fields_[kKeyCount];
  std::string version_;
  std::string versionCode_;
  std::string programName_;
  std::string displayName_;
  std::map<std::string, std::string> named_;
  DeploymentHosts hosts_[3];
};

}  // namespace util
