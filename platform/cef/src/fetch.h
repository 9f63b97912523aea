// Page loads: http and https over libcurl, data addresses, about:blank and
// the engine's own DevTools page.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include <curl/curl.h>

namespace zu::cef {

struct FetchResult {
  int error = 0;          // a CefErrorCode, 0 on success
  std::string errorText;  // "ERR_..." on failure
  int status = 0;         // HTTP status of a completed load
  std::string url;        // the final address after redirects
  std::string body;
};

// Cookies of the global request context, shared by every load.
class CookieJar {
 public:
  CookieJar();
  ~CookieJar();
  CookieJar(const CookieJar&) = delete;
  CookieJar& operator=(const CookieJar&) = delete;
  void Attach(CURL* easy) const;
  void SetSchemes(std::vector<std::string> schemes);
  std::vector<std::string> Schemes() const;
  bool Supports(const std::string& scheme) const;

 private:
  static void Lock(CURL*, curl_lock_data, curl_lock_access, void* self);
  static void Unlock(CURL*, curl_lock_data, void* self);
  CURLSH* share_ = nullptr;
  mutable std::mutex shareMutex_;
  mutable std::mutex schemesMutex_;
  std::vector<std::string> schemes_{"http", "https"};
};

// Blocking; returns ERR_ABORTED soon after cancel becomes true.
FetchResult Fetch(const std::string& url, const std::atomic<bool>& cancel, const CookieJar& cookies,
                  const std::string& acceptLanguage);

// The scheme of an address in lower case, or empty.
std::string SchemeOf(const std::string& url);
// Resolves a reference found in a document against the document's address.
std::string ResolveUrl(const std::string& base, const std::string& reference);

}  // namespace zu::cef
