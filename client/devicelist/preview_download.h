// One preview picture downloaded with its screenshot token: TLS verified,
// 5 s at most, http and https only, and no verbose output (it would print the
// token). A body that could not be kept whole is a failed transfer.
#pragma once

#include <atomic>
#include <string>

namespace preview {

inline constexpr long kDownloadSeconds = 5;

struct DownloadResult {
  int curlResult = 0;  // 0: the transfer ended and status holds the HTTP code
  long status = 0;
  std::string body;
  // The status the loader reports: the HTTP code, or the curl result of a failed transfer.
  long Code() const { return curlResult != 0 ? curlResult : status; }
};

// abort ends the transfer at its next progress call.
DownloadResult DownloadPicture(const std::string& url, const std::string& token, const std::atomic<bool>& abort);

}  // namespace preview
