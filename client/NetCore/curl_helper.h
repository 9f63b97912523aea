// Base of the senders: reads the reply envelope into the record, gives result
// codes their texts and corrects the client clock from the server time.
#pragma once

#include <cstdint>
#include <string>

#include "Util/http_transfer.h"

struct OPERATION_DATA;
namespace Json {
class Value;
}

class CurlHelper {
 public:
  CurlHelper() = default;
  virtual ~CurlHelper() = default;

  // The result code; -1 for no record or a reply that is not a JSON envelope.
  int ParseResultCode(OPERATION_DATA* record);
  // What every reply that cannot be read ends as: result -1 with this text.
  static constexpr const char* kUnreadableReplyText = "数据解析错误！";
  static int MarkUnreadable(OPERATION_DATA* record);
  // The same for a reply already parsed; null root for one that could not be.
  int ParseResultCode(OPERATION_DATA* record, const Json::Value* root);
  static void ResultCodeText(std::string& out, int code, int number);
  static std::string ResultCodeText(int code, int number) {
    std::string s;
    ResultCodeText(s, code, number);
    return s;
  }
  // Stores server time minus local time when serverTimeMs is above 0.
  static void CorrectClock(int64_t serverTimeMs);

  // libcurl header callback: sets responseSeen on a status line.
  static size_t HeaderCallback(char* data, size_t size, size_t count, void* user);

  bool responseSeen = false;
};

// One synchronous GET or POST on the caller's thread.
class CurlRequest : public CurlHelper {
 public:
  CurlRequest(long connectTimeoutSeconds, long timeoutSeconds)
      : connectTimeout(connectTimeoutSeconds), timeout(timeoutSeconds) {}

  // 0, -1 (no URL or handle), -2 (libcurl error), -3 (HTTP status not 200),
  // -5 (aborted at exit) or 1106025 (save-to-file GET answered with JSON).
  int GetRequest(std::string& out, const std::string& url, struct curl_slist* headers);
  int PostRequest(std::string& out, const std::string& url, const std::string& body, struct curl_slist* headers,
                  struct curl_mime* form);

  // libcurl code of the last failed transfer (0 when none).
  int LastCurlCode() const { return lastCurlCode_; }

  FILE* outFile = nullptr;
  long connectTimeout;
  long timeout;
  bool saveToFile = false;
  int saveKind = 28;

 private:
  util::TransferOptions Options() const;
  // What both verbs set: the address, headers, timeouts and status-line watch.
  void Prepare(void* curl, const std::string& url, struct curl_slist* headers);
  std::string SavePath() const;  // where a save-to-file transfer writes
  int Finish(std::string& out, const std::string& url, int curlCode, long status, const std::string& reply,
             const char* func);
  int lastCurlCode_ = 0;
};
