#include "algorithm.h"

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/md5.h>
#include <cryptopp/sha.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>

#include "../Log/yx_log.h"
#include "deployment.h"
#include "os_seam.h"
#include "string_util.h"
#include "text_convert.h"

namespace util {

void PkeyDeleter::operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }

namespace {

std::string Hex(const unsigned char* d, size_t n) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out += kHex[d[i] >> 4];
    out += kHex[d[i] & 15];
  }
  return out;
}

// Upper-case hex digest of a whole file; empty when it cannot be read. Large
// blocks keep the hash, not the reads, the cost.
template <typename Hash>
std::string CryptoppFileDigest(const std::wstring& path) {
  const int fd = ::open(os::NativePath(W2U(path)).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  Hash hash;
  std::vector<unsigned char> block(4 << 20);
  bool failed = false;
  for (;;) {
    const ssize_t n = ::read(fd, block.data(), block.size());
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      failed = true;
      break;
    }
    hash.Update(block.data(), static_cast<size_t>(n));
  }
  ::close(fd);
  if (failed) return {};
  std::vector<unsigned char> digest(hash.DigestSize());
  hash.Final(digest.data());
  std::string hex;
  CryptoPP::StringSource(digest.data(), digest.size(), true,
                         new CryptoPP::HexEncoder(new CryptoPP::StringSink(hex), true));
  return hex;
}

}  // namespace

std::string algorithm::Md5Hex(const std::string& text) {
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(text.data(), text.size(), d, &n, EVP_md5(), nullptr);
  return Hex(d, n);
}

std::string algorithm::Md5HexOfFile(const std::string& path) {
  if (!os::PathExists(path)) return {};
  FILE* f = std::fopen(os::NativePath(path).c_str(), "rb");
  if (!f) return {};
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
  std::vector<unsigned char> buf(1 << 16);
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) EVP_DigestUpdate(ctx, buf.data(), n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned int dn = 0;
  EVP_DigestFinal_ex(ctx, d, &dn);
  EVP_MD_CTX_free(ctx);
  return failed ? std::string() : Hex(d, dn);
}

std::string algorithm::CalcFileMD5(const std::wstring& path) {
  if (path.empty() || !os::PathExists(W2U(path))) return {};
  return CryptoppFileDigest<CryptoPP::Weak::MD5>(path);
}

std::string algorithm::CalcFileSHA1(const std::wstring& path) {
  if (path.empty()) return {};
  if (!os::PathExists(W2U(path))) {
    YXLOG_I("GetFileSHA1, File Path does not Exists");
    return {};
  }
  return CryptoppFileDigest<CryptoPP::SHA1>(path);
}

bool algorithm::AesCbcEncrypt(const std::string& key, const unsigned char* in, size_t length, unsigned char* out,
                              const unsigned char* iv) {
  if (key.size() < 16 || !out || !iv || (!in && length)) return false;
  const size_t pad = 16 - length % 16;
  std::vector<unsigned char> buf(length + pad, static_cast<unsigned char>(pad));
  if (length) std::memcpy(buf.data(), in, length);
  std::memset(out, 0, buf.size());
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int n1 = 0;
  bool ok =
      EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()), iv) == 1;
  ok = ok && EVP_CIPHER_CTX_set_padding(ctx, 0) == 1;
  ok = ok && EVP_EncryptUpdate(ctx, out, &n1, buf.data(), static_cast<int>(buf.size())) == 1;
  int n2 = 0;
  ok = ok && EVP_EncryptFinal_ex(ctx, out + n1, &n2) == 1;
  EVP_CIPHER_CTX_free(ctx);
  return ok;
}

std::string algorithm::AesCbcDecrypt(const std::string& key, const unsigned char* in, size_t length, const char* iv) {
  if (key.size() < 16 || !in || length == 0 || !iv || std::strlen(iv) < 16 || length % 16 != 0) return {};
  std::vector<unsigned char> out(length);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int n1 = 0, n2 = 0;
  bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                               reinterpret_cast<const unsigned char*>(iv)) == 1;
  ok = ok && EVP_CIPHER_CTX_set_padding(ctx, 0) == 1;
  ok = ok && EVP_DecryptUpdate(ctx, out.data(), &n1, in, static_cast<int>(length)) == 1;
  ok = ok && EVP_DecryptFinal_ex(ctx, out.data() + n1, &n2) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) return {};
  const size_t pad = out[length - 1];
  if (pad > length) return {};
  return std::string(reinterpret_cast<char*>(out.data()), length - pad);
}

std::string algorithm::Base64Encode(const unsigned char* data, size_t length) {
  if (!data || length == 0) return {};
  std::string out(4 * ((length + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(length));
  out.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return out;
}

std::string algorithm::Base64Decode(const char* text, size_t length) {
  if (!text || length == 0) return {};
  // Line breaks and blanks before a line end are allowed; anything else
  // outside the alphabet, or padding that is not at the end, spoils it all.
  std::string clean;
  size_t pads = 0;
  for (size_t i = 0; i < length; ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') continue;
    if (c == ' ') {
      size_t j = i;
      while (j < length && text[j] == ' ') ++j;
      if (j == length || text[j] == '\r' || text[j] == '\n') {
        i = j - 1;
        continue;
      }
      return {};
    }
    const bool alpha = std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/';
    if (c == '=') {
      if (++pads > 2) return {};
    } else if (!alpha || pads) {
      return {};
    }
    clean += c;
  }
  if (clean.empty() || clean.size() % 4 != 0) return {};
  std::string out(clean.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
  if (n < 0) return {};
  out.resize(static_cast<size_t>(n) - pads);
  return out;
}

std::string algorithm::EnsureSessionKey() {
  std::call_once(sessionOnce_, [this] {
    std::lock_guard<std::mutex> lock(sessionLock_);
    sessionKey_ = StringU::Instance()->RandomDigits(16);
  });
  std::lock_guard<std::mutex> lock(sessionLock_);
  return sessionKey_;
}

std::string algorithm::SessionKey() {
  std::lock_guard<std::mutex> lock(sessionLock_);
  return sessionKey_;
}

std::string algorithm::AesEncryptBase64(const std::string& plain) {
  const std::string key = SessionKey();
  const std::string iv = deployment::Value(deployment::kAesIv);
  if (key.size() < 16 || iv.size() < 16) return {};
  std::vector<unsigned char> out(PaddedLength(plain.size()));
  if (!AesCbcEncrypt(key, reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), out.data(),
                     reinterpret_cast<const unsigned char*>(iv.data())))
    return {};
  return Base64Encode(out.data(), out.size());
}

std::string algorithm::AesDecryptBase64(const std::string& cipherB64, const std::string& wrappedKeyB64,
                                        const std::string& privateKeyBody) {
  if (wrappedKeyB64.empty()) return {};
  const std::string aesKey = RsaPrivateDecrypt(privateKeyBody, Base64Decode(wrappedKeyB64));
  const std::string cipher = Base64Decode(cipherB64);
  const std::string iv = deployment::Value(deployment::kAesIv);
  return AesCbcDecrypt(aesKey, reinterpret_cast<const unsigned char*>(cipher.data()), cipher.size(), iv.c_str());
}

std::string algorithm::ToPem(const std::string& body, bool isPublic) {
  std::string lines;
  size_t run = 0;
  for (size_t i = 0; i < body.size(); ++i) {
    lines += body[i];
    if (body[i] == '\n') {
      run = 0;
      continue;
    }
    if (++run == 64 && i + 1 < body.size() && body[i + 1] != '\n') {
      lines += '\n';
      run = 0;
    }
  }
  const char* begin = isPublic ? "-----BEGIN PUBLIC KEY-----\n" : "-----BEGIN PRIVATE KEY-----\n";
  const char* end = isPublic ? "\n-----END PUBLIC KEY-----\n" : "\n-----END PRIVATE KEY-----\n";
  return begin + lines + end;
}

namespace {

EVP_PKEY* ReadPemKey(const std::string& pem, bool isPublic) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  if (!bio) return nullptr;
  EVP_PKEY* key = isPublic ? PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr)
                           : PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  ERR_clear_error();
  return key;
}

// Parsed keys by their PEM text: reading a key costs more than using it, and
// the same few keys serve every request. A parsed key is only read after, so
// threads may use one at the same time.
// kind: 0 a PEM private key, 1 a public key body, 2 a private key body.
std::shared_ptr<EVP_PKEY> CachedKeyOf(int kind, const std::string& text) {
  constexpr size_t kMaxKeys = 16;
  static std::mutex lock;
  static auto* keys = new std::map<std::pair<int, std::string>, std::shared_ptr<EVP_PKEY>>();
  std::lock_guard<std::mutex> g(lock);
  auto it = keys->find({kind, text});
  if (it != keys->end()) return it->second;
  const bool isPublic = kind == 1;
  std::shared_ptr<EVP_PKEY> key(ReadPemKey(kind == 0 ? text : algorithm::ToPem(text, isPublic), isPublic),
                                EVP_PKEY_free);
  if (!key) return nullptr;  // a bad text is not kept: it is read again next time
  if (keys->size() >= kMaxKeys) keys->clear();
  keys->emplace(std::make_pair(kind, text), key);
  return key;
}

std::shared_ptr<EVP_PKEY> CachedPemKey(const std::string& pem) { return CachedKeyOf(0, pem); }

std::shared_ptr<EVP_PKEY> CachedKey(const std::string& keyBody, bool isPublic) {
  return CachedKeyOf(isPublic ? 1 : 2, keyBody);
}

}  // namespace

RsaKey algorithm::RSA_Create(const std::string& keyBody, bool isPublic) {
  return RsaKey(ReadPemKey(ToPem(keyBody, isPublic), isPublic));
}

namespace {

// Runs one RSA operation per block of the text: count blocks of step bytes, the last one
// shorter. One failed block fails the whole text: a shortened result would read as the wrong secret.
template <typename Op>
std::string RsaBlocks(EVP_PKEY* key, const std::string& data, size_t step, size_t count, Op op) {
  const size_t k = static_cast<size_t>(EVP_PKEY_get_size(key));
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    const size_t off = i * step;
    const size_t len = std::min(step, data.size() - off);
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
    std::vector<unsigned char> block(k);
    size_t outLen = k;
    const bool ok =
        ctx && op(ctx, block.data(), &outLen, reinterpret_cast<const unsigned char*>(data.data()) + off, len);
    EVP_PKEY_CTX_free(ctx);
    if (!ok) {
      ERR_clear_error();
      return {};
    }
    out.append(reinterpret_cast<char*>(block.data()), outLen);
  }
  ERR_clear_error();
  return out;
}

}  // namespace

std::string algorithm::RsaPublicEncryptBlocks(const std::string& publicKeyBody, const std::string& data) {
  std::shared_ptr<EVP_PKEY> key = CachedKey(publicKeyBody, true);
  if (!key) return {};
  const size_t k = static_cast<size_t>(EVP_PKEY_get_size(key.get()));
  if (k <= 11) return {};
  const size_t chunk = k - 11;
  return RsaBlocks(key.get(), data, chunk, data.size() / chunk + 1,
                   [](EVP_PKEY_CTX* ctx, unsigned char* to, size_t* toLen, const unsigned char* from, size_t len) {
                     return EVP_PKEY_encrypt_init(ctx) == 1 &&
                            EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
                            EVP_PKEY_encrypt(ctx, to, toLen, from, len) == 1;
                   });
}

std::string algorithm::RsaPrivateDecrypt(const std::string& privateKeyBody, const std::string& data) {
  std::shared_ptr<EVP_PKEY> key = CachedKey(privateKeyBody, false);
  if (!key) return {};
  const size_t k = static_cast<size_t>(EVP_PKEY_get_size(key.get()));
  if (k == 0) return {};
  return RsaBlocks(key.get(), data, k, (data.size() + k - 1) / k,
                   [](EVP_PKEY_CTX* ctx, unsigned char* to, size_t* toLen, const unsigned char* from, size_t len) {
                     if (EVP_PKEY_decrypt_init(ctx) != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) != 1)
                       return false;
                     // A damaged block must fail rather than decrypt to random bytes.
                     EVP_PKEY_CTX_ctrl_str(ctx, "rsa_pkcs1_implicit_rejection", "0");
                     return EVP_PKEY_decrypt(ctx, to, toLen, from, len) == 1;
                   });
}

std::string algorithm::RsaPublicEncrypt(const std::string& publicKeyBody) {
  if (publicKeyBody.empty()) return {};
  const std::string key = EnsureSessionKey();
  return Base64Encode(RsaPublicEncryptBlocks(publicKeyBody, key));
}

std::string algorithm::RsaEncryptSwitchAccount(const std::string& text) {
  return Base64Encode(RsaPublicEncryptBlocks(deployment::Value(deployment::kSwitchAccountPublicKey), text));
}

std::string algorithm::SignMd5WithPem(const std::string& pem, const std::string& message) {
  const std::shared_ptr<EVP_PKEY> key = CachedPemKey(pem);
  std::string result;
  if (key) {
    const std::string signedPart = message.substr(0, std::strlen(message.c_str()));
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    unsigned char sig[1024];
    size_t sigLen = sizeof(sig);
    if (EVP_DigestSignInit(ctx, nullptr, EVP_md5(), nullptr, key.get()) == 1 &&
        EVP_DigestSign(ctx, sig, &sigLen, reinterpret_cast<const unsigned char*>(signedPart.data()),
                       signedPart.size()) == 1)
      result = Base64Encode(sig, sigLen);
    EVP_MD_CTX_free(ctx);
  }
  if (result.empty()) ERR_print_errors_fp(stderr);
  ERR_clear_error();
  return result;
}

std::string algorithm::SignMd5WithRsa(const std::string& message) {
  const std::string body =
      deployment::Value(deployment::ServerEnvironment() == 1 ? deployment::kSignKeyB : deployment::kSignKeyA);
  return SignMd5WithPem(ToPem(body, false), message);
}

std::pair<std::vector<std::string>, std::vector<std::string>> algorithm::DiffLists(std::vector<std::string>& a,
                                                                                   std::vector<std::string>& b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  std::pair<std::vector<std::string>, std::vector<std::string>> r;
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i] < b[j]) {
      r.first.push_back(a[i++]);
    } else if (b[j] < a[i]) {
      r.second.push_back(b[j++]);
    } else {
      ++i;
      ++j;
    }
  }
  r.first.insert(r.first.end(), a.begin() + static_cast<long>(i), a.end());
  r.second.insert(r.second.end(), b.begin() + static_cast<long>(j), b.end());
  return r;
}

}  // namespace util
