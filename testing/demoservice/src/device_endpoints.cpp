// Endpoints of the device list: renaming and moving pads, creating, renaming, deleting and reordering
// groups, pad status, pad exchange and the grade icons.
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "request_params.h"
#include "demoservice/purchase_paths.h"
#include "state.h"

namespace zu::demo {
namespace {

// Result codes of the device endpoints.
constexpr int kCodePadNotFound = 1106019;
constexpr int kCodeBadName = 1106127;
constexpr int kCodeGroupNotFound = 1106030;
constexpr size_t kMaxNameBytes = 96;

bool GoodName(const std::string& name) {
  return !name.empty() && name.size() <= kMaxNameBytes && name.find_first_of("\r\n\t") == std::string::npos;
}

EndpointReply Done() {
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  return reply;
}

EndpointReply RenamePad(ServiceState& state, const CallContext& ctx) {
  const auto id = Number(ctx.Param("padId"));
  const std::string name = ctx.Param("padName");
  if (!GoodName(name)) return Fail(kCodeBadName, "pad name is empty, too long or has control characters");
  if (!id || !state.model.RenamePad(ctx.session->userId, *id, name)) return Fail(kCodePadNotFound, "pad not found");
  return Done();
}

// "padIds" and "padNames" joined by "," in the same order, at most 500 and each name within 50 bytes: the
// caller's pads take their names; a pad of another account goes to "fail".
EndpointReply BatchRenamePads(ServiceState& state, const CallContext& ctx) {
  const auto ids = Ids(ctx.Param("padIds"));
  std::vector<std::string> names;
  std::stringstream stream(ctx.Param("padNames"));
  for (std::string name; std::getline(stream, name, ',');) names.push_back(name);
  if (!ids || ids->size() != names.size() || ids->size() > 500)
    return Fail(kCodeBadParameter, "bad padIds or padNames");
  for (const std::string& name : names)
    if (!GoodName(name) || name.size() > 50) return Fail(kCodeBadName, "a pad name is empty, too long or bad");
  EndpointReply reply = Done();
  reply.data["success"] = Json::Value(Json::arrayValue);
  reply.data["fail"] = Json::Value(Json::arrayValue);
  for (size_t i = 0; i < ids->size(); ++i) {
    Json::Value e(Json::objectValue);
    e["padId"] = Json::Int64((*ids)[i]);
    reply.data[state.model.RenamePad(ctx.session->userId, (*ids)[i], names[i]) ? "success" : "fail"].append(e);
  }
  return reply;
}

EndpointReply MovePads(ServiceState& state, const CallContext& ctx) {
  const auto ids = Ids(ctx.Param("padIds"));
  const auto group = Number(ctx.Param("groupId"));
  if (!ids || !group) return Fail(kCodeBadParameter, "bad padIds or groupId");
  if (state.model.MovePads(ctx.session->userId, *ids, *group) < 0) return Fail(kCodeGroupNotFound, "group not found");
  return Done();
}

EndpointReply CreateGroup(ServiceState& state, const CallContext& ctx) {
  const std::string name = ctx.Param("groupName");
  if (!GoodName(name)) return Fail(kCodeBadName, "group name is empty, too long or has control characters");
  EndpointReply reply = Done();
  reply.data["groupId"] = Json::UInt64(state.model.AddGroup(ctx.session->userId, name));
  return reply;
}

EndpointReply UpdateGroup(ServiceState& state, const CallContext& ctx) {
  const auto group = Number(ctx.Param("groupId"));
  const std::string name = ctx.Param("groupName");
  if (!GoodName(name)) return Fail(kCodeBadName, "group name is empty, too long or has control characters");
  if (!group || *group == 0 || !state.model.RenameGroup(ctx.session->userId, *group, name))
    return Fail(kCodeGroupNotFound, "group not found");
  return Done();
}

EndpointReply DeleteGroup(ServiceState& state, const CallContext& ctx) {
  const auto group = Number(ctx.Param("groupId"));
  if (!group || !state.model.DeleteGroup(ctx.session->userId, *group))
    return Fail(kCodeGroupNotFound, "group not found");
  return Done();
}

// "groupId" and "index": the group's new place in the user's group order (0 = first).
EndpointReply ReorderGroup(ServiceState& state, const CallContext& ctx) {
  const auto group = Number(ctx.Param("groupId"));
  const auto index = Number(ctx.Param("index"));
  if (!group || !index || *index < 0) return Fail(kCodeBadParameter, "bad groupId or index");
  if (!state.model.MoveGroup(ctx.session->userId, *group, static_cast<int>(*index)))
    return Fail(kCodeGroupNotFound, "group not found");
  return Done();
}

EndpointReply PadStatus(ServiceState& state, const CallContext& ctx) {
  const auto ids = Ids(ctx.Param("padIds"));
  if (!ids) return Fail(kCodeBadParameter, "bad padIds");
  EndpointReply reply;
  reply.data = Json::Value(Json::arrayValue);
  for (int64_t id : *ids) {
    auto pad = state.model.FindPad(id);
    if (!pad || pad->userId != ctx.session->userId) continue;
    if (pad->statusAnswersToSettle > 0 && --pad->statusAnswersToSettle == 0) {
      pad->padStatus = 1;
      pad->taskStatus = 1;
    }
    state.model.UpdatePad(*pad);
    Json::Value e(Json::objectValue);
    e["padId"] = Json::Int64(pad->padId);
    e["padCode"] = pad->padCode;
    e["faultStatus"] = pad->faultStatus;
    e["maintStatus"] = pad->maintStatus;
    e["taskStatus"] = pad->taskStatus;
    e["padStatus"] = pad->padStatus;
    reply.data.append(e);
  }
  return reply;
}

// "padIds": the caller's pads start rebooting and settle after two status answers. A reboot may space its
// batches "delayTime" minutes apart (0-1440), which the pad keeps.
EndpointReply RebootPads(ServiceState& state, const CallContext& ctx) {
  const auto ids = Ids(ctx.Param("padIds"));
  if (!ids) return Fail(kCodeBadParameter, "bad padIds");
  const std::string delayText = ctx.Param("delayTime");
  int delay = 0;
  if (!delayText.empty()) {
    if (delayText.size() > 4 || delayText.find_first_not_of("0123456789") != std::string::npos)
      return Fail(kCodeBadParameter, "bad delayTime");
    delay = std::stoi(delayText);
    if (delay > 1440) return Fail(kCodeBadParameter, "bad delayTime");
  }
  EndpointReply reply = Done();
  reply.data["success"] = Json::Value(Json::arrayValue);
  reply.data["fail"] = Json::Value(Json::arrayValue);
  for (int64_t id : *ids) {
    auto pad = state.model.FindPad(id);
    Json::Value e(Json::objectValue);
    e["padId"] = Json::Int64(id);
    if (!pad || pad->userId != ctx.session->userId) {
      reply.data["fail"].append(e);
      continue;
    }
    pad->padStatus = 2;
    pad->taskStatus = 2;
    pad->statusAnswersToSettle = 2;
    pad->rebootDelay = delay;
    state.model.UpdatePad(*pad);
    reply.data["success"].append(e);
  }
  return reply;
}

// Exchange of a pad for a fresh one of the same grade: the demo keeps the pad and answers success.
EndpointReply ExchangePad(ServiceState& state, const CallContext& ctx) {
  const std::string code = ctx.Param("padCode");
  const auto pads = state.model.Pads(ctx.session->userId);
  if (std::none_of(pads.begin(), pads.end(), [&](const Pad& p) { return p.padCode == code; }))
    return Fail(kCodePadNotFound, "pad not found");
  return Done();
}

EndpointReply GradeIcons(ServiceState& state, const CallContext&) {
  EndpointReply reply;
  reply.data = Json::Value(Json::arrayValue);
  for (const char* grade : {"1", "3", "5", "6", "7"}) {
    Json::Value e(Json::objectValue);
    e["padGrade"] = grade;
    e["icon"] = state.imageBaseUrl + kPagePicture + "grade-" + grade + ".png";
    reply.data.append(e);
  }
  return reply;
}

}  // namespace

const std::map<std::string, Endpoint>& DeviceEndpoints() {
  // Never destroyed, as Endpoints(): a request still served while the process ends finds it.
  static const auto& table = *new const std::map<std::string, Endpoint>{
      {"/api/v1/device/pad/update-name", {RenamePad, true, true}},
      {"/api/v1/device/pad/batch-update-name", {BatchRenamePads, true, true}},
      {"/api/v1/device/pad/move-to-group", {MovePads, true, true}},
      {"/api/v1/device/pad/create-group", {CreateGroup, true, true}},
      {"/api/v1/device/pad/update-group", {UpdateGroup, true, true}},
      {"/api/v1/device/pad/delete-group", {DeleteGroup, true, true}},
      {"/api/v1/device/pad/group-reorder", {ReorderGroup, true, true}},
      {"/api/v1/device/pad/status", {PadStatus, true, true}},
      {"/api/v1/device/task/reboot", {RebootPads, true, true}},
      // A reset starts over like a reboot here: the demo keeps no data on its pads.
      {"/api/v1/device/task/reset", {RebootPads, true, true}},
      {"/vanelogin/pad/renewalPad.html", {ExchangePad, true, true}},
      {"/api/v1/device/pad/grade-icon", {GradeIcons, true, true}},
  };
  return table;
}

}  // namespace zu::demo
