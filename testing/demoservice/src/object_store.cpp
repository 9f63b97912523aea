// The loopback object store: a PUT is accepted only with a valid AWS Signature Version 4 made with a
// credential that type 213 handed out, its session token, and a content hash that matches the body.
#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <sstream>

#include "crypto.h"
#include "support_endpoints.h"

namespace zu::demo {
namespace {

// Returns the 32 raw bytes, not hex, because Check feeds each result in as the next key.
std::string Hmac(const std::string& key, const std::string& data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
       data.size(), out, &len);
  return std::string(reinterpret_cast<char*>(out), len);
}

std::string Hex(const std::string& bytes) {
  // Lower-case digits, as the computed signature is compared with the sent one as text.
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Empty parts between separators are kept, but one after a final separator is dropped: "a//b"
// gives three parts, "a/" only one.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, sep)) parts.push_back(part);
  return parts;
}

struct Authorization {
  std::string accessKeyId, date, region, service;
  std::string signedHeaders, signature;
};

// Takes the header apart without verifying anything; a wrong scheme, a field without '=' or a
// missing part yields nullopt.
std::optional<Authorization> ParseAuthorization(const std::string& header) {
  const std::string scheme = "AWS4-HMAC-SHA256 ";
  if (header.rfind(scheme, 0) != 0) return std::nullopt;
  Authorization a;
  std::string credential;
  for (const std::string& field : Split(header.substr(scheme.size()), ',')) {
    const std::string f = Trim(field);
    const size_t eq = f.find('=');
    if (eq == std::string::npos) return std::nullopt;
    const std::string name = f.substr(0, eq), value = f.substr(eq + 1);
    // Fields may come in any order, and unknown names are ignored.
    if (name == "Credential") credential = value;
    if (name == "SignedHeaders") a.signedHeaders = value;
    if (name == "Signature") a.signature = value;
  }
  const auto scope = Split(credential, '/');
  // The credential reads key/date/region/service/aws4_request, so exactly five parts are needed.
  if (scope.size() != 5 || scope[4] != "aws4_request" || a.signedHeaders.empty() || a.signature.empty())
    return std::nullopt;
  a.accessKeyId = scope[0];
  a.date = scope[1];
  a.region = scope[2];
  a.service = scope[3];
  return a;
}

// Empty when the request is good, else why it is refused.
std::string Check(ServiceState& state, const httplib::Request& req) {
  const auto auth = ParseAuthorization(req.get_header_value("Authorization"));
  if (!auth) return "no signature";
  const auto credentials = state.support.FindCredentials(auth->accessKeyId);
  if (!credentials) return "unknown access key";
  if (auth->region != kObjectStoreRegion || auth->service != "s3") return "wrong scope";
  if (req.get_header_value("x-amz-security-token") != credentials->sessionToken) return "wrong session token";
  const std::string payloadHash = req.get_header_value("x-amz-content-sha256");
  // The hash is recomputed from the received body. As the same value goes into the canonical
  // request, the signature covers the content as well.
  if (payloadHash != crypto::Sha256Hex(req.body)) return "content hash";
  const std::vector<std::string> signedNames = Split(auth->signedHeaders, ';');
  // These headers must be among the signed ones; otherwise their values could change without
  // changing the signature.
  for (const char* needed : {"host", "x-amz-date", "x-amz-content-sha256", "x-amz-security-token"})
    if (std::find(signedNames.begin(), signedNames.end(), needed) == signedNames.end()) return "header not signed";
  const std::string amzDate = req.get_header_value("x-amz-date");
  // The full time must start with the day in the scope: 20300101T120000Z fits 20300101.
  if (amzDate.rfind(auth->date, 0) != 0) return "date";

  std::string canonical = req.method + "\n";
  // Without a '?', find returns npos and substr keeps the whole target. The query line stays
  // empty, so a signature made over query parameters does not match.
  canonical += req.target.substr(0, req.target.find('?')) + "\n";
  canonical += "\n";  // no query
  // Headers follow the order of SignedHeaders, with lower-case names and trimmed values. Client
  // and server must build identical text, since one differing byte changes the hash.
  for (const std::string& name : signedNames) canonical += Lower(name) + ":" + Trim(req.get_header_value(name)) + "\n";
  canonical += "\n" + auth->signedHeaders + "\n" + payloadHash;
  const std::string scope = auth->date + "/" + auth->region + "/" + auth->service + "/aws4_request";
  const std::string toSign = "AWS4-HMAC-SHA256\n" + amzDate + "\n" + scope + "\n" + crypto::Sha256Hex(canonical);
  // The signing key is derived step by step from secret, day, region and service, which ties it to
  // this scope. The order of the steps is part of the result.
  std::string key = Hmac("AWS4" + credentials->secretAccessKey, auth->date);
  key = Hmac(key, auth->region);
  key = Hmac(key, auth->service);
  key = Hmac(key, "aws4_request");
  const std::string expected = Hex(Hmac(key, toSign));
  // Lengths are compared first because CRYPTO_memcmp reads the same number of bytes from both
  // sides; its running time does not depend on where they differ.
  if (expected.size() != auth->signature.size() ||
      CRYPTO_memcmp(expected.data(), auth->signature.data(), expected.size()) != 0)
    return "bad signature";
  return {};
}

}  // namespace

void ServeObjectStore(ServiceState& state, const httplib::Request& req, httplib::Response& res, RecordedRequest& rec) {
  // The caller must pass only paths that begin with the prefix, as it is cut off by length and not
  // compared.
  const std::string path = req.path.substr(std::string(kObjectStorePrefix).size());
  // What remains needs a '/' between its first part and the rest, and must not contain "..".
  if (req.method != "PUT" || path.find('/') == std::string::npos || path.find("..") != std::string::npos) {
    res.status = 400;
    rec.httpStatus = 400;
    return;
  }
  const std::string refused = Check(state, req);
  if (!refused.empty()) {
    // The reason is kept in the support state as well as sent to the client, so a refusal can be
    // looked up afterwards.
    state.support.Refuse(refused);
    res.status = 403;
    res.set_content("<Error><Code>AccessDenied</Code><Message>" + refused + "</Message></Error>", "application/xml");
    rec.httpStatus = 403;
    return;
  }
  // Check has already parsed this same header successfully, so the result is used without another
  // test.
  const auto auth = ParseAuthorization(req.get_header_value("Authorization"));
  state.support.Store({path, req.body, auth->accessKeyId});
  res.status = 200;
  rec.httpStatus = 200;
}

}  // namespace zu::demo
