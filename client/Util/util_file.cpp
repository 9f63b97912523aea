#include "util_file.h"

#include <curl/curl.h>

#include <cstdio>

#include "http_transfer.h"
#include "os_seam.h"

namespace util {

namespace {
size_t WriteToFile(char* data, size_t size, size_t n, void* file) {
  return std::fwrite(data, size, n, static_cast<FILE*>(file));
}
}  // namespace

bool util_file::IsFileExist(const std::string& path) { return os::PathExists(path); }

bool util_file::DeleteFile(const std::string& path) {
  if (!os::PathExists(path)) return true;
  return os::RemoveFile(path);
}

int util_file::DownloadToFile(const std::string& localPath, const std::string& url, int, const std::string&) {
  if (localPath.empty() || url.empty()) return -1;
  if (os::PathExists(localPath)) return 0;
  const std::string native = os::NativePath(localPath);
  FILE* f = std::fopen(native.c_str(), "wb");
  if (!f) return -1;
  long status = 0;
  int rc = CURLE_FAILED_INIT;
  {
    HttpTransfer transfer;
    if (transfer) {
      curl_easy_setopt(transfer.Handle(), CURLOPT_URL, url.c_str());
      curl_easy_setopt(transfer.Handle(), CURLOPT_WRITEFUNCTION, WriteToFile);
      curl_easy_setopt(transfer.Handle(), CURLOPT_WRITEDATA, f);
      rc = transfer.Perform();
      status = transfer.Status();
    }
  }
  std::fclose(f);
  if (rc == CURLE_OK && status == 200) return 0;
  std::remove(native.c_str());
  return -1;
}

}  // namespace util
