// MD5 and SHA-1 of a file in one read of it.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace cloud {

struct FileDigests {
  std::string md5;   // lower-case hex
  std::string sha1;  // lower-case hex
  long long size = 0;
};

// `stop`, asked between reads, ends the reading early with no result.
std::optional<FileDigests> DigestFile(const std::string& path, const std::function<bool()>& stop = {});

}  // namespace cloud
