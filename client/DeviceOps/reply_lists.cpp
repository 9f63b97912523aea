#include "DeviceOps/reply_lists.h"

#include <utility>

#include "NetCore/parse_helpers.h"
#include "Util/json_text.h"

namespace deviceops {
namespace {

void ReadIds(const Json::Value& list, std::vector<int64_t>& out) {
  if (!list.isArray()) return;
  for (const Json::Value& e : list) {
    try {
      out.push_back(e.isObject() ? parse::Int64OrText(e, "padId") : parse::Int64OrTextOf(e, "padId"));
    } catch (const std::exception&) {
      // An entry of another kind names no pad.
    }
  }
}

}  // namespace

ReplyLists ReadReplyLists(const std::string& body) {
  ReplyLists lists;
  Json::Value root;
  if (!util::ParseJson(body, root) || !root.isObject()) return lists;
  // The data travels under one of these members, by the service's kind of reply.
  for (const char* member : {"data", "response", "resultInfo"}) {
    const Json::Value& data = std::as_const(root)[member];
    if (!data.isObject()) continue;
    ReadIds(data["success"], lists.success);
    ReadIds(data["fail"], lists.fail);
    break;
  }
  return lists;
}

}  // namespace deviceops
