#include "NetCore/http_request.h"

#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <utility>

#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "NetCore/net_env.h"
#include "RequestRecord/operation_data.h"
#include "Util/json_read.h"
#include "Util/json_text.h"
#include "Util/settings.h"
#include "win/window.h"
#include "Log/yx_log.h"
#include "Util/algorithm.h"
#include "Util/language.h"
#include "Util/sys_info.h"
#include "Util/text_convert.h"
#include "Util/time_util.h"
#include "Util/window_messages.h"
#include "RequestRecord/request_types.h"

namespace {

// The data part of a reply: "data", else the decrypted "response" or "resultInfo".
Json::Value ReplyData(const Json::Value& root) {
  const Json::Value& data = root["data"];
  if (!data.isNull()) return data;
  for (const char* member : {"response", "resultInfo"}) {
    if (root[member].isObject() || root[member].isArray()) return root[member];
  }
  return data;
}

struct HeaderList {
  curl_slist* list = nullptr;
  void Add(const std::string& h) { list = curl_slist_append(list, h.c_str()); }
  ~HeaderList() { curl_slist_free_all(list); }
};

}  // namespace

bool HttpRequest::Build(const OPERATION_DATA& record, Built& out) {
  CDataManager* dm = CDataManager::Instance();
  UserRecord user = dm->CopyUserRecord();
  std::map<std::string, std::string> common;
  common["clientType"] = "win";
  common["versionName"] = util::Interface::Instance()->GetVersion();
  common["versionNo"] = util::Interface::Instance()->GetVersionCode();
  common["cuid"] = util::CSysInfo::Instance()->GetMachineId();
  common["channelCode"] = "googleplay";
  common["userSource"] = "origin";
  common["time"] = std::to_string(util::time::Instance()->GetTimeMs() + dm->GetServerTimeOffset());
  common["lang"] = GetCurrentLanguageCode();

  std::string bodyConcat;
  out.body.clear();
  if (record.post) {
    std::map<std::string, std::string> body;
    body["userId"] = std::to_string(user.userId);
    for (int i = 0; i + 1 < record.paramCount; i += 2) body[record.params[i]] = record.params[i + 1];
    Json::Value obj(Json::objectValue);
    for (const auto& [k, v] : body) {
      obj[k] = v;
      bodyConcat += k + v;
    }
    out.body = util::CompactJson(obj);
  } else {
    for (int i = 0; i + 1 < record.paramCount; i += 2) common[record.params[i]] = record.params[i + 1];
  }

  std::string queryConcat;
  out.query.clear();
  for (const auto& [k, v] : common) {
    if (!out.query.empty()) out.query += "&";
    out.query += ::UrlEncode(k) + "=" + ::UrlEncode(v);
    queryConcat += k + v;
  }
  out.sign = util::algorithm::Instance()->Md5Hex(queryConcat + dm->GetSecret() + bodyConcat);

  if (!record.fullUrl.empty()) {
    out.url = record.fullUrl + (record.fullUrl.find('?') == std::string::npos ? "?" : "&") + out.query;
    return true;
  }
  std::string endpoint;
  if (!record.baseUrl.empty()) {
    util::Interface::Instance()->GetEndpointPath(endpoint, record.requestType);
    if (endpoint.empty()) return false;
    endpoint = record.baseUrl + endpoint;
  } else {
    util::Interface::Instance()->GetFullUrl(endpoint, record.requestType, record.altEndpoint);
    if (endpoint.empty()) return false;
  }
  out.url = endpoint + record.pathSuffix + "?" + out.query;
  return true;
}

int HttpRequest::Req(OPERATION_DATA* record) {
  if (!record) return -1;
  return ZuReq(record);
}

int HttpRequest::ZuReq(OPERATION_DATA* record) { return Send(record, true); }

int HttpRequest::Send(OPERATION_DATA* record, bool allowKeyResend) {
  Built built;
  if (!Build(*record, built)) {
    record->resultCode = -1;
    record->message = ResultCodeText(-1, 0);
    return -1;
  }
  HeaderList headers;
  headers.Add("Expect:");
  headers.Add("Content-Type:application/json");
  headers.Add("Accept-Charset: utf-8");
  headers.Add("Content-Type: application/x-www-form-urlencoded; charset=utf-8");
  if (record->requestType == 185) headers.Add("Content-Type:application/x-www-form-urlencoded;");
  headers.Add("sessionId:" + CDataManager::Instance()->CopyUserRecord().session);
  headers.Add("x-sign:" + built.sign);

  CurlRequest transfer(30, record->EffectiveTimeout());
  // Only GETs (pictures) go to the picture file; a POST reply stays text.
  transfer.saveToFile = record->noParse && !record->post;
  transfer.saveKind = record->requestType;
  std::string reply;
  int rc = record->post ? transfer.PostRequest(reply, built.url, built.body, headers.list, nullptr)
                        : transfer.GetRequest(reply, built.url, headers.list);
  if (rc != 0 && rc != -5 && rc != 1106025) {
    record->message = reply;
    record->resultCode = rc;
    return rc;
  }
  if (rc == 1106025) {
    record->message = reply;
    record->resultCode = rc;
    return rc;
  }
  record->response = std::move(reply);
  // Parsed once, when decryption or the envelope will read it.
  const bool decrypts = record->requestType != kReqAuthEncryptKey && record->encrypt && record->useEncryptKey;
  Json::Value root;
  Json::Value* parsed = decrypts || !record->noParse ? ParseReplyText(*record, root) : nullptr;
  bool readable = false;
  try {
    readable = Decrypt(record, parsed);
  } catch (const std::exception& ex) {
    YXLOG(3, "%s, %s", net::MaskSecrets(built.url).c_str(), ex.what());
    record->answerPending = 0;
    return MarkUnreadable(record);
  }
  if (!readable && allowKeyResend && record->useEncryptKey) {
    record->useEncryptKey = false;
    return Send(record, false);
  }
  record->answerPending = 0;
  if ((YxLog::Instance()->Level() <= 0)) {
    YXLOG(0, "\n url:%s\n body:%s\n response:%s", net::MaskSecrets(built.url).c_str(),
          net::MaskSecrets(built.body).c_str(), net::MaskSecrets(record->response).c_str());
  }
  if (record->noParse) {
    record->resultCode = 0;
    return 0;
  }
  return ReadEnvelope(record, parsed, built.url);
}

int HttpRequest::ReadReply(OPERATION_DATA* record) {
  if (!record) return -1;
  Json::Value root;
  return ReadEnvelope(record, ParseReplyText(*record, root), record->fullUrl);
}

Json::Value* HttpRequest::ParseReplyText(const OPERATION_DATA& record, Json::Value& root) {
  return util::ParseJson(record.response, root) && root.isObject() ? &root : nullptr;
}

int HttpRequest::ReadEnvelope(OPERATION_DATA* record, Json::Value* root, const std::string& url) {
  try {
    const int code = ParseResultCode(record, root);
    if (code != 0) {
      if (code == 1100001) {
        record->message.clear();
        HWND main = net::MainWindow();
        if (main) PostMessageW(main, kMsgSessionInvalid, 1, 0);
      } else if (record->message.empty() && code != -1) {
        record->message = ResultCodeText(code, 0);
      }
    } else {
      const std::string successText = record->message;
      record->resultCode = record->requestType == kReqSysConfig ? ReadConfig(*root) : ParseResult(record, *root);
      // A success whose data cannot be read fails here: the service's own text ("ok") is no reason to show.
      if (record->resultCode != 0 && record->message == successText) record->message = kUnreadableReplyText;
    }
  } catch (const std::exception& ex) {
    YXLOG(3, "%s, %s, %s", net::MaskSecrets(url).c_str(), net::MaskSecrets(record->response).c_str(), ex.what());
    // A reply that could not be read never reaches the window as a success.
    MarkUnreadable(record);
  }
  if (record->resultCode == 1100014) record->message = "检测本地时间异常导致服务失效，请重启客户端再试。";
  if (record->requestType == kReqLoginKey && record->resultCode != 0) net::OpenLoginFailedPage(url, record->response);
  return record->resultCode;
}

bool HttpRequest::Decrypt(OPERATION_DATA* record, Json::Value* reply) {
  if (record->requestType == kReqAuthEncryptKey || !record->encrypt || !record->useEncryptKey) return true;
  if (!reply) {
    YXLOG(3, "data error, %s, response=%s", "not json", net::MaskSecrets(record->response).c_str());
    return false;
  }
  Json::Value& root = *reply;
  const Json::Value& secretKey = std::as_const(root)["secretKey"];
  if (!secretKey.isString()) return true;  // a plain reply
  const char* member = std::as_const(root)["response"].isString()
                           ? "response"
                           : (std::as_const(root)["resultInfo"].isString() ? "resultInfo" : nullptr);
  if (!member) return true;
  std::string plain = util::algorithm::Instance()->AesDecryptBase64(root[member].asString(), secretKey.asString(),
                                                                    CDataManager::Instance()->GetPrivateKey());
  Json::Value inner;
  if (plain.empty() || !util::ParseJson(plain, inner)) {
    YXLOG(3, "data error, %s, response=%s", "decrypt failed", net::MaskSecrets(record->response).c_str());
    return false;
  }
  root[member].swap(inner);
  root.removeMember("secretKey");
  record->response = util::CompactJson(root);
  return true;
}

namespace {
// A member without adding it when missing.
Json::Value* MemberOf(Json::Value& object, const char* name) {
  return const_cast<Json::Value*>(object.find(name, name + std::strlen(name)));
}
}  // namespace

int HttpRequest::ParseResult(OPERATION_DATA* record, Json::Value& root) {
  if (!HasParser(record->requestType)) return 0;
  if (!record->parse) return 0;
  Json::Value none;
  Json::Value* data = MemberOf(root, "data");
  if (!data || data->isNull()) {
    data = &none;
    for (const char* name : {"response", "resultInfo"}) {
      Json::Value* v = MemberOf(root, name);
      if (v && (v->isObject() || v->isArray())) {
        data = v;
        break;
      }
    }
  }
  WholeReplyScope whole(*this, root);
  return RunParser(record->requestType, record, *data);
}

int HttpRequest::ReadConfig(const Json::Value& root) {
  // An encrypted reply carries its data in the decrypted member, as for the other parsers.
  const Json::Value data = ReplyData(root);
  CDataManager* dm = CDataManager::Instance();
  dm->SetConfigRecord(util::CompactJson(data));
  if (data.isObject()) {
    for (const auto& name : data.getMemberNames()) {
      const Json::Value& v = data[name];
      if (v.isString())
        CfgDtMgr::Instance()->Set(name, v.asString());
      else if (v.isNumeric() || v.isBool())
        CfgDtMgr::Instance()->Set(name, v.asString());
    }
    for (const auto& e : data["configList"]) {
      if (e["configCode"].isString())
        CfgDtMgr::Instance()->Set(util::json::String(e, "configCode"), util::json::String(e, "configValue"));
    }
  }
  if (root["serviceTime"].isInt64()) CorrectClock(root["serviceTime"].asInt64());
  if (root["secret"].isString()) dm->SetSecret(root["secret"].asString());
  return 0;
}
