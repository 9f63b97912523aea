#include "language.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "../Log/yx_log.h"
#include "os_seam.h"
#include "path.h"
#include "settings.h"
#include "text_convert.h"
#include "win/error.h"
#include "win/fonts.h"

namespace util {
namespace {
std::mutex gLookupLock;
std::function<std::string(const char*)> gLookup;
}  // namespace

std::string LookupText(const char* id) {
  std::function<std::string(const char*)> f;
  {
    std::lock_guard<std::mutex> lock(gLookupLock);
    f = gLookup;
  }
  if (!id) return {};
  return f ? f(id) : std::string(id);
}

void SetTextLookup(std::function<std::string(const char*)> lookup) {
  std::lock_guard<std::mutex> lock(gLookupLock);
  gLookup = std::move(lookup);
}
}  // namespace util

namespace {
const std::map<int, std::pair<const char*, const char*>>& LanguageTable() {
  static const std::map<int, std::pair<const char*, const char*>> table = {
      {0, {"zh-CN", "简体中文"}}, {1, {"zh-TW", "繁體中文"}},   {2, {"en_US", "English"}}, {4, {"ko", "한국어"}},
      {5, {"vi", "Tiếng Việt"}},  {6, {"in", "IndonesiaName"}}, {7, {"fil", "Pilipino"}},  {8, {"ms", "Malay"}},
      {9, {"th", "ภาษาไทย"}},     {10, {"ja", "日本語"}}};
  return table;
}
}  // namespace

void LanguageManager::Init() {
  const int stored = CommonUtil::ReadSettingInt("Language", -1);
  SetLanguage(stored < 0 || stored > 2 ? 0 : stored);
  std::lock_guard<std::mutex> lock(lock_);
  for (const auto& [i, e] : LanguageTable()) names_[i] = e.second;
}

void LanguageManager::SetLanguage(int index) {
  std::function<void(const std::string&, const std::string&)> hook;
  {
    std::lock_guard<std::mutex> lock(lock_);
    current_ = index;
    hook = uiSwitch_;
  }
  CommonUtil::WriteSettingInt("Language", index);
  const std::string code = GetLanguageCode(index);
  if (hook) hook(code, "Language\\" + code + ".xml");
}

std::string LanguageManager::GetLanguageCode(int index) {
  auto it = LanguageTable().find(index);
  return it == LanguageTable().end() ? std::string() : it->second.first;
}

std::string LanguageManager::GetCurrentDisplayName() {
  std::lock_guard<std::mutex> lock(lock_);
  auto it = names_.find(current_);
  return it == names_.end() ? std::string() : it->second;
}

int LanguageManager::GetCurrentIndex() {
  std::lock_guard<std::mutex> lock(lock_);
  return current_;
}

void LanguageManager::SetUiSwitch(std::function<void(const std::string&, const std::string&)> hook) {
  std::lock_guard<std::mutex> lock(lock_);
  uiSwitch_ = std::move(hook);
}

std::string GetCurrentLanguageCode() {
  auto* m = LanguageManager::Instance();
  return m->GetLanguageCode(m->GetCurrentIndex());
}

namespace util {

CAddFont::CAddFont() : folder_(std::string(Path::Instance()->GetExeDir()) + "\\html\\font\\") {}

CAddFont::~CAddFont() {
  // Fonts added by this object are given back; nothing stays registered.
  for (const auto& font : added_)
    if (os::PathExists(font)) RemoveFontResourceW(Utf8ToWide(font).c_str());
  added_.clear();
}

bool CAddFont::AddFont(const std::string& fontName) {
  const std::string base = folder_ + fontName;
  const std::string resource = base + ".FOT", font = base + ".ttf";
  YXLOG_I("%s", font.c_str());
  if (os::PathExists(resource)) os::RemoveFile(resource);
  if (!CreateScalableFontResourceW(0, Utf8ToWide(resource).c_str(), Utf8ToWide(font).c_str(), nullptr)) {
    YXLOG_E("error：%d", static_cast<int>(GetLastError()));
    return false;
  }
  if (std::find(added_.begin(), added_.end(), font) != added_.end()) return true;  // the system has it already
  if (AddFontResourceW(Utf8ToWide(font).c_str()) == 0) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS) return true;
    YXLOG_E("error,%d", static_cast<int>(error));
    return false;
  }
  added_.push_back(font);
  return true;
}

}  // namespace util

bool RemoveDirIfDir(const std::string& path) {
  struct stat st {};
  const std::string native = util::os::NativePath(path);
  // Removing a directory takes only an empty one, never the tree below it.
  if (::stat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return ::rmdir(native.c_str()) == 0;
  return false;
}
