// Entry of every request: the fault of its path first, then the form the request has; and the helpers
// the forms share.
#include <httplib.h>

#include "crypto.h"
#include "demoservice/purchase_paths.h"
#include "sign_in.h"
#include "state.h"
#include "support_endpoints.h"
#include "wire.h"

namespace zu::demo {
namespace {

const char* kBrokenBody = "{\"code\":0,\"msg\":\"success\",\"data\":{\"pageData\":[{\"padId\":";

bool IsTelemetry(const std::string& path) { return path == kPathMetrics || path == kPathCrash; }

bool HasEncryptedQuery(const std::string& target) {
  for (const auto& [k, v] : wire::SplitQuery(wire::TargetQuery(target), false))
    if (k == "encryptData") return true;
  return false;
}

// Ends the connection without a reply. Should the socket not be found, the reply is at least cut before
// its body, so the peer never reads a complete answer.
void Drop(const httplib::Request& req, httplib::Response& res) {
  if (ShutDownConnection(req.local_port, req.remote_addr, req.remote_port)) return;
  res.set_content_provider(1, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
}

}  // namespace

std::string BodyParamText(const Json::Value& v) { return v.isString() ? v.asString() : wire::Compact(v); }

Json::Value KeyAndClockChecks(ServiceState& state, const std::string& cuid, const std::string& timeParam,
                              bool gateway) {
  if (state.keys.ConsumeExpiry()) return wire::Envelope(kCodeKeyExpired, kTextKeyExpired);
  if (gateway) {
    // A client without the keys is sent to fetch them, so that what it sends by the JSON sender, which
    // needs the service's key, can be read; one with an old key only while replies are encrypted.
    const KeyStore::ClientKey key = state.keys.StateOf(cuid);
    if (state.options.requireFetchedKeys && key == KeyStore::ClientKey::None)
      return wire::Envelope(kCodeKeyExpired, kTextNoKey);
    if (state.options.encryptReplies && key == KeyStore::ClientKey::Stale)
      return wire::Envelope(kCodeKeyExpired, kTextKeyExpired);
  }
  if (state.options.maxClockSkewMs > 0 && !timeParam.empty()) {
    const int64_t now = wire::NowMs();
    const int64_t sent = std::strtoll(timeParam.c_str(), nullptr, 10);
    if (sent < now - state.options.maxClockSkewMs || sent > now + state.options.maxClockSkewMs) {
      Json::Value root = wire::Envelope(kCodeClockSkew, "本地时间与服务器时间不一致，请校准时间后重试");
      root["serverTime"] = Json::Int64(now);
      return root;
    }
  }
  return Json::Value();
}

void ServiceState::Record(RecordedRequest request) {
  if (options.onRequest) options.onRequest(request);
  if (request.body.size() > options.recordedBytesLimit) request.body.resize(options.recordedBytesLimit);
  const size_t bytes = request.body.size() + request.jsonBody.size();
  {
    std::lock_guard lock(recordsMutex);
    records.Push(std::move(request), bytes);
  }
  recordsCv.notify_all();
}

std::optional<Endpoint> ServiceState::FindEndpoint(const std::string& path) {
  {
    std::lock_guard lock(repliesMutex);
    auto it = replies.find(path);
    if (it != replies.end()) {
      Endpoint endpoint;
      endpoint.needsUser = it->second.needsUser;
      endpoint.handler = [data = it->second.data](ServiceState&, const CallContext&) {
        EndpointReply reply;
        reply.data = data;
        return reply;
      };
      return endpoint;
    }
  }
  const auto& table = Endpoints();
  auto it = table.find(path);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

bool ServiceState::Sleep(int ms) {
  std::unique_lock lock(waitMutex);
  return !waitCv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping.load(); });
}

EndpointReply Fail(int code, const std::string& message) {
  EndpointReply reply;
  reply.code = code;
  reply.message = message;
  return reply;
}

void Reply(httplib::Response& res, RecordedRequest& rec, const Json::Value& root, int status) {
  res.status = status;
  res.set_content(wire::Compact(root), "application/json;charset=UTF-8");
  rec.httpStatus = status;
  rec.code = root.isMember("code") ? root["code"].asInt() : -1;
}

std::optional<EndpointCall> RunEndpoint(ServiceState& state, const CallContext& ctx, const std::string& path,
                                        httplib::Response& res, RecordedRequest& rec) {
  std::optional<Endpoint> endpoint = state.FindEndpoint(path);
  if (!endpoint) {
    Reply(res, rec, wire::Envelope(404, "请求的接口不存在"), 404);
    return std::nullopt;
  }
  if (endpoint->needsUser && !ctx.session) {
    Reply(res, rec, wire::Envelope(kCodeSessionInvalid, kTextSessionInvalid));
    return std::nullopt;
  }
  EndpointReply reply = endpoint->handler(state, ctx);
  return EndpointCall{std::move(*endpoint), std::move(reply)};
}

bool EncryptInto(ServiceState& state, Json::Value& root, const Json::Value& data) {
  const std::string key = crypto::RandomDigits(16);
  auto cipher = crypto::AesEncrypt(key, state.options.aesIv, wire::Compact(data));
  auto wrapped = crypto::RsaPublicEncrypt(state.keys.Reply().publicBody, key);
  if (!cipher || !wrapped) return false;
  root["response"] = crypto::Base64Encode(*cipher);
  root["secretKey"] = crypto::Base64Encode(*wrapped);
  return true;
}

void Dispatch(ServiceState& state, const httplib::Request& req, httplib::Response& res) {
  ConnectionWatchdog::Busy busy(state.watchdog, {req.local_port, req.remote_addr, req.remote_port});
  RecordedRequest rec;
  rec.method = req.method;
  rec.path = req.path;
  rec.body = req.body;
  rec.bodySize = req.body.size();
  rec.sessionId = req.get_header_value("sessionId");
  rec.code = -1;

  std::optional<Fault> fault = state.faults.Take(req.path);
  if (fault && fault->delayMs > 0 && !state.Sleep(fault->delayMs)) {
    Drop(req, res);
    return;
  }
  const Fault::Kind kind = fault ? fault->kind : Fault::Kind::None;
  switch (kind) {
    case Fault::Kind::DropConnection:
      Drop(req, res);
      rec.httpStatus = 0;
      state.Record(std::move(rec));
      return;
    case Fault::Kind::HttpStatus:
      Reply(res, rec, wire::Envelope(fault->code, fault->message.empty() ? "service error" : fault->message),
            fault->code);
      state.Record(std::move(rec));
      return;
    case Fault::Kind::BrokenBody:
      res.status = 200;
      res.set_content(kBrokenBody, "application/json;charset=UTF-8");
      rec.httpStatus = 200;
      state.Record(std::move(rec));
      return;
    case Fault::Kind::ErrorCode: {
      Json::Value envelope = wire::Envelope(fault->code, fault->message);
      if (auto data = wire::Parse(fault->dataJson)) envelope["data"] = *data;
      Reply(res, rec, envelope);
      state.Record(std::move(rec));
      return;
    }
    default: break;
  }

  if (req.path.rfind("/web/", 0) == 0)
    ServeWebPage(state, req, res, rec);
  else if (req.path.rfind(kPagesPrefix, 0) == 0)
    ServePurchasePage(state, req, res, rec);
  else if (req.path.rfind(kObjectStorePrefix, 0) == 0)
    ServeObjectStore(state, req, res, rec);
  else if (IsTelemetry(req.path))
    ServeTelemetry(state, req, res, rec);
  else if (req.path == kPathCloudDiskPart)
    ServeCloudDiskPart(state, req, res, rec);
  else if (req.path == kPathPadUploadPart)
    ServePadUploadPart(state, req, res, rec);
  else if (req.path == kPathScreenshotImage)
    ServeScreenshotImage(state, req, res, rec);
  else if (req.path == kPathMarketIcon)
    ServeMarketIcon(state, req, res, rec);
  else if (HasEncryptedQuery(req.target))
    ServeJsonSender(state, req, res, rec);
  else
    ServeGateway(state, req, res, rec);

  if (kind == Fault::Kind::TruncatedBody) {
    // Announce the whole reply, send half of it, then give up: the peer sees a short body.
    auto body = std::make_shared<std::string>(res.body);
    res.body.clear();
    res.set_content_provider(body->size(), "application/json;charset=UTF-8",
                             [body](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset == 0) sink.write(body->data(), body->size() / 2);
                               return false;
                             });
  }
  state.Record(std::move(rec));
}

}  // namespace zu::demo
