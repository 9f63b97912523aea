/*
 * Makes one blocking request and hands back the reply's data object; a failed send, unparsable
 * text or a non-zero code leaves the caller's `data` as it was.
 */
#include "NetCore/sync_reply.h"

#include "NetCore/http_request.h"
#include "RequestRecord/operation_data.h"
#include "Util/json_text.h"

namespace net {

bool SendForData(OPERATION_DATA& record, Json::Value& data) {
  record.noParse = true;
  HttpRequest sender;
  if (sender.Req(&record) != 0) return false;
  Json::Value root;
  if (!util::ParseJson(record.response, root) || !root.isObject()) return false;
  const Json::Value& code = root["code"];
  if (!code.isInt() || code.asInt() != 0) return false;
  // "data" wins when both are objects; an absent member reads as null and is passed over.
  for (const char* member : {"data", "response"}) {
    if (root[member].isObject()) {
      data = root[member];
      return true;
    }
  }
  return false;
}

}  // namespace net
