// The gateway form: common parameters in the query, a JSON body, the session header and x-sign.
#include <httplib.h>

#include "crypto.h"
#include "state.h"
#include "wire.h"

namespace zu::demo {
namespace {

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

}  // namespace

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

  std::optional<EndpointCall> call = RunEndpoint(state, ctx, rec.path, res, rec);
  if (!call) return;
  const EndpointReply& reply = call->reply;
  if (!reply.rawBody.empty()) {
    res.status = 200;
    res.set_content(reply.rawBody, reply.rawType);
    rec.httpStatus = 200;
    rec.code = reply.code;
    return;
  }
  Json::Value root = wire::Envelope(reply.code, reply.message);
  if (reply.rootExtras.isObject())
    for (const auto& key : reply.rootExtras.getMemberNames()) root[key] = reply.rootExtras[key];
  if (reply.code == kCodeOk) {
    const bool encrypt = state.options.encryptReplies && call->endpoint.encryptable &&
                         state.keys.StateOf(ctx.cuid) == KeyStore::ClientKey::Current;
    if (encrypt && EncryptInto(state, root, reply.data)) {
      rec.encryptedReply = true;
    } else if (!reply.data.isNull()) {
      root["data"] = reply.data;
    }
  }
  Reply(res, rec, root);
}

}  // namespace zu::demo
