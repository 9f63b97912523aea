// The client's log files sent to object storage for support staff: today's
// set of logs, the object names they get, the temporary credentials asked of
// the service, and the upload itself (on the calling thread).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "objstore/put_object.h"

namespace cs {

struct LogFile {
  std::string name;  // the object's name below the prefix
  std::string path;  // the client's path of the file
};

// The fixed names and today's three daily logs (local date).
std::vector<LogFile> LogSet(const std::tm& today);
// "<folder>/<yyyymmdd>/<user id>_<upload ms>_<process id>/"
std::string ObjectKeyPrefix(const std::string& folder, const std::tm& date, int64_t userId, int64_t uploadMs,
                            int64_t processId);

// Where the logs go: configuration values of the service, with the shipped store as default.
struct StorageSettings {
  std::string endpoint;  // "config_log_storage_endpoint"
  std::string region;    // "config_log_storage_region"
  std::string folder;    // "config_log_storage_bucket" followed by "/qel-android/log/pc"
};
StorageSettings ReadStorageSettings();

// Request 213; false when the reply is refused or lacks one of the three texts.
bool RequestStorageInfo(objstore::Credentials& out);

struct UploadOutcome {
  bool ok = false;  // credentials came and every existing file was stored
  int uploaded = 0;
  int failed = 0;
};
UploadOutcome ReportLogToStorage();

}  // namespace cs
