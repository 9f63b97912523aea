#include "CustomerService/log_upload.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "Log/yx_log.h"
#include "NetCore/data_manager.h"
#include "NetCore/net_env.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "NetCore/service_data_manage.h"
#include "Util/json_read.h"
#include "Util/json_text.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/settings.h"

namespace cs {
namespace {

std::string Dated(const char* format, const std::tm& d) {
  char name[64];
  std::snprintf(name, sizeof(name), format, d.tm_year + 1900, d.tm_mon + 1, d.tm_mday);
  return name;
}

}  // namespace

std::vector<LogFile> LogSet(const std::tm& today) {
  const std::string logs = util::Path::Instance()->GetLogPath();
  std::vector<LogFile> set = {
      {"ZuCorvanePro.log", logs + "ZuCorvanePro.log"},
      {"playWnd.log", logs + "playWnd.log"},
      {"crash.dmp", util::Path::Instance()->GetMiniDumpPath() + ".back"},
  };
  for (const char* format : {"yx_%04d%02d%02d.log", "playWnd_%04d%02d%02d.log", "qv_%04d-%02d-%02d.log"}) {
    const std::string name = Dated(format, today);
    set.push_back({name, logs + name});
  }
  return set;
}

std::string ObjectKeyPrefix(const std::string& folder, const std::tm& date, int64_t userId, int64_t uploadMs,
                            int64_t processId) {
  char prefix[512];
  std::snprintf(prefix, sizeof(prefix), "%s/%04d%02d%02d/%lld_%lld_%lld/", folder.c_str(), date.tm_year + 1900,
                date.tm_mon + 1, date.tm_mday, static_cast<long long>(userId), static_cast<long long>(uploadMs),
                static_cast<long long>(processId));
  return prefix;
}

StorageSettings ReadStorageSettings() {
  auto* config = CfgDtMgr::Instance();
  StorageSettings s;
  s.endpoint = config->GetString("config_log_storage_endpoint", "https://oss.zucorvane.example");
  s.region = config->GetString("config_log_storage_region", "cn-east-1");
  s.folder = config->GetString("config_log_storage_bucket", "zu-client-logs") + "/qel-android/log/pc";
  return s;
}

bool RequestStorageInfo(objstore::Credentials& out) {
  out = objstore::Credentials{};
  OPERATION_DATA record(nullptr);
  record.requestType = kReqStsToken;
  record.encrypt = true;
  record.post = true;
  CServiceDataManage::Instance()->SyncReq(&record);
  Json::Value root;
  if (record.resultCode != 0 || !util::ParseJson(record.response, root)) return false;
  if (util::json::Int(root, "code", -1) != 0) return false;
  const Json::Value& answer =
      root.isMember("response") && root["response"].isObject() ? root["response"] : root["data"];
  out.accessKeyId = util::json::String(answer, "accessKeyId");
  out.secretAccessKey = util::json::String(answer, "secretAccessKey");
  out.sessionToken = util::json::String(answer, "sessionToken");
  return out.Complete();
}

UploadOutcome ReportLogToStorage() {
  UploadOutcome outcome;
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  const std::vector<LogFile> set = LogSet(today);
  objstore::Credentials credentials;
  if (!RequestStorageInfo(credentials)) {
    YXLOG_E("request token error");
    return outcome;
  }
  if (!credentials.Complete()) {
    YXLOG_E("error, info is null");
    return outcome;
  }
  const StorageSettings settings = ReadStorageSettings();
  objstore::ClientOptions client;
  client.endpoint = settings.endpoint;
  client.region = settings.region;
  client.caFile = net::CaFile();
  const int64_t ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  const std::string prefix = ObjectKeyPrefix(settings.folder, today, CDataManager::Instance()->CopyUserRecord().userId,
                                             ms, static_cast<int64_t>(::getpid()));
  for (const LogFile& file : set) {
    // One read takes the whole file as it is now, so a log still being written is sent as a snapshot.
    const auto content = util::os::ReadWholeFile(file.path);
    if (!content) continue;
    const objstore::PutResult put = objstore::PutObject(client, credentials, prefix + file.name, *content);
    if (put.ok) {
      ++outcome.uploaded;
    } else {
      ++outcome.failed;
      YXLOG_E("client err: %ld %s", put.httpStatus, put.error.c_str());
    }
  }
  outcome.ok = outcome.uploaded > 0 && outcome.failed == 0;
  return outcome;
}

}  // namespace cs
