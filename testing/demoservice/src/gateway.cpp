// The gateway form (signed query and JSON body, session header) and the JSON sender's form (encrypted
// query and body, key announced in a header), and the dispatch of every request through the faults.
#include <httplib.h>

#include "crypto.h"
#include "state.h"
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

std::string BodyParamText(const Json::Value& v) { return v.isString() ? v.asString() : wire::Compact(v); }

// Secrets the client may sign with: the session's and the one type 220 gave its machine; none issued: "".
std::vector<std::string> SecretCandidates(ServiceState& state, const std::optional<Session>& session,
                                          const std::string& cuid) {
  std::vector<std::string> out;
  if (session) out.push_back(session->secret);
  if (auto issued = state.keys.IssuedSecret(cuid)) out.push_back(*issued);
  if (out.empty()) out.emplace_back();
  return out;
}

Json::Value AuthKeyData(ServiceState& state, const std::string& cuid) {
  state.keys.MarkFetched(cuid);
  Json::Value data(Json::objectValue);
  data["privateKey"] = state.keys.Reply().privateBody;
  data["publicKey"] = state.keys.Service().publicBody;
  return data;
}

// Checks shared by both forms once the caller is known; an envelope to send back, or null to go on.
Json::Value KeyAndClockChecks(ServiceState& state, const std::string& cuid, const std::string& timeParam,
                              bool checkStale) {
  if (state.keys.ConsumeExpiry()) return wire::Envelope(kCodeKeyExpired, "key expired");
  if (checkStale && state.options.encryptReplies &&
      state.keys.StateOf(cuid) == KeyStore::ClientKey::Stale)
    return wire::Envelope(kCodeKeyExpired, "key expired");
  if (state.options.maxClockSkewMs > 0 && !timeParam.empty()) {
    const int64_t now = wire::NowMs();
    const int64_t sent = std::strtoll(timeParam.c_str(), nullptr, 10);
    if (sent < now - state.options.maxClockSkewMs || sent > now + state.options.maxClockSkewMs) {
      Json::Value root = wire::Envelope(kCodeClockSkew, "client clock differs from the service");
      root["serverTime"] = Json::Int64(now);
      return root;
    }
  }
  return Json::Value();
}

// Ends the connection without a reply. Should the socket not be found, the reply is at least cut before
// its body, so the peer never reads a complete answer.
void Drop(const httplib::Request& req, httplib::Response& res) {
  if (ShutDownConnection(req.local_port, req.remote_addr, req.remote_port)) return;
  res.set_content_provider(1, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
}

}  // namespace

void ServiceState::Record(RecordedRequest request) {
  if (options.onRequest) options.onRequest(request);
  {
    std::lock_guard lock(recordsMutex);
    records.push_back(std::move(request));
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

bool EncryptInto(ServiceState& state, Json::Value& root, const Json::Value& data) {
  const std::string key = crypto::RandomDigits(16);
  auto cipher = crypto::AesEncrypt(key, state.options.aesIv, wire::Compact(data));
  auto wrapped = crypto::RsaPublicEncrypt(state.keys.Reply().publicBody, key);
  if (!cipher || !wrapped) return false;
  root["response"] = crypto::Base64Encode(*cipher);
  root["secretKey"] = crypto::Base64Encode(*wrapped);
  return true;
}

void ServeGateway(ServiceState& state, const httplib::Request& req, httplib::Response& res, RecordedRequest& rec) {
  rec.query = wire::QueryMap(wire::TargetQuery(req.target), false);
  const bool isPost = req.method == "POST";
  if (isPost) {
    if (!req.body.empty()) {
      auto body = wire::Parse(req.body);
      if (!body || !body->isObject()) {
        Reply(res, rec, wire::Envelope(kCodeBadParameter, "body is not a JSON object"));
        return;
      }
      for (const auto& key : body->getMemberNames()) rec.params[key] = BodyParamText((*body)[key]);
    }
  } else {
    rec.params = rec.query;
  }

  CallContext ctx;
  ctx.params = rec.params;
  ctx.cuid = rec.query.count("cuid") ? rec.query.at("cuid") : std::string();
  if (!rec.sessionId.empty()) ctx.session = state.model.FindSession(rec.sessionId);

  const std::string signed_ = wire::Concat(rec.query);
  const std::string bodyConcat = isPost ? wire::Concat(rec.params) : std::string();
  const std::string sign = req.get_header_value("x-sign");
  for (const auto& secret : SecretCandidates(state, ctx.session, ctx.cuid))
    if (crypto::Md5Hex(signed_ + secret + bodyConcat) == sign) rec.signatureOk = true;
  if (!rec.signatureOk) {
    Reply(res, rec, wire::Envelope(kCodeBadSignature, "sign check failed"));
    return;
  }

  if (rec.path == kPathAuthKey) {
    Json::Value root = wire::Envelope(kCodeOk, "success");
    root["data"] = AuthKeyData(state, ctx.cuid);
    Reply(res, rec, root);
    return;
  }
  const std::string timeParam = rec.query.count("time") ? rec.query.at("time") : std::string();
  Json::Value refused = KeyAndClockChecks(state, ctx.cuid, timeParam, true);
  if (!refused.isNull()) {
    Reply(res, rec, refused);
    return;
  }

  if (rec.path == kPathConfig) {
    // The configuration reader takes "data" and "secret" of the root; never encrypted.
    Json::Value root = wire::Envelope(kCodeOk, "success");
    Json::Value data(Json::objectValue);
    for (const auto& [k, v] : state.model.Config()) data[k] = v;
    root["data"] = data;
    root["serviceTime"] = Json::Int64(wire::NowMs());
    root["secret"] = ctx.session ? ctx.session->secret : state.keys.SecretFor(ctx.cuid);
    Reply(res, rec, root);
    return;
  }

  const std::optional<Endpoint> endpoint = state.FindEndpoint(rec.path);
  if (!endpoint) {
    Reply(res, rec, wire::Envelope(404, "no such endpoint"), 404);
    return;
  }
  if (endpoint->needsUser && !ctx.session) {
    Reply(res, rec, wire::Envelope(kCodeSessionInvalid, "session invalid"));
    return;
  }
  EndpointReply reply = endpoint->handler(state, ctx);
  Json::Value root = wire::Envelope(reply.code, reply.message);
  if (reply.code == kCodeOk) {
    if (reply.rootExtras.isObject())
      for (const auto& key : reply.rootExtras.getMemberNames()) root[key] = reply.rootExtras[key];
    const bool encrypt = state.options.encryptReplies && endpoint->encryptable &&
                         state.keys.StateOf(ctx.cuid) == KeyStore::ClientKey::Current;
    if (encrypt && EncryptInto(state, root, reply.data)) {
      rec.encryptedReply = true;
    } else if (!reply.data.isNull()) {
      root["data"] = reply.data;
    }
  }
  Reply(res, rec, root);
}

void ServeJsonSender(ServiceState& state, const httplib::Request& req, httplib::Response& res,
                     RecordedRequest& rec) {
  auto undecryptable = [&] { Reply(res, rec, wire::Envelope(kCodeUndecryptable, "request could not be decrypted")); };
  std::string encQuery;
  for (const auto& [k, v] : wire::SplitQuery(wire::TargetQuery(req.target), false))
    if (k == "encryptData") encQuery = v;
  const std::string prefix = "encryptData=";
  if (req.body.compare(0, prefix.size(), prefix) != 0) return undecryptable();
  const std::string encBody = wire::PercentDecode(req.body.substr(prefix.size()), false);

  const std::string keyHeader = req.get_header_value("QTX-ENCRYPT-KEY");
  auto wrapped = crypto::Base64Decode(keyHeader);
  if (keyHeader.empty() || !wrapped) return undecryptable();
  auto key = crypto::RsaPrivateDecrypt(state.keys.Service().privateBody, *wrapped);
  if (!key || key->size() < 16) return undecryptable();
  auto decrypt = [&](const std::string& text) -> std::optional<std::string> {
    auto bytes = crypto::Base64Decode(text);
    if (!bytes) return std::nullopt;
    auto plain = crypto::AesDecrypt(*key, state.options.aesIv, *bytes);
    if (!plain) return std::nullopt;
    return wire::PercentDecode(*plain, true);
  };
  auto queryText = decrypt(encQuery);
  auto jsonText = decrypt(encBody);
  if (!queryText || !jsonText) return undecryptable();
  rec.jsonBody = *jsonText;

  const std::string marker = "&cliSign=";
  const size_t at = queryText->rfind(marker);
  if (at == std::string::npos) {
    Reply(res, rec, wire::Envelope(kCodeBadSignature, "sign check failed"));
    return;
  }
  const std::string joined = queryText->substr(0, at);
  const std::string sign = queryText->substr(at + marker.size());
  rec.signatureOk = crypto::Md5Hex(joined + *jsonText + state.options.clientSalt).substr(8, 16) == sign;
  // The text was decoded as a whole, so its pairs are split without decoding again.
  size_t start = 0;
  while (start <= joined.size()) {
    size_t end = joined.find('&', start);
    if (end == std::string::npos) end = joined.size();
    const std::string piece = joined.substr(start, end - start);
    const size_t eq = piece.find('=');
    if (!piece.empty()) rec.query[piece.substr(0, eq)] = eq == std::string::npos ? "" : piece.substr(eq + 1);
    start = end + 1;
  }
  if (!rec.signatureOk) {
    Reply(res, rec, wire::Envelope(kCodeBadSignature, "sign check failed"));
    return;
  }

  CallContext ctx;
  ctx.cuid = rec.query["cuid"];
  const std::string sessionId = rec.query["sessionId"];
  if (!sessionId.empty()) ctx.session = state.model.FindSession(sessionId);
  ctx.params = rec.query;
  if (auto body = wire::Parse(*jsonText); body && body->isObject())
    for (const auto& k : body->getMemberNames()) ctx.params[k] = BodyParamText((*body)[k]);
  rec.params = ctx.params;

  Json::Value refused = KeyAndClockChecks(state, ctx.cuid, rec.query["timestamp"], false);
  if (!refused.isNull()) {
    Reply(res, rec, refused);
    return;
  }

  const std::optional<Endpoint> endpoint = state.FindEndpoint(rec.path);
  if (!endpoint) {
    Reply(res, rec, wire::Envelope(404, "no such endpoint"), 404);
    return;
  }
  if (endpoint->needsUser && !ctx.session) {
    Reply(res, rec, wire::Envelope(kCodeSessionInvalid, "session invalid"));
    return;
  }
  EndpointReply reply = endpoint->handler(state, ctx);
  Json::Value root = wire::Envelope(reply.code, reply.message);
  if (reply.code == kCodeOk) {
    const Json::Value data = reply.data.isNull() ? Json::Value(Json::objectValue) : reply.data;
    if (req.get_header_value("QTX-ENCRYPT-RESPONSE") == "true" && EncryptInto(state, root, data))
      rec.encryptedReply = true;
    else
      root["response"] = data;
  }
  Reply(res, rec, root);
}

void Dispatch(ServiceState& state, const httplib::Request& req, httplib::Response& res) {
  RecordedRequest rec;
  rec.method = req.method;
  rec.path = req.path;
  rec.body = req.body;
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
    case Fault::Kind::ErrorCode:
      Reply(res, rec, wire::Envelope(fault->code, fault->message));
      state.Record(std::move(rec));
      return;
    default:
      break;
  }

  if (IsTelemetry(req.path))
    ServeTelemetry(state, req, res, rec);
  else if (HasEncryptedQuery(req.target))
    ServeJsonSender(state, req, res, rec);
  else
    ServeGateway(state, req, res, rec);

  if (kind == Fault::Kind::TruncatedBody) {
    // Announce the whole reply, send half of it, then give up: the peer sees a short body.
    auto body = std::make_shared<std::string>(res.body);
    res.body.clear();
    res.set_content_provider(
        body->size(), "application/json;charset=UTF-8",
        [body](size_t offset, size_t, httplib::DataSink& sink) {
          if (offset == 0) sink.write(body->data(), body->size() / 2);
          return false;
        });
  }
  state.Record(std::move(rec));
}

}  // namespace zu::demo
