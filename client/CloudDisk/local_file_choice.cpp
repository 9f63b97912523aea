/*
 * Runs the open-file dialog and unpacks its answer into paths, names and sizes. SelectLocalFiles
 * works on the result of ChooseLocalFiles, dropping entries without content and adding up the
 * rest.
 */
#include "CloudDisk/local_file_choice.h"

#include <filesystem>

#include "Util/os_seam.h"
#include "Util/text_convert.h"
#include "win/file_dialog.h"

namespace cloud {
namespace {

constexpr DWORD kNameBuffer = 20800;

// An error and an empty file both give 0, so one test in SelectLocalFiles drops either.
int64_t SizeOf(const std::wstring& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(util::os::NativePath(W2U(path)), ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

}  // namespace

std::vector<LocalFileEntry> ChooseLocalFiles(const std::wstring& title, const std::wstring& initialDir, HWND owner,
                                             const wchar_t* filter) {
  std::vector<LocalFileEntry> out;
  std::vector<wchar_t> buffer(kNameBuffer, L'\0');
  OPENFILENAMEW ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = kNameBuffer;
  ofn.lpstrTitle = title.c_str();
  ofn.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT;
  if (!GetOpenFileNameW(&ofn)) return out;
  // A terminator in the last place keeps the parsing below inside the buffer.
  buffer.back() = L'\0';
  std::vector<std::wstring> parts;
  // The dialog ends each piece with a null and the list with one more. The step of size + 1 jumps
  // over a piece and its null.
  for (const wchar_t* p = buffer.data(); *p && p < buffer.data() + buffer.size(); p += parts.back().size() + 1)
    parts.emplace_back(p);
  std::vector<std::wstring> paths;
  // One chosen file comes back as a single full path; several come back as the folder followed by
  // bare names.
  if (parts.size() == 1) {
    paths = parts;
  } else if (parts.size() > 1) {
    // The separator follows the folder's own style, and a folder such as "C:\" that already ends
    // in one gets no second.
    const wchar_t separator = parts[0].find(L'/') != std::wstring::npos ? L'/' : L'\\';
    std::wstring folder = parts[0];
    if (!folder.empty() && folder.back() != separator) folder.push_back(separator);
    for (size_t i = 1; i < parts.size(); ++i) paths.push_back(folder + parts[i]);
  }
  for (const std::wstring& path : paths) {
    const size_t cut = path.find_last_of(L"\\/");
    out.push_back({path, cut == std::wstring::npos ? path : path.substr(cut + 1), SizeOf(path)});
  }
  return out;
}

int64_t SelectLocalFiles(std::vector<LocalFileEntry>& out, const std::wstring& title, const std::wstring& initialDir,
                         HWND owner) {
  out.clear();
  int64_t total = 0;
  for (LocalFileEntry& entry : ChooseLocalFiles(title, initialDir, owner)) {
    if (entry.size <= 0) continue;
    total += entry.size;
    out.push_back(std::move(entry));
  }
  return total;
}

}  // namespace cloud
