// One call of the service's API: request, context and answer in one heap record.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "Util/any.h"
#include "win/types.h"

struct OPERATION_DATA {
  static constexpr int kMaxParams = 32;  // 16 key/value pairs

  explicit OPERATION_DATA(HWND target = nullptr);
  ~OPERATION_DATA();
  OPERATION_DATA(const OPERATION_DATA&) = delete;
  OPERATION_DATA& operator=(const OPERATION_DATA&) = delete;

  // Appends one pair; a 17th pair is dropped (returns false) so nothing is
  // written past the array.
  bool AddParam(const std::string& key, const std::string& value);
  // Last value of a key, or empty.
  std::string GetParam(const std::string& key) const;

  // Result block
  int resultCode = -1;
  int answerPending = 1;
  std::string message;        // the first result string
  std::string resultText[5];  // second..sixth result strings (parsers, maintenance notice)
  int resultInt[5] = {0, 0, 0, 0, 0};
  std::string response;  // reply body after decryption
  int resultExtra = 0;

  // Context block
  int64_t ctx[6] = {0, 0, 0, 0, 0, 0};
  std::string ctxText[8];
  std::map<std::string, std::string> ctxMap;
  // Named extra results of some parsers (configuration values, cursors).
  std::map<std::string, std::string> extraResults;

  // Request block
  int requestType = 0;
  int subKind = 0;
  bool newApi = true;
  bool encrypt = true;
  bool post = true;
  HWND hwnd = nullptr;
  int paramCount = 0;
  int16_t timeoutSeconds = 60;
  std::string params[kMaxParams];
  std::function<void(OPERATION_DATA*)> callback;
  Any result;
  // Frees what the result holder still points to when the record goes with it (no window took the
  // reply): set by senders whose result is a pointer they own.
  std::function<void(Any&)> releaseResult;
  bool keepFlag = true;
  bool noParse = false;
  std::string baseUrl;
  std::string pathSuffix;
  std::string fullUrl;
  bool parse = true;
  bool useEncryptKey = true;
  bool retried = false;
  bool altEndpoint = false;
  std::string jsonTarget;
  std::wstring wideText;

  // Upload progress of chunked file uploads (read by the callback).
  int percent = 0;
  double speed = 0.0;

  // Total transfer limit in seconds (a value below 1 means 30).
  int EffectiveTimeout() const { return timeoutSeconds < 1 ? 30 : timeoutSeconds; }
};

// Gives the record a result it owns: freed with the record when no callback takes it out first (the
// window it was meant for went, or the process ends).
template <typename T>
void HoldOwnedResult(OPERATION_DATA* record, T* value) {
  record->result = value;
  record->releaseResult = [](Any& held) {
    if (held.IsType<T*>()) delete held.AnyCast<T*>();
  };
}

// Deletes the result records (message 1040) still queued on this thread for a window that is going:
// the window would never read them, and the layer drops a dead window's messages unread.
void FreeQueuedResults(HWND hwnd);
