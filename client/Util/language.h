// Interface languages, their text tables and the client's private fonts.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "singleton.h"

namespace util {
// Text of a language-table id, as the UI kit shows it (the id itself until
// the UI kit installs its lookup).
std::string LookupText(const char* id);
void SetTextLookup(std::function<std::string(const char*)> lookup);
}  // namespace util

class LanguageManager : public tovk::singleton<LanguageManager> {
 public:
  void Init();
  void SetLanguage(int index);
  std::string GetLanguageCode(int index);
  std::string GetCurrentDisplayName();
  std::vector<int> GetOfferedLanguages() const { return {0, 1, 2}; }
  int GetCurrentIndex();
  // The UI kit's switch: set its language code and load "Language\<code>.xml".
  void SetUiSwitch(std::function<void(const std::string& code, const std::string& table)> hook);

 private:
  std::mutex lock_;
  int current_ = 0;
  std::map<int, std::string> names_;
  std::function<void(const std::string&, const std::string&)> uiSwitch_;
};

// Code of the current interface language as UTF-8 (sent as "lang").
std::string GetCurrentLanguageCode();

namespace util {

class CAddFont {
 public:
  CAddFont();
  ~CAddFont();
  bool AddFont(const std::string& fontName);
  const std::vector<std::string>& AddedFonts() const { return added_; }
  std::string FontFolder() const { return folder_; }

 private:
  std::string folder_;
  std::vector<std::string> added_;
};

}  // namespace util

bool RemoveDirIfDir(const std::string& path);
