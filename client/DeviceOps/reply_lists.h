// The pad lists a batch reply carries beside its result code: the service
// answers 0 for a batch in which some pads were refused, and names them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace deviceops {

struct ReplyLists {
  std::vector<int64_t> success;
  std::vector<int64_t> fail;
};

// The "success" and "fail" lists of the reply's data (each entry a pad id, as a number, a text or an
// object with "padId"); empty lists for a body that is not such a reply.
ReplyLists ReadReplyLists(const std::string& body);

}  // namespace deviceops
