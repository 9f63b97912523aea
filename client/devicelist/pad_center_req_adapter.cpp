#include "devicelist/pad_center_req_adapter.h"

#include <vector>

#include "NetCore/net_env.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "NetCore/request_adapter.h"
#include "NetCore/result_records.h"
#include "devicelist/pad_center_messages.h"

namespace {

void AddSearch(OPERATION_DATA* r, const PadSearchRecord& search) {
  r->AddParam(search.mode == 2 ? "padNameOrCode" : "padCodes", search.text);
  // The single search's filters go only when chosen, so an unfiltered list asks as before.
  if (!search.state.empty()) r->AddParam("padState", search.state);
  if (!search.system.empty()) r->AddParam("padType", search.system);
  if (!search.grade.empty()) r->AddParam("padGrade", search.grade);
}

void ShowWaiting() {
  if (HWND main = net::MainWindow()) PostMessageW(main, kMsgShowLoading, 1, 0);
}

int64_t Pair(int32_t low, int32_t high) {
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | static_cast<uint32_t>(low));
}

}  // namespace

void PadCenterReqAdpater::SetSink(Sink sink) { RequestAdapter::SetSink(std::move(sink)); }

OPERATION_DATA* PadCenterReqAdpater::NewRecord(int type, HWND target) {
  return RequestAdapter::NewRecord(type, target);
}

int PadCenterReqAdpater::Queue(OPERATION_DATA* record, bool secondary) {
  return RequestAdapter::Queue(record, secondary);
}

int PadCenterReqAdpater::ReqPadTemplateList(HWND target) { return Queue(NewRecord(kReqPadTemplateList, target)); }

int PadCenterReqAdpater::ReqGroupList(HWND target, const PadSearchRecord& search, int value) {
  OPERATION_DATA* r = NewRecord(12, target);
  if (!r) return -1;
  AddSearch(r, search);
  r->ctx[0] = value;
  return Queue(r);
}

int PadCenterReqAdpater::ReqGroupPads(HWND target, const PadSearchRecord& search, int32_t low, int32_t high) {
  OPERATION_DATA* r = NewRecord(10, target);
  if (!r) return -1;
  r->AddParam("groupId", std::to_string(search.groupId));
  r->AddParam("page", std::to_string(search.page));
  r->AddParam("rows", std::to_string(search.rows));
  AddSearch(r, search);
  r->ctx[0] = Pair(low, high);
  r->ctx[1] = search.groupId;
  r->ctx[3] = search.page;
  r->ctx[4] = search.rows;
  return Queue(r);
}

int PadCenterReqAdpater::ReqMoveToGroup(HWND target, int64_t groupId, const std::map<std::string, std::string>& pads) {
  if (pads.empty()) return -1;
  OPERATION_DATA* r = NewRecord(60, target);
  if (!r) return -1;
  std::string ids, context;
  for (const auto& [id, text] : pads) {
    ids += (ids.empty() ? "" : ",") + id;
    context += (context.empty() ? "" : "&") + id + "=" + text;
  }
  r->AddParam("padIds", ids);
  r->AddParam("groupId", std::to_string(groupId));
  r->ctx[0] = groupId;
  r->ctxText[0] = context;
  return Queue(r);
}

int PadCenterReqAdpater::MakeRestartParams(HWND target, const std::string& padIds, const std::string& depthInfoIds,
                                           const std::string& receipt) {
  if (padIds.empty() || (depthInfoIds.empty() && receipt.empty())) return -1;
  OPERATION_DATA* r = NewRecord(215, target);
  if (!r) return -1;
  r->AddParam("padIds", padIds);
  if (!depthInfoIds.empty()) {
    r->AddParam("depthInfoIds", depthInfoIds);
    r->AddParam("restartType", "1");
  } else {
    r->AddParam("migrationReceipt", receipt);
    r->AddParam("restartType", "2");
  }
  r->result = std::map<std::string, std::string>();
  ShowWaiting();
  return Queue(r);
}

int PadCenterReqAdpater::MakePadIdsParams(HWND target, const std::string& padIds, bool showWaiting) {
  OPERATION_DATA* r = NewRecord(45, target);
  if (!r) return -1;
  r->AddParam("padIds", padIds);
  r->ctx[0] = showWaiting ? 1 : 0;
  // The reply parser fills the succeeded and failed pad ids.
  r->result = RebootInfo{};
  if (showWaiting) ShowWaiting();
  return Queue(r);
}

int PadCenterReqAdpater::MakePadIdsParams2(HWND target, const std::string& padIds) {
  OPERATION_DATA* r = NewRecord(44, target);
  if (!r) return -1;
  r->AddParam("padIds", padIds);
  r->result = RebootInfo{};
  ShowWaiting();
  return Queue(r);
}

int PadCenterReqAdpater::ReqUpdatePadName(HWND target, int32_t low, int32_t high, int64_t padId,
                                          const std::string& name, int value, bool fromTree) {
  if (name.empty()) return -1;
  OPERATION_DATA* r = NewRecord(59, target);
  if (!r) return -1;
  r->AddParam("padId", std::to_string(padId));
  r->AddParam("padName", name);
  r->ctx[0] = value;
  r->ctx[1] = Pair(low, high);
  r->ctx[2] = padId;
  r->ctx[3] = fromTree ? 1 : 0;
  r->ctxText[0] = name;
  return Queue(r);
}

int PadCenterReqAdpater::ReqCreateGroup(HWND target, const std::string& name, const std::string& second, int32_t low,
                                        int32_t high) {
  OPERATION_DATA* r = NewRecord(61, target);
  if (!r) return -1;
  r->AddParam("groupName", name);
  r->ctxText[0] = name;
  r->ctxText[1] = second;
  r->ctx[1] = Pair(low, high);
  return Queue(r);
}

int PadCenterReqAdpater::ReqUpdateGroup(HWND target, int64_t groupId, const std::string& name,
                                        const std::string& oldName) {
  OPERATION_DATA* r = NewRecord(63, target);
  if (!r) return -1;
  r->AddParam("groupId", std::to_string(groupId));
  r->AddParam("groupName", name);
  r->ctx[0] = groupId;
  r->ctxText[0] = name;
  r->ctxText[1] = oldName;
  return Queue(r);
}

int PadCenterReqAdpater::ReqGroupReorder(HWND target, int64_t groupId, int index, int oldIndex) {
  OPERATION_DATA* r = NewRecord(191, target);
  if (!r) return -1;
  r->AddParam("groupId", std::to_string(groupId));
  r->AddParam("index", std::to_string(index));
  r->ctx[0] = groupId;
  r->ctx[1] = oldIndex;
  return Queue(r);
}

int PadCenterReqAdpater::ReqExchangePad(HWND target, const std::string& padCode, bool migrateIcons, int index,
                                        int64_t padId) {
  OPERATION_DATA* r = NewRecord(67, target);
  if (!r) return -1;
  r->AddParam("padCode", padCode);
  r->AddParam("migratingDesktopIcon", migrateIcons ? "true" : "false");
  r->ctx[0] = index;
  r->ctx[1] = padId;
  return Queue(r);
}
