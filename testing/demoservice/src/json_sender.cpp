// The JSON sender's form: query and body encrypted under a key announced in QTX-ENCRYPT-KEY, cliSign.
#include <httplib.h>

#include "crypto.h"
#include "state.h"
#include "wire.h"

namespace zu::demo {

void ServeJsonSender(ServiceState& state, const httplib::Request& req, httplib::Response& res, RecordedRequest& rec) {
  auto undecryptable = [&] { Reply(res, rec, wire::Envelope(kCodeUndecryptable, "请求解密失败，请重试")); };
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
    Reply(res, rec, wire::Envelope(kCodeBadSignature, kTextBadSignature));
    return;
  }
  const std::string joined = queryText->substr(0, at);
  const std::string sign = queryText->substr(at + marker.size());
  rec.signatureOk = !state.options.checkSignatures ||
                    crypto::Md5Hex(joined + *jsonText + state.options.clientSalt).substr(8, 16) == sign;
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
    Reply(res, rec, wire::Envelope(kCodeBadSignature, kTextBadSignature));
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

  std::optional<EndpointCall> call = RunEndpoint(state, ctx, rec.path, res, rec);
  if (!call) return;
  const EndpointReply& reply = call->reply;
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

}  // namespace zu::demo
