/*
 * Keeps the list's answers and view mode as ini values and its selection as one line of JSON in a
 * separate file. The answers go through Read and Write, which ask for the ini path on each call,
 * so no state is cached here. The selection makes a round trip: SaveSelOption replaces the file,
 * and InitSelOption reads it, deletes it and rebuilds the groups, so one save is restored at most
 * once.
 */
#include "ViewSettings/local_data_hander.h"

#include <cerrno>
#include <cstdlib>

#include <json/json.h>

#include "Log/yx_log.h"
#include "Util/json_read.h"
#include "Util/json_text.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/report.h"

namespace {

constexpr const char* kSyncPop = "SyncPop";

std::string Ini() { return util::Path::Instance()->GetSystemIniPath(); }
int Read(const char* key, int def) { return util::os::IniGetInt(Ini(), kSyncPop, key, def); }
void Write(const char* key, const std::string& value) { util::os::IniWrite(Ini(), kSyncPop, key, value); }

// A member name that is a whole decimal 64-bit id.
bool ParseId(const std::string& text, int64_t& out) {
  // strtoll stops at once on an empty text with *end already '\0', so without this check an empty
  // name would pass as id 0.
  if (text.empty()) return false;
  char* end = nullptr;
  // strtoll reports an out-of-range number through errno and does not clear it on success, so a
  // leftover error would reject a good id.
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

}  // namespace

bool LocalDataHander::IsSyncPlayTypeTwo() { return Read("playType", 1) == 2; }
// A missing key reads as 1, so this question and the three below count as on until another value
// is stored.
bool LocalDataHander::IsSyncClsMsgBoxOn() { return Read("SyncClsMsgBox", 1) == 1; }
bool LocalDataHander::IsPopMsgBoxOn() { return Read("PopMsgBox", 1) == 1; }
bool LocalDataHander::IsPopSecondMsgBoxOn() { return Read("PopSecondMsgBox", 1) == 1; }
bool LocalDataHander::IsPopNewOn() { return Read("PopNew", 1) == 1; }
void LocalDataHander::ClearPopMsgBox() { Write("PopMsgBox", "0"); }
void LocalDataHander::ClearSyncClsMsgBox() { Write("SyncClsMsgBox", "0"); }
void LocalDataHander::SetPopSecondMsgBox(bool on) { Write("PopSecondMsgBox", on ? "1" : "0"); }

void LocalDataHander::SetPopNewAndPlayType(const std::string& playType, bool popNew) {
  Write("PopNew", popNew ? "1" : "0");
  Write("playType", playType);
}

bool LocalDataHander::InitViewMode(bool current) {
  bool page = current;
  const std::string ini = Ini();
  // With -1 as the default, an existing file without the key gives scroll mode, whatever `current`
  // says.
  if (util::os::PathExists(ini)) page = util::os::IniGetInt(ini, "System Settings", "ViewMode", -1) == 1;
  util::Report::Instance()->ReportStatInfo(page ? "flipmode_page_report" : "flipmode_scroll_report", "");
  return page;
}

void LocalDataHander::SaveSelOption(const Selection& selection) {
  const std::string path = util::Path::Instance()->GetSelNewPath();
  util::os::RemoveFile(path);
  Json::Value root(Json::objectValue);
  for (const auto& [group, pads] : selection.checked) {
    // Indexing root would already create a null member. An open group without checks is still
    // carried by the views.
    if (pads.empty()) continue;
    Json::Value& list = root[std::to_string(group)];
    for (int64_t pad : pads) list.append(Json::Int64(pad));
  }
  Json::Value views(Json::objectValue);
  for (const auto& [group, ids] : selection.views) {
    // The array is assigned first so that a group without ids is written as [] and not as null.
    Json::Value& list = views[std::to_string(group)] = Json::Value(Json::arrayValue);
    for (int64_t id : ids) list.append(Json::Int64(id));
  }
  root["view"] = views;
  std::string text = util::CompactJson(root);
  if (text.empty() || text.back() != '\n') text += '\n';
  util::os::WriteFileAtomic(path, text);
}

std::map<int64_t, std::set<int64_t>> LocalDataHander::InitSelOption() {
  std::map<int64_t, std::set<int64_t>> groups;
  const std::string path = util::Path::Instance()->GetSelNewPath();
  const auto text = util::os::ReadWholeFile(path);
  if (!text) return groups;
  // Deleted before parsing, so damaged content is not met again at the next start.
  util::os::RemoveFile(path);
  Json::Value root;
  if (!util::ParseJson(*text, root) || !root.isObject()) {
    YXLOG_W("%s", "selection file unreadable, nothing restored");
    return groups;
  }
  for (const std::string& name : root.getMemberNames()) {
    const Json::Value& member = root[name];
    // "view" is no number and so cannot clash with a group id. Only its member names are used; the
    // ids listed under them are not read back.
    if (name == "view") {
      if (!member.isObject()) continue;
      for (const std::string& viewName : member.getMemberNames()) {
        int64_t group = 0;
        // emplace leaves a set that already exists alone, so the pads of a group that is both
        // checked and open are kept.
        if (ParseId(viewName, group)) groups.emplace(group, std::set<int64_t>{});
      }
      continue;
    }
    int64_t group = 0;
    if (!ParseId(name, group) || !member.isArray()) continue;
    std::set<int64_t>& pads = groups[group];
    // Entries are judged one by one: [2,"3"] gives {2}. The set drops duplicates and sorts, so the
    // saved list order is not restored.
    for (const Json::Value& id : member)
      if (id.isIntegral()) pads.insert(util::json::Int64Of(id));
  }
  return groups;
}
