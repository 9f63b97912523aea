/*
 * Small records are kept on disk here, and a signed query string is built for web pages. Two
 * process-wide vectors hold the device rows and the search texts: the Init functions clear and
 * refill them from JSON files, and the Save functions write the whole list back. File names are
 * asked from util::Path at each call, so the lists have to be loaded again after a change of user,
 * before anything saves them. The reminder mark is a single ini key, and the deletion record is a
 * file that is replaced as a whole.
 */
#include "MainUI/main_records.h"

#include <json/json.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "Log/yx_log.h"
#include "Util/json_text.h"
#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "NetCore/service_data_manage.h"
#include "Util/crash_report.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/settings.h"
#include "Util/string_util.h"
#include "Util/sys_info.h"

namespace mainui {
namespace {

// This file lies beside the program and not in a user's folder, so the mark in it is common to the
// accounts used with this installation.
std::string ConfigIni() { return std::string(util::Path::Instance()->GetExeDir()) + "\\config.ini"; }

std::string SearchHistoryFile() {
  const std::string folder = util::Path::Instance()->GetUserFolderPath();
  // An empty folder must give an empty name: the bare file name would be a path relative to the
  // working directory. No separator is added, so the folder has to end with one.
  return folder.empty() ? std::string() : folder + "SearchHistory.json";
}

std::string CompactText(const Json::Value& v) {
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  writer["emitUTF8"] = true;
  return Json::writeString(writer, v);
}

// Writes the whole list each time; an empty list becomes "[]", which is how a cleared history
// stays cleared after a reload.
bool SaveSearchHistory() {
  const std::string file = SearchHistoryFile();
  if (file.empty()) return false;
  Json::Value root(Json::arrayValue);
  for (const auto& text : SearchHistory()) root.append(text);
  return util::os::WriteFileAtomic(file, CompactText(root));
}

}  // namespace

bool ReportCrashFile() {
  // Without a crash path the answer is false as well, so the result tells whether a task was
  // queued, not whether anything was uploaded.
  if (!util::os::PathExists(util::Path::Instance()->GetCrashDataPath())) return false;
  return CServiceDataManage::Instance()->PostReportTask([] { ReportPreviousCrash(); });
}

std::vector<AbnormalDevice>& AbnormalDevices() {
  // Allocated once and not destroyed at exit, so references handed out stay valid even while other
  // statics are being destroyed.
  static auto* list = new std::vector<AbnormalDevice>();
  return *list;
}

bool InitCustomAbnormalDevicesData() {
  // The list is the signed-in user's: an earlier user's rows must neither show nor be saved into this user's file.
  auto& list = AbnormalDevices();
  list.clear();
  const auto text = util::os::ReadWholeFile(util::Path::Instance()->GetCustomAbnormalDevicesPath());
  if (!text) {
    YXLOG(3, "open file failed......");
    return false;
  }
  Json::Value root;
  // Valid JSON that is not an array, such as an object, is refused like broken text.
  if (!util::ParseJson(*text, root) || !root.isArray()) {
    YXLOG(3, "reader parse failed ...");
    return false;
  }
  for (const auto& e : root) {
    // jsoncpp throws when a string or number is indexed by key, so other elements are passed over.
    // A key missing from an object reads as "": {"DeviceCode":"AC001"} gives a row with three
    // empty fields.
    if (!e.isObject()) continue;
    list.push_back({e["DeviceCode"].asString(), e["DeviceName"].asString(), e["DeviceState"].asString(),
                    e["DeviceLeftTime"].asString()});
  }
  return true;
}

// The four key names must stay the same as those read in InitCustomAbnormalDevicesData, or saved
// rows come back with empty fields.
bool SaveCustomAbnormalDevicesData() {
  Json::Value root(Json::arrayValue);
  for (const auto& d : AbnormalDevices()) {
    Json::Value e(Json::objectValue);
    e["DeviceCode"] = d.code;
    e["DeviceName"] = d.name;
    e["DeviceState"] = d.state;
    e["DeviceLeftTime"] = d.timeLeft;
    root.append(e);
  }
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  const bool ok = util::os::WriteFileAtomic(util::Path::Instance()->GetCustomAbnormalDevicesPath(),
                                            Json::writeString(writer, root));
  YXLOG(1, "write json : new devices data ......");
  return ok;
}

std::vector<std::string>& SearchHistory() {
  static auto* list = new std::vector<std::string>();
  return *list;
}

bool InitSearchHistory() {
  auto& list = SearchHistory();
  list.clear();
  const std::string file = SearchHistoryFile();
  const auto text = file.empty() ? std::nullopt : util::os::ReadWholeFile(file);
  if (!text) return false;
  Json::Value root;
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  // A document that parses but is no array also ends here, and then the logged error text is
  // empty.
  if (!reader->parse(text->data(), text->data() + text->size(), &root, &errors) || !root.isArray()) {
    YXLOG(3, "search history unreadable: %s", errors.c_str());
    return false;
  }
  // The file is newest first, so stopping at the limit drops the oldest texts. Empty and
  // non-string elements are skipped and take up no place.
  for (const auto& e : root)
    if (e.isString() && !e.asString().empty() && list.size() < kSearchHistoryMax) list.push_back(e.asString());
  return true;
}

void AddSearchHistory(const std::string& text) {
  // Only spaces and tabs count as blank, and the text is stored untrimmed: "pad" and " pad" are
  // two entries.
  if (text.find_first_not_of(" \t") == std::string::npos) return;
  auto& list = SearchHistory();
  // The old copy has to go before the insert, otherwise the new one would be erased with it.
  // Adding "a" to [c, b, a] gives [c, b] and then [a, c, b].
  list.erase(std::remove(list.begin(), list.end(), text), list.end());
  list.insert(list.begin(), text);
  if (list.size() > kSearchHistoryMax) list.resize(kSearchHistoryMax);
  SaveSearchHistory();
}

void ClearSearchHistory() {
  SearchHistory().clear();
  SaveSearchHistory();
}

bool SaveExistRecord(const std::string& name, const std::string& message) {
  const std::string file = util::Path::Instance()->GetNoShowRecordFile();
  if (file.empty()) return false;
  // The old record is removed first, and when that fails nothing is written.
  if (util::os::PathExists(file) && !util::os::RemoveFile(file)) {
    YXLOG(3, "delete %s fail,%d", file.c_str(), errno);
    return false;
  }
  // Each string is quoted by CompactText before the brackets go round them, so quotes in a message
  // cannot break the list: "orderIds" and "gone" give ["orderIds","gone"].
  const std::string list = "[" + CompactText(Json::Value(name)) + "," + CompactText(Json::Value(message)) + "]";
  return util::os::WriteFileAtomic(file, list);
}

bool MarkExpireRemind(std::time_t now) {
  // Without a session nothing is written, so the day's mark is still open when the user signs in
  // later.
  if (CDataManager::Instance()->CopyUserRecord().session.empty()) return false;
  std::tm local{};
  localtime_r(&now, &local);
  char today[40];
  // tm_year counts from 1900 and tm_mon from 0: 31 December 2025 is held as 125, 11 and 31 and
  // gives "20251231".
  std::snprintf(today, sizeof(today), "%d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  const std::string stored = util::os::IniGetString(ConfigIni(), "ExpireTime", "ExpireTime", "");
  // The test is for equality, so a clock set back to an earlier day also counts as a new day.
  if (stored == today) return false;
  return util::os::IniWrite(ConfigIni(), "ExpireTime", "ExpireTime", std::string(today));
}

std::string MakeH5Query(const std::map<std::string, std::string>& extra) {
  const UserRecord user = CDataManager::Instance()->CopyUserRecord();
  const std::string version = util::Interface::Instance()->GetVersion();
  std::map<std::string, std::string> q = {
      {"platform", "11"},
      {"clientId", "100000001"},
      {"channelCode", util::regedit::Instance()->GetChannelId()},
      {"sysVersion", util::CSysInfo::Instance()->GetSystemName()},
      {"client", "win_zupro"},
      {"source", ""},
      {"supportKvip", "true"},
      {"supportMac", "true"},
      {"v", version},
      {"version", version},
      {"os", "pc"},
      {"osType", "windows"},
      {"platformCode", "PC"},
      {"cuid", util::CSysInfo::Instance()->GetMachineId()},
      {"userId", std::to_string(user.userId)},
      {"sessionId", user.session},
      {"accessToken", user.accessToken},
      {"poc", "HomeFloat"},
  };
  // Extra parameters win over the common ones: passing "poc" replaces "HomeFloat".
  for (const auto& [k, v] : extra) q[k] = v;
  // Signed after the extras are in, so the signature covers them. The right side is evaluated
  // first in C++17, so MakeSign gets the map before this assignment adds its key.
  q["cliSign"] = util::StringU::Instance()->MakeSign(q);
  std::string out;
  // std::map walks its keys in byte order, so the query is sorted however the parameters were
  // added.
  for (const auto& [k, v] : q) {
    if (!out.empty()) out += "&";
    out += k + "=" + v;
  }
  return out;
}

}  // namespace mainui
