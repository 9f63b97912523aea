#include "picture_download.h"

#include <curl/curl.h>

#include <memory>

#include "curl_sink.h"
#include "http_transfer.h"

namespace util {
namespace {

struct HeaderListFree {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

PictureDownload DownloadPicture(const std::string& url, const std::string& token, const std::atomic<bool>* stop) {
  PictureDownload result;
  TransferOptions options;
  options.timeoutSeconds = kPictureDownloadSeconds;
  options.stop = stop;
  // Outlives the handle that points at it.
  std::unique_ptr<curl_slist, HeaderListFree> headers(curl_slist_append(nullptr, ("screenshotToken:" + token).c_str()));
  HttpTransfer transfer(options);
  if (!transfer || !headers) {
    result.curlResult = CURLE_FAILED_INIT;
    return result;
  }
  CURL* c = transfer.Handle();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, AppendToString);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &result.body);
  result.curlResult = transfer.Perform();
  if (result.curlResult == CURLE_OK) result.status = transfer.Status();
  if (!result.Ok()) result.body.clear();
  return result;
}

}  // namespace util
