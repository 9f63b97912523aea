// Private fonts: the files are recorded for the text renderer.
#include "win/fonts.h"
#include "shared.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <mutex>

#include "win/error.h"
#include "win/paths.h"

namespace {
// Keeps the list of private font files that PrivateFontFiles hands out as a copy.
// CreateScalableFontResourceW writes a small file holding a font's path; AddFontResourceW and
// RemoveFontResourceW take that file or the font itself and work on the font's path. The mutex
// guards the list, and the generation rises with each addition or removal, so a reader can tell
// whether its copy is old.
struct FontState {
  std::mutex mutex;
  std::vector<std::string> fonts;
  std::atomic<std::uint64_t> generation{0};  // counts every change of the list
};

FontState& St() {
  static FontState& s = zu::win::detail::Shared<FontState>("fonts");
  return s;
}

bool Exists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}
}  // namespace

BOOL CreateScalableFontResourceW(DWORD, LPCWSTR fontResource, LPCWSTR fontFile, LPCWSTR) {
  if (!fontResource || !fontFile) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string fot = zu::win::paths::Resolve(fontResource);
  const std::string ttf = zu::win::paths::Resolve(fontFile);
  if (Exists(fot)) {
    SetLastError(ERROR_FILE_EXISTS);
    return FALSE;
  }
  if (!Exists(ttf)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  // The resource file only points at the font file.
  if (!zu::win::paths::WriteFileAtomic(fot, ttf + "\n")) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;
}

int AddFontResourceW(LPCWSTR file) {
  if (!file) return 0;
  std::string path = zu::win::paths::Resolve(file);
  if (!Exists(path)) return 0;
  // A resource file made above stands for its font file.
  std::ifstream in(path);
  std::string target;
  // The first line counts as a pointer when it is an absolute path to an existing file; otherwise
  // the given file itself is listed.
  if (std::getline(in, target) && !target.empty() && target[0] == '/' && Exists(target)) path = target;
  std::lock_guard<std::mutex> lock(St().mutex);
  // Duplicates are kept, so a font added twice must be removed twice.
  St().fonts.push_back(path);
  St().generation.fetch_add(1);
  return 1;
}

BOOL RemoveFontResourceW(LPCWSTR file) {
  if (!file) return FALSE;
  std::string path = zu::win::paths::Resolve(file);
  std::ifstream in(path);
  std::string target;
  // Existence is not checked here, so a font whose file is already deleted can still leave the
  // list.
  if (std::getline(in, target) && !target.empty() && target[0] == '/') path = target;
  std::lock_guard<std::mutex> lock(St().mutex);
  auto it = std::find(St().fonts.begin(), St().fonts.end(), path);
  if (it == St().fonts.end()) return FALSE;
  St().fonts.erase(it);
  St().generation.fetch_add(1);
  return TRUE;
}

namespace zu::win {

std::vector<std::string> PrivateFontFiles() {
  std::lock_guard<std::mutex> lock(St().mutex);
  return St().fonts;
}

// Read this number before the list: a change in between then shows as a newer number next time.
std::uint64_t PrivateFontGeneration() { return St().generation.load(); }

}  // namespace zu::win
