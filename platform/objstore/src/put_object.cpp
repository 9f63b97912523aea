#include "objstore/put_object.h"

#include <curl/curl.h>
#include <openssl/sha.h>

#include <cstdio>
#include <memory>

namespace objstore {
namespace {

std::string EncodeKey(const std::string& key) {
  std::string out;
  for (unsigned char c : key) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof(buf), "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  if (body->size() < 4096) body->append(data, size * count);
  return size * count;
}

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

std::string Sha256Hex(const std::string& bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  std::string hex;
  char buf[3];
  for (unsigned char b : digest) {
    std::snprintf(buf, sizeof(buf), "%02x", b);
    hex += buf;
  }
  return hex;
}

PutResult PutObject(const ClientOptions& options, const Credentials& credentials, const std::string& key,
                    const std::string& content) {
  PutResult result;
  if (!credentials.Complete()) {
    result.error = "credentials missing";
    return result;
  }
  if (options.endpoint.rfind("https://", 0) != 0) {
    // Credentials and logs never travel in the clear.
    result.error = "endpoint is not https";
    return result;
  }
  if (key.empty() || options.region.empty()) {
    result.error = "key or region missing";
    return result;
  }
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) {
    result.error = "no transfer handle";
    return result;
  }
  std::string url = options.endpoint;
  while (!url.empty() && url.back() == '/') url.pop_back();
  url += "/" + EncodeKey(key[0] == '/' ? key.substr(1) : key);

  std::unique_ptr<curl_slist, ListDeleter> headers;
  auto add = [&headers](const std::string& line) { headers.reset(curl_slist_append(headers.release(), line.c_str())); };
  add("x-amz-content-sha256: " + Sha256Hex(content));
  add("x-amz-security-token: " + credentials.sessionToken);
  add("Content-Type: application/octet-stream");
  add("Expect:");
  const std::string sigv4 = "aws:amz:" + options.region + ":s3";
  const std::string userpwd = credentials.accessKeyId + ":" + credentials.secretAccessKey;
  std::string answer;

  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "PUT");
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, content.data());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(content.size()));
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_AWS_SIGV4, sigv4.c_str());
  curl_easy_setopt(c, CURLOPT_USERPWD, userpwd.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, options.timeoutSeconds);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 15L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer);
  if (!options.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, options.caFile.c_str());

  const CURLcode rc = curl_easy_perform(c);
  if (rc != CURLE_OK) {
    result.error = curl_easy_strerror(rc);
    return result;
  }
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.httpStatus);
  result.ok = result.httpStatus >= 200 && result.httpStatus < 300;
  if (!result.ok) result.error = answer;
  return result;
}

}  // namespace objstore
