// The clipboard history and its file.
#include <json/json.h>

#include <exception>

#include "../Log/yx_log.h"
#include "clipboard.h"
#include "json_text.h"
#include "os_seam.h"
#include "path.h"

namespace util {

namespace {

constexpr char kListKey[] = "copydata";
constexpr char kTextKey[] = "data";
constexpr char kLockKey[] = "lock";

// One element of the file's list; false for an element that holds no text.
bool ReadEntry(const Json::Value& item, std::string& text, int& lock) {
  if (item.isString()) {
    text = item.asString();
    lock = 0;
    return true;
  }
  if (!item.isObject() || !item[kTextKey].isString()) return false;
  text = item[kTextKey].asString();
  const Json::Value& flag = item[kLockKey];
  lock = flag.isInt() ? flag.asInt() : (flag.isBool() && flag.asBool() ? 1 : 0);
  return true;
}

}  // namespace

void ClipBoard::ReadClipBoardData() {
  try {
    const std::string path = Path::Instance()->GetCopyDataNewPath();
    if (!os::PathExists(path)) return;
    const auto text = os::ReadWholeFile(path);
    Json::Value root;
    entries_.clear();
    if (!text || !ParseJson(*text, root) || !root.isObject()) {
      YXLOG_I("ReadClipBoardData Json: parse data failed");
      return;
    }
    const Json::Value& list = root[kListKey];
    if (!list.isArray()) return;
    for (const Json::Value& item : list) {
      std::string entry;
      int lock = 0;
      if (ReadEntry(item, entry, lock)) entries_[entry] = lock;
    }
  } catch (const std::exception& e) {
    YXLOG_I("error:%s", e.what());
  }
}

bool ClipBoard::WriteClipBoardData() {
  try {
    Json::Value root(Json::objectValue);
    Json::Value& list = root[kListKey] = Json::Value(Json::arrayValue);
    for (const auto& [text, lock] : entries_) {
      Json::Value item;
      item[kTextKey] = text;
      item[kLockKey] = lock;
      list.append(std::move(item));
    }
    if (os::WriteFileAtomic(Path::Instance()->GetCopyDataNewPath(), StyledJson(root))) return true;
    YXLOG_I("error:%s", "copydata_new.json not written");
  } catch (const std::exception& e) {
    YXLOG_I("error:%s", e.what());
  }
  return false;
}

int ClipBoard::AddText(const std::string& utf8) {
  if (entries_.count(utf8)) return kDone;
  if (entries_.size() >= kHistoryLimit) {
    auto it = entries_.begin();
    while (it != entries_.end() && it->second != 0) ++it;
    if (it == entries_.end()) return kRefused;
    entries_.erase(it);
  }
  entries_.emplace(utf8, 0);
  // A listener may take itself back while it is told.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners) listener();
  return kDone;
}

int ClipBoard::ListenForNewText(std::function<void()> listener) {
  listeners_.emplace(++nextListener_, std::move(listener));
  return nextListener_;
}

void ClipBoard::StopListening(int id) { listeners_.erase(id); }

int ClipBoard::DeleteText(const std::string& utf8) {
  const auto it = entries_.find(utf8);
  if (it == entries_.end() || it->second != 0) return kRefused;
  entries_.erase(it);
  return kDone;
}

void ClipBoard::SetLock(const std::string& utf8, bool locked) {
  const auto it = entries_.find(utf8);
  if (it != entries_.end()) it->second = locked ? 1 : 0;
}

}  // namespace util
