// The contact windows' endpoints (support_endpoints.cpp), part of Endpoints(), and the loopback
// object store (object_store.cpp) that checks each upload's signature, key and content.
#pragma once

#include <map>
#include <string>

#include "state.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace zu::demo {

const std::map<std::string, Endpoint>& SupportEndpoints();
void ServeObjectStore(ServiceState& state, const httplib::Request& req, httplib::Response& res, RecordedRequest& rec);

}  // namespace zu::demo
