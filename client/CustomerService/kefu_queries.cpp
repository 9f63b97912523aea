#include "CustomerService/kefu_queries.h"

#include <json/json.h>

#include "NetCore/data_manager.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "NetCore/service_data_manage.h"
#include "Util/json_read.h"
#include "Util/json_text.h"
#include "Util/kefu.h"
#include "Util/sys_info.h"

namespace cs {
namespace {

// The reply body as JSON; null for an empty or unreadable body.
Json::Value Body(const OPERATION_DATA& record) {
  Json::Value root;
  if (record.response.empty() || !util::ParseJson(record.response, root) || !root.isObject()) return Json::Value();
  return root;
}

// The answer's object: "response" of a decrypted reply, else "data"; null when neither is an object.
Json::Value Answer(const Json::Value& root) {
  if (root.isMember("response") && root["response"].isObject()) return root["response"];
  if (root.isMember("data") && root["data"].isObject()) return root["data"];
  return Json::Value();
}

int IntOf(const Json::Value& v, const char* key) { return util::json::IntOrTextOf(util::json::Member(v, key)); }
std::string TextOf(const Json::Value& v, const char* key) { return util::json::String(v, key); }

void Send(OPERATION_DATA& record, int type) {
  record.requestType = type;
  record.encrypt = true;
  record.post = true;
  CServiceDataManage::Instance()->SyncReq(&record);
}

}  // namespace

bool CheckAuthCode(std::string& error) {
  if (CDataManager::Instance()->CopyUserRecord().session.empty()) return true;
  OPERATION_DATA record(nullptr);
  Send(record, kReqCustomerAuthCode);
  if (record.resultCode == 0) return true;
  error = record.resultCode == -3 ? "抱歉，服务连接中断，请重试" : "抱歉，网络连接失败，请重试";
  return false;
}

bool GetNotice(std::string& content, std::string& title) {
  OPERATION_DATA record(nullptr);
  Send(record, kReqKefuNote);
  const Json::Value answer = Answer(Body(record));
  if (record.resultCode != 0 || answer.isNull()) return false;
  if (IntOf(answer, "code") != 0) {
    content = TextOf(answer, "msg");
    title.clear();
    return true;
  }
  if (!answer.isMember("content") || !answer.isMember("title")) return false;
  content = TextOf(answer, "content");
  title = TextOf(answer, "title");
  return true;
}

bool IsNewCustomerService() {
  OPERATION_DATA record(nullptr);
  record.post = false;
  Send(record, kReqCustomerVersion);
  const Json::Value answer = Answer(Body(record));
  return record.resultCode == 0 && !answer.isNull() && IntOf(answer, "code") == 0 && IntOf(answer, "customerVer") == 1;
}

bool ApplyQueue(int& code, std::string& message) {
  OPERATION_DATA record(nullptr);
  record.AddParam("machineId", util::CSysInfo::Instance()->GetMachineId());
  record.AddParam("ticket", util::kefu::Instance()->GetTicket());
  Send(record, kReqKefuApply);
  const Json::Value root = Body(record);
  if (root.isNull()) return false;
  if (record.resultCode != 0) {
    code = IntOf(root, "code");
    if (code != 0) {
      if (code != kQueueTicketExpired) message = TextOf(root, "msg");
      return false;
    }
  }
  const Json::Value answer = Answer(root);
  if (answer.isNull()) return false;
  code = IntOf(answer, "code");
  if (code != 0) {
    message = TextOf(answer, "msg");
    return false;
  }
  if (!answer.isMember("count")) return false;
  util::kefu::Instance()->SetTicket(TextOf(answer, "ticket"));
  return IntOf(answer, "count") == 0;
}

void ClearTicket() { util::kefu::Instance()->SetTicket(""); }

bool GetLeaveMessageLimit(std::string& text) {
  OPERATION_DATA record(nullptr);
  record.useEncryptKey = false;
  Send(record, kReqKefuIsLimitNow);
  const Json::Value answer = Answer(Body(record));
  if (record.resultCode != 0 || answer.isNull()) return false;
  if (util::json::Bool(answer, "limitNow")) text = TextOf(answer, "leaveMessageText");
  return true;
}

}  // namespace cs
