// Hashes, Base64, AES-128-CBC, RSA blocks and MD5-with-RSA signatures.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "singleton.h"

typedef struct evp_pkey_st EVP_PKEY;

namespace util {

struct PkeyDeleter {
  void operator()(EVP_PKEY* key) const;
};
using RsaKey = std::unique_ptr<EVP_PKEY, PkeyDeleter>;

class algorithm : public tovk::singleton<algorithm> {
 public:
  std::string Md5Hex(const std::string& text);
  std::string Md5HexOfFile(const std::string& path);
  std::string CalcFileMD5(const std::wstring& path);
  std::string CalcFileSHA1(const std::wstring& path);

  // out must hold length + (16 - length % 16) bytes.
  bool AesCbcEncrypt(const std::string& key, const unsigned char* in, size_t length, unsigned char* out,
                     const unsigned char* iv);
  std::string AesCbcDecrypt(const std::string& key, const unsigned char* in, size_t length, const char* iv);
  static size_t PaddedLength(size_t length) { return length + (16 - length % 16); }

  std::string Base64Encode(const unsigned char* data, size_t length);
  std::string Base64Encode(const std::string& data) {
    return Base64Encode(reinterpret_cast<const unsigned char*>(data.data()), data.size());
  }
  std::string Base64Decode(const char* text, size_t length);
  std::string Base64Decode(const std::string& text) { return Base64Decode(text.data(), text.size()); }

  std::string AesEncryptBase64(const std::string& plain);
  std::string AesDecryptBase64(const std::string& cipherB64, const std::string& wrappedKeyB64,
                               const std::string& privateKeyBody);

  RsaKey RSA_Create(const std::string& keyBody, bool isPublic);
  std::string RsaPublicEncryptBlocks(const std::string& publicKeyBody, const std::string& data);
  std::string RsaPrivateDecrypt(const std::string& privateKeyBody, const std::string& data);
  std::string RsaPublicEncrypt(const std::string& publicKeyBody);
  std::string RsaEncryptSwitchAccount(const std::string& text);
  std::string SignMd5WithPem(const std::string& pem, const std::string& message);
  std::string SignMd5WithRsa(const std::string& message);

  std::pair<std::vector<std::string>, std::vector<std::string>> DiffLists(std::vector<std::string>& a,
                                                                          std::vector<std::string>& b);

  // The process's AES key of encrypted bodies (16 digits once made).
  std::string SessionKey();
  // Makes the session key when it is still empty and returns it.
  std::string EnsureSessionKey();

  // PEM text of a key body: 64-character lines between the marker lines.
  static std::string ToPem(const std::string& body, bool isPublic);

 private:
  std::once_flag sessionOnce_;
  std::mutex sessionLock_;
  std::string sessionKey_;
};

}  // namespace util
