/*
 * Turns the history records into JSON text and back, and names the file for the current user.
 * Saving and loading agree on one rule: the text ends with a line end, and what has none is not
 * read. With nobody signed in the path is empty, and both directions then do nothing.
 */
#include "CloudDiskUI/install_history_store.h"

#include <json/json.h>

#include "Util/file_io.h"
#include "Util/json_read.h"
#include "Util/json_text.h"
#include "Util/path.h"
#include "Util/text_convert.h"
#include "Util/user_context.h"

namespace clouddisk {

std::wstring InstallHistoryPath() {
  if (util::CurrentUser().userAccount.empty()) return L"";
  return ::Utf8ToWide(util::Path::Instance()->GetUserFolderPath() + "disk_to_pad_list.txt");
}

// Returns the records in file order. An empty path, an unreadable file and broken JSON all give an
// empty list, so the caller cannot tell them apart.
std::vector<TaskStateReport> LoadInstallHistory(const std::wstring& path) {
  std::vector<TaskStateReport> records;
  std::string text;
  if (path.empty() || CommonUtil::ReadFileToString(text, path) != 0) return records;
  // Whatever follows the last line end is not part of the list.
  const size_t end = text.rfind('\n');
  if (end == std::string::npos) return records;
  // Cuts the last line end and all behind it: "[]\n" becomes "[]".
  text.resize(end);
  Json::Value list;
  if (text.empty() || !util::ParseJson(text, list) || !list.isArray()) return records;
  for (const Json::Value& v : list) {
    if (!v.isObject()) continue;
    TaskStateReport r;
    r.state = util::json::Int(v, "state");
    // A record without an id gets -1.
    r.uploadId = util::json::Int64(v, "uploadId", -1);
    r.fileSize = util::json::Int64(v, "fileSize");
    r.finishTime = util::json::Int64(v, "finishTime");
    r.path = ::Utf8ToWide(util::json::String(v, "file"));
    if (r.state != kPadInstalled) continue;
    records.push_back(std::move(r));
  }
  return records;
}

std::string InstallHistoryText(const std::vector<TaskStateReport>& records) {
  Json::Value list(Json::arrayValue);
  for (const TaskStateReport& r : records) {
    Json::Value v(Json::objectValue);
    v["state"] = r.state;
    v["uploadId"] = Json::Int64(r.uploadId);
    v["file"] = W2U(r.path);
    v["fileSize"] = Json::Int64(r.fileSize);
    v["finishTime"] = Json::Int64(r.finishTime);
    list.append(v);
  }
  std::string text = util::StyledJson(list);
  // LoadInstallHistory rejects text without a line end, so one is added if the writer left it out.
  if (text.empty() || text.back() != '\n') text += '\n';
  return text;
}

bool SaveInstallHistory(const std::wstring& path, const std::vector<TaskStateReport>& records) {
  if (path.empty()) return false;
  const std::string text = InstallHistoryText(records);
  return CommonUtil::WriteFileViaTemp(text.data(), text.size(), path, L"wb") == 0;
}

}  // namespace clouddisk
