// The play windows' endpoints (play_endpoints.cpp), part of Endpoints().
#pragma once

#include <map>
#include <string>

#include "state.h"

namespace zu::demo {
const std::map<std::string, Endpoint>& PlayEndpoints();
}  // namespace zu::demo
