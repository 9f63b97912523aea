// Sends a record with a JSON body: encrypted signed query, encrypted body,
// the session key announced to the server in a header.
#pragma once

#include <string>

#include "NetCore/curl_helper.h"
#include "NetCore/pares_adapter.h"

class HttpJsonRequest : public ParesAdapter, public CurlHelper {
 public:
  HttpJsonRequest() = default;
  ~HttpJsonRequest() override = default;

  int Send(OPERATION_DATA* record);
  int BuildUrl(std::string& out, OPERATION_DATA* record);
  // The plain signed query (before encryption) is also given for tests.
  int BuildQuery(std::string& query, std::string& sign, OPERATION_DATA* record, std::string* plain = nullptr);
  int EncryptText(std::string& out, const std::string& text);
  int BuildBody(std::string& out, const std::string& sign, OPERATION_DATA* record);
  int ParseReply(OPERATION_DATA* record, const std::string& reply);
  void ReadErrorResponse(OPERATION_DATA* record, const std::string& reply);
};
