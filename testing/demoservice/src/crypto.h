// Digests, Base64, AES-128-CBC and RSA over OpenSSL, in the forms the client uses on the wire.
#pragma once

#include <optional>
#include <string>

namespace zu::demo::crypto {

std::string Md5Hex(const std::string& data);     // 32 lower-case hex digits
std::string Sha256Hex(const std::string& data);  // 64 lower-case hex digits
std::string RandomDigits(int count);
std::string RandomHex(int bytes);

// Standard alphabet with "=" padding, one line. Decoding accepts line breaks; anything else invalid fails.
std::string Base64Encode(const std::string& bytes);
std::optional<std::string> Base64Decode(const std::string& text);

// AES-128 (first 16 key bytes) in CBC mode with PKCS#7 padding. Decryption fails on bad padding.
std::optional<std::string> AesEncrypt(const std::string& key, const std::string& iv, const std::string& plain);
std::optional<std::string> AesDecrypt(const std::string& key, const std::string& iv, const std::string& cipher);

struct RsaKeyPair {
  std::string privateBody;  // PKCS#8 DER in Base64, one line
  std::string publicBody;   // SubjectPublicKeyInfo DER in Base64, one line
};
std::optional<RsaKeyPair> GenerateRsa(int bits);
// Base64 body -> PEM text with marker lines and 64-character lines.
std::string BodyToPem(const std::string& body, bool isPrivate);
// PKCS#1 v1.5 in chunks of (key size - 11) bytes; any failed block fails the whole operation.
std::optional<std::string> RsaPublicEncrypt(const std::string& publicBody, const std::string& data);
std::optional<std::string> RsaPrivateDecrypt(const std::string& privateBody, const std::string& data);

struct Certificate {
  std::string certPem;
  std::string keyPem;
};
// Self-signed certificate (P-256 key) for 127.0.0.1 and localhost, valid from an hour ago for 30 days.
std::optional<Certificate> MakeSelfSignedCertificate();

}  // namespace zu::demo::crypto
