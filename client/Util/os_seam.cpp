#include "os_seam.h"

#include <json/json.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "win/paths.h"
#include "win/window.h"

namespace util::os {
namespace fs = std::filesystem;
namespace {

std::mutex& ProgramLock() {
  static std::mutex* m = new std::mutex();
  return *m;
}
std::string& ProgramOverride() {
  static auto* s = new std::string();
  return *s;
}

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace

std::string RootDir() {
  if (const char* r = std::getenv("ZU_ROOT"); r && *r) return r;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/zucorvane";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/zucorvane";
  return "/tmp/zucorvane";
}

std::string NativePath(const std::string& path) { return zu::win::paths::ToLinux(path); }

std::string ProgramFilePath() {
  {
    std::lock_guard<std::mutex> lock(ProgramLock());
    if (!ProgramOverride().empty()) return ProgramOverride();
  }
  wchar_t buf[4096];
  const DWORD n = GetModuleFileNameW(nullptr, buf, 4096);
  if (n == 0 || n >= 4096) return {};
  std::string out;
  for (DWORD i = 0; i < n; ++i) {
    // Module paths are plain text; W2U would pull in the logger here.
    const char32_t c = static_cast<char32_t>(buf[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

void SetProgramFilePath(const std::string& path) {
  std::lock_guard<std::mutex> lock(ProgramLock());
  ProgramOverride() = path;
}

bool PathExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(NativePath(path).c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDir(const std::string& path) {
  std::string p = NativePath(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return !p.empty() && ::mkdir(p.c_str(), 0755) == 0;
}

bool RemoveFile(const std::string& path) { return ::unlink(NativePath(path).c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) {
  return std::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
}

std::optional<std::vector<std::string>> ListDir(const std::string& folder) {
  std::error_code ec;
  fs::directory_iterator it(NativePath(folder), ec);
  if (ec) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& e : it) names.push_back(e.path().filename().string());
  return names;
}

bool WriteFileAtomic(const std::string& path, const std::string& bytes) {
  const std::string target = NativePath(path);
  const std::string temp = target + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (std::fflush(f) == 0) && ok;
  ok = (::fsync(fileno(f)) == 0) && ok;
  ok = (std::fclose(f) == 0) && ok;
  if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(NativePath(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// ---- registry ---------------------------------------------------------------
namespace {

std::mutex& RegLock() {
  static std::mutex* m = new std::mutex();
  return *m;
}

std::string RegFile(Hive hive) {
  return RootDir() + (hive == Hive::CurrentUser ? "/registry/HKCU.json" : "/registry/HKLM.json");
}

std::string NormKey(const std::string& key) {
  std::string k = Lower(key);
  std::replace(k.begin(), k.end(), '/', '\\');
  while (!k.empty() && k.back() == '\\') k.pop_back();
  while (!k.empty() && k.front() == '\\') k.erase(k.begin());
  std::string out;
  for (char c : k) {
    if (c == '\\' && !out.empty() && out.back() == '\\') continue;
    out += c;
  }
  return out;
}

Json::Value LoadHive(Hive hive) {
  Json::Value root(Json::objectValue);
  auto text = ReadWholeFile(RegFile(hive));
  if (!text) return root;
  Json::CharReaderBuilder b;
  std::string errs;
  std::istringstream in(*text);
  if (!Json::parseFromStream(b, in, &root, &errs) || !root.isObject()) root = Json::Value(Json::objectValue);
  return root;
}

bool SaveHive(Hive hive, const Json::Value& root) {
  std::error_code ec;
  fs::create_directories(RootDir() + "/registry", ec);
  Json::StreamWriterBuilder w;
  return WriteFileAtomic(RegFile(hive), Json::writeString(w, root));
}

// Every parent of a key exists as a key too.
void AddKeyChain(Json::Value& root, const std::string& key) {
  std::string acc;
  std::stringstream ss(key);
  std::string part;
  while (std::getline(ss, part, '\\')) {
    acc = acc.empty() ? part : acc + "\\" + part;
    if (!root.isMember(acc)) root[acc] = Json::Value(Json::objectValue);
  }
}

}  // namespace

bool RegKeyExists(Hive hive, const std::string& key) {
  std::lock_guard<std::mutex> lock(RegLock());
  return LoadHive(hive).isMember(NormKey(key));
}

bool RegCreateKey(Hive hive, const std::string& key) {
  std::lock_guard<std::mutex> lock(RegLock());
  Json::Value root = LoadHive(hive);
  const std::string k = NormKey(key);
  if (root.isMember(k)) return true;
  AddKeyChain(root, k);
  return SaveHive(hive, root);
}

std::optional<std::string> RegGetString(Hive hive, const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(RegLock());
  Json::Value root = LoadHive(hive);
  const Json::Value& v = root[NormKey(key)][Lower(value)];
  if (!v.isObject() || v["type"].asString() != "sz") return std::nullopt;
  return v["data"].asString();
}

std::optional<std::uint32_t> RegGetDword(Hive hive, const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(RegLock());
  Json::Value root = LoadHive(hive);
  const Json::Value& v = root[NormKey(key)][Lower(value)];
  if (!v.isObject() || v["type"].asString() != "dword") return std::nullopt;
  return v["data"].asUInt();
}

bool RegSetString(Hive hive, const std::string& key, const std::string& value, const std::string& data) {
  std::lock_guard<std::mutex> lock(RegLock());
  Json::Value root = LoadHive(hive);
  const std::string k = NormKey(key);
  AddKeyChain(root, k);
  Json::Value v(Json::objectValue);
  v["type"] = "sz";
  v["data"] = data;
  root[k][Lower(value)] = v;
  return SaveHive(hive, root);
}

bool RegSetDword(Hive hive, const std::string& key, const std::string& value, std::uint32_t data) {
  std::lock_guard<std::mutex> lock(RegLock());
  Json::Value root = LoadHive(hive);
  const std::string k = NormKey(key);
  AddKeyChain(root, k);
  Json::Value v(Json::objectValue);
  v["type"] = "dword";
  v["data"] = data;
  root[k][Lower(value)] = v;
  return SaveHive(hive, root);
}

bool RegDeleteKeyTree(Hive hive, const std::string& key) {
  std::lock_guard<std::mutex> lock(RegLock());
  Json::Value root = LoadHive(hive);
  const std::string k = NormKey(key);
  bool found = false;
  for (const auto& name : root.getMemberNames()) {
    if (name == k || name.rfind(k + "\\", 0) == 0) {
      root.removeMember(name);
      found = true;
    }
  }
  return found && SaveHive(hive, root);
}

// ---- profile files -------------------------------------------------------------
namespace {

std::mutex& IniLock() {
  static std::mutex* m = new std::mutex();
  return *m;
}

struct IniLine {
  std::string text;     // the line as read
  std::string section;  // lower-case section it belongs to
  std::string key;      // lower-case key, empty for other lines
  bool isHeader = false;
};

std::vector<IniLine> ParseIni(const std::string& text) {
  std::vector<IniLine> lines;
  std::string section;
  std::istringstream in(text);
  std::string raw;
  bool haveSection = false;
  while (std::getline(in, raw)) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    IniLine line;
    line.text = raw;
    std::string t = Trim(raw);
    if (!t.empty() && t.front() == '[' && t.find(']') != std::string::npos) {
      section = Lower(Trim(t.substr(1, t.find(']') - 1)));
      haveSection = true;
      line.isHeader = true;
    } else if (haveSection && !t.empty() && t[0] != ';' && t.find('=') != std::string::npos) {
      line.key = Lower(Trim(t.substr(0, t.find('='))));
    }
    line.section = haveSection ? section : std::string();
    lines.push_back(line);
  }
  return lines;
}

std::string ValueOf(const IniLine& line) {
  std::string v = Trim(line.text.substr(line.text.find('=') + 1));
  if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
    v = v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

std::string IniGetString(const std::string& path, const std::string& section, const std::string& key,
                         const std::string& def) {
  std::lock_guard<std::mutex> lock(IniLock());
  auto text = ReadWholeFile(path);
  if (!text) return def;
  const std::string s = Lower(section), k = Lower(key);
  for (const auto& line : ParseIni(*text))
    if (!line.key.empty() && line.section == s && line.key == k) return ValueOf(line);
  return def;
}

int IniGetInt(const std::string& path, const std::string& section, const std::string& key, int def) {
  static const std::string kMissing = std::string("\x01missing", 8);
  std::string v = IniGetString(path, section, key, kMissing);
  if (v == kMissing) return def;
  // Leading sign and digits, as the profile functions read them; no digits give 0.
  return static_cast<int>(std::strtol(v.c_str(), nullptr, 10));
}

bool IniWrite(const std::string& path, const std::string& section, const std::string& key,
              const std::optional<std::string>& value) {
  std::lock_guard<std::mutex> lock(IniLock());
  auto text = ReadWholeFile(path);
  std::vector<IniLine> lines = text ? ParseIni(*text) : std::vector<IniLine>();
  const std::string s = Lower(section), k = Lower(key);
  int header = -1, keyLine = -1, lastInSection = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].section != s) continue;
    if (lines[i].isHeader && header < 0) header = static_cast<int>(i);
    if (header < 0) continue;
    if (!Trim(lines[i].text).empty()) lastInSection = static_cast<int>(i);
    if (!lines[i].key.empty() && lines[i].key == k && keyLine < 0) keyLine = static_cast<int>(i);
  }
  if (!value) {
    if (keyLine < 0) return true;
    lines.erase(lines.begin() + keyLine);
  } else {
    IniLine nl;
    nl.text = key + "=" + *value;
    nl.section = s;
    nl.key = k;
    if (keyLine >= 0) {
      lines[keyLine] = nl;
    } else if (header >= 0) {
      lines.insert(lines.begin() + lastInSection + 1, nl);
    } else {
      IniLine h;
      h.text = "[" + section + "]";
      h.isHeader = true;
      h.section = s;
      lines.push_back(h);
      lines.push_back(nl);
    }
  }
  std::string out;
  for (const auto& l : lines) out += l.text + "\r\n";
  return WriteFileAtomic(path, out);
}

std::vector<std::pair<std::string, std::string>> IniGetSection(const std::string& path,
                                                               const std::string& section) {
  std::lock_guard<std::mutex> lock(IniLock());
  std::vector<std::pair<std::string, std::string>> out;
  auto text = ReadWholeFile(path);
  if (!text) return out;
  const std::string s = Lower(section);
  for (const auto& line : ParseIni(*text)) {
    if (line.key.empty() || line.section != s) continue;
    std::string keyText = Trim(line.text.substr(0, line.text.find('=')));
    out.emplace_back(keyText, ValueOf(line));
  }
  return out;
}

}  // namespace util::os
