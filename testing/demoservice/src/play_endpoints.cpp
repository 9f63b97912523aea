// Endpoints the play windows reach through the main client: pad information, a fresh pad session, key
// mappings, SSH/ADB details, reset and reboot, and screenshot tokens.
#include <httplib.h>

#include <cstdlib>
#include <sstream>

#include "crypto.h"

#include "adb_endpoints.h"
#include "pad_nodes.h"
#include "play_endpoints.h"
#include "state.h"
#include "wire.h"

namespace zu::demo {
namespace {

// Answers the play windows' requests about a caller's own pads. A handler turns the id text of the
// request into a number, finds the pad in state.model and compares its owner with the session's
// user before it builds a JSON reply, so a foreign pad and an unknown one look the same to the
// caller. Key mappings and screenshot tokens live in ServiceState, each behind its own mutex,
// because requests share them. A screenshot takes two steps: ScreenshotToken stores an image id
// with its token, and ServeScreenshotImage later checks that pair before it sends the picture.
// PlayEndpoints ties the JSON handlers to their paths.
std::optional<int64_t> Id(const std::string& text) {
  // strtoll reads an empty text as 0 with nothing left over, which would pass the check below as a
  // valid id.
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  // The number must reach the end of the text: "42" gives 42, "42x" gives nothing.
  if (*end != '\0') return std::nullopt;
  return v;
}

// The caller's pad named by "padId".
std::optional<Pad> OwnPad(ServiceState& state, const CallContext& ctx, const std::string& key = "padId") {
  // A missing or malformed id skips the lookup and ends as "no pad". The session is read once a
  // pad was found, so a caller needs a context with a session.
  const auto id = Id(ctx.Param(key));
  auto pad = id ? state.model.FindPad(*id) : std::nullopt;
  if (!pad || pad->userId != ctx.session->userId) return std::nullopt;
  return pad;
}

// Reads "padIds" as a comma-separated list and keeps the caller's pads in the order given,
// duplicates included. A malformed, unknown or foreign piece is left out of the result and sets
// *unknown. An empty list gives no pads and leaves *unknown false, so callers have to check both
// the size and the flag.
std::vector<Pad> OwnPads(ServiceState& state, const CallContext& ctx, bool* unknown) {
  std::vector<Pad> out;
  std::stringstream stream(ctx.Param("padIds"));
  std::string piece;
  *unknown = false;
  // "5,,6" yields an empty middle piece, which Id refuses and which therefore counts as unknown; a
  // trailing comma yields no extra piece.
  while (std::getline(stream, piece, ',')) {
    const auto id = Id(piece);
    auto pad = id ? state.model.FindPad(*id) : std::nullopt;
    if (!pad || pad->userId != ctx.session->userId) {
      *unknown = true;
      continue;
    }
    out.push_back(*pad);
  }
  return out;
}

EndpointReply PadInfo(ServiceState& state, const CallContext& ctx) {
  auto pad = OwnPad(state, ctx);
  if (!pad) return Fail(kCodeBadParameter, "pad not found");
  EndpointReply reply;
  Json::Value& d = reply.data = Json::Value(Json::objectValue);
  d["padId"] = Json::Int64(pad->padId);
  d["padCode"] = pad->padCode;
  d["padName"] = pad->padName;
  d["padGrade"] = pad->padGrade;
  d["padType"] = pad->padType;
  d["romVersion"] = pad->romVersion;
  d["expireTime"] = Json::Int64(pad->expireTime);
  return reply;
}

EndpointReply RefreshSession(ServiceState& state, const CallContext& ctx) {
  auto pad = OwnPad(state, ctx);
  if (!pad) return Fail(kCodeBadParameter, "pad not found");
  // The old session id has to be present, but the answer doesn't depend on its value.
  if (ctx.Param("sessionId").empty()) return Fail(kCodeBadParameter, "sessionId is empty");
  // The pad simulator's session id when it serves the pad, else one of the service's own.
  const auto node = ReadPadNode(state.options.padNodesFile, pad->padCode);
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  reply.data["padCode"] = pad->padCode;
  // The fallback is derived from the pad id, so pad 42 gets "session-42" on every call.
  reply.data["sessionId"] = node ? node->sessionId : "session-" + std::to_string(pad->padId);
  return reply;
}

// The pad's mapping as the play window reads it: {"keys": [...]}, with its id; no keys before one was saved.
EndpointReply ListKeyMapping(ServiceState& state, const CallContext& ctx) {
  auto pad = OwnPad(state, ctx);
  if (!pad) return Fail(kCodeBadParameter, "pad not found");
  EndpointReply reply;
  Json::Value& d = reply.data = Json::Value(Json::objectValue);
  d["padId"] = Json::Int64(pad->padId);
  // Set before the lookup so that the client finds an array even when the pad has no mapping
  // chosen; "mappingId" is absent in that case.
  d["keys"] = Json::Value(Json::arrayValue);
  Json::Value& ids = d["mappingIds"] = Json::Value(Json::arrayValue);
  // Held until the return: the list of ids, the chosen id and its keys must come from one state of
  // the two maps.
  std::lock_guard<std::mutex> lock(state.keyMappingsMutex);
  for (const auto& [id, mapping] : state.keyMappings)
    if (mapping.userId == ctx.session->userId) ids.append(Json::Int64(id));
  auto chosen = state.padKeyMapping.find(pad->padId);
  if (chosen != state.padKeyMapping.end()) {
    d["mappingId"] = Json::Int64(chosen->second);
    // at() throws for an unknown id. It finds one because SwitchKeyMapping and SaveKeyMapping
    // point a pad at a mapping that is already stored, under this same mutex. Code that erases a
    // mapping must also clear the pads that refer to it.
    d["keys"] = state.keyMappings.at(chosen->second).keys;
  }
  return reply;
}

// Chooses one of the caller's saved mappings for a pad.
EndpointReply SwitchKeyMapping(ServiceState& state, const CallContext& ctx) {
  auto pad = OwnPad(state, ctx);
  if (!pad) return Fail(kCodeBadParameter, "pad not found");
  const auto id = Id(ctx.Param("mappingId"));
  std::lock_guard<std::mutex> lock(state.keyMappingsMutex);
  // A malformed id becomes end(), so the single check below covers malformed, unknown and foreign
  // mappings. The lock comes first because the iterator is used until the choice is written.
  auto it = id ? state.keyMappings.find(*id) : state.keyMappings.end();
  if (it == state.keyMappings.end() || it->second.userId != ctx.session->userId)
    return Fail(kCodeBadParameter, "key mapping not found");
  state.padKeyMapping[pad->padId] = *id;
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  reply.data["success"] = true;
  reply.data["mappingId"] = Json::Int64(*id);
  return reply;
}

// Saves the keys as a new mapping of the caller and applies it to the pad named by "padId" and to every
// pad of "userPadIds" (none: 187 can choose it later). "keys" is the array of entries, or the mapping
// object that holds it.
EndpointReply SaveKeyMapping(ServiceState& state, const CallContext& ctx) {
  Json::Value keys;
  // Text that doesn't parse leaves keys null, and the array check refuses it. An object without a
  // "keys" member ends the same way.
  if (auto parsed = wire::Parse(ctx.Param("keys"))) keys = *parsed;
  if (keys.isObject()) keys = keys["keys"];
  if (!keys.isArray()) return Fail(kCodeBadParameter, "keys must be an array");
  std::vector<int64_t> padIds;
  // The single pad is optional: when it is missing or not the caller's, the mapping is still
  // saved, just not applied to it.
  if (auto own = OwnPad(state, ctx)) padIds.push_back(own->padId);
  if (auto group = wire::Parse(ctx.Param("userPadIds")); group && group->isArray()) {
    for (const Json::Value& v : *group) {
      // Entries must be JSON numbers; a quoted "12" is refused. Unlike "padId", one wrong entry
      // here fails the whole request.
      auto pad = v.isIntegral() ? state.model.FindPad(v.asInt64()) : std::nullopt;
      if (!pad || pad->userId != ctx.session->userId) return Fail(kCodeBadParameter, "pad not found");
      padIds.push_back(pad->padId);
    }
  }
  // Locked after the checks, so a refused request uses up no id and changes no pad. The mapping is
  // stored before the pads refer to it, which ListKeyMapping relies on.
  std::lock_guard<std::mutex> lock(state.keyMappingsMutex);
  const int64_t id = state.nextKeyMappingId++;
  state.keyMappings[id] = {id, ctx.session->userId, keys};
  for (int64_t padId : padIds) state.padKeyMapping[padId] = id;
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  reply.data["success"] = true;
  reply.data["mappingId"] = Json::Int64(id);
  return reply;
}

EndpointReply SshInfo(ServiceState& state, const CallContext& ctx) {
  // The ADB window's form names the user and no connect kind.
  if (ctx.params.count("connectType") == 0 && ctx.params.count("userId") != 0) return AdbSshInfos(state, ctx);
  bool unknown = false;
  const auto pads = OwnPads(state, ctx, &unknown);
  // Exactly one pad may be named: "5,5" gives two entries and is refused, as is one good id next
  // to an unknown one.
  if (pads.size() != 1 || unknown) return Fail(kCodeBadParameter, "pad not found");
  const std::string kind = ctx.Param("connectType");
  if (kind != "1" && kind != "2") return Fail(kCodeBadParameter, "connectType must be 1 or 2");
  const Pad& pad = pads.front();
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  // The reply carries just the command and password pair of the kind asked for; the other pair is
  // absent, not empty.
  Json::Value& info = reply.data["sshInfos"] = Json::Value(Json::objectValue);
  if (kind == "1") {
    info["sshCommand"] = "ssh -p 2222 " + pad.padCode + "@127.0.0.1";
    info["sshPwd"] = "ssh-" + std::to_string(pad.padId);
  } else {
    info["adbCommand"] = "adb connect 127.0.0.1:5555";
    info["adbPwd"] = "adb-" + std::to_string(pad.padId);
  }
  return reply;
}

// Reset and reboot: accepted for the caller's own pads as a task per pad.
EndpointReply PadTask(ServiceState& state, const CallContext& ctx) {
  bool unknown = false;
  const auto pads = OwnPads(state, ctx, &unknown);
  // All or nothing: one unknown or foreign id refuses the request even when the others are fine.
  // The handler reports a task per pad and leaves the model as it is.
  if (pads.empty() || unknown) return Fail(kCodeBadParameter, "pad not found");
  EndpointReply reply;
  reply.data = Json::Value(Json::arrayValue);
  for (const auto& pad : pads) {
    Json::Value item(Json::objectValue);
    item["padId"] = Json::Int64(pad.padId);
    item["taskStatus"] = 1;
    reply.data.append(item);
  }
  return reply;
}

// One screenshot per pad: an image URL and the token it needs ("success" false for others' pads).
// Preview thumbnails (a "scale" above 0) come as {"success": [...], "fail": [...]}.
EndpointReply ScreenshotToken(ServiceState& state, const CallContext& ctx) {
  if (ctx.Param("padIds").empty()) return Fail(kCodeBadParameter, "padIds is empty");
  EndpointReply reply;
  reply.data = Json::Value(Json::arrayValue);
  std::stringstream stream(ctx.Param("padIds"));
  std::string piece;
  // Walks the list itself instead of calling OwnPads, because a refused pad needs its own entry in
  // the reply and must not stop the others.
  while (std::getline(stream, piece, ',')) {
    const auto id = Id(piece);
    auto pad = id ? state.model.FindPad(*id) : std::nullopt;
    Json::Value item(Json::objectValue);
    // An id that isn't a number is echoed as the text received, so the client can match the entry
    // to its request.
    item["padId"] = id ? Json::Value(Json::Int64(*id)) : Json::Value(piece);
    if (!pad || pad->userId != ctx.session->userId) {
      item["success"] = false;
      reply.data.append(item);
      continue;
    }
    const std::string imageId = crypto::RandomDigits(12);
    const std::string token = crypto::RandomDigits(16);
    {
      // The pair is stored before the reply leaves, so the image can be fetched as soon as the
      // client has the URL. The lock covers the insertion alone, not the building of the reply.
      std::lock_guard<std::mutex> lock(state.screenshotsMutex);
      state.screenshots[imageId] = {pad->padCode, token};
    }
    item["success"] = true;
    item["screenshotUrl"] = state.imageBaseUrl + kPathScreenshotImage + "?id=" + imageId;
    item["screenshotToken"] = token;
    reply.data.append(item);
  }
  // A missing or non-numeric scale reads as 0 and keeps the flat list.
  if (std::atoi(ctx.Param("scale").c_str()) > 0) {
    Json::Value split(Json::objectValue);
    split["success"] = Json::Value(Json::arrayValue);
    split["fail"] = Json::Value(Json::arrayValue);
    for (auto& item : reply.data) {
      // The flag is read before it is removed, since it decides the list. With pad 7 owned and pad
      // 8 foreign, "7,8" becomes one entry for 7 under "success" and one for 8 under "fail",
      // neither with a flag of its own.
      const bool ok = item["success"].asBool();
      item.removeMember("success");
      split[ok ? "success" : "fail"].append(item);
    }
    reply.data = std::move(split);
  }
  return reply;
}

}  // namespace

// Sends the picture for an image id from the query and the token from the "screenshotToken"
// header. It works on the raw HTTP request and is not in the PlayEndpoints table. The status is
// written to both the response and the record, and the two must stay equal. Serving leaves the
// stored pair in place, so the same URL can be fetched again.
void ServeScreenshotImage(ServiceState& state, const httplib::Request& req, httplib::Response& res,
                          RecordedRequest& rec) {
  rec.query = {{"id", req.get_param_value("id")}};
  // A copy, so that the lock is released before the screenshot callback runs and a slow capture
  // doesn't hold up other requests.
  std::optional<ServiceState::ScreenshotToken> shot;
  {
    std::lock_guard<std::mutex> lock(state.screenshotsMutex);
    auto it = state.screenshots.find(req.get_param_value("id"));
    if (it != state.screenshots.end()) shot = it->second;
  }
  // An unknown id and a wrong token get the same 403.
  if (!shot || req.get_header_value("screenshotToken") != shot->token) {
    res.status = 403;
    rec.httpStatus = 403;
    return;
  }
  // Without a callback the picture is empty, which is answered like a failed capture: 404.
  const std::string png = state.options.screenshot ? state.options.screenshot(shot->padCode) : std::string();
  if (png.empty()) {
    res.status = 404;
    rec.httpStatus = 404;
    return;
  }
  res.status = 200;
  res.set_content(png, "image/png");
  rec.httpStatus = 200;
}

// The table is built on the first call and shared afterwards. Reset and reboot have separate paths
// but the same handler, so a change to PadTask reaches both.
const std::map<std::string, Endpoint>& PlayEndpoints() {
  // Never destroyed, as Endpoints(): a request still served while the process ends finds it.
  static const auto& table = *new const std::map<std::string, Endpoint>{
      {kPathPadInfo, {PadInfo, true, true}},
      {kPathRefreshSession, {RefreshSession, true, true}},
      {kPathListKeyMapping, {ListKeyMapping, true, true}},
      {kPathSwitchKeyMapping, {SwitchKeyMapping, true, true}},
      {kPathSaveKeyMapping, {SaveKeyMapping, true, true}},
      {kPathSshInfo, {SshInfo, true, true}},
      {kPathPadReset, {PadTask, true, true}},
      {kPathPadReboot, {PadTask, true, true}},
      {kPathScreenshotToken, {ScreenshotToken, true, true}},
  };
  return table;
}

}  // namespace zu::demo
