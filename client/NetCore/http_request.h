// Sends one request record to the service gateway: common parameters,
// session header, signature, transfer, decryption, envelope and parse.
#pragma once

#include <json/json.h>

#include <map>
#include <string>

#include "NetCore/curl_helper.h"
#include "NetCore/pares_adapter.h"

class HttpRequest : public ParesAdapter, public CurlHelper {
 public:
  HttpRequest() = default;
  ~HttpRequest() override = default;

  // -1 for a null record; else the final result code (also in the record).
  int Req(OPERATION_DATA* record);
  int ZuReq(OPERATION_DATA* record);

  // Parts of the request, exposed for tests.
  struct Built {
    std::string url;
    std::string body;
    std::string sign;
    std::string query;
  };
  static bool Build(const OPERATION_DATA& record, Built& out);

 private:
  int Send(OPERATION_DATA* record, bool allowKeyResend);
  // False when an encrypted member could not be decrypted.
  bool Decrypt(OPERATION_DATA* record);
  int ParseResult(OPERATION_DATA* record);
  int ReadConfig(OPERATION_DATA* record);
};
