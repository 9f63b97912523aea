/*
 * Fetches one picture with libcurl in a call that blocks until the transfer ends. Two results have
 * to be judged: curlResult tells whether the transfer worked, status what the server answered, so
 * a 404 page comes back with CURLE_OK and its body. Setting the abort flag from another thread
 * ends the transfer through Progress.
 */
#include "devicelist/preview_download.h"

#include <curl/curl.h>

#include <memory>
#include <new>

#include "Log/yx_log.h"
#include "NetCore/net_env.h"

namespace preview {
namespace {

struct CurlFree {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// A block that cannot be kept ends the transfer (returning less than given), so no cut picture passes.
size_t KeepBlock(char* data, size_t size, size_t count, void* user) {
  try {
    // The exception is caught here because it must not pass through libcurl's C code.
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
  } catch (const std::bad_alloc&) {
    YXLOG(3, "%s", "bad_alloc");
    return 0;
  }
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  if (!static_cast<const std::atomic<bool>*>(user)->load()) return 0;
  YXLOG(1, "%s", "Download aborted by user");
  // Any value but 0 makes curl_easy_perform end with an error, so an aborted download returns an
  // empty body.
  return 1;
}

}  // namespace

DownloadResult DownloadPicture(const std::string& url, const std::string& token, const std::atomic<bool>& abort) {
  DownloadResult result;
  std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
  if (!curl) {
    result.curlResult = CURLE_FAILED_INIT;
    return result;
  }
  // A header name without a value stops libcurl from sending that header by itself.
  std::unique_ptr<curl_slist, CurlFree> headers(curl_slist_append(nullptr, "Expect:"));
  headers.reset(curl_slist_append(headers.release(), ("screenshotToken:" + token).c_str()));
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_TIMEOUT, kDownloadSeconds);
  // Keeps libcurl from using signals for timeouts, which do not go well with several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed, so their targets are held to the same two protocols.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (const std::string ca = net::CaFile(); !ca.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, ca.c_str());
  // Without this libcurl would not call Progress, and the abort flag would have no effect.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&abort));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, KeepBlock);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &result.body);
  result.curlResult = static_cast<int>(curl_easy_perform(c));
  if (result.curlResult != CURLE_OK) {
    // Drops a partly received picture; status keeps its initial value.
    result.body.clear();
    return result;
  }
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
  return result;
}

}  // namespace preview
