// The customer-service queries (types 19, 68-71) and the storage credentials (type 213).
#include "state.h"
#include "support_endpoints.h"

namespace zu::demo {
namespace {

EndpointReply AuthCode(ServiceState&, const CallContext& ctx) {
  EndpointReply reply;
  // The session is read without a check, which relies on needsUser being true for this handler in
  // the table below.
  reply.data["authorizationCode"] = "auth-" + std::to_string(ctx.session->userId);
  return reply;
}

EndpointReply Note(ServiceState& state, const CallContext&) {
  const SupportDesk::Notice notice = state.support.GetNotice();
  EndpointReply reply;
  reply.data["code"] = notice.code;
  reply.data["msg"] = notice.msg;
  if (!notice.title.empty()) reply.data["title"] = notice.title;
  // Content goes along whenever there is a title, even when it is empty: title "A" with no content
  // sends "content" as "". With both empty, neither member is sent.
  if (!notice.content.empty() || !notice.title.empty()) reply.data["content"] = notice.content;
  return reply;
}

EndpointReply Apply(ServiceState& state, const CallContext& ctx) {
  // A parameter that was not sent comes as empty text, so an application without a ticket is still
  // recorded.
  const SupportDesk::Answer answer = state.support.Apply({ctx.Param("machineId"), ctx.Param("ticket")});
  // Whatever the non-zero code set for the queue is, the message stays the same; the code alone
  // tells the cases apart.
  if (answer.code != 0) return Fail(answer.code, "排队凭证已失效");
  EndpointReply reply;
  reply.data["code"] = 0;
  reply.data["count"] = answer.ahead;
  reply.data["ticket"] = answer.ticket;
  return reply;
}

EndpointReply CustomerVersion(ServiceState& state, const CallContext&) {
  EndpointReply reply;
  reply.data["code"] = 0;
  reply.data["customerVer"] = state.support.CustomerVersion();
  return reply;
}

EndpointReply LeaveMessageLimit(ServiceState& state, const CallContext&) {
  const auto [limited, text] = state.support.LeaveMessageLimit();
  EndpointReply reply;
  reply.data["limitNow"] = limited;
  reply.data["leaveMessageText"] = text;
  return reply;
}

EndpointReply StsToken(ServiceState& state, const CallContext&) {
  // Each call makes a new set. Sets given out earlier stay in the desk, so FindCredentials still
  // finds them.
  const StorageCredentials c = state.support.IssueCredentials();
  EndpointReply reply;
  reply.data["accessKeyId"] = c.accessKeyId;
  reply.data["secretAccessKey"] = c.secretAccessKey;
  reply.data["sessionToken"] = c.sessionToken;
  return reply;
}

}  // namespace

// The two flags of an entry are needsUser and encryptable. AuthCode must keep the first one true
// because it uses the session; the entries with false there can be called before sign-in, so their
// handlers must not touch ctx.session.
const std::map<std::string, Endpoint>& SupportEndpoints() {
  // Never destroyed, as Endpoints(): a request still served while the process ends finds it.
  static const auto& table = *new const std::map<std::string, Endpoint>{
      {kPathCustomerAuthCode, {AuthCode, true, true}},
      {kPathKefuNote, {Note, false, true}},
      {kPathKefuApply, {Apply, false, true}},
      {kPathCustomerVersion, {CustomerVersion, false, true}},
      {kPathKefuLimit, {LeaveMessageLimit, false, false}},
      {kPathStsToken, {StsToken, true, true}},
  };
  return table;
}

}  // namespace zu::demo
