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

  // Reads a plain reply already in record->response: the envelope, then the
  // parse table; the result code (also in the record).
  int ReadReply(OPERATION_DATA* record);

 private:
  int Send(OPERATION_DATA* record, bool allowKeyResend);
  // The reply text parsed once for every step after; null when it is no JSON object.
  static Json::Value* ParseReplyText(const OPERATION_DATA& record, Json::Value& root);
  // False when an encrypted member could not be decrypted; else root holds the plain reply.
  bool Decrypt(OPERATION_DATA* record, Json::Value* root);
  // The envelope's code, then the parse table or the configuration; what Send returns.
  int ReadEnvelope(OPERATION_DATA* record, Json::Value* root, const std::string& url);
  int ParseResult(OPERATION_DATA* record, Json::Value& root);
  int ReadConfig(const Json::Value& root);
};
