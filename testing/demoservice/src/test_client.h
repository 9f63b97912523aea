// A hand-built client for the demo service's tests: its own OpenSSL and libcurl calls, so the service is
// checked against the wire forms and not against its own helpers.
#pragma once

#include <curl/curl.h>
#include <json/json.h>
#include <openssl/evp.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "demoservice/demo_service.h"

namespace zu::demo::test {

struct HttpResult {
  CURLcode curl = CURLE_OK;
  long status = 0;
  std::string body;
  std::optional<Json::Value> Json() const;
};

HttpResult Http(const std::string& method, const std::string& url, const std::vector<std::string>& headers,
                const std::string& body, const std::string& caFile = "", curl_mime* (*mime)(CURL*) = nullptr);

std::string Md5(const std::string& text);
// The digest of data in hexadecimal (upper-case digits when asked).
std::string HexDigest(const EVP_MD* md, const std::string& data, bool upper = false);
std::string B64(const std::string& bytes);
std::string UnB64(const std::string& text);
std::string Aes(const std::string& key, const std::string& iv, const std::string& data, bool encrypt);
std::string Rsa(const std::string& keyBody, const std::string& data, bool publicEncrypt);
std::string PercentEncode(const std::string& text);

// Decrypts {"response","secretKey"} of a reply with the key pair's private body and the vector.
std::optional<Json::Value> DecryptReply(const Json::Value& root, const std::string& privateBody, const std::string& iv);

// A multipart POST of one part to an upload server, as the client's part senders make it.
struct PartForm {
  std::map<std::string, std::string> fields;
  std::string data;  // the "fileData" field
};
HttpResult SendPart(const std::string& url, const std::string& caFile, const std::string& sessionId,
                    const PartForm& form);

// One call in the gateway's form.
struct GatewayCall {
  std::string path;
  bool post = true;
  std::map<std::string, std::string> params;  // body (POST) or query (GET)
  std::string sessionId;
  std::string secret;
  std::string cuid = "test-machine";
  std::string signOverride;  // when set, sent instead of the right signature

  HttpResult Send(const DemoService& svc, bool https = false) const;
};

}  // namespace zu::demo::test

#include <gtest/gtest.h>

namespace zu::demo::test {

// A started service with one signed-in user.
class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(svc.Start());
    user = svc.Model().AddUser("tester@example.com", "pw");
    session = svc.Model().OpenSession(user);
  }

  GatewayCall Call(const std::string& path, std::map<std::string, std::string> params = {}) const {
    GatewayCall call;
    call.path = path;
    call.params = std::move(params);
    call.sessionId = session.sessionId;
    call.secret = session.secret;
    return call;
  }

  // The calls of these tests come from a client that never fetched the keys and need not.
  static DemoOptions KeylessCallsServed() {
    DemoOptions options;
    options.requireFetchedKeys = false;
    return options;
  }

  DemoService svc{KeylessCallsServed()};
  int64_t user = 0;
  Session session;
};

}  // namespace zu::demo::test
