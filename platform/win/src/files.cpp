// File calls on Windows-style paths.
#include "win/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "kernel.h"
#include "utf.h"
#include "win/error.h"
#include "win/paths.h"

using namespace zu::win;
using namespace zu::win::detail;

// Kernel object types live in a named namespace: copies of the layer in one
// process must recognise each other's objects (dynamic casts compare type names).
namespace zu::win::detail {

// Carries out Windows file calls with POSIX ones: a path goes through paths::Resolve, the system
// call is made, and a failing errno is mapped by ErrnoToError and stored as the last error.
// Several narrow-character calls widen their arguments and use the wide version. A search lists
// the matching names once into a FindObject, and FindFirstFileW and FindNextFileW step through
// them with its index. Copies are built in a temporary file and renamed into place.
struct FindObject : KernelObject {
  std::string dir;
  std::vector<std::string> names;
  std::size_t next = 0;
};

}  // namespace zu::win::detail

namespace {

// Codes not listed become ERROR_INVALID_PARAMETER. ENOENT always means a missing file here, so
// callers that know a folder is missing translate it themselves.
DWORD ErrnoToError(int e) {
  switch (e) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EACCES:
    case EPERM:
    case EROFS: return ERROR_ACCESS_DENIED;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_INVALID_PARAMETER;
  }
}

BOOL Fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}

FILETIME ToFileTime(const timespec& ts) {
  // FILETIME counts 100 ns units from 1601, timespec from 1970, so the seconds are shifted before
  // scaling: second 1 with 500 ns gives 116444736010000005.
  const std::uint64_t t = (static_cast<std::uint64_t>(ts.tv_sec) + 11644473600ull) * 10000000ull +
                          static_cast<std::uint64_t>(ts.tv_nsec) / 100;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(t & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(t >> 32);
  return ft;
}

DWORD Attributes(const std::string& name, const struct stat& st) {
  DWORD a = 0;
  if (S_ISDIR(st.st_mode))
    a |= FILE_ATTRIBUTE_DIRECTORY;
  else
    a |= FILE_ATTRIBUTE_ARCHIVE;
  // Read-only reflects the owner's write bit, not whether this process may write.
  if (!(st.st_mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
  // Searches also return "." and "..", which must not count as hidden.
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= FILE_ATTRIBUTE_HIDDEN;
  return a;
}

// Trailing slashes are dropped first, so "/a/b/" gives "b"; the root "/" gives an empty name.
std::string BaseName(const std::string& p) {
  std::string s = p;
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  const auto slash = s.find_last_of('/');
  return slash == std::string::npos ? s : s.substr(slash + 1);
}

// Windows wildcard match, without case.
bool Match(const wchar_t* pat, const wchar_t* name) {
  if (*pat == 0) return *name == 0;
  if (*pat == L'*') {
    while (*pat == L'*') ++pat;
    // "*.*" and "*." forms: a trailing ".*" matches names without a dot too.
    if (pat[0] == L'.' && pat[1] == L'*' && pat[2] == 0) return true;
    if (*pat == 0) return true;
    // Tries each place where the star could stop: for "a*c" on "abc" it fails at "b" and succeeds
    // at "c".
    for (const wchar_t* n = name; *n; ++n)
      if (Match(pat, n)) return true;
    return Match(pat, name + std::wcslen(name));
  }
  // The ".*" shortcut above applies just after a star: "a.*" does not match "a", because the name
  // has ended when the dot is compared.
  if (*name == 0) return false;
  if (*pat == L'?' || std::towlower(*pat) == std::towlower(*name)) return Match(pat + 1, name + 1);
  return false;
}

// Returns false, with data untouched, when the entry cannot be read, such as one deleted since the
// listing or a link to nothing. Callers then move on to the next name.
bool Fill(const FindObject& f, const std::string& name, LPWIN32_FIND_DATAW data) {
  struct stat st;
  if (stat((f.dir + "/" + name).c_str(), &st) != 0) return false;
  *data = WIN32_FIND_DATAW{};
  data->dwFileAttributes = Attributes(name, st);
  data->ftCreationTime = ToFileTime(st.st_ctim);
  data->ftLastAccessTime = ToFileTime(st.st_atim);
  data->ftLastWriteTime = ToFileTime(st.st_mtim);
  const std::uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
  // A size of 0x140000000 bytes is split into high 1 and low 0x40000000.
  data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
  const std::wstring w = Widen(name);
  const std::size_t n = std::min<std::size_t>(w.size(), MAX_PATH - 1);
  std::copy_n(w.data(), n, data->cFileName);
  data->cFileName[n] = 0;
  return true;
}

// Renames without replacing anything at the target, in one step: a file that
// appears there meanwhile is never lost. File systems without renameat2 get a
// link and an unlink, which fail the same way on an existing name.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Other errors, EEXIST and EXDEV among them, return with errno intact, because the callers
  // choose their next step by it.
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
  // Hard links cannot be made to folders, so this fallback serves files alone.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

// Copies through a temporary file put in place at the end, replacing the
// target only when asked.
bool CopyContents(const std::string& from, const std::string& to, bool replace = true) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  // The temporary file sits beside the target, so the final rename stays within one file system;
  // the process id keeps processes apart.
  const std::string tmp = to + ".tmp" + std::to_string(getpid());
  struct stat st;
  fstat(in, &st);
  const int out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 0777);
  if (out < 0) {
    ::close(in);
    return false;
  }
  char buf[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, buf, sizeof(buf));
    if (n == 0) break;
    // A short write counts as a failure, so a partial copy is not renamed to the target.
    if (n < 0 || ::write(out, buf, static_cast<std::size_t>(n)) != n) {
      ok = false;
      break;
    }
  }
  // The data is flushed before the rename, so a crash does not leave the target name on contents
  // that never reached the disk.
  ok = ok && ::fsync(out) == 0;
  ::close(in);
  ::close(out);
  if (!ok || !(replace ? ::rename(tmp.c_str(), to.c_str()) == 0 : RenameNoReplace(tmp, to))) {
    // Removing the temporary file may change errno, and CopyFileW still needs the EEXIST of a
    // refused rename.
    const int saved = errno;
    ::unlink(tmp.c_str());
    errno = saved;
    return false;
  }
  return true;
}

// The size includes the terminator: for "C:\Temp\", 8 characters long, a size of 8 returns 9 and
// writes nothing, while 9 returns 8.
template <class Ch>
DWORD CopyOut(const std::basic_string<Ch>& s, Ch* buffer, DWORD size) {
  // Windows: the length without the terminator on success, the needed size when too small.
  if (!buffer || size <= s.size()) return static_cast<DWORD>(s.size() + 1);
  std::copy(s.begin(), s.end(), buffer);
  buffer[s.size()] = 0;
  return static_cast<DWORD>(s.size());
}

std::string SpecialFolder(int csidl) {
  // The low byte selects the folder; flags such as CSIDL_FLAG_CREATE lie above it. An unknown
  // folder gives an empty string, which the caller turns into FALSE.
  switch (csidl & 0xFF) {
    case CSIDL_APPDATA: return paths::RoamingAppDataDir();
    case CSIDL_LOCAL_APPDATA: return paths::LocalAppDataDir();
    case CSIDL_COMMON_APPDATA: return paths::DriveDir('c') + "/ProgramData";
    default: return {};
  }
}

}  // namespace

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
  if (!path || !*path) return Fail(ERROR_PATH_NOT_FOUND);
  const std::string p = paths::Resolve(path);
  if (::mkdir(p.c_str(), 0755) == 0) return TRUE;
  // For mkdir, ENOENT means that a parent folder is missing.
  return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrnoToError(errno));
}

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES security) {
  return path ? CreateDirectoryW(Widen(path).c_str(), security) : Fail(ERROR_PATH_NOT_FOUND);
}

BOOL RemoveDirectoryW(LPCWSTR path) {
  if (!path) return Fail(ERROR_PATH_NOT_FOUND);
  if (::rmdir(paths::Resolve(path).c_str()) == 0) return TRUE;
  return Fail(ErrnoToError(errno));
}

BOOL DeleteFileW(LPCWSTR path) {
  if (!path) return Fail(ERROR_FILE_NOT_FOUND);
  const std::string p = paths::Resolve(path);
  struct stat st;
  // Folders are refused here because unlink would fail with EISDIR, which the error table does not
  // list. The check follows links, so a link to a folder is refused too.
  if (stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  if (::unlink(p.c_str()) == 0) return TRUE;
  return Fail(ErrnoToError(errno));
}

BOOL DeleteFileA(LPCSTR path) { return path ? DeleteFileW(Widen(path).c_str()) : Fail(ERROR_FILE_NOT_FOUND); }

DWORD GetFileAttributesW(LPCWSTR path) {
  if (!path || !*path) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  const std::string p = paths::Resolve(path);
  struct stat st;
  if (stat(p.c_str(), &st) != 0) {
    SetLastError(ErrnoToError(errno));
    return INVALID_FILE_ATTRIBUTES;
  }
  return Attributes(BaseName(p), st);
}

DWORD GetFileAttributesA(LPCSTR path) {
  return path ? GetFileAttributesW(Widen(path).c_str()) : INVALID_FILE_ATTRIBUTES;
}

BOOL PathFileExistsW(LPCWSTR path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES ? TRUE : FALSE; }

BOOL PathFileExistsA(LPCSTR path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES ? TRUE : FALSE; }

BOOL PathIsDirectoryW(LPCWSTR path) {
  const DWORD a = GetFileAttributesW(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) ? TRUE : FALSE;
}

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  if (!pattern || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::wstring pat = pattern;
  const auto sep = pat.find_last_of(L"\\/");
  // "C:\a\*.txt" searches "C:\a" for "*.txt". A bare pattern searches the current folder, and a
  // separator in first place is kept as the root.
  const std::wstring dirPart = sep == std::wstring::npos ? L"." : (sep == 0 ? pat.substr(0, 1) : pat.substr(0, sep));
  const std::wstring namePart = sep == std::wstring::npos ? pat : pat.substr(sep + 1);
  auto f = std::make_shared<FindObject>();
  f->dir = paths::Resolve(dirPart);
  DIR* d = opendir(f->dir.c_str());
  if (!d) {
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrnoToError(errno));
    return INVALID_HANDLE_VALUE;
  }
  // All names are read now, in the order the system gives them, so files created later do not
  // appear in this search.
  while (dirent* e = readdir(d)) {
    if (Match(namePart.c_str(), Widen(e->d_name).c_str())) f->names.push_back(e->d_name);
  }
  closedir(d);
  // The index moves on even when Fill fails, so a vanished entry is tried once. No handle exists
  // until an entry has been filled, so a failed search leaves nothing to close.
  while (f->next < f->names.size()) {
    if (Fill(*f, f->names[f->next++], data)) return AddHandle(f);
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return INVALID_HANDLE_VALUE;
}

BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data) {
  auto f = LookupAs<FindObject>(find);
  if (!f || !data) return Fail(ERROR_INVALID_HANDLE);
  while (f->next < f->names.size()) {
    if (Fill(*f, f->names[f->next++], data)) return TRUE;
  }
  return Fail(ERROR_NO_MORE_FILES);
}

BOOL FindClose(HANDLE find) {
  // Checked first, so that a handle which is not a search is refused instead of closed.
  if (!LookupAs<FindObject>(find)) return Fail(ERROR_INVALID_HANDLE);
  return CloseHandle(find);
}

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
  if (!from || !to) return Fail(ERROR_INVALID_PARAMETER);
  const std::string src = paths::Resolve(from);
  const std::string dst = paths::Resolve(to);
  struct stat st;
  if (stat(src.c_str(), &st) != 0) return Fail(ErrnoToError(errno));
  const bool replace = flags & MOVEFILE_REPLACE_EXISTING;
  if (replace ? ::rename(src.c_str(), dst.c_str()) == 0 : RenameNoReplace(src, dst)) return TRUE;
  // rename cannot cross file systems and reports EXDEV. The source is removed after the copy is in
  // place; a folder fails here, since its contents cannot be read as a file.
  if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED)) {
    if (CopyContents(src, dst, replace) && ::unlink(src.c_str()) == 0) return TRUE;
  }
  return Fail(ErrnoToError(errno));
}

// Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail with
// ERROR_ALREADY_EXISTS.
BOOL MoveFileW(LPCWSTR from, LPCWSTR to) { return MoveFileExW(from, to, MOVEFILE_COPY_ALLOWED); }

BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists) {
  if (!from || !to) return Fail(ERROR_INVALID_PARAMETER);
  const std::string src = paths::Resolve(from);
  const std::string dst = paths::Resolve(to);
  struct stat st;
  if (stat(src.c_str(), &st) != 0) return Fail(ErrnoToError(errno));
  // "Fail if it exists" is decided by the rename itself, so a file made meanwhile is never replaced.
  if (CopyContents(src, dst, !failIfExists)) return TRUE;
  // The shared table gives ERROR_ALREADY_EXISTS for EEXIST, but a copy reports ERROR_FILE_EXISTS.
  if (failIfExists && errno == EEXIST) return Fail(ERROR_FILE_EXISTS);
  // The source was found above, so ENOENT is taken as a missing target folder.
  return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrnoToError(errno));
}

BOOL CopyFileA(LPCSTR from, LPCSTR to, BOOL failIfExists) {
  if (!from || !to) return Fail(ERROR_INVALID_PARAMETER);
  return CopyFileW(Widen(from).c_str(), Widen(to).c_str(), failIfExists);
}

DWORD GetTempPathW(DWORD size, LPWSTR buffer) {
  // The added slash lets callers append a file name directly.
  return CopyOut(paths::ToWindows(paths::TempDir() + "/"), buffer, size);
}

DWORD GetTempPathA(DWORD size, LPSTR buffer) {
  return CopyOut(paths::ToWindowsUtf8(paths::TempDir() + "/"), buffer, size);
}

DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer) {
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof(cwd))) return 0;
  return CopyOut(paths::ToWindows(cwd), buffer, size);
}

BOOL SetCurrentDirectoryW(LPCWSTR path) {
  if (!path) return Fail(ERROR_PATH_NOT_FOUND);
  // The current folder belongs to the whole process, so this changes relative paths for all its
  // threads.
  if (::chdir(paths::Resolve(path).c_str()) == 0) return TRUE;
  return Fail(ErrnoToError(errno));
}

BOOL SHGetSpecialFolderPathW(HWND, LPWSTR path, int csidl, BOOL create) {
  const std::string dir = SpecialFolder(csidl);
  if (dir.empty() || !path) return FALSE;
  if (create || (csidl & CSIDL_FLAG_CREATE)) paths::MakeDirs(dir);
  const std::wstring w = paths::ToWindows(dir);
  // The caller passes no size; the buffer must hold MAX_PATH characters, terminator included.
  if (w.size() >= MAX_PATH) return FALSE;
  std::copy(w.begin(), w.end(), path);
  path[w.size()] = 0;
  return TRUE;
}

BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR path, int csidl, BOOL create) {
  wchar_t w[MAX_PATH];
  if (!path || !SHGetSpecialFolderPathW(owner, w, csidl, create)) return FALSE;
  const std::string s = Narrow(w);
  // Checked again after narrowing, because one wide character may take several bytes.
  if (s.size() >= MAX_PATH) return FALSE;
  std::memcpy(path, s.c_str(), s.size() + 1);
  return TRUE;
}

// Cuts in place, as the result is never longer than the input: "C:\a\b" becomes "C:\a", then
// "C:\", and a further call returns FALSE. "C:file" becomes "C:", and a bare name becomes empty.
BOOL PathRemoveFileSpecW(LPWSTR path) {
  if (!path || !*path) return FALSE;
  std::wstring p = path;
  const auto sep = p.find_last_of(L"\\/");
  std::wstring out;
  if (sep == std::wstring::npos) {
    out = (p.size() >= 2 && p[1] == L':') ? p.substr(0, 2) : L"";
  } else if (sep == 2 && p[1] == L':') {
    out = p.substr(0, 3);  // keep "C:\"
    if (out == p) return FALSE;
  } else if (sep == 0) {
    out = p.substr(0, 1);
    if (out == p) return FALSE;
  } else {
    out = p.substr(0, sep);
  }
  std::copy(out.begin(), out.end(), path);
  path[out.size()] = 0;
  return out.size() != p.size() ? TRUE : FALSE;
}

BOOL PathRemoveFileSpecA(LPSTR path) {
  if (!path) return FALSE;
  std::wstring w = Widen(path);
  w.push_back(0);
  const BOOL r = PathRemoveFileSpecW(w.data());
  const std::string s = Narrow(w.c_str());
  std::memcpy(path, s.c_str(), s.size() + 1);
  return r;
}

// A separator counts when something follows it: "C:\a\b.txt" gives "b.txt", but "C:\a\" gives
// "a\". The result points into the caller's string.
LPCWSTR PathFindFileNameW(LPCWSTR path) {
  if (!path) return path;
  LPCWSTR name = path;
  for (LPCWSTR p = path; *p; ++p)
    if ((*p == L'\\' || *p == L'/' || *p == L':') && p[1]) name = p + 1;
  return name;
}

// A separator or a space forgets an earlier dot: "x.tar.gz" gives ".gz", while "a.b\c" gives the
// end of the string, not null.
LPCWSTR PathFindExtensionW(LPCWSTR path) {
  if (!path) return path;
  LPCWSTR dot = nullptr;
  LPCWSTR p = path;
  for (; *p; ++p) {
    if (*p == L'\\' || *p == L'/' || *p == L' ')
      dot = nullptr;
    else if (*p == L'.')
      dot = p;
  }
  return dot ? dot : p;
}

// Leading separators of the second part are dropped, so "C:\a" and "\b" give "C:\a\b". An empty
// path gets no separator, and a result that is too long leaves the buffer unchanged.
BOOL PathAppendW(LPWSTR path, LPCWSTR more) {
  if (!path || !more) return FALSE;
  std::wstring p = path;
  std::wstring m = more;
  while (!m.empty() && (m.front() == L'\\' || m.front() == L'/')) m.erase(0, 1);
  if (!p.empty() && p.back() != L'\\' && p.back() != L'/') p += L'\\';
  p += m;
  if (p.size() >= MAX_PATH) return FALSE;
  std::copy(p.begin(), p.end(), path);
  path[p.size()] = 0;
  return TRUE;
}

std::FILE* _wfopen(const wchar_t* path, const wchar_t* mode) {
  if (!path) return nullptr;
  return paths::FOpen(std::wstring(path), mode);
}
