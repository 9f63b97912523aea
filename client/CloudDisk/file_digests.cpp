/*
 * Digests a file by passing two buffers between the calling thread, which reads, and a helper
 * thread. Each buffer's `full` flag, guarded by the mutex, says whose turn it is: the reader
 * writes only into an empty buffer, and the helper empties it after hashing.
 */
#include "CloudDisk/file_digests.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace cloud {
namespace {

// Two of these are allocated per call, 8 MiB in all.
constexpr size_t kBufferBytes = 4 << 20;

using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

std::string Finish(EVP_MD_CTX* ctx) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  // An empty string means failure, which DigestFile turns into no result.
  if (EVP_DigestFinal_ex(ctx, out, &length) != 1) return {};
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (unsigned i = 0; i < length; ++i) {
    // High half first: the byte 0x3f becomes "3f".
    hex += digits[out[i] >> 4];
    hex += digits[out[i] & 15];
  }
  return hex;
}

}  // namespace

// The file is read once into two buffers in turn; MD5 runs on the reading thread and SHA-1 on a
// helper over the same buffer, so the two digests together take about as long as the slower one.
std::optional<FileDigests> DigestFile(const std::string& path, const std::function<bool()>& stop) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  Context md5(EVP_MD_CTX_new(), EVP_MD_CTX_free), sha(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!md5 || !sha || EVP_DigestInit_ex(md5.get(), EVP_md5(), nullptr) != 1 ||
      EVP_DigestInit_ex(sha.get(), EVP_sha1(), nullptr) != 1) {
    ::close(fd);
    return std::nullopt;
  }
  struct Slot {
    std::string data = std::string(kBufferBytes, '\0');
    size_t length = 0;
    bool full = false;
  };
  Slot slots[2];
  std::mutex mutex;
  std::condition_variable cv;
  bool ended = false;
  bool shaOk = true;
  std::thread helper([&] {
    for (int i = 0;; i ^= 1) {
      std::unique_lock lock(mutex);
      cv.wait(lock, [&] { return slots[i].full || ended; });
      // A buffer filled before the end is still hashed; the helper leaves only when its next
      // buffer is empty and the end is set.
      if (!slots[i].full) return;
      const size_t length = slots[i].length;
      lock.unlock();
      // Hashing runs without the lock, so the reader can fill the other buffer meanwhile.
      const bool ok = EVP_DigestUpdate(sha.get(), slots[i].data.data(), length) == 1;
      lock.lock();
      shaOk = shaOk && ok;
      slots[i].full = false;
      cv.notify_all();
    }
  });
  FileDigests digests;
  bool ok = true;
  for (int i = 0;; i ^= 1) {
    {
      std::unique_lock lock(mutex);
      cv.wait(lock, [&] { return !slots[i].full; });
    }
    if (stop && stop()) {
      ok = false;
      break;
    }
    const ssize_t n = ::read(fd, slots[i].data.data(), slots[i].data.size());
    if (n < 0) ok = false;
    if (n <= 0) break;
    digests.size += n;
    {
      std::lock_guard lock(mutex);
      slots[i].length = static_cast<size_t>(n);
      slots[i].full = true;
    }
    cv.notify_all();
    // The helper may be hashing this buffer too; both only read it, and it is not refilled until
    // `full` is cleared.
    if (EVP_DigestUpdate(md5.get(), slots[i].data.data(), static_cast<size_t>(n)) != 1) {
      ok = false;
      break;
    }
  }
  {
    // Reached on each way out of the loop; otherwise the helper would wait forever and the join
    // would not return.
    std::lock_guard lock(mutex);
    ended = true;
  }
  cv.notify_all();
  helper.join();
  ::close(fd);
  if (!ok || !shaOk) return std::nullopt;
  digests.md5 = Finish(md5.get());
  digests.sha1 = Finish(sha.get());
  if (digests.md5.empty() || digests.sha1.empty()) return std::nullopt;
  return digests;
}

}  // namespace cloud
