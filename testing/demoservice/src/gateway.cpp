// The gateway form: common parameters in the query, a JSON body, the session header and x-sign.
#include <httplib.h>

#include "crypto.h"
#include "state.h"
#include "wire.h"

namespace zu::demo {
namespace {

// Secrets the client may sign with: the session's, the one type 220 gave its machine, and, without a
// session, none at all: a client keeps its secret in memory only, so after a restart it signs with ""
// until type 220 answers again.
std::vector<std::string> SecretCandidates(ServiceState& state, const std::optional<Session>& session,
                                          const std::string& cuid) {
  std::vector<std::string> out;
  if (session) out.push_back(session->secret);
  if (auto issued = state.keys.IssuedSecret(cuid)) out.push_back(*issued);
  if (!session) out.emplace_back();
  return out;
}

// A machine that was given a secret and signs without one has started afresh: it holds no reply key
// either, so its replies stay plain until it fetches the key again.
void NoteFreshStart(ServiceState& state, const std::optional<Session>& session, const std::string& cuid,
                    const std::string& usedSecret) {
  if (session || !usedSecret.empty()) return;
  auto issued = state.keys.IssuedSecret(cuid);
  if (issued && !issued->empty()) state.keys.ForgetFetch(cuid);
}

// The data of a successful reply: encrypted under a fresh key when the caller holds the reply key,
// plain otherwise.
void PutData(ServiceState& state, const std::string& cuid, bool encryptable, const Json::Value& data, Json::Value& root,
             RecordedRequest& rec) {
  const bool encrypt =
      state.options.encryptReplies && encryptable && state.keys.StateOf(cuid) == KeyStore::ClientKey::Current;
  if (encrypt && EncryptInto(state, root, data))
    rec.encryptedReply = true;
  else if (!data.isNull())
    root["data"] = data;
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
        Reply(res, rec, wire::Envelope(kCodeBadParameter, "参数错误"));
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
  for (const auto& secret : SecretCandidates(state, ctx.session, ctx.cuid)) {
    if (crypto::Md5Hex(signed_ + secret + bodyConcat) != sign) continue;
    rec.signatureOk = true;
    NoteFreshStart(state, ctx.session, ctx.cuid, secret);
    break;
  }
  if (!state.options.checkSignatures) rec.signatureOk = true;
  if (!rec.signatureOk) {
    Reply(res, rec, wire::Envelope(kCodeBadSignature, kTextBadSignature));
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
    // "serviceTime" and "secret" stay beside the data, which is encrypted like any other.
    Json::Value root = wire::Envelope(kCodeOk, "success");
    Json::Value data(Json::objectValue);
    for (const auto& [k, v] : state.model.Config()) data[k] = v;
    root["serviceTime"] = Json::Int64(wire::NowMs());
    root["secret"] = ctx.session ? ctx.session->secret : state.keys.SecretFor(ctx.cuid);
    PutData(state, ctx.cuid, true, data, root, rec);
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
    PutData(state, ctx.cuid, call->endpoint.encryptable, reply.data, root, rec);
  }
  Reply(res, rec, root);
}

}  // namespace zu::demo
