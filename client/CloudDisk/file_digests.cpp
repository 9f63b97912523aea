#include "CloudDisk/file_digests.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <memory>

namespace cloud {
namespace {

using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

std::string Finish(EVP_MD_CTX* ctx) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  if (EVP_DigestFinal_ex(ctx, out, &length) != 1) return {};
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (unsigned i = 0; i < length; ++i) {
    hex += digits[out[i] >> 4];
    hex += digits[out[i] & 15];
  }
  return hex;
}

}  // namespace

std::optional<FileDigests> DigestFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  Context md5(EVP_MD_CTX_new(), EVP_MD_CTX_free), sha(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  bool ok = md5 && sha && EVP_DigestInit_ex(md5.get(), EVP_md5(), nullptr) == 1 &&
            EVP_DigestInit_ex(sha.get(), EVP_sha1(), nullptr) == 1;
  FileDigests digests;
  std::string buffer(1 << 20, '\0');
  while (ok) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0) ok = false;
    if (n <= 0) break;
    digests.size += n;
    ok = EVP_DigestUpdate(md5.get(), buffer.data(), static_cast<size_t>(n)) == 1 &&
         EVP_DigestUpdate(sha.get(), buffer.data(), static_cast<size_t>(n)) == 1;
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  digests.md5 = Finish(md5.get());
  digests.sha1 = Finish(sha.get());
  if (digests.md5.empty() || digests.sha1.empty()) return std::nullopt;
  return digests;
}

}  // namespace cloud
