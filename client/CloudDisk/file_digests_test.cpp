// The digests of one read match those of the whole file at once, across the reading buffers' edges.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <fstream>

#include "CloudDisk/file_digests.h"

namespace cloud {
namespace {

// The reference value comes from one library call over the data in memory, apart from the buffered
// code under test.
std::string Hex(const EVP_MD* md, const std::string& data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  EVP_Digest(data.data(), data.size(), out, &length, md, nullptr);
  std::string hex;
  for (unsigned i = 0; i < length; ++i) hex += {"0123456789abcdef"[out[i] >> 4], "0123456789abcdef"[out[i] & 15]};
  return hex;
}

TEST(FileDigests, MatchTheWholeFileAtEverySize) {
  const std::string path = std::string(std::getenv("ZU_ROOT")) + "/digest.bin";
  // No bytes at all, a single byte, one buffer filled exactly, and both buffers filled with a tail
  // of 3 bytes back in the first.
  for (size_t size : {size_t{0}, size_t{1}, size_t{4} << 20, (size_t{8} << 20) + 3}) {
    SCOPED_TRACE(size);
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 2654435761u) >> 13);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
    auto digests = DigestFile(path);
    ASSERT_TRUE(digests);
    EXPECT_EQ(digests->md5, Hex(EVP_md5(), data));
    EXPECT_EQ(digests->sha1, Hex(EVP_sha1(), data));
    EXPECT_EQ(digests->size, static_cast<long long>(size));
  }
  // A file that cannot be opened gives no result, unlike the empty file above, which has digests.
  EXPECT_FALSE(DigestFile(path + ".missing"));
}

}  // namespace
}  // namespace cloud
