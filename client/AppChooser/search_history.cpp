#include "AppChooser/search_history.h"

#include <json/json.h>

#include <algorithm>

#include "Log/yx_log.h"
#include "Util/json_text.h"
#include "Util/os_seam.h"

namespace appchooser {

void SearchHistory::Add(const std::string& text) {
  auto it = std::find(entries_.begin(), entries_.end(), text);
  if (it != entries_.end()) {
    entries_.erase(it);
  } else if (entries_.size() >= kLimit) {
    entries_.pop_back();
  }
  entries_.insert(entries_.begin(), text);
}

void SearchHistory::Load(const std::string& path) {
  const auto text = util::os::ReadWholeFile(path);
  if (!text) return;
  std::string joined;
  for (char c : *text)
    if (c != '\r' && c != '\n') joined += c;
  Json::Value root;
  if (!util::ParseJson(joined, root) || !root.isArray()) {
    YXLOG(3, "BatchAddAppUI.cpp BatchAddAppUI::InitSearchConfig %s", "not an array of texts");
    return;
  }
  for (Json::ArrayIndex i = root.size(); i-- > 0;)
    if (root[i].isString()) Add(root[i].asString());
}

void SearchHistory::Save(const std::string& path) const {
  if (entries_.empty()) return;
  Json::Value root(Json::arrayValue);
  for (const std::string& e : entries_) root.append(e);
  std::string text = util::CompactJson(root);
  if (text.empty() || text.back() != '\n') text += '\n';
  if (!util::os::WriteFileAtomic(path, text))
    YXLOG(3, "BatchAddAppUI.cpp BatchAddAppUI::SaveSearchConfig %s", "write failed");
}

}  // namespace appchooser
