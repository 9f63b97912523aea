/*
 * Turns the finished uploads into one line of JSON and back, in a file chosen by the signed-in
 * user. Saving builds the text and replaces the file through a temporary one; loading cuts the
 * text at its last line end, parses it and fills entries in file order. An empty path, as given
 * while nobody is signed in, loads nothing and makes saving fail.
 */
#include "CloudDiskUI/completed_store.h"

#include <json/json.h>

#include "Util/file_io.h"
#include "Util/json_read.h"
#include "Util/json_text.h"
#include "Util/path.h"
#include "Util/text_convert.h"
#include "Util/user_context.h"

namespace clouddisk {

std::wstring CompletedListPath() {
  if (util::CurrentUser().userAccount.empty()) return L"";
  return ::Utf8ToWide(util::Path::Instance()->GetUserFolderPath() + "disk_list.txt");
}

std::vector<CompletedEntry> LoadCompletedList(const std::wstring& path) {
  std::vector<CompletedEntry> entries;
  std::string text;
  if (path.empty() || CommonUtil::ReadFileToString(text, path) != 0) return entries;
  // Whatever follows the last line end is not part of the list.
  if (const size_t end = text.rfind('\n'); end != std::string::npos) text.resize(end);
  Json::Value list;
  if (text.empty() || !util::ParseJson(text, list) || !list.isArray()) return entries;
  for (const Json::Value& v : list) {
    if (!v.isObject()) continue;
    CompletedEntry e;
    // A field that is missing or of another type keeps its default, so {"id":"a","size":"12"}
    // loads with size 0 and is not dropped.
    if (v["id"].isString()) e.id = v["id"].asString();
    if (v["type"].isInt()) e.cloud = v["type"].asInt() == 1;
    if (v["name"].isString()) e.name = ::Utf8ToWide(v["name"].asString());
    if (v["size"].isInt64()) e.size = v["size"].asInt64();
    if (v["time"].isInt64()) e.time = v["time"].asInt64();
    entries.push_back(std::move(e));
  }
  return entries;
}

std::string CompletedListText(const std::vector<CompletedEntry>& entries) {
  Json::Value list(Json::arrayValue);
  for (const CompletedEntry& e : entries) {
    Json::Value v(Json::objectValue);
    v["id"] = e.id;
    v["name"] = W2U(e.name);
    v["size"] = Json::Int64(e.size);
    v["time"] = Json::Int64(e.time);
    // Any loaded type other than 1 became false, so a 3 in the file is written back as 2.
    v["type"] = e.cloud ? 1 : 2;
    list.append(v);
  }
  std::string text = util::CompactJson(list);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // Line breaks inside names are escaped by the JSON writer, so the loader's cut at a line end
  // cannot fall within a name.
  return text;
}

bool SaveCompletedList(const std::wstring& path, const std::vector<CompletedEntry>& entries) {
  if (path.empty()) return false;
  const std::string text = CompletedListText(entries);
  return CommonUtil::WriteFileViaTemp(text.data(), text.size(), path, L"wb") == 0;
}

}  // namespace clouddisk
