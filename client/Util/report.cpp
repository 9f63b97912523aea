#include "report.h"

#include <curl/curl.h>

#include <cstdio>
#include <vector>

#include "../Log/yx_log.h"
#include "algorithm.h"
#include "deployment.h"
#include "http_transfer.h"
#include "json_text.h"
#include "os_seam.h"
#include "path.h"
#include "string_util.h"
#include "settings.h"
#include "sys_info.h"
#include "text_convert.h"
#include "time_util.h"
#include "user_context.h"

namespace util {

std::atomic<bool>& TransferAbortFlag() {
  static std::atomic<bool> flag{false};
  return flag;
}

namespace {
size_t Discard(char*, size_t size, size_t n, void*) { return size * n; }
constexpr const char* kClientVersion = "1.00.004";
constexpr const char* kCrashCollectorPath = "/bd-collector/deme/collect.html";
}  // namespace

int PostCrashMultipart(const std::string& url, const std::string& fact, const std::string& body,
                       const std::string& dumpPath) {
  TransferOptions options;
  options.connectTimeoutSeconds = 10;
  options.timeoutSeconds = 60;
  curl_mime* mime = nullptr;
  long status = -1;
  {
    HttpTransfer transfer(options);
    if (!transfer) return -1;
    CURL* curl = transfer.Handle();
    mime = curl_mime_init(curl);
    curl_mimepart* part = curl_mime_addpart(mime);
    curl_mime_name(part, "fact");
    curl_mime_data(part, fact.c_str(), fact.size());
    part = curl_mime_addpart(mime);
    curl_mime_name(part, "body");
    curl_mime_data(part, body.c_str(), body.size());
    part = curl_mime_addpart(mime);
    curl_mime_name(part, "file");
    const std::string dump = os::ReadWholeFile(dumpPath).value_or(std::string());
    curl_mime_data(part, dump.data(), dump.size());
    curl_mime_filename(part, "qtx_pc.dmp");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    if (transfer.Perform() == CURLE_OK) status = transfer.Status();
  }
  curl_mime_free(mime);
  return static_cast<int>(status);
}

Report::Report() : BaseThread("data_report"), uploader_(PostCrashMultipart) {
  std::string id = CSysInfo::Instance()->GetMachineId();
  if (id.empty()) id = CSysInfo::Instance()->GetMac();
  char buf[256];
  std::snprintf(buf, sizeof(buf), "%lld_%s", static_cast<long long>(GetCurrentTimeMs()), id.c_str());
  sessionId_ = algorithm::Instance()->Md5Hex(buf).substr(0, 32);
}

Report::~Report() { BaseThread::Stop(); }

void Report::SetUploader(CrashUploader uploader) { uploader_ = std::move(uploader); }

Json::Value Report::BuildCommonFields() {
  Json::Value e(Json::objectValue);
  e["btyp"] = "APP_ERROR";
  e["ctyp"] = "1";
  e["styp"] = "7";
  e["uid"] = static_cast<Json::Int64>(CurrentUser().userId);
  e["cuid"] = CSysInfo::Instance()->GetMachineId();
  e["ver"] = kClientVersion;
  e["src"] = regedit::Instance()->GetChannelId();
  e["ct"] = static_cast<Json::Int64>(GetCurrentTimeMs());
  e["report_sessionid"] = sessionId_;
  e["system_version"] = CSysInfo::Instance()->GetSystemName();
  return e;
}

Json::Value Report::BuildFact(const Json::Value& event) {
  Json::Value f(Json::objectValue);
  for (const char* k : {"btyp", "ctyp", "styp", "src", "ver"}) f[k] = event[k];
  f["md"] = CSysInfo::Instance()->GetBiosFamily();
  f["sv"] = CSysInfo::Instance()->GetSystemName();
  f["nw"] = "";
  f["cop"] = "";
  f["report_sessionid"] = sessionId_;
  f["system_version"] = CSysInfo::Instance()->GetSystemName();
  return f;
}

Json::Value Report::BuildCrashEvent(const std::string& crashText, const std::string& code) {
  Json::Value e = BuildCommonFields();
  e["btyp"] = "CRASH_INFO";
  Json::Value d(Json::objectValue);
  auto* sys = CSysInfo::Instance();
  auto screen = CSysInfo::ScreenSize();
  d["einf"] = crashText;
  d["et"] = e["ct"];
  d["md"] = "";
  d["rv"] = sys->GetSystemName();
  d["nw"] = "1";
  d["cop"] = "";
  d["imei"] = "";
  d["mac"] = sys->GetMac();
  d["crl"] = std::to_string(screen.first) + "x" + std::to_string(screen.second);
  d["ms"] = sys->GetMemoryText();
  d["code"] = code;
  d["etyp"] = "1";
  e["data"] = d;
  e["usrId"] = e["uid"];
  return e;
}

void Report::ReportCrashInfo(const std::string& crashText, const std::string& dumpPath, const std::string& code) {
  const std::string url = transfer::CollectorUrl(deployment::kReportUrl, kCrashCollectorPath);
  const Json::Value event = BuildCrashEvent(crashText, code);
  const std::string eventText = AnsiToUtf8(CompactJson(event));
  const std::string factText = CompactJson(BuildFact(event));
  const std::string key = deployment::Value(deployment::kReportKey);
  const std::string iv = deployment::Value(deployment::kAesIv);
  auto* alg = algorithm::Instance();
  std::vector<unsigned char> cipher(algorithm::PaddedLength(eventText.size()));
  std::string body;
  if (iv.size() >= 16 &&
      alg->AesCbcEncrypt(key, reinterpret_cast<const unsigned char*>(eventText.data()), eventText.size(), cipher.data(),
                         reinterpret_cast<const unsigned char*>(iv.data())))
    body = alg->Base64Encode(cipher.data(), cipher.size());
  if (uploader_) uploader_(url, factText, body, dumpPath);
  if (!dumpPath.empty() && os::PathExists(dumpPath)) os::RemoveFile(dumpPath);
  auto* path = Path::Instance();
  for (const std::string& f : {path->GetCrashTimePath(), path->GetCrashDataPath()})
    if (os::PathExists(f)) os::RemoveFile(f);
}

void Report::ReportStatInfo(const std::string&, const std::string&) {}
void Report::ReportDataParse(const std::string&, const std::string&, const std::string&) {}
void Report::ReportNetReq(const std::string&, const std::string&, const std::string&) {}
void Report::ReportJson(const std::string&) {}

std::string Report::MakeJsonString(const std::string& key, const std::string& value) {
  Json::Value v(Json::objectValue);
  v[key] = value;
  return CompactJson(v);
}

std::string Report::MakeJsonInt(const std::string& key, int value) {
  Json::Value v(Json::objectValue);
  v[key] = value;
  return CompactJson(v);
}

void Report::SaveInfoToFile(const std::string& text) {
  const std::string folder = Path::Instance()->GetReportCashPath();
  if (folder.empty()) {
    YXLOG_E("not exit ReportCash path:%s", folder.c_str());
    return;
  }
  const std::string file = folder + std::to_string(GetCurrentTimeMs());
  if (FILE* f = os::OpenPrivateFile(file, false)) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

void Report::ReadInfoFromFile() {
  std::lock_guard<std::mutex> lock(lock_);
  const std::string folder = Path::Instance()->GetReportCashPath();
  if (folder.empty()) {
    YXLOG_E("not exit ReportCash path:%s", folder.c_str());
    return;
  }
  if (pendingFiles_.empty()) {
    // Only the cache's own entries, named by their time: a file still being written (an atomic
    // writer's temporary) is not taken away from its writer.
    if (auto names = os::ListDir(folder))
      for (const auto& n : *names)
        if (StringU::IsAllDigits(n)) pendingFiles_.push_back(folder + n);
  }
  if (pendingFiles_.empty()) return;
  const std::string file = pendingFiles_.front();
  pendingFiles_.pop_front();
  const std::string text = os::ReadWholeFile(file).value_or(std::string());
  os::RemoveFile(file);
  try {
    Json::Value v;
    if (ParseJson(text, v))
      Queue(v);
    else
      YXLOG_E("Parse data failed:%s", text.c_str());
  } catch (const std::exception& e) {
    YXLOG_E("%s", e.what());
  }
}

void Report::Stop() {
  stopped_.store(true);
  TransferAbortFlag().store(true);
  BaseThread::Stop();
}

}  // namespace util
