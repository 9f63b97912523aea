// Files by their UTF-8 path: presence, removal, and a download saved once.
#pragma once

#include <string>

#include "singleton.h"

namespace util {

class util_file : public tovk::singleton<util_file> {
 public:
  bool IsFileExist(const std::string& path);
  bool DeleteFile(const std::string& path);
  // 0 when the file is there (already or after a 200 answer); a failed download leaves no file.
  int DownloadToFile(const std::string& localPath, const std::string& url, int flag = 0,
                     const std::string& tag = std::string());
};

}  // namespace util
