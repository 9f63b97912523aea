#include "NetCore/curl_helper.h"

#include <curl/curl.h>
#include <json/json.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "NetCore/data_manager.h"
#include "NetCore/net_env.h"
#include "RequestRecord/operation_data.h"
#include "Util/curl_sink.h"
#include "Util/http_transfer.h"
#include "Util/json_read.h"
#include "Util/json_text.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/report.h"
#include "Log/yx_log.h"
#include "Util/language.h"
#include "Util/time_util.h"
#include "RequestRecord/request_types.h"

namespace {

size_t WriteFileCallback(char* data, size_t size, size_t count, void* user) {
  FILE* f = static_cast<FILE*>(user);
  if (!f) return 0;  // libcurl ends the transfer with its write error
  return fwrite(data, size, count, f) * size;
}

}  // namespace

size_t CurlHelper::HeaderCallback(char* data, size_t size, size_t count, void* user) {
  size_t n = size * count;
  if (user && n >= 5 && std::memcmp(data, "HTTP/", 5) == 0) static_cast<CurlHelper*>(user)->responseSeen = true;
  return n;
}

void CurlHelper::ResultCodeText(std::string& out, int code, int number) {
  const char* id;
  bool withNumber = false;
  int shown = number;
  switch (code) {
    case 0: id = "id_text_operate_succ"; break;
    case -1: id = "id_text_data_err"; break;
    case -2:
      id = "id_text_connect_srv_fail";
      withNumber = true;
      break;
    case -3:
      id = "id_text_srv_exception";
      withNumber = true;
      break;
    case 3: id = "id_text_low_ver"; break;
    case 4: id = "id_text_not_bind_phone"; break;
    case 120006: id = "id_text_login_unused"; break;
    default:
      id = "id_text_unkown_err";
      withNumber = true;
      shown = code;
      break;
  }
  std::string text = util::LookupText(id);
  char buf[512];
  if (withNumber)
    std::snprintf(buf, sizeof buf, "%s errorCode: %d", text.c_str(), shown);
  else
    std::snprintf(buf, sizeof buf, "%s", text.c_str());
  out = buf;
}

void CurlHelper::CorrectClock(int64_t serverTimeMs) {
  if (serverTimeMs <= 0) return;
  CDataManager::Instance()->SetServerTimeOffset(serverTimeMs - util::time::Instance()->GetTimeMs());
}

int CurlHelper::MarkUnreadable(OPERATION_DATA* record) {
  if (!record) return -1;
  record->resultCode = -1;
  record->message = kUnreadableReplyText;
  return -1;
}

int CurlHelper::ParseResultCode(OPERATION_DATA* record) {
  if (!record) return -1;
  Json::Value root;
  const bool readable = util::ParseJson(record->response, root) && root.isObject();
  return ParseResultCode(record, readable ? &root : nullptr);
}

namespace {
// A maintenance answer carries its notice in "data": whether it has a picture and link, the picture, the link,
// the message and the link's text, in the record's five result texts in that order.
void ReadMaintenanceNotice(OPERATION_DATA& record, const Json::Value& root) {
  const Json::Value& data = root["data"];
  if (!data.isObject()) return;
  const char* keys[5] = {"hasLink", "imageUrl", "linkUrl", "message", "linkText"};
  for (int i = 0; i < 5; ++i) {
    const Json::Value& v = data[keys[i]];
    record.resultText[i] = v.isString()  ? v.asString()
                           : v.isInt64() ? std::to_string(v.asInt64())
                           : v.isBool()  ? std::string(v.asBool() ? "1" : "0")
                                         : std::string();
  }
}
}  // namespace

int CurlHelper::ParseResultCode(OPERATION_DATA* record, const Json::Value* reply) {
  if (!record) return -1;
  if (!reply || !reply->isObject()) return MarkUnreadable(record);
  const Json::Value& root = *reply;
  const Json::Value& ts = root["ts"];
  if (ts.isInt64()) CDataManager::Instance()->SetServerTs(ts.asInt64());
  const Json::Value* codeValue = nullptr;
  if (root["code"].isInt() || root["code"].isInt64())
    codeValue = &root["code"];
  else if (root["resultCode"].isInt() || root["resultCode"].isInt64())
    codeValue = &root["resultCode"];
  if (!codeValue) {
    YXLOG(3, "%d error, %s", record->requestType, net::MaskSecrets(record->response).c_str());
    return MarkUnreadable(record);
  }
  int c = static_cast<int>(codeValue->asInt64());
  if (c == 1100014) {
    const Json::Value& st = root["serverTime"];
    if (st.isInt64() && st.asInt64() > 0) CorrectClock(st.asInt64());
  }
  record->resultCode = c;
  if (c == -8888) ReadMaintenanceNotice(*record, root);
  if (record->encrypt) {
    const Json::Value& msg = root["msg"];
    record->message = msg.isString() ? msg.asString() : (msg.isNull() ? std::string() : msg.toStyledString());
  } else if (root["resultInfo"].isString()) {
    record->message = util::json::String(root, "resultInfo");
  }
  return c;
}

int CurlRequest::Finish(std::string& out, const std::string& url, int curlCode, long status, const std::string& reply,
                        const char* func) {
  lastCurlCode_ = curlCode;
  if (curlCode == CURLE_ABORTED_BY_CALLBACK) {
    out.clear();
    return -5;
  }
  if (curlCode != CURLE_OK) {
    YXLOG(3, "%s, %d, %s", url.c_str(), curlCode, net::MaskSecrets(reply).c_str());
    (void)func;
    out = ResultCodeText(-2, curlCode);
    return -2;
  }
  if (status != 200) {
    YXLOG(3, "%s, %ld, %s", url.c_str(), status, net::MaskSecrets(reply).c_str());
    out = ResultCodeText(-3, static_cast<int>(status));
    return -3;
  }
  out = reply;
  return 0;
}

util::TransferOptions CurlRequest::Options() const {
  util::TransferOptions o;
  o.connectTimeoutSeconds = connectTimeout;
  o.timeoutSeconds = timeout;
  o.abortAtExit = true;
  return o;
}

void CurlRequest::Prepare(void* curl, const std::string& url, curl_slist* headers) {
  responseSeen = false;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, HeaderCallback);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, static_cast<CurlHelper*>(this));
}

std::string CurlRequest::SavePath() const {
  return saveKind == kReqHeadImage ? util::Path::Instance()->GetUserHeadImagePath()
                                   : util::Path::Instance()->GetTestImagePath();
}

namespace {
// The HTTP status of a finished transfer; a transfer that got none counts as 200.
long StatusOf(const util::HttpTransfer& transfer) {
  const long status = transfer.Status();
  return status == 0 ? 200 : status;
}
}  // namespace

int CurlRequest::PostRequest(std::string& out, const std::string& url, const std::string& body,
                             struct curl_slist* headers, struct curl_mime* form) {
  if (url.empty()) return -1;
  util::HttpTransfer transfer(Options());
  if (!transfer) return -1;
  CURL* curl = transfer.Handle();
  std::string reply;
  Prepare(curl, url, headers);
  if (saveToFile) {
    outFile = std::fopen(util::os::NativePath(SavePath()).c_str(), "wb");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteFileCallback);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, outFile);
  } else {
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, util::AppendToString);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
  }
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  if (form) curl_easy_setopt(curl, CURLOPT_MIMEPOST, form);
  if (!body.empty()) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
  } else if (!form) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, 0L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
  }
  const int rc = transfer.Perform();
  if (outFile) {
    std::fclose(outFile);
    outFile = nullptr;
  }
  return Finish(out, url, rc, StatusOf(transfer), reply, "CurlRequest::PostRequest");
}

int CurlRequest::GetRequest(std::string& out, const std::string& url, struct curl_slist* headers) {
  if (url.empty()) return -1;
  util::HttpTransfer transfer(Options());
  if (!transfer) return -1;
  CURL* curl = transfer.Handle();
  std::string reply;
  Prepare(curl, url, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, util::AppendToString);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
  const int rc = transfer.Perform();
  const long status = StatusOf(transfer);
  char* type = nullptr;
  curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
  std::string contentType = type ? type : "";
  int result = Finish(out, url, rc, status, reply, "CurlRequest::GetRequest");
  if (result != 0 || !saveToFile) return result;
  if (contentType.find("application/json") != std::string::npos) {
    Json::Value root;
    if (util::ParseJson(reply, root) && root.isObject()) {
      out = root["msg"].isString() ? root["msg"].asString() : std::string();
      return 1106025;
    }
  }
  FILE* f = std::fopen(util::os::NativePath(SavePath()).c_str(), "wb");
  if (!f) {
    YXLOG(3, "无法创建文件\n");
  } else {
    std::fwrite(reply.data(), 1, reply.size(), f);
    std::fclose(f);
  }
  out.clear();
  return 0;
}
