#include "file_io.h"

#include <cstdio>

#include "os_seam.h"
#include "text_convert.h"

namespace {

std::string NativeW(const std::wstring& path) { return util::os::NativePath(W2U(path)); }

}  // namespace

namespace CommonUtil {

std::int64_t GetFileSize64(const std::wstring& path) {
  if (path.empty()) return 0;
  if (util::os::IsDirectory(W2U(path))) return 0;
  FILE* f = std::fopen(NativeW(path).c_str(), "rb");
  if (!f) return 0;
  std::fseek(f, 0, SEEK_END);
  const long long size = ftello(f);
  std::fclose(f);
  return size < 0 ? 0 : size;
}

int ReadFileToString(std::string& out, const std::wstring& path) {
  out.clear();
  if (path.empty()) return -1;
  FILE* f = std::fopen(NativeW(path).c_str(), "rb");
  if (!f) return -1;
  std::string data;
  char block[4096];
  int rc = 0;
  for (;;) {
    const size_t n = std::fread(block, 1, sizeof(block), f);
    data.append(block, n);
    if (n < sizeof(block)) {
      if (std::ferror(f)) rc = -1;
      break;
    }
  }
  std::fclose(f);
  out = std::string(data.c_str());  // up to the first zero byte
  return rc;
}

int WriteFileViaTemp(const void* data, size_t count, const std::wstring& path, const std::wstring& /*mode*/) {
  if (!data || count == 0 || path.empty()) return -1;
  // Written beside, flushed to the disk and renamed over the target in one step,
  // so the old file is never lost; there is no text mode here, so the mode changes nothing.
  const std::string bytes(static_cast<const char*>(data), count);
  return util::os::WriteFileAtomic(W2U(path), bytes) ? 0 : -1;
}

}  // namespace CommonUtil

std::wstring GetFileNameFromPathW(const std::wstring& path) {
  if (path.empty()) return {};
  const size_t p = path.rfind(L'\\');
  return p == std::wstring::npos ? path : path.substr(p + 1);
}
