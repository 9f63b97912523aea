/*
 * Turns mapping JSON into KeyEntry lists and back, and answers which mapped keys are held. A
 * mapping travels from ReadKeyMappingJson through AddEntry into keys_ and crossKeys_; the queries
 * then combine those maps with the live keyboard, so their answers can change between two calls.
 * Init has to come first, because it empties both maps, reads the game-key switch and fills the
 * function-key names that GetKeyText searches.
 */
#include "playkit/KeySettings/key_data_manager.h"

#include <json/json.h>

#include <cstdlib>
#include <exception>

#include "Util/json_read.h"
#include "playkit/Util/play_services.h"
#include "Util/text_convert.h"
#include "playkit/Util/tool_path.h"
#include "win/files.h"
#include "win/ini.h"
#include "win/input.h"

namespace {

constexpr int kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40;
constexpr int kVkF1 = 112, kVkF12 = 123;

// Only the high bit means down at this moment; the low bit, which tells of an earlier press, is
// masked out.
bool Held(int vk) { return (::GetAsyncKeyState(vk) & 0x8000) != 0; }

std::string CharOf(int code) {
  std::wstring w(1, static_cast<wchar_t>(code));
  return ::W2U(w);
}

}  // namespace

std::string KeyLabel(int vk) {
  switch (vk) {
    case kVkUp: return "↑";
    case kVkDown: return "↓";
    case kVkLeft: return "←";
    case kVkRight: return "→";
    default: break;
  }
  if (vk >= kVkF1 && vk <= kVkF12) return "F" + std::to_string(vk - kVkF1 + 1);
  return CharOf(vk);
}

std::vector<KeyEntry> ReadKeyMappingJson(const std::string& json) {
  std::vector<KeyEntry> out;
  Json::Value root;
  Json::CharReaderBuilder builder;
  std::string errors;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  // Text such as [1,2] parses, but looking up a member by name needs an object, so other roots
  // stop here.
  if (!reader->parse(json.data(), json.data() + json.size(), &root, &errors) || !root.isObject()) return out;
  try {
    const Json::Value& keys = root["keys"];
    if (!keys.isArray()) return out;
    for (const Json::Value& item : keys) {
      KeyEntry e;
      // Leading digits as atoi reads them; anything else is 0.
      e.key = std::atoi(util::json::String(item, "key").c_str());
      e.type = util::json::Int(item, "type");
      if (e.type != kSingleKeyType && e.type != kCrossKeyType) continue;
      const Json::Value& coords = item["coordinates"];
      if (!coords.isArray() || coords.empty()) continue;
      if (e.type == kCrossKeyType && coords.size() != 3) continue;
      for (const Json::Value& c : coords) e.coordinates.push_back({util::json::Int(c, "x"), util::json::Int(c, "y")});
      // Further points of a single key are dropped, so {250,750},{1,2} is kept as {250,750} and
      // entries compare equal on the one point used.
      if (e.type == kSingleKeyType) e.coordinates.resize(1);
      out.push_back(std::move(e));
    }
  } catch (const std::exception& ex) {
    PLOG_E("%s", ex.what());
  }
  return out;
}

std::string WriteKeyMappingJson(const std::vector<KeyEntry>& entries) {
  Json::Value root(Json::objectValue);
  Json::Value& keys = root["keys"] = Json::Value(Json::arrayValue);
  for (const KeyEntry& e : entries) {
    Json::Value item(Json::objectValue);
    item["key"] = std::to_string(e.key);
    item["type"] = e.type;
    Json::Value& coords = item["coordinates"] = Json::Value(Json::arrayValue);
    for (const KeyPoint& p : e.coordinates) {
      Json::Value c(Json::objectValue);
      c["x"] = p.x;
      c["y"] = p.y;
      coords.append(c);
    }
    // append copies item, so its coordinates must be complete by now; coords refers into item, not
    // into the copy.
    keys.append(item);
  }
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  return Json::writeString(writer, root);
}

void KeyDataManager::Init(const std::string& padCode) {
  padCode_ = padCode;
  ClearKeys();
  gameKeyOn_ = false;
  const std::string ini = Tool::Path::Instance()->GetKeySettingIniPath();
  if (::PathFileExistsA(ini.c_str())) {
    // The API returns an unsigned value; the cast brings a stored -1 back below zero, so the test
    // for above 0 turns it off.
    const int value = static_cast<int>(::GetPrivateProfileIntA(padCode.c_str(), "GameKeySetting", 0, ini.c_str()));
    gameKeyOn_ = value > 0;
  }
  for (int vk = kVkF1; vk <= kVkF12; ++vk) functionKeys_.emplace(L"F" + std::to_wstring(vk - kVkF1 + 1), vk);
}

void KeyDataManager::ClearKeys() {
  keys_.clear();
  crossKeys_.clear();
}

void KeyDataManager::AddSingleKey(int vk, KeyPoint pos) {
  KeyInfo info;
  info.type = kSingleKeyType;
  info.pos = pos;
  // emplace keeps an existing entry, so the first mapping of a code wins and a later duplicate is
  // ignored.
  keys_.emplace(vk, info);
}

void KeyDataManager::AddCrossKey(int vk, int radius, int orientation, int direction, KeyPoint center) {
  KeyInfo info;
  info.type = kCrossKeyType;
  info.center = center;
  info.radius = radius;
  info.orientation = orientation;
  info.direction = direction;
  info.text = std::string(1, static_cast<char>(direction));
  // Cross keys go into both maps: keys_ serves lookups by code, crossKeys_ the direction queries,
  // which need not skip single keys.
  keys_.emplace(vk, info);
  crossKeys_.emplace(vk, info);
}

bool KeyDataManager::AddEntry(const KeyEntry& e) {
  if (e.type == kSingleKeyType && !e.coordinates.empty()) {
    AddSingleKey(e.key, e.coordinates[0]);
    return true;
  }
  if (e.type == kCrossKeyType && e.coordinates.size() == 3) {
    // For {50,160}, {200,700}, {1,3} this gives radius 50, centre (200,700), orientation 1 and
    // direction 3 (up); the size, 160, is not kept in the key data.
    AddCrossKey(e.key, e.coordinates[0].x, e.coordinates[2].x, e.coordinates[2].y, e.coordinates[1]);
    return true;
  }
  return false;
}

void KeyDataManager::GetKeyInfo(int vk, KeyInfo& out) const {
  auto it = keys_.find(vk);
  if (it != keys_.end()) out = it->second;
}

bool KeyDataManager::IsAnyMappedKeyDown() const {
  if (!gameKeyOn_) return false;
  for (const auto& [vk, info] : crossKeys_)
    if (Held(vk)) return true;
  for (const auto& [vk, info] : keys_)
    if (Held(vk)) return true;
  return false;
}

bool KeyDataManager::IsCrossKeyPressKey(int direction) const {
  for (const auto& [vk, info] : crossKeys_) {
    if (info.direction != direction || !Held(vk)) continue;
    PLOG_D("%s", info.text.c_str());
    return true;
  }
  return false;
}

// Each axis is reduced to -1, 0 or 1 first, so W+A+S leaves vertical 0 and horizontal -1 and
// returns 1 with "A". For 0 and for the diagonals 5 to 8 letter keeps what the caller put in it.
int KeyDataManager::GetCrossKeyPt(std::string& letter) const {
  const bool w = IsCrossKeyPressKey(kDirUp), a = IsCrossKeyPressKey(kDirLeft);
  const bool s = IsCrossKeyPressKey(kDirDown), d = IsCrossKeyPressKey(kDirRight);
  PLOG_D("W:%d A:%d S:%d D:%d", w, a, s, d);
  // Opposite directions cancel.
  const int vertical = (w ? 1 : 0) - (s ? 1 : 0);    // 1 up, -1 down
  const int horizontal = (d ? 1 : 0) - (a ? 1 : 0);  // 1 right, -1 left
  if (vertical == 0 && horizontal == 0) return 0;
  if (vertical == 0) {
    letter = horizontal < 0 ? "A" : "D";
    return horizontal < 0 ? kDirLeft : kDirRight;
  }
  if (horizontal == 0) {
    letter = vertical > 0 ? "W" : "S";
    return vertical > 0 ? kDirUp : kDirDown;
  }
  if (vertical > 0) return horizontal < 0 ? 5 : 6;
  return horizontal < 0 ? 7 : 8;
}

std::string KeyDataManager::GetKeyText(int vk) const {
  switch (vk) {
    case kVkUp:
    case kVkDown:
    case kVkLeft:
    case kVkRight: return KeyLabel(vk);
    default: break;
  }
  // The map is keyed by name, hence the search by value. Before Init it is empty, and 112 would
  // fall through to its character, "p".
  for (const auto& [name, code] : functionKeys_)
    if (code == vk) return ::W2U(name);
  return CharOf(vk);
}
