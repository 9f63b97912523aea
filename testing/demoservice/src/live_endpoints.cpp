// Live sources the pads play by themselves: type 268 starts a video file of the pad ("localPath",
// "loop") or a stream address ("steamPath", spelled so) on the listed pads, type 269 stops them.
#include "request_params.h"
#include "state.h"

namespace zu::demo {
namespace {

constexpr int kCodePadNotFound = 1106019;

// Paths go to a pad as one line: no control characters.
bool GoodPath(const std::string& path) {
  if (path.empty() || path.size() > 2048) return false;
  for (unsigned char c : path)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

// The caller's pads of "padIds", by code; nullopt (and the reply) when a pad is not the caller's.
std::optional<std::vector<std::string>> CallersPads(ServiceState& state, const CallContext& ctx, EndpointReply& fail) {
  const auto ids = Ids(ctx.Param("padIds"));
  if (!ids) {
    fail = Fail(kCodeBadParameter, "bad padIds");
    return std::nullopt;
  }
  std::vector<std::string> codes;
  for (int64_t id : *ids) {
    const auto pad = state.model.FindPad(id);
    if (!pad || pad->userId != ctx.session->userId) {
      fail = Fail(kCodePadNotFound, "pad not found");
      return std::nullopt;
    }
    codes.push_back(pad->padCode);
  }
  return codes;
}

void Play(ServiceState& state, const std::vector<std::string>& pads, const PadLiveSource& source) {
  DemoService::LiveSourceListener listener;
  {
    std::lock_guard lock(state.liveMutex);
    for (const std::string& code : pads) state.liveSources[code] = source;
    listener = state.liveListener;
  }
  if (listener)
    for (const std::string& code : pads) listener(code, source);
}

EndpointReply Start(ServiceState& state, const CallContext& ctx) {
  EndpointReply fail;
  const auto pads = CallersPads(state, ctx, fail);
  if (!pads) return fail;
  PadLiveSource source;
  const std::string file = ctx.Param("localPath"), stream = ctx.Param("steamPath");
  if (!file.empty() == !stream.empty()) return Fail(kCodeBadParameter, "send localPath or steamPath");
  if (!file.empty()) {
    const std::string loop = ctx.Param("loop");
    if (!GoodPath(file) || (loop != "0" && loop != "1")) return Fail(kCodeBadParameter, "bad localPath or loop");
    source.kind = PadLiveSource::Kind::File;
    source.path = file;
    source.loop = loop == "1";
  } else {
    if (!GoodPath(stream)) return Fail(kCodeBadParameter, "bad steamPath");
    source.kind = PadLiveSource::Kind::Stream;
    source.path = stream;
  }
  Play(state, *pads, source);
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  return reply;
}

EndpointReply Stop(ServiceState& state, const CallContext& ctx) {
  EndpointReply fail;
  const auto pads = CallersPads(state, ctx, fail);
  if (!pads) return fail;
  Play(state, *pads, PadLiveSource{});
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  return reply;
}

}  // namespace

const std::map<std::string, Endpoint>& LiveEndpoints() {
  // Never destroyed, as Endpoints(): a request still served while the process ends finds it.
  static const auto& endpoints = *new const std::map<std::string, Endpoint>{
      {"/api/v1/device/task/av-write", {Start, true, true}},
      {"/api/v1/device/task/av-close", {Stop, true, true}},
  };
  return endpoints;
}

}  // namespace zu::demo
