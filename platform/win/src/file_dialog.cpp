// The open-file dialog: the request is read from the caller's structure, the choice checked and
// written back in the caller's buffer in the dialog's form.
#include "win/file_dialog.h"

#include <fnmatch.h>

#include <algorithm>
#include <cwctype>
#include <mutex>
#include <utility>

#include "shared.h"
#include "utf.h"
#include "win/files.h"

using namespace zu::win;
using namespace zu::win::detail;

namespace {

// Turns the caller's structure into a request, passes it to a callback, then checks the chosen
// paths and packs them into the caller's buffer. The callback comes from the shared state: a test
// answer goes before the installed window, and with neither the call returns FALSE as for a
// cancel. Requests pile up in that state until TakeFileDialogRequests empties it, and lastError is
// what CommDlgExtendedError reports.
struct DialogState {
  std::mutex mutex;
  test::FileDialogAnswer answer;
  FileDialogWindow window;
  std::vector<test::FileDialogRequest> requests;
  DWORD lastError = 0;
};

DialogState& St() {
  static DialogState& s = zu::win::detail::Shared<DialogState>("file_dialog");
  return s;
}

// Labels and patterns alternate, each ended by a null, and an empty string ends the list:
// "Text\0*.txt\0\0" gives one pair. A label without patterns ends the reading and is dropped.
std::vector<std::pair<std::wstring, std::wstring>> ReadFilters(LPCWSTR list) {
  std::vector<std::pair<std::wstring, std::wstring>> out;
  while (list && *list) {
    std::wstring label = list;
    list += label.size() + 1;
    if (!*list) break;
    std::wstring patterns = list;
    list += patterns.size() + 1;
    out.emplace_back(std::move(label), std::move(patterns));
  }
  return out;
}

std::wstring Lower(std::wstring s) {
  std::transform(s.begin(), s.end(), s.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  return s;
}

// "C:\a\b.txt" gives 5. A path ending in a separator gives its own length, which the caller takes
// as a missing name.
size_t NameStart(const std::wstring& path) {
  const size_t cut = path.find_last_of(L"\\/");
  return cut == std::wstring::npos ? 0 : cut + 1;
}

BOOL Fail(DWORD code) {
  std::lock_guard lock(St().mutex);
  St().lastError = code;
  return FALSE;
}

}  // namespace

BOOL GetOpenFileNameW(OPENFILENAMEW* ofn) {
  // Two characters are the least that the "too small" reply below writes.
  if (!ofn || !ofn->lpstrFile || ofn->nMaxFile < 2) return Fail(FNERR_BUFFERTOOSMALL);
  test::FileDialogRequest request;
  request.owner = ofn->hwndOwner;
  request.title = ofn->lpstrTitle ? ofn->lpstrTitle : L"";
  request.initialDir = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : L"";
  request.multiSelect = (ofn->Flags & OFN_ALLOWMULTISELECT) != 0;
  request.fileMustExist = (ofn->Flags & OFN_FILEMUSTEXIST) != 0;
  request.filters = ReadFilters(ofn->lpstrFilter);
  // nFilterIndex counts from 1, so 1 picks entry 0. The clamp sends 0 to the first entry, and 5 of
  // three filters to the last.
  if (!request.filters.empty())
    request.filterIndex =
        std::clamp(static_cast<int>(ofn->nFilterIndex) - 1, 0, static_cast<int>(request.filters.size()) - 1);
  test::FileDialogAnswer answer;
  {
    std::lock_guard lock(St().mutex);
    St().requests.push_back(request);
    // Cleared for each request, so a cancel or a refused choice returns FALSE with code 0.
    St().lastError = 0;
    // The callback is copied and runs after the lock ends, so it may itself call functions that
    // take this mutex.
    answer = St().answer ? St().answer : St().window;
  }
  std::optional<std::vector<std::wstring>> chosen = answer ? answer(request) : std::nullopt;
  if (!chosen || chosen->empty()) return FALSE;
  std::vector<std::wstring>& files = *chosen;
  if (!request.multiSelect) files.resize(1);
  // The dialog offers only what it may accept: names of one folder, existing ones, of the filter.
  const std::wstring folder = files[0].substr(0, NameStart(files[0]));
  // A refusal in this loop leaves the caller's buffer untouched.
  for (const std::wstring& file : files) {
    if (file.substr(0, NameStart(file)) != folder || NameStart(file) == file.size()) return FALSE;
    if ((ofn->Flags & OFN_FILEMUSTEXIST) && !PathFileExistsW(file.c_str())) return FALSE;
    if (!request.filters.empty() && !FileNameMatches(request.filters[static_cast<size_t>(request.filterIndex)].second,
                                                     file.substr(NameStart(file))))
      return FALSE;
  }
  std::wstring out;
  if (files.size() == 1) {
    out = files[0];
    out.push_back(L'\0');
  } else {
    // Several files are written as the folder without its last separator, then the bare names:
    // C:\a\x and C:\a\y become "C:\a\0x\0y\0\0".
    out = folder.substr(0, folder.size() - 1);
    out.push_back(L'\0');
    for (const std::wstring& file : files) {
      out += file.substr(NameStart(file));
      out.push_back(L'\0');
    }
  }
  // This second null closes the list in both forms, so a single path of 10 characters needs a
  // buffer of 12.
  out.push_back(L'\0');
  if (out.size() > ofn->nMaxFile) {
    // As the dialog does: the size needed goes in the first characters.
    ofn->lpstrFile[0] = static_cast<wchar_t>(std::min<size_t>(out.size(), 0xffff));
    ofn->lpstrFile[1] = L'\0';
    return Fail(FNERR_BUFFERTOOSMALL);
  }
  std::copy(out.begin(), out.end(), ofn->lpstrFile);
  return TRUE;
}

namespace zu::win {

// The patterns are separated by semicolons and one match is enough, without case: "*.txt; *.md"
// accepts "Notes.MD". Empty pieces are skipped, so a trailing semicolon matches nothing.
bool FileNameMatches(const std::wstring& patterns, const std::wstring& name) {
  const std::string lowerName = Narrow(Lower(name));
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(L';', start);
    if (end == std::wstring::npos) end = patterns.size();
    std::wstring pattern = patterns.substr(start, end - start);
    // For a piece of blanks the search gives npos, which erases it whole; on the next line npos +
    // 1 wraps to 0, which is valid on the empty string.
    pattern.erase(0, pattern.find_first_not_of(L' '));
    pattern.erase(pattern.find_last_not_of(L' ') + 1);
    if (!pattern.empty() && fnmatch(Narrow(Lower(pattern)).c_str(), lowerName.c_str(), 0) == 0) return true;
    start = end + 1;
  }
  return false;
}

// The previous callback is returned, so the caller can put it back later.
FileDialogWindow SetFileDialogWindow(FileDialogWindow window) {
  std::lock_guard lock(St().mutex);
  return std::exchange(St().window, std::move(window));
}

}  // namespace zu::win

DWORD CommDlgExtendedError() {
  std::lock_guard lock(St().mutex);
  return St().lastError;
}

namespace zu::win::test {

// Setting an empty answer gives the choice back to the installed window.
FileDialogAnswer SetFileDialogAnswer(FileDialogAnswer answer) {
  std::lock_guard lock(St().mutex);
  return std::exchange(St().answer, std::move(answer));
}

std::vector<FileDialogRequest> TakeFileDialogRequests() {
  std::lock_guard lock(St().mutex);
  return std::exchange(St().requests, {});
}

}  // namespace zu::win::test
