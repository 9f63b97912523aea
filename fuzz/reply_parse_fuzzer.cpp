// The reply parsers, with a leak check on every input: the JSON sender's reply reader on the whole
// text, or the parser of a request type on the text as the reply's data. Input: byte 0 chooses the
// way in (lowest bit) and the request type; the rest is the text.
#include <json/json.h>

#include <exception>

#include "NetCore/http_json_request.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/pares_adapter.h"
#include "NetCore/service_data_manage.h"
#include "Util/json_text.h"
#include "fuzz_env.h"
#include "request_types.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zu::fuzz::PrivateRoot();
  zu::fuzz::RequestTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const auto& types = zu::fuzz::RequestTypes();
  const int type = types[(data[0] >> 1) % types.size()];
  const std::string text = zu::fuzz::Text(data + 1, size - 1);
  auto* record = new OPERATION_DATA(nullptr);
  record->requestType = type;
  if (data[0] & 1) {
    HttpJsonRequest sender;
    sender.ParseReply(record, text);
  } else {
    Json::Value value;
    ParesAdapter parsers;
    // The gateway sender catches what a parser throws and fails the record; here what counts is
    // that nothing is touched out of bounds or leaked on the way.
    try {
      if (util::ParseJson(text, value)) parsers.RunParser(type, record, value);
    } catch (const std::exception&) {
    }
  }
  ReleaseRecord(record);
  return 0;
}
