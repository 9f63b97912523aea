// Windows-style path <-> Linux path, and the layer's folder roots.
#include "win/paths.h"
#include "win/utf.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwctype>
#include <mutex>
#include <set>
#include <vector>

#include "utf.h"

namespace zu::win::paths {
namespace {

// A variable that is set but empty counts as unset, so the callers' fallbacks apply to both.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string();
}

std::string Home() {
  std::string h = Env("HOME");
  return h.empty() ? "/tmp" : h;
}

std::string XdgData() {
  std::string d = Env("XDG_DATA_HOME");
  return d.empty() ? Home() + "/.local/share" : d;
}

std::string XdgConfig() {
  std::string d = Env("XDG_CONFIG_HOME");
  return d.empty() ? Home() + "/.config" : d;
}

// With ZU_ROOT set, the folder moves below that root: "/t" and "data" give "/t/data". The folder
// is created on each call, but a failure to do so is not reported.
std::string Under(const char* rootSub, const std::string& fallback) {
  const std::string root = Env("ZU_ROOT");
  std::string dir = root.empty() ? fallback : root + "/" + rootSub;
  MakeDirs(dir);
  return dir;
}

std::wstring LowerW(const std::string& s) { return zu::win::utf::FoldCase(detail::Widen(s)); }

// Empty parts are dropped, so "/a//b/" gives "a" and "b". Resolve puts the leading and trailing
// slash back itself.
std::vector<std::string> Split(const std::string& p) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : p) {
    if (c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

bool Exists(const std::string& p) {
  struct stat st;
  // lstat does not follow links, so a link with a missing target still counts as an existing
  // entry.
  return lstat(p.c_str(), &st) == 0;
}

}  // namespace

// Works on the text in stages: drops the long-path prefix, replaces the drive, turns separators
// round, then redirects the layer's own folders. The spelling of other names is kept; Resolve
// matches case against the disk.
std::string ToLinux(const std::string& in) {
  std::size_t i = 0;
  auto sep = [&](std::size_t k) { return k < in.size() && (in[k] == '\\' || in[k] == '/'); };
  // "\\?\" prefixes are dropped.
  if (sep(0) && sep(1) && in.size() > 3 && in[2] == '?' && sep(3)) i = 4;
  std::string prefix;
  if (in.size() >= i + 2 && in[i + 1] == ':' && std::isalpha(static_cast<unsigned char>(in[i]))) {
    const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(in[i])));
    // Drive Z stands for the Linux root and gets no prefix, so "Z:\home\a" becomes "/home/a", the
    // reverse of ToWindows. Other letters map to a folder of their own.
    if (drive != 'z') prefix = DriveDir(drive);
    i += 2;
    if (i == in.size()) return prefix.empty() ? "/" : prefix;
    if (!sep(i)) prefix += "/";  // "C:file" is relative to the drive root here
  }
  std::string out = prefix;
  out.reserve(prefix.size() + in.size() - i);
  for (; i < in.size(); ++i) {
    const char c = in[i] == '\\' ? '/' : in[i];
    // Doubled separators (from joining "dir\\" and "\\file") collapse to one.
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out.push_back(c);
  }
  // The data folder and the engine's folder inside any install folder are roots of the layer, so the
  // program writes nothing beside itself; the first of them in the path counts.
  const std::wstring lowered = LowerW(out);
  // Ties a folder name to the function that gives its replacement.
  struct Root {
    const char* name;
    std::string (*dir)();
  };
  std::size_t first = std::wstring::npos, firstEnd = 0;
  const Root* chosen = nullptr;
  static const Root kRoots[] = {{kDataFolderName, &DataDir}, {kEngineFolderName, &EngineDir}};
  for (const Root& root : kRoots) {
    const std::wstring name = LowerW(root.name);
    // Keeps the earliest match over both names; pos < first stops the search once a later position
    // could not win.
    for (std::size_t pos = lowered.find(name); pos != std::wstring::npos && pos < first;
         pos = lowered.find(name, pos + 1)) {
      // The match must fill a whole path component. For a folder "X" in "/a/X/b" the match starts
      // at 3 and ends at 4, so "/a/X" is replaced and "/b" is kept; "/a/X2/b" stays as it is.
      const bool startOk = pos == 0 || lowered[pos - 1] == L'/';
      const std::size_t end = pos + name.size();
      const bool endOk = end == lowered.size() || lowered[end] == L'/';
      if (!startOk || !endOk) continue;
      first = pos;
      firstEnd = end;
      chosen = &root;
      break;
    }
  }
  if (!chosen) return out;
  // Byte offset of the end in the UTF-8 text.
  return chosen->dir() + detail::Narrow(detail::Widen(out).substr(firstEnd));
}

std::string ToLinux(const std::wstring& windowsPath) { return ToLinux(detail::Narrow(windowsPath)); }

std::wstring ToWindows(const std::string& linuxPath) {
  std::wstring w = detail::Widen(linuxPath);
  for (auto& c : w)
    if (c == L'/') c = L'\\';
  // Only absolute paths get a drive: "/home/a" becomes "Z:\home\a", while "a/b" becomes "a\b".
  if (!linuxPath.empty() && linuxPath[0] == '/') w = L"Z:" + w;
  return w;
}

std::string ToWindowsUtf8(const std::string& linuxPath) { return detail::Narrow(ToWindows(linuxPath)); }

// Finds the on-disk spelling of a path written without regard to case. An exact match wins at
// once; otherwise each component is checked in turn, and a directory is read only when the given
// spelling is missing.
std::string Resolve(const std::string& windowsPath) {
  const std::string plain = ToLinux(windowsPath);
  if (plain.empty() || Exists(plain)) return plain;
  const bool absolute = plain[0] == '/';
  // Relative paths are built from "." so that each step has a directory to open; the "./" is cut
  // off again at the end.
  std::string cur = absolute ? "" : ".";
  bool searching = true;  // stops at the first component that does not exist in any case
  for (std::string name : Split(plain)) {
    const std::string dir = cur.empty() ? "/" : cur;
    if (searching && name != "." && name != ".." && !Exists(dir + "/" + name)) {
      // Without a match the remaining names are kept as written. If only "/tmp/foo" exists,
      // "/tmp/Foo/New.txt" becomes "/tmp/foo/New.txt", so a new file lands in the existing folder.
      searching = false;
      if (DIR* d = opendir(dir.c_str())) {
        const std::wstring want = LowerW(name);
        while (dirent* e = readdir(d)) {
          // When several entries differ only in case, the first one the directory lists is taken.
          if (LowerW(e->d_name) == want) {
            name = e->d_name;
            searching = true;
            break;
          }
        }
        closedir(d);
      }
    }
    cur += "/" + name;
  }
  if (!absolute) cur = cur.substr(2);
  if (plain.back() == '/') cur += "/";
  return cur;
}

std::string Resolve(const std::wstring& windowsPath) { return Resolve(detail::Narrow(windowsPath)); }

std::string ProgramDir() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return ".";
  std::string p(buf, static_cast<std::size_t>(n));
  return p.substr(0, p.find_last_of('/'));
}

std::string DataDir() { return Under("data", XdgData() + "/ZuCorvanePro/data"); }
std::string EngineDir() {
  return Under(kEngineFolderName, XdgData() + "/ZuCorvanePro/" + std::string(kEngineFolderName));
}
std::string RoamingAppDataDir() { return Under("appdata/roaming", XdgConfig()); }
std::string LocalAppDataDir() { return Under("appdata/local", XdgData()); }

std::string TempDir() {
  std::string t = Env("TMPDIR");
  return Under("tmp", t.empty() ? "/tmp" : t);
}

// Cooperating processes must get the same folder here, because the mutex files lie in it and the
// shared memory names are derived from it.
std::string RuntimeDir() {
  const std::string root = Env("ZU_ROOT");
  std::string dir;
  if (!root.empty()) {
    dir = root + "/run";
  } else {
    const std::string xdg = Env("XDG_RUNTIME_DIR");
    // /tmp is common to all users, so the user id keeps their folders apart.
    dir = xdg.empty() ? "/tmp/zu-" + std::to_string(getuid()) : xdg + "/zu";
  }
  MakeDirs(dir);
  struct stat st;
  // lstat makes a symbolic link fail the directory test, and the owner must be this user.
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
    // Someone else holds the shared name: this process keeps its own folder.
    static const std::string own = [] {
      // mkdtemp replaces the six X characters in place. The static runs this once, so later calls
      // return the same folder.
      std::string t = "/tmp/zu-" + std::to_string(getuid()) + "-XXXXXX";
      return mkdtemp(t.data()) ? t : std::string("/tmp");
    }();
    return own;
  }
  // MakeDirs creates folders that others may read, so access is narrowed to the user here.
  chmod(dir.c_str(), 0700);
  return dir;
}

std::string RegistryDir() { return Under("registry", XdgConfig() + "/ZuCorvanePro/registry"); }

std::string DriveDir(char letter) {
  const std::string d(1, static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
  return Under(("drives/" + d).c_str(), XdgData() + "/ZuCorvanePro/drives/" + d);
}

// Creates each parent in turn: "/a/b" tries "/a", then "/a/b". Errors from mkdir are ignored
// because an existing folder also causes one; the final stat decides the result, and a link to a
// directory passes.
bool MakeDirs(const std::string& dir) {
  if (dir.empty()) return false;
  std::string cur;
  for (std::size_t i = 0; i <= dir.size(); ++i) {
    if (i == dir.size() || dir[i] == '/') {
      if (!cur.empty()) mkdir(cur.c_str(), 0755);
    }
    if (i < dir.size()) cur.push_back(dir[i]);
  }
  struct stat st;
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::FILE* FOpen(const std::string& windowsPath, const char* mode) {
  // Resolving first means that a mode which creates the file still finds parent folders written in
  // another case.
  return std::fopen(Resolve(windowsPath).c_str(), mode);
}

std::FILE* FOpen(const std::wstring& windowsPath, const wchar_t* mode) {
  return FOpen(detail::Narrow(windowsPath), detail::Narrow(mode ? mode : L"r").c_str());
}

namespace {

// Temporaries are "<file>.tmp<pid>.<6 characters>"; a killed writer leaves one
// behind. Those of writers that are gone are removed, once per file and process.
constexpr const char* kTempInfix = ".tmp";

bool StaleTemporary(const std::string& entry, const std::string& base) {
  const std::string prefix = base + kTempInfix;
  if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) return false;
  std::size_t i = prefix.size();
  long pid = 0;
  // The bound keeps the number within an int: the largest value let through is 214748363, and one
  // more digit makes at most 2147483639.
  while (i < entry.size() && std::isdigit(static_cast<unsigned char>(entry[i])) && pid < INT_MAX / 10)
    pid = pid * 10 + (entry[i++] - '0');
  // No digits after the infix means the name is not one of these temporaries.
  if (i == prefix.size()) return false;
  // Earlier writers used the pid alone; unique names add a dot and six characters.
  if (i != entry.size() && !(entry[i] == '.' && entry.size() - i == 7)) return false;
  // The own process is spared because another thread may be writing the same file right now.
  if (pid <= 0 || pid == static_cast<long>(getpid())) return false;
  // Signal 0 delivers nothing and only checks the pid. ESRCH alone proves that the process is
  // gone; a refusal for lack of permission means it still runs.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void RemoveStaleTemporaries(const std::string& path) {
  static std::mutex lock;
  static std::set<std::string> cleaned;
  {
    std::lock_guard<std::mutex> g(lock);
    // insert reports false for a path seen before. The lock is released before the directory is
    // read, so slow disk work does not hold up other writers.
    if (!cleaned.insert(path).second) return;
  }
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  // Names are collected first and deleted after the directory is closed, since removing entries
  // during readdir can affect what it lists.
  std::vector<std::string> stale;
  while (dirent* e = ::readdir(d)) {
    if (StaleTemporary(e->d_name, base)) stale.push_back(dir + "/" + e->d_name);
  }
  ::closedir(d);
  for (const auto& f : stale) ::unlink(f.c_str());
}

}  // namespace

// Writes the whole content to a temporary beside the target, then renames it over the target. Both
// lie in one folder, so the rename replaces the file in one step: readers see the old content or
// the new, and a failure leaves the old file in place.
bool WriteFileAtomic(const std::string& path, const std::string& content) {
  if (path.empty()) return false;
  RemoveStaleTemporaries(path);
  // A name of its own per write: writers of one file never share a temporary.
  // mkostemp creates it 0600, so the file is the user's alone.
  std::string tmp = path + kTempInfix + std::to_string(getpid()) + ".XXXXXX";
  // mkostemp writes the chosen characters into tmp, so the later unlink and rename use the real
  // name.
  const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < content.size()) {
    // write may take only part of the data, so the loop goes on from done; an interrupted call is
    // simply repeated.
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace zu::win::paths
