#include "NetCore/http_upload_request.h"

#include <curl/curl.h>
#include <json/json.h>

#include <chrono>
#include <fstream>
#include <memory>

#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "NetCore/net_env.h"
#include "RequestRecord/operation_data.h"
#include "Util/curl_sink.h"
#include "Util/http_transfer.h"
#include "Util/json_read.h"
#include "Util/json_text.h"
#include "Util/os_seam.h"
#include "Util/text_convert.h"
#include "Log/yx_log.h"
#include "Util/language.h"
#include "Util/sys_info.h"
#include "Util/time_util.h"
#include "RequestRecord/request_types.h"

namespace {

int CancelProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

std::map<std::string, std::string> CommonFields() {
  CDataManager* dm = CDataManager::Instance();
  std::map<std::string, std::string> m;
  m["clientType"] = "win";
  m["versionNo"] = util::Interface::Instance()->GetVersionCode();
  m["cuid"] = util::CSysInfo::Instance()->GetMachineId();
  m["channelCode"] = "googleplay";
  m["userSource"] = "origin";
  m["versionName"] = util::Interface::Instance()->GetVersion();
  m["userId"] = std::to_string(dm->CopyUserRecord().userId);
  m["time"] = std::to_string(util::time::Instance()->GetTimeMs() + dm->GetServerTimeOffset());
  m["lang"] = GetCurrentLanguageCode();
  return m;
}

std::string CommonQuery() {
  std::string q;
  for (const auto& [k, v] : CommonFields()) q += (q.empty() ? "" : "&") + ::UrlEncode(k) + "=" + ::UrlEncode(v);
  return q;
}

bool CancelSet(OPERATION_DATA* r) {
  if (r->result.IsType<std::atomic<bool>*>()) {
    auto* f = r->result.AnyCast<std::atomic<bool>*>();
    return f && f->load();
  }
  if (r->result.IsType<bool*>()) {
    bool* f = r->result.AnyCast<bool*>();
    return f && *f;
  }
  return false;
}

}  // namespace

int HttpUploadRequest::UploadFile(bool& done, std::string& reply, const std::string& url,
                                  const std::map<std::string, std::string>& fields, const std::string& fileName,
                                  const std::string& chunk, int64_t maxSendSpeed) {
  done = false;
  reply.clear();
  if (url.empty()) return -1;
  util::TransferOptions options;
  options.connectTimeoutSeconds = 1000;
  curl_mime* form = nullptr;
  curl_slist* headers = nullptr;
  int rc;
  long status;
  {
    util::HttpTransfer transfer(options);
    if (!transfer) return -1;
    CURL* curl = transfer.Handle();
    std::string fullUrl = url + (url.find('?') == std::string::npos ? "?" : "&") + CommonQuery();
    form = curl_mime_init(curl);
    auto addField = [form](const std::string& name, const std::string& value) {
      curl_mimepart* part = curl_mime_addpart(form);
      curl_mime_name(part, name.c_str());
      curl_mime_data(part, value.data(), value.size());
    };
    for (const auto& [k, v] : fields) addField(k, v);
    for (const auto& [k, v] : CommonFields()) addField(k, v);
    curl_mimepart* file = curl_mime_addpart(form);
    curl_mime_name(file, "fileData");
    curl_mime_data(file, chunk.data(), chunk.size());
    curl_mime_filename(file, fileName.c_str());
    curl_mime_type(file, "application/octet-stream");

    headers = curl_slist_append(nullptr, "Expect:");
    headers = curl_slist_append(headers, ("sessionId:" + CDataManager::Instance()->CopyUserRecord().session).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, fullUrl.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, form);
    curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
    if (maxSendSpeed > 0) curl_easy_setopt(curl, CURLOPT_MAX_SEND_SPEED_LARGE, static_cast<curl_off_t>(maxSendSpeed));
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CancelProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancel);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, util::AppendToString);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    rc = transfer.Perform();
    status = transfer.Status();
  }
  curl_mime_free(form);
  curl_slist_free_all(headers);
  if (rc != CURLE_OK) {
    YXLOG(3, "%s, %d", url.c_str(), static_cast<int>(rc));
    return -2;
  }
  if (status != 200) {
    YXLOG(3, "%s, %ld", url.c_str(), status);
    return static_cast<int>(status);
  }
  Json::Value root;
  if (!util::ParseJson(reply, root) || !root.isObject()) return -1;
  const Json::Value& code = util::json::Member(util::json::Member(root, "data"), "uploadCode");
  if (!code.isInt()) return -1;
  if (code.asInt() == 0 || code.asInt() == 230002) {
    done = code.asInt() == 0;
    return 0;
  }
  return -1;
}

int HttpUploadRequest::UploadRecordFile(OPERATION_DATA* r) {
  if (!r) return -1;
  auto fail = [r](int code, const std::string& text) {
    r->resultCode = code;
    r->message = text;
    return code;
  };
  std::string path = util::os::NativePath(W2U(r->wideText));
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return fail(-1, util::LookupText("id_text_file_open_failed"));
  int64_t size = static_cast<int64_t>(in.tellg());
  if (size <= 0) return fail(-1, util::LookupText("id_text_empty_file_upload"));
  if (size > kMaxFileSize) return fail(-1, util::LookupText("id_text_upload_out_2g"));
  std::string endpoint;
  util::Interface::Instance()->GetEndpointPath(endpoint, kReqResumeUpload);
  if (r->baseUrl.empty()) return fail(-1, "data url error");
  std::string url = r->baseUrl + endpoint;
  std::string fileName = path.substr(path.find_last_of('/') + 1);
  std::map<std::string, std::string> params;
  for (int i = 0; i + 1 < r->paramCount; i += 2) params[r->params[i]] = r->params[i + 1];

  const int64_t chunks = (size + kChunkSize - 1) / kChunkSize;
  int retries = 0;
  auto started = std::chrono::steady_clock::now();
  int64_t sent = 0;
  for (int64_t index = 0; index < chunks;) {
    if (CancelSet(r)) return fail(1106026, std::string());
    int64_t offset = index * kChunkSize;
    int64_t length = std::min(kChunkSize, size - offset);
    std::string chunk(static_cast<size_t>(length), '\0');
    in.seekg(offset);
    if (!in.read(chunk.data(), length)) return fail(-1, util::LookupText("id_text_file_read_error"));
    std::map<std::string, std::string> fields = params;
    fields["start"] = std::to_string(offset);
    fields["finish"] = index + 1 == chunks ? "1" : "0";
    bool done = false;
    std::string reply;
    int rc = UploadFile(done, reply, url, fields, fileName, chunk, 0);
    if (rc == -2) return fail(-2, ResultCodeText(-2, 0));
    if (rc > 0) return fail(-3, ResultCodeText(-3, rc));
    Json::Value root;
    util::ParseJson(reply, root);
    // Read through the checked member lookup: a reply that is no object, or whose data is none, reads as no code.
    const Json::Value& code = util::json::Member(util::json::Member(root, "data"), "uploadCode");
    const int uploadCode = code.isInt() ? code.asInt() : -1;
    if (uploadCode == 230002 || uploadCode == 0) {
      sent += length;
      ++index;
      double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      r->percent = static_cast<int>(index * 100 / chunks);
      r->speed = secs > 0 ? static_cast<double>(sent) / secs : 0.0;
      if (r->callback) r->callback(r);
      YXLOG(1, "progress:%d Average speed: %.2f MB/s", r->percent, r->speed / 1048576.0);
      if (uploadCode == 0) {
        r->response = reply;
        r->answerPending = 0;
        return ParseResultCode(r);
      }
      continue;
    }
    if (++retries > 3) {
      return fail(uploadCode == -1 ? -1 : uploadCode, util::json::String(root, "msg"));
    }
  }
  return r->resultCode;
}
