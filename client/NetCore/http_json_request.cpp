#include "NetCore/http_json_request.h"

#include <curl/curl.h>

#include <cstdio>
#include <map>
#include <memory>

#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "NetCore/net_env.h"
#include "RequestRecord/operation_data.h"
#include "Util/algorithm.h"
#include "Util/curl_sink.h"
#include "Util/http_transfer.h"
#include "Util/json_read.h"
#include "Util/json_text.h"
#include "Util/text_convert.h"
#include "Util/time_util.h"
#include "Log/yx_log.h"
#include "Util/deployment.h"
#include "Util/settings.h"
#include "Util/sys_info.h"

int HttpJsonRequest::BuildUrl(std::string& out, OPERATION_DATA* r) {
  out.clear();
  if (!r) return -1;
  if (!r->fullUrl.empty()) {
    out = r->fullUrl;
    return 0;
  }
  out = r->baseUrl;
  std::string endpoint;
  if (r->baseUrl.empty())
    util::Interface::Instance()->GetFullUrl(endpoint, r->requestType, r->altEndpoint);
  else
    util::Interface::Instance()->GetEndpointPath(endpoint, r->requestType);
  out += endpoint + r->pathSuffix;
  return 0;
}

int HttpJsonRequest::EncryptText(std::string& out, const std::string& text) {
  out.clear();
  if (text.empty()) return -1;
  // Without keys held the body and query are still encrypted under the session key.
  util::algorithm::Instance()->EnsureSessionKey();
  out = util::algorithm::Instance()->AesEncryptBase64(::UrlEncode(text));
  return out.empty() ? -1 : 0;
}

int HttpJsonRequest::BuildQuery(std::string& query, std::string& sign, OPERATION_DATA* r, std::string* plain) {
  query.clear();
  sign.clear();
  if (!r) return -1;
  CDataManager* dm = CDataManager::Instance();
  UserRecord user = dm->CopyUserRecord();
  std::string channel = util::regedit::Instance()->GetChannelId();
  std::map<std::string, std::string> m;
  auto put = [&m](const std::string& k, const std::string& v) { m.emplace(k, v); };
  put("source", channel);
  put("client", "win_zupro");
  put("version", util::Interface::Instance()->GetVersionCode());
  put("userId", std::to_string(user.userId));
  put("sessionId", user.session);
  put("clientId", "100000001");
  put("platform", "11");
  put("v", util::Interface::Instance()->GetVersion());
  put("channelCode", channel);
  put("sysVersion", util::CSysInfo::Instance()->GetSystemName());
  put("accessToken", user.accessToken);
  put("cuid", util::CSysInfo::Instance()->GetMachineId());
  put("timestamp", std::to_string(util::time::Instance()->GetTimeMs() + dm->GetServerTimeOffset()));
  put("times", std::to_string(GetCurrentTimeMs()));
  for (int i = 0; i + 1 < r->paramCount; i += 2) put(r->params[i], r->params[i + 1]);
  std::string joined;
  for (const auto& [k, v] : m) {
    if (k.empty()) continue;
    if (!joined.empty()) joined += "&";
    joined += AnsiToUtf8(k) + "=" + AnsiToUtf8(v);
  }
  if (joined.empty()) return -1;
  std::string md5 = util::algorithm::Instance()->Md5Hex(joined + r->jsonTarget +
                                                        util::deployment::Value(util::deployment::kClientSignSalt));
  sign = md5.size() >= 24 ? md5.substr(8, 16) : std::string();
  joined += "&cliSign=" + sign;
  if (plain) *plain = joined;
  std::string enc;
  if (EncryptText(enc, joined) != 0) return -1;
  query = "encryptData=" + enc;
  return 0;
}

int HttpJsonRequest::BuildBody(std::string& out, const std::string& sign, OPERATION_DATA* r) {
  out.clear();
  if (sign.empty() || !r) return -1;
  std::string enc;
  if (EncryptText(enc, r->jsonTarget) != 0) return -1;
  out = "encryptData=" + enc;
  return 0;
}

int HttpJsonRequest::Send(OPERATION_DATA* r) {
  if (!r || r->jsonTarget.empty()) return -1;
  if (!r->jsonTarget.empty() && r->jsonTarget.back() == '\n') r->jsonTarget.pop_back();
  std::string url;
  BuildUrl(url, r);
  // The key announcement makes the session key first, so the first request
  // already encrypts under the key it announces.
  CDataManager* dm = CDataManager::Instance();
  std::string privateKey = dm->GetPrivateKey();
  std::string publicKey = dm->GetPublicKey();
  std::string keyHeader;
  if (!privateKey.empty() && !publicKey.empty()) keyHeader = util::algorithm::Instance()->RsaPublicEncrypt(publicKey);
  std::string query, sign;
  if (BuildQuery(query, sign, r) != 0) return -1;
  // Base64 inside the URL is percent-encoded so '+' is not read as a blank.
  url += "?encryptData=" + ::UrlEncode(query.substr(std::string("encryptData=").size()));
  std::string body;
  if (BuildBody(body, sign, r) != 0) return -1;

  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, "Expect:");
  headers = curl_slist_append(headers, "Content-Type:application/json;");
  if (!privateKey.empty() && !publicKey.empty()) {
    headers = curl_slist_append(headers, ("QTX-ENCRYPT-KEY:" + keyHeader).c_str());
    headers = curl_slist_append(headers, "QTX-ENCRYPT-TYPE:AES");
    headers = curl_slist_append(headers, "QTX-ENCRYPT-RESPONSE:true");
  }
  util::TransferOptions options;
  options.timeoutSeconds = static_cast<long>(r->EffectiveTimeout());
  std::string reply;
  int rc;
  long status;
  {
    util::HttpTransfer transfer(options);
    if (!transfer) {
      curl_slist_free_all(headers);
      return -1;
    }
    CURL* curl = transfer.Handle();
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, util::AppendToString);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CurlHelper::HeaderCallback);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, static_cast<CurlHelper*>(this));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    rc = transfer.Perform();
    status = transfer.Status();
  }
  curl_slist_free_all(headers);
  char buf[128];
  if (rc != CURLE_OK) {
    std::snprintf(buf, sizeof buf, "连接服务器失败! errorCode: %d", static_cast<int>(rc));
    r->message = buf;
    r->resultCode = static_cast<int>(rc);
    return static_cast<int>(rc);
  }
  if (status == 200) {
    int result = -1;
    try {
      result = ParseReply(r, reply);
    } catch (const std::exception& ex) {
      YXLOG(3, "%d, %s", r->requestType, ex.what());
      result = MarkUnreadable(r);
    }
    r->resultCode = result;
    return result;
  }
  std::snprintf(buf, sizeof buf, "网络异常! errorCode: %d", static_cast<int>(status));
  r->message = buf;
  r->resultCode = static_cast<int>(status);
  ReadErrorResponse(r, reply);
  return static_cast<int>(status);
}

int HttpJsonRequest::ParseReply(OPERATION_DATA* r, const std::string& reply) {
  Json::Value root;
  if (!util::ParseJson(reply, root) || !root.isObject()) return MarkUnreadable(r);
  const Json::Value& code = root["code"];
  bool intCode = code.isInt();
  bool int64NonZero = code.isInt64() && code.asInt64() != 0;
  if (!intCode && !int64NonZero) return MarkUnreadable(r);
  int c = intCode ? code.asInt() : static_cast<int>(code.asInt64());
  if (c != 0) {
    if (c == 1100014 && root["serverTime"].isInt64() && root["serverTime"].asInt64() > 0)
      CorrectClock(util::json::Int64(root, "serverTime"));
    r->resultCode = c;
    if (root["msg"].isString()) r->message = Utf8ToAnsi(root["msg"].asString());
    return -1;
  }
  std::string data, wrapped;
  if (root["response"].isString()) {
    data = util::json::String(root, "response");
    wrapped = root["secretKey"].isString() ? root["secretKey"].asString() : std::string();
  }
  if (root["resultInfo"].isString()) {
    data = util::json::String(root, "resultInfo");
    wrapped = root["secretKey"].isString() ? root["secretKey"].asString() : std::string();
  }
  if (!wrapped.empty()) {
    std::string plain =
        util::algorithm::Instance()->AesDecryptBase64(data, wrapped, CDataManager::Instance()->GetPrivateKey());
    r->response = Utf8ToAnsi(plain);
  }
  if (!HasParser(r->requestType)) return 0;
  if (root["response"].isObject()) return RunParser(r->requestType, r, root["response"]);
  if (root["resultInfo"].isObject()) return RunParser(r->requestType, r, root["resultInfo"]);
  return 0;
}

void HttpJsonRequest::ReadErrorResponse(OPERATION_DATA* r, const std::string& reply) {
  if (reply.empty()) return;
  try {
    Json::Value root;
    if (!util::ParseJson(reply, root)) return;
    r->resultCode = util::json::Int(root, "code");
    r->message = Utf8ToAnsi(util::json::String(root, "msg"));
  } catch (const std::exception& ex) {
    YXLOG(3, "%s", ex.what());
  }
}
