#include "CloudDisk/upload_records.h"

#include <chrono>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "Util/json_read.h"
#include "Util/json_text.h"
#include "Util/os_seam.h"
#include "Util/path.h"

namespace cloud {
namespace {

namespace fs = std::filesystem;
constexpr const char* kSuffix = ".upload.json";

Json::Value ToJson(const UploadItem& item) {
  Json::Value v(Json::objectValue);
  v["id"] = Json::Int64(item.id);
  v["localPath"] = item.localPath;
  v["fileName"] = item.fileName;
  v["fileSize"] = Json::Int64(item.fileSize);
  v["md5"] = item.md5;
  v["sha"] = item.sha;
  v["batchNo"] = item.batchNo;
  v["packageName"] = item.packageName;
  v["uploadServer"] = item.uploadServer;
  v["idcCode"] = item.idcCode;
  v["idcId"] = Json::Int64(item.idcId);
  v["cloudFileId"] = Json::Int64(item.cloudFileId);
  v["isPad"] = item.isPad;
  v["state"] = static_cast<int>(item.state);
  v["sentBytes"] = Json::Int64(item.sentBytes);
  v["failureCode"] = item.failureCode;
  return v;
}

bool FromJson(const Json::Value& v, UploadItem& item) {
  using namespace util::json;
  item.id = Int64(v, "id");
  item.localPath = String(v, "localPath");
  item.fileName = String(v, "fileName");
  item.fileSize = Int64(v, "fileSize");
  item.md5 = String(v, "md5");
  item.sha = String(v, "sha");
  item.batchNo = String(v, "batchNo");
  item.packageName = String(v, "packageName");
  item.uploadServer = String(v, "uploadServer");
  item.idcCode = String(v, "idcCode");
  item.idcId = Int64(v, "idcId");
  item.cloudFileId = Int64(v, "cloudFileId");
  item.isPad = Bool(v, "isPad");
  const int state = Int(v, "state", -1);
  item.sentBytes = Int64(v, "sentBytes");
  item.failureCode = Int(v, "failureCode");
  item.checked = !item.md5.empty() && !item.sha.empty();
  if (state < 0 || state > static_cast<int>(UploadState::kPaused)) return false;
  item.state = static_cast<UploadState>(state);
  return item.id > 0 && !item.localPath.empty() && item.fileSize > 0;
}

}  // namespace

UploadRecords::UploadRecords(std::string folder) : folder_(util::os::NativePath(folder)) {}

std::string UploadRecords::FolderFor(int64_t userId) {
  const std::string cache = util::os::NativePath(util::Path::Instance()->GetAppCachePath());
  return (fs::path(cache) / "clouddisk" / std::to_string(userId)).string();
}

std::string UploadRecords::PathOf(int64_t id) const {
  return (fs::path(folder_) / (std::to_string(id) + kSuffix)).string();
}

std::vector<UploadItem> UploadRecords::Load() {
  std::vector<UploadItem> items;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= std::char_traits<char>::length(kSuffix) || !name.ends_with(kSuffix)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Json::Value v;
    UploadItem item;
    if (!util::ParseJson(text.str(), v) || !FromJson(v, item)) continue;
    items.push_back(item);
  }
  std::sort(items.begin(), items.end(), [](const UploadItem& a, const UploadItem& b) { return a.id < b.id; });
  std::lock_guard lock(mutex_);
  for (const UploadItem& item : items) lastId_ = std::max(lastId_, item.id);
  return items;
}

bool UploadRecords::Save(const UploadItem& item) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  return util::os::WriteFileAtomic(PathOf(item.id), util::CompactJson(ToJson(item)));
}

void UploadRecords::Remove(int64_t id) {
  std::error_code ec;
  fs::remove(PathOf(id), ec);
}

int64_t UploadRecords::NewId() {
  const int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  std::lock_guard lock(mutex_);
  lastId_ = std::max(lastId_ + 1, now);
  return lastId_;
}

}  // namespace cloud
