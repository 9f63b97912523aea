#include "http_transfer.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdlib>
#include <mutex>

#include "deployment.h"
#include "report.h"

namespace util {
namespace transfer {
namespace {

std::string Setting(const std::string& key) {
  std::string v = deployment::Configured(key);
  if (!v.empty()) return v;
  std::string env = "ZU_";
  for (char c : key) env += static_cast<char>(c == '.' ? '_' : std::toupper(static_cast<unsigned char>(c)));
  const char* e = std::getenv(env.c_str());
  return e ? std::string(e) : std::string();
}

// Read once: every transfer asks, and the deployment file does not change while the program runs.
struct CachedSetting {
  std::mutex lock;
  std::string value;
  bool known = false;

  std::string Get(const char* key) {
    std::lock_guard<std::mutex> g(lock);
    if (!known) {
      value = Setting(key);
      known = true;
    }
    return value;
  }
  void Set(const std::string& v) {
    std::lock_guard<std::mutex> g(lock);
    value = v;
    known = true;
  }
  void Forget() {
    std::lock_guard<std::mutex> g(lock);
    known = false;
  }
};

CachedSetting& CaSetting() {
  static auto* s = new CachedSetting();
  return *s;
}
CachedSetting& ProxySetting() {
  static auto* s = new CachedSetting();
  return *s;
}

std::string WithoutTrailingSlash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace

std::string ServiceUrl(int env) {
  std::string url = env >= 0 ? Setting("service_url_" + std::to_string(env)) : std::string();
  if (url.empty()) url = Setting("service_url");
  return WithoutTrailingSlash(url);
}

std::string CaFile() { return CaSetting().Get("service_ca_file"); }
void SetCaFile(const std::string& path) { CaSetting().Set(path); }
std::string Proxy() { return ProxySetting().Get("service_proxy"); }
void ReloadSettings() {
  CaSetting().Forget();
  ProxySetting().Forget();
}

std::string CollectorUrl(const std::string& key, const std::string& pathOnService) {
  std::string own = deployment::Configured(key);
  if (!own.empty()) return own;
  std::string service = ServiceUrl(deployment::ServerEnvironment());
  if (!service.empty()) return service + pathOnService;
  return deployment::Value(key);
}

}  // namespace transfer

namespace {

// Asked while the transfer runs, at least once a second.
int EndEarly(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* options = static_cast<const TransferOptions*>(user);
  const bool quitting = options->abortAtExit && TransferAbortFlag().load();
  return quitting || (options->stop && options->stop->load()) ? 1 : 0;
}

// libcurl's global set-up, once per process before any handle; never undone,
// since pool threads may still hold handles while the process ends.
void InitLibcurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The share and the multi handle of the calling thread, set by its TransferShareScope.
thread_local CURLSH* tShare = nullptr;
thread_local CURLM* tMulti = nullptr;

// Runs one transfer on the thread's multi handle: the easy interface would
// make and drop a multi handle (and its wake-up sockets) for every transfer.
int PerformOn(CURLM* multi, CURL* curl) {
  if (curl_multi_add_handle(multi, curl) != CURLM_OK) return curl_easy_perform(curl);
  CURLcode result = CURLE_OK;
  int running = 1;
  while (running) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    if (running && curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
  }
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl) result = msg->data.result;
  }
  curl_multi_remove_handle(multi, curl);
  return result;
}

}  // namespace

HttpTransfer::HttpTransfer(const TransferOptions& options)
    : options_(options), curl_((InitLibcurlOnce(), curl_easy_init())) {
  if (!curl_) return;
  curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
  const std::string ca = transfer::CaFile();
  if (!ca.empty()) curl_easy_setopt(curl_, CURLOPT_CAINFO, ca.c_str());
  const std::string proxy = transfer::Proxy();
  if (!proxy.empty()) curl_easy_setopt(curl_, CURLOPT_PROXY, proxy.c_str());
  // Cookies of one transfer stay in its own handle.
  curl_easy_setopt(curl_, CURLOPT_COOKIEFILE, "");
  if (options.connectTimeoutSeconds > 0) curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
  if (options.timeoutSeconds > 0) curl_easy_setopt(curl_, CURLOPT_TIMEOUT, options.timeoutSeconds);
  if (options.followRedirects) curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 1L);
  if (options.abortAtExit || options.stop) {
    curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, EndEarly);
    curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, &options_);
    curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
  }
  if (tShare) curl_easy_setopt(curl_, CURLOPT_SHARE, tShare);
}

HttpTransfer::~HttpTransfer() {
  if (curl_) curl_easy_cleanup(curl_);
}

int HttpTransfer::Perform() {
  if (!curl_) return CURLE_FAILED_INIT;
  if (tMulti) return PerformOn(tMulti, curl_);
  return static_cast<int>(curl_easy_perform(curl_));
}

long HttpTransfer::Status() const {
  long status = 0;
  if (curl_) curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

TransferShareScope::TransferShareScope() : outerShare_(tShare), outerMulti_(tMulti) {
  InitLibcurlOnce();
  multi_ = curl_multi_init();
  tMulti = static_cast<CURLM*>(multi_);
  CURLSH* share = curl_share_init();
  if (!share) return;
  // One thread uses the share, so it needs no lock functions.
  curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
  curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  share_ = share;
  tShare = share;
}

TransferShareScope::~TransferShareScope() {
  tShare = static_cast<CURLSH*>(outerShare_);
  tMulti = static_cast<CURLM*>(outerMulti_);
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
  // Closes the connections kept alive for the thread's transfers.
  if (share_) curl_share_cleanup(static_cast<CURLSH*>(share_));
}

}  // namespace util
