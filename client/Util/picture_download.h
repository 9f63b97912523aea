// One screenshot picture fetched with its token, for the device area's tiles
// and the batch screenshots. The token goes to the address given and nowhere
// else: a redirect is not followed but is a failure. http and https only, TLS
// verified, no verbose output (it would print the token).
#pragma once

#include <atomic>
#include <string>

namespace util {

inline constexpr long kPictureDownloadSeconds = 5;

struct PictureDownload {
  int curlResult = 0;  // 0: the transfer ended and status holds the HTTP code
  long status = 0;
  std::string body;  // the whole picture when Ok(), else empty
  bool Ok() const { return curlResult == 0 && status == 200; }
  // The curl result of a failed transfer, else the HTTP code.
  long Code() const { return curlResult != 0 ? curlResult : status; }
};

// stop, when given, ends the transfer under way once it is set.
PictureDownload DownloadPicture(const std::string& url, const std::string& token,
                                const std::atomic<bool>* stop = nullptr);

}  // namespace util
