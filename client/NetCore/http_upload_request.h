// Chunked file upload to an upload server (kReqResumeUpload): one multipart
// POST per chunk of 1 MiB, with the common client fields.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "NetCore/curl_helper.h"
#include "win/types.h"

struct OPERATION_DATA;

class HttpUploadRequest : public CurlHelper {
 public:
  static constexpr int64_t kChunkSize = 1048576;
  static constexpr int64_t kMaxFileSize = 2147483648LL;

  explicit HttpUploadRequest(HWND notifyWindow = nullptr) : notify_(notifyWindow) {}

  // Sends one chunk as a multipart POST to url (the common client query is
  // added). done is set when the reply's "uploadCode" is 0 or 230002.
  // 0, the transport error (-2), the HTTP status when not 200, or -1.
  int UploadFile(bool& done, std::string& reply, const std::string& url,
                 const std::map<std::string, std::string>& fields, const std::string& fileName,
                 const std::string& chunk, int64_t maxSendSpeed);
  // The whole upload of a record (its host, parameters, local file, cancel
  // flag in the result holder, progress through its callback).
  int UploadRecordFile(OPERATION_DATA* record);

  std::atomic<bool> cancel{false};

 private:
  HWND notify_;
};
