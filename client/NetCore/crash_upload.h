// The crash report's upload through the transport: a request record of type 83
// posted as a multipart form to the endpoint table's collector address.
#pragma once

#include <string>

struct OPERATION_DATA;

namespace net {

inline constexpr int kCrashReportRequest = 83;

// Multipart upload of a record whose first four parameter texts are the URL, the fact text, the
// body text and the dump file path. 0 when the service answered code 0, else -1 (result code
// -2 for a transfer error, -3 for an HTTP status other than 200).
int UploadCrashRecord(OPERATION_DATA* record);
// The crash uploader of the event reports: fills the type-83 record with the collector address of
// the endpoint table (the given url when the table has none) and uploads it; the HTTP outcome.
int SendCrashReport(const std::string& url, const std::string& fact, const std::string& body,
                    const std::string& dumpPath);

}  // namespace net
