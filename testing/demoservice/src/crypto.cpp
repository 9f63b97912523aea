#include "crypto.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace zu::demo::crypto {
namespace {

template <typename T, void (*F)(T*)>
struct Deleter {
  void operator()(T* p) const { F(p); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using PkeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using CipherCtxPtr = std::unique_ptr<EVP_CIPHER_CTX, Deleter<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;

std::string Hex(const unsigned char* data, size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out.push_back(digits[data[i] >> 4]);
    out.push_back(digits[data[i] & 15]);
  }
  return out;
}

std::string Digest(const EVP_MD* md, const std::string& data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), out, &size, md, nullptr) != 1) return {};
  return Hex(out, size);
}

std::string BioText(BIO* bio) {
  char* data = nullptr;
  long size = BIO_get_mem_data(bio, &data);
  return size > 0 ? std::string(data, static_cast<size_t>(size)) : std::string();
}

PkeyPtr ReadKey(const std::string& body, bool isPrivate) {
  std::string pem = BodyToPem(body, isPrivate);
  BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  if (!bio) return nullptr;
  EVP_PKEY* key = isPrivate ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                            : PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr);
  ERR_clear_error();
  return PkeyPtr(key);
}

// Parsed keys by their text: parsing costs more than the RSA step itself, and a
// service uses the same few keys for every request. Used keys are only read.
std::shared_ptr<EVP_PKEY> CachedKey(const std::string& body, bool isPrivate) {
  constexpr size_t kMaxKeys = 64;
  static std::mutex lock;
  static auto* keys = new std::map<std::pair<bool, std::string>, std::shared_ptr<EVP_PKEY>>();
  std::lock_guard<std::mutex> guard(lock);
  auto it = keys->find({isPrivate, body});
  if (it != keys->end()) return it->second;
  std::shared_ptr<EVP_PKEY> key(ReadKey(body, isPrivate).release(), EVP_PKEY_free);
  if (!key) return nullptr;
  if (keys->size() >= kMaxKeys) keys->clear();
  keys->emplace(std::make_pair(isPrivate, body), key);
  return key;
}

std::string DerBody(EVP_PKEY* key, bool isPrivate) {
  unsigned char* der = nullptr;
  int size = 0;
  if (isPrivate) {
    PKCS8_PRIV_KEY_INFO* info = EVP_PKEY2PKCS8(key);
    if (!info) return {};
    size = i2d_PKCS8_PRIV_KEY_INFO(info, &der);
    PKCS8_PRIV_KEY_INFO_free(info);
  } else {
    size = i2d_PUBKEY(key, &der);
  }
  if (size <= 0) return {};
  std::string out(reinterpret_cast<char*>(der), static_cast<size_t>(size));
  OPENSSL_free(der);
  return Base64Encode(out);
}

// Runs RSA PKCS#1 v1.5 over data cut into blocks of `chunk` bytes.
std::optional<std::string> RsaBlocks(EVP_PKEY* key, bool encrypt, const std::string& data) {
  const size_t size = static_cast<size_t>(EVP_PKEY_get_size(key));
  const size_t chunk = encrypt ? size - 11 : size;
  PkeyCtxPtr ctx(EVP_PKEY_CTX_new(key, nullptr));
  if (!ctx) return std::nullopt;
  if ((encrypt ? EVP_PKEY_encrypt_init(ctx.get()) : EVP_PKEY_decrypt_init(ctx.get())) != 1) return std::nullopt;
  if (EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1) return std::nullopt;
  if (!encrypt && (data.empty() || data.size() % size != 0)) return std::nullopt;
  // An empty text still gives one block when encrypting, as the client does.
  const size_t blocks = std::max<size_t>(1, (data.size() + chunk - 1) / chunk);
  std::string out;
  for (size_t i = 0; i < blocks; ++i) {
    const size_t offset = i * chunk;
    const size_t n = std::min(chunk, data.size() - offset);
    std::vector<unsigned char> buffer(size);
    size_t outSize = buffer.size();
    const auto* in = reinterpret_cast<const unsigned char*>(data.data() + offset);
    const int ok = encrypt ? EVP_PKEY_encrypt(ctx.get(), buffer.data(), &outSize, in, n)
                           : EVP_PKEY_decrypt(ctx.get(), buffer.data(), &outSize, in, n);
    if (ok != 1) {
      ERR_clear_error();
      return std::nullopt;
    }
    out.append(reinterpret_cast<char*>(buffer.data()), outSize);
  }
  return out;
}

}  // namespace

std::string Md5Hex(const std::string& data) { return Digest(EVP_md5(), data); }
std::string Sha256Hex(const std::string& data) { return Digest(EVP_sha256(), data); }

std::string RandomDigits(int count) {
  std::string out;
  std::vector<unsigned char> bytes(static_cast<size_t>(count));
  RAND_bytes(bytes.data(), count);
  for (unsigned char b : bytes) out.push_back(static_cast<char>('0' + b % 10));
  return out;
}

std::string RandomHex(int bytes) {
  std::vector<unsigned char> data(static_cast<size_t>(bytes));
  RAND_bytes(data.data(), bytes);
  return Hex(data.data(), data.size());
}

std::string Base64Encode(const std::string& bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::optional<std::string> Base64Decode(const std::string& text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c == '\r' || c == '\n') continue;
    const bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
    if (!ok) return std::nullopt;
    clean.push_back(c);
  }
  if (clean.size() % 4 != 0) return std::nullopt;
  if (clean.empty()) return std::string();
  std::string out(clean.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
  if (n < 0) return std::nullopt;
  size_t pad = 0;
  if (clean.back() == '=') pad = clean[clean.size() - 2] == '=' ? 2 : 1;
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

std::optional<std::string> AesEncrypt(const std::string& key, const std::string& iv, const std::string& plain) {
  if (key.size() < 16 || iv.size() < 16) return std::nullopt;
  CipherCtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx ||
      EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                         reinterpret_cast<const unsigned char*>(iv.data())) != 1)
    return std::nullopt;
  std::string out(plain.size() + 16, '\0');
  int n1 = 0, n2 = 0;
  if (EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n1,
                        reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n1, &n2) != 1)
    return std::nullopt;
  out.resize(static_cast<size_t>(n1 + n2));
  return out;
}

std::optional<std::string> AesDecrypt(const std::string& key, const std::string& iv, const std::string& cipher) {
  if (key.size() < 16 || iv.size() < 16 || cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
  CipherCtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx ||
      EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                         reinterpret_cast<const unsigned char*>(iv.data())) != 1)
    return std::nullopt;
  std::string out(cipher.size() + 16, '\0');
  int n1 = 0, n2 = 0;
  if (EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n1,
                        reinterpret_cast<const unsigned char*>(cipher.data()), static_cast<int>(cipher.size())) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n1, &n2) != 1) {
    ERR_clear_error();
    return std::nullopt;
  }
  out.resize(static_cast<size_t>(n1 + n2));
  return out;
}

std::optional<RsaKeyPair> GenerateRsa(int bits) {
  PkeyPtr key(EVP_RSA_gen(static_cast<unsigned int>(bits)));
  if (!key) return std::nullopt;
  RsaKeyPair pair{DerBody(key.get(), true), DerBody(key.get(), false)};
  if (pair.privateBody.empty() || pair.publicBody.empty()) return std::nullopt;
  return pair;
}

std::string BodyToPem(const std::string& body, bool isPrivate) {
  const char* name = isPrivate ? "PRIVATE KEY" : "PUBLIC KEY";
  std::string flat;
  for (char c : body)
    if (c != '\r' && c != '\n' && c != ' ') flat.push_back(c);
  std::string pem = std::string("-----BEGIN ") + name + "-----\n";
  for (size_t i = 0; i < flat.size(); i += 64) pem += flat.substr(i, 64) + "\n";
  pem += std::string("-----END ") + name + "-----\n";
  return pem;
}

std::optional<std::string> RsaPublicEncrypt(const std::string& publicBody, const std::string& data) {
  std::shared_ptr<EVP_PKEY> key = CachedKey(publicBody, false);
  if (!key) return std::nullopt;
  return RsaBlocks(key.get(), true, data);
}

std::optional<std::string> RsaPrivateDecrypt(const std::string& privateBody, const std::string& data) {
  std::shared_ptr<EVP_PKEY> key = CachedKey(privateBody, true);
  if (!key) return std::nullopt;
  return RsaBlocks(key.get(), false, data);
}

std::optional<Certificate> MakeSelfSignedCertificate() {
  // An EC key: made in a millisecond, where an RSA key of this strength takes long enough to slow every test.
  PkeyPtr key(EVP_EC_gen("P-256"));
  X509Ptr cert(X509_new());
  if (!key || !cert) return std::nullopt;
  X509_set_version(cert.get(), 2);
  const std::string serial = RandomHex(8);
  BIGNUM* bn = nullptr;
  BN_hex2bn(&bn, serial.c_str());
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
  BN_free(bn);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Zu demo service"), -1, -1,
                             0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  X509V3_CTX v3;
  X509V3_set_ctx_nodb(&v3);
  X509V3_set_ctx(&v3, cert.get(), cert.get(), nullptr, nullptr, 0);
  const std::pair<int, const char*> extensions[] = {
      {NID_basic_constraints, "critical,CA:TRUE"},
      {NID_subject_key_identifier, "hash"},
      {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
  };
  for (const auto& [nid, value] : extensions) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
    if (!ext) return std::nullopt;
    X509_add_ext(cert.get(), ext, -1);
    X509_EXTENSION_free(ext);
  }
  if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) return std::nullopt;

  BioPtr certBio(BIO_new(BIO_s_mem()));
  BioPtr keyBio(BIO_new(BIO_s_mem()));
  if (!certBio || !keyBio || PEM_write_bio_X509(certBio.get(), cert.get()) != 1 ||
      PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
    return std::nullopt;
  return Certificate{BioText(certBio.get()), BioText(keyBio.get())};
}

}  // namespace zu::demo::crypto
