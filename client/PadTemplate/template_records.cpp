/*
 * Turns one JSON progress row into a record and decides whether the making it reports has ended.
 * ReadProgressRow fills the record; SettleProgress then changes that same record in place, so
 * state and progress must be read first.
 */
#include "PadTemplate/template_records.h"

#include <json/json.h>

#include <cstdio>

#include "NetCore/transfer_states.h"

namespace padtemplate {
namespace {

template <class T>
void ReadInt(const Json::Value& row, const char* key, T& out) {
  // A missing key gives a null value, which is no integer, so the field keeps what it held before.
  const Json::Value& v = row[key];
  if (v.isInt64()) out = static_cast<T>(v.asInt64());
}

}  // namespace

bool ReadProgressRow(const Json::Value& row, TemplateProgressRecord& out) {
  // The object test comes first because jsoncpp fails on a key lookup in an array or a number. A
  // refused row leaves out untouched.
  if (!row.isObject() || !row["userPadId"].isInt64() || row["userPadId"].asInt64() <= 0) return false;
  out.userPadId = row["userPadId"].asInt64();
  ReadInt(row, "id", out.id);
  ReadInt(row, "state", out.state);
  ReadInt(row, "totalFilesByte", out.totalFilesByte);
  ReadInt(row, "transferredFilesByte", out.transferredFilesByte);
  ReadInt(row, "speedByteSecond", out.speedByteSecond);
  ReadInt(row, "seq", out.seq);
  ReadInt(row, "padSnapshotId", out.padSnapshotId);
  ReadInt(row, "progress", out.progress);
  if (row["cancellable"].isBool()) out.cancellable = row["cancellable"].asBool();
  if (row["failReason"].isString()) out.failReason = row["failReason"].asString();
  return true;
}

bool SettleProgress(TemplateProgressRecord& record) {
  if (record.progress < 0) record.progress = 0;
  const net::TransferOutcome outcome = net::TransferStateOutcome(record.state);
  // Progress of 100 or more counts as done before a failed state is looked at.
  if (outcome == net::TransferOutcome::kDone || record.progress > 99) {
    record.progress = 100;
    return true;
  }
  if (outcome == net::TransferOutcome::kFailed) {
    if (record.failReason.empty()) {
      char text[128];
      std::snprintf(text, sizeof text, "制作失败（%d）", record.state);
      record.failReason = text;
    }
    return true;
  }
  return false;
}

std::string JoinIds(const std::vector<int64_t>& ids) {
  std::string text;
  for (int64_t id : ids) {
    if (id < 0) continue;
    // The comma depends on text already written, not on position: {-1, 4, 5} gives "4,5".
    if (!text.empty()) text += ',';
    text += std::to_string(id);
  }
  return text;
}

}  // namespace padtemplate
