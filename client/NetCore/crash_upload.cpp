#include "NetCore/crash_upload.h"

#include <curl/curl.h>

#include "NetCore/curl_helper.h"
#include "NetCore/interface.h"
#include "RequestRecord/operation_data.h"
#include "Util/curl_sink.h"
#include "Util/http_transfer.h"
#include "Util/os_seam.h"

namespace net {

namespace {
constexpr long kCrashUploadSeconds = 120;
}  // namespace

int UploadCrashRecord(OPERATION_DATA* record) {
  if (!record || record->params[0].empty()) return -1;
  util::TransferOptions options;
  options.timeoutSeconds =
      kCrashUploadSeconds;  // the exit flag does not cut this transfer: a crash report is sent whole
  util::HttpTransfer transfer(options);
  if (!transfer) return -1;
  CURL* curl = transfer.Handle();
  CurlHelper helper;
  curl_easy_setopt(curl, CURLOPT_URL, record->params[0].c_str());
  std::string reply;
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, util::AppendToString);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CurlHelper::HeaderCallback);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &helper);
  curl_mime* form = curl_mime_init(curl);
  curl_mimepart* part = curl_mime_addpart(form);
  curl_mime_name(part, "fact");
  curl_mime_data(part, record->params[1].data(), record->params[1].size());
  part = curl_mime_addpart(form);
  curl_mime_name(part, "body");
  curl_mime_data(part, record->params[2].data(), record->params[2].size());
  part = curl_mime_addpart(form);
  curl_mime_name(part, "file");
  const std::string dump = util::os::ReadWholeFile(record->params[3]).value_or(std::string());
  curl_mime_data(part, dump.data(), dump.size());
  curl_mime_filename(part, "qtx_pc.dmp");
  curl_slist* headers = curl_slist_append(nullptr, "Expect:");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_MIMEPOST, form);
  const int rc = transfer.Perform();
  const long status = transfer.Status();
  curl_easy_setopt(curl, CURLOPT_MIMEPOST, nullptr);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(headers);
  curl_mime_free(form);
  if (rc != CURLE_OK) {
    record->resultCode = -2;
    record->message = CurlHelper::ResultCodeText(-2, rc);
    return -1;
  }
  if (status != 200) {
    record->resultCode = -3;
    record->message = CurlHelper::ResultCodeText(-3, static_cast<int>(status));
    return -1;
  }
  record->response = std::move(reply);
  record->answerPending = 0;
  record->resultCode = helper.ParseResultCode(record);
  return record->resultCode == 0 ? 0 : -1;
}
int SendCrashReport(const std::string& url, const std::string& fact, const std::string& body,
                    const std::string& dumpPath) {
  OPERATION_DATA record(nullptr);
  record.requestType = kCrashReportRequest;
  std::string collector;
  util::Interface::Instance()->GetNamedUrl(collector, "g_reportUrl");
  record.params[0] = collector.empty() ? url : collector;
  record.params[1] = fact;
  record.params[2] = body;
  record.params[3] = dumpPath;
  UploadCrashRecord(&record);
  return record.resultCode == -3 || record.resultCode == -2 ? -1 : 200;
}

}  // namespace net
