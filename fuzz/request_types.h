// The request types the reply fuzzers choose from: every type with a parser, the configuration
// reply (read apart from the parsers) and one type without a parser.
#pragma once

#include <vector>

#include "NetCore/pares_adapter.h"
#include "RequestRecord/request_types.h"

namespace zu::fuzz {

inline const std::vector<int>& RequestTypes() {
  static const std::vector<int> types = [] {
    std::vector<int> out;
    ParesAdapter table;
    for (int type = 0; type < 299; ++type)
      if (table.HasParser(type) || type == kReqSysConfig) out.push_back(type);
    out.push_back(299);
    return out;
  }();
  return types;
}

}  // namespace zu::fuzz
