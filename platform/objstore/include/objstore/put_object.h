// Put-object to an object store over HTTPS with temporary credentials: the
// request is signed with AWS Signature Version 4 (libcurl's signing), the
// session token travels as x-amz-security-token and the content's SHA-256 as
// x-amz-content-sha256, so the store checks both signature and content.
#pragma once

#include <string>

namespace objstore {

struct Credentials {
  std::string accessKeyId;
  std::string secretAccessKey;
  std::string sessionToken;
  bool Complete() const { return !accessKeyId.empty() && !secretAccessKey.empty() && !sessionToken.empty(); }
};

struct ClientOptions {
  std::string endpoint;  // "https://host[:port][/bucket path]"; objects go below it (path style)
  std::string region;    // signing region
  std::string caFile;    // extra trusted certificate (PEM); empty: the system's
  long timeoutSeconds = 60;
};

struct PutResult {
  bool ok = false;
  long httpStatus = 0;  // 0 when no answer came
  std::string error;    // transfer error or the store's answer when not ok
};

// key: the object's name below the endpoint ("folder/2027/name.log"); only unreserved characters and
// "/" are sent as they are, everything else is percent-encoded.
PutResult PutObject(const ClientOptions& options, const Credentials& credentials, const std::string& key,
                    const std::string& content);

// Hex SHA-256 of bytes (the payload hash the store compares).
std::string Sha256Hex(const std::string& bytes);

}  // namespace objstore
