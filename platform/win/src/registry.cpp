// File-backed registry.
#include "win/registry.h"
#include "win/utf.h"
#include "shared.h"

#include <cstring>
#include <cwctype>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "filelock.h"
#include "utf.h"
#include "win/paths.h"

using namespace zu::win;
using namespace zu::win::detail;

namespace {

struct Value {
  std::string name;  // as written
  DWORD type = REG_NONE;
  std::string text;         // REG_SZ / REG_EXPAND_SZ, UTF-8
  std::vector<BYTE> bytes;  // every other type
};

struct Key {
  std::string path;                     // as created
  std::map<std::string, Value> values;  // by lower-case name
};

using Hive = std::map<std::string, Key>;  // by lower-case path, "" is the root

std::string Clean(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '/') c = '\\';  // forward slashes are ordinary characters on Windows, but never used in our keys
    if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
    out.push_back(c);
  }
  while (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

std::string Join(const std::string& a, const std::string& b) {
  if (a.empty()) return Clean(b);
  if (b.empty()) return a;
  return Clean(a + "\\" + b);
}

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case ']': out += "\\]"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// Reads an escaped text up to an unescaped terminator; pos ends after it.
std::string Unescape(const std::string& s, std::size_t& pos, char end) {
  std::string out;
  while (pos < s.size() && s[pos] != end) {
    char c = s[pos++];
    if (c == '\\' && pos < s.size()) {
      c = s[pos++];
      if (c == 'n') c = '\n';
      if (c == 'r') c = '\r';
    }
    out.push_back(c);
  }
  if (pos < s.size()) ++pos;
  return out;
}

std::string HiveFile(HKEY root) {
  const char* name = root == HKEY_LOCAL_MACHINE  ? "HKLM"
                     : root == HKEY_CURRENT_USER ? "HKCU"
                     : root == HKEY_CLASSES_ROOT ? "HKCR"
                                                 : "HKU";
  return paths::RegistryDir() + "/" + name + ".reg";
}

// Keys every Windows installation has.
void Seed(HKEY root, Hive& hive) {
  static const char* const kMachine[] = {
      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
      "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Run",
      "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
      "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
      "HARDWARE\\DESCRIPTION\\System\\BIOS",
  };
  static const char* const kUser[] = {"Software\\Microsoft\\Windows\\CurrentVersion\\Run"};
  auto add = [&](const std::string& path) {
    for (std::size_t end = path.find('\\');; end = path.find('\\', end + 1)) {
      const std::string part = path.substr(0, end);
      Key& k = hive[zu::win::utf::FoldCase(part)];
      if (k.path.empty()) k.path = part;
      if (end == std::string::npos) break;
    }
  };
  if (root == HKEY_LOCAL_MACHINE)
    for (const char* p : kMachine) add(p);
  if (root == HKEY_CURRENT_USER)
    for (const char* p : kUser) add(p);
}

Hive Load(HKEY root) {
  Hive hive;
  hive[""] = Key{};
  Seed(root, hive);
  std::ifstream in(HiveFile(root), std::ios::binary);
  std::string line;
  Key* cur = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::size_t pos = 1;
    if (line[0] == '[') {
      const std::string path = Unescape(line, pos, ']');
      cur = &hive[zu::win::utf::FoldCase(path)];
      cur->path = path;
    } else if (line[0] == '"' && cur) {
      Value v;
      v.name = Unescape(line, pos, '"');
      if (pos >= line.size() || line[pos] != '=') continue;
      ++pos;
      const auto colon = line.find(':', pos);
      if (colon == std::string::npos) continue;
      const std::string kind = line.substr(pos, colon - pos);
      pos = colon + 1;
      try {
        if (kind == "sz" || kind == "expand_sz") {
          v.type = kind == "sz" ? REG_SZ : REG_EXPAND_SZ;
          v.text = Unescape(line, pos, '\n');
        } else {
          v.type = static_cast<DWORD>(std::stoul(kind.substr(kind.find('(') + 1)));
          for (std::size_t i = pos; i + 1 < line.size(); i += 2)
            v.bytes.push_back(static_cast<BYTE>(std::stoul(line.substr(i, 2), nullptr, 16)));
        }
      } catch (const std::exception&) {
        continue;  // a damaged line is skipped, the rest of the hive still loads
      }
      cur->values[zu::win::utf::FoldCase(v.name)] = v;
    }
  }
  return hive;
}

bool Save(HKEY root, const Hive& hive) {
  std::ostringstream out;
  for (const auto& [lower, key] : hive) {
    if (lower.empty() && key.values.empty()) continue;
    out << "[" << Escape(key.path) << "]\n";
    for (const auto& [n, v] : key.values) {
      out << "\"" << Escape(v.name) << "\"=";
      if (v.type == REG_SZ || v.type == REG_EXPAND_SZ) {
        out << (v.type == REG_SZ ? "sz:" : "expand_sz:") << Escape(v.text) << "\n";
      } else {
        static const char* hex = "0123456789abcdef";
        out << "hex(" << v.type << "):";
        for (BYTE b : v.bytes) out << hex[b >> 4] << hex[b & 15];
        out << "\n";
      }
    }
  }
  return paths::WriteFileAtomic(HiveFile(root), out.str());
}

struct OpenKey {
  HKEY root;
  std::string path;
};

struct RegistryState {
  std::mutex mutex;
  std::map<std::uintptr_t, OpenKey> handles;
  std::uintptr_t nextHandle = 0x5000;
};

RegistryState& St() {
  static RegistryState& s = zu::win::detail::Shared<RegistryState>("registry.handles");
  return s;
}

bool IsRoot(HKEY k) {
  return k == HKEY_CLASSES_ROOT || k == HKEY_CURRENT_USER || k == HKEY_LOCAL_MACHINE || k == HKEY_USERS;
}

bool Resolve(HKEY key, OpenKey* out) {
  if (IsRoot(key)) {
    *out = OpenKey{key, ""};
    return true;
  }
  std::lock_guard<std::mutex> lock(St().mutex);
  auto it = St().handles.find(reinterpret_cast<std::uintptr_t>(key));
  if (it == St().handles.end()) return false;
  *out = it->second;
  return true;
}

HKEY NewHandle(const OpenKey& k) {
  std::lock_guard<std::mutex> lock(St().mutex);
  const std::uintptr_t h = St().nextHandle;
  St().nextHandle += 4;
  St().handles[h] = k;
  return reinterpret_cast<HKEY>(h);
}

std::string N(LPCWSTR s) { return s ? Narrow(s) : std::string(); }
std::string N(LPCSTR s) { return s ? std::string(s) : std::string(); }

LONG Open(HKEY key, const std::string& sub, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  OpenKey base;
  if (!Resolve(key, &base)) return ERROR_INVALID_HANDLE;
  const std::string path = Join(base.path, sub);
  {
    UserLock lock("registry");
    const Hive hive = Load(base.root);
    auto it = hive.find(zu::win::utf::FoldCase(path));
    if (it == hive.end()) return ERROR_FILE_NOT_FOUND;
    *result = NewHandle(OpenKey{base.root, it->second.path.empty() ? path : it->second.path});
  }
  return ERROR_SUCCESS;
}

LONG Create(HKEY key, const std::string& sub, PHKEY result, DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  OpenKey base;
  if (!Resolve(key, &base)) return ERROR_INVALID_HANDLE;
  const std::string path = Join(base.path, sub);
  UserLock lock("registry");
  Hive hive = Load(base.root);
  if (hive.count(zu::win::utf::FoldCase(path))) {
    if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
    *result = NewHandle(OpenKey{base.root, hive[zu::win::utf::FoldCase(path)].path});
    return ERROR_SUCCESS;
  }
  // Every missing ancestor is made too.
  std::string cur;
  std::size_t start = 0;
  while (start <= path.size()) {
    auto end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    cur = path.substr(0, end);
    Key& k = hive[zu::win::utf::FoldCase(cur)];
    if (k.path.empty()) k.path = cur;
    start = end + 1;
  }
  if (!Save(base.root, hive)) return ERROR_ACCESS_DENIED;
  if (disposition) *disposition = REG_CREATED_NEW_KEY;
  *result = NewHandle(OpenKey{base.root, path});
  return ERROR_SUCCESS;
}

LONG Query(HKEY key, const std::string& name, DWORD* type, LPBYTE data, DWORD* size, bool wide) {
  OpenKey k;
  if (!Resolve(key, &k)) return ERROR_INVALID_HANDLE;
  Value v;
  {
    UserLock lock("registry");
    const Hive hive = Load(k.root);
    auto it = hive.find(zu::win::utf::FoldCase(k.path));
    if (it == hive.end()) return ERROR_FILE_NOT_FOUND;  // deleted meanwhile
    auto vit = it->second.values.find(zu::win::utf::FoldCase(name));
    if (vit == it->second.values.end()) return ERROR_FILE_NOT_FOUND;
    v = vit->second;
  }
  std::vector<BYTE> bytes;
  if (v.type == REG_SZ || v.type == REG_EXPAND_SZ) {
    if (wide) {
      std::wstring w = Widen(v.text);
      w.push_back(0);
      bytes.resize(w.size() * sizeof(wchar_t));
      std::memcpy(bytes.data(), w.data(), bytes.size());
    } else {
      bytes.assign(v.text.begin(), v.text.end());
      bytes.push_back(0);
    }
  } else {
    bytes = v.bytes;
  }
  if (type) *type = v.type;
  if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  if (!data) {
    *size = static_cast<DWORD>(bytes.size());
    return ERROR_SUCCESS;
  }
  if (*size < bytes.size()) {
    *size = static_cast<DWORD>(bytes.size());
    return ERROR_MORE_DATA;
  }
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());  // an empty value has no bytes to point at
  *size = static_cast<DWORD>(bytes.size());
  return ERROR_SUCCESS;
}

LONG Set(HKEY key, const std::string& name, DWORD type, const BYTE* data, DWORD size, bool wide) {
  OpenKey k;
  if (!Resolve(key, &k)) return ERROR_INVALID_HANDLE;
  if (!data && size) return ERROR_INVALID_PARAMETER;
  Value v;
  v.name = name;
  v.type = type;
  if ((type == REG_SZ || type == REG_EXPAND_SZ) && size) {
    if (wide) {
      std::wstring w(reinterpret_cast<const wchar_t*>(data), size / sizeof(wchar_t));
      v.text = Narrow(w.substr(0, w.find(L'\0')));
    } else {
      std::string s(reinterpret_cast<const char*>(data), size);
      v.text = s.substr(0, s.find('\0'));
    }
  } else if (type != REG_SZ && type != REG_EXPAND_SZ) {
    if (type == REG_DWORD && size != 4) return ERROR_INVALID_PARAMETER;
    if (size) v.bytes.assign(data, data + size);
  }
  UserLock lock("registry");
  Hive hive = Load(k.root);
  auto it = hive.find(zu::win::utf::FoldCase(k.path));
  if (it == hive.end()) return 1018;  // ERROR_KEY_DELETED
  auto& values = it->second.values;
  auto old = values.find(zu::win::utf::FoldCase(name));
  if (old != values.end()) v.name = old->second.name;  // the name keeps its first spelling
  values[zu::win::utf::FoldCase(name)] = v;
  return Save(k.root, hive) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG DeleteKey(HKEY key, const std::string& sub, bool tree) {
  OpenKey base;
  if (!Resolve(key, &base)) return ERROR_INVALID_HANDLE;
  const std::string path = zu::win::utf::FoldCase(Join(base.path, sub));
  if (path.empty()) return ERROR_ACCESS_DENIED;
  UserLock lock("registry");
  Hive hive = Load(base.root);
  if (!hive.count(path)) return ERROR_FILE_NOT_FOUND;
  const std::string prefix = path + "\\";
  bool hasChildren = false;
  for (auto it = hive.begin(); it != hive.end();) {
    if (it->first.rfind(prefix, 0) == 0) {
      hasChildren = true;
      if (!tree) return ERROR_ACCESS_DENIED;
      it = hive.erase(it);
    } else {
      ++it;
    }
  }
  (void)hasChildren;
  hive.erase(path);
  return Save(base.root, hive) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

}  // namespace

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) { return Open(key, N(subKey), result); }
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result) { return Open(key, N(subKey), result); }

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY result,
                     DWORD* disposition) {
  return Create(key, N(subKey), result, disposition);
}
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY result,
                     DWORD* disposition) {
  return Create(key, N(subKey), result, disposition);
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, DWORD*, DWORD* type, LPBYTE data, DWORD* size) {
  return Query(key, N(name), type, data, size, true);
}
LONG RegQueryValueExA(HKEY key, LPCSTR name, DWORD*, DWORD* type, LPBYTE data, DWORD* size) {
  return Query(key, N(name), type, data, size, false);
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  return Set(key, N(name), type, data, size, true);
}
LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  return Set(key, N(name), type, data, size, false);
}

LONG RegDeleteValueW(HKEY key, LPCWSTR name) {
  OpenKey k;
  if (!Resolve(key, &k)) return ERROR_INVALID_HANDLE;
  UserLock lock("registry");
  Hive hive = Load(k.root);
  auto it = hive.find(zu::win::utf::FoldCase(k.path));
  if (it == hive.end() || !it->second.values.erase(zu::win::utf::FoldCase(N(name)))) return ERROR_FILE_NOT_FOUND;
  return Save(k.root, hive) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) { return DeleteKey(key, N(subKey), false); }
LONG RegDeleteTreeW(HKEY key, LPCWSTR subKey) { return DeleteKey(key, N(subKey), true); }

LONG RegCloseKey(HKEY key) {
  if (IsRoot(key)) return ERROR_SUCCESS;
  std::lock_guard<std::mutex> lock(St().mutex);
  return St().handles.erase(reinterpret_cast<std::uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
