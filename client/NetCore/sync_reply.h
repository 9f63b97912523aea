// A request sent on the caller's own thread with its reply read whole: the workers that poll the
// service (templates being made, data transfers) read the data object of the reply this way.
#pragma once

#include <json/json.h>

#include <string>

struct OPERATION_DATA;

namespace net {

// Sends the record now, on this thread, unparsed. True when it succeeded and the reply is a JSON object
// with "code" 0 and an object for its data ("data", or "response" once decrypted), which goes to `data`.
bool SendForData(OPERATION_DATA& record, Json::Value& data);

}  // namespace net
