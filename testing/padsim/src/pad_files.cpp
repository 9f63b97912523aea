/*
 * Stores files handed to a pad in a folder of its own under the root, and remembers them by pad
 * code. Receive does the disk work first and takes the mutex only to update the two maps, so Files
 * and Apps are not held up by a long copy. Both return copies made under that mutex.
 */
#include "padsim/pad_files.h"

#include <algorithm>
#include <filesystem>

namespace zu::padsim {
namespace fs = std::filesystem;

namespace {

// Both names become single path components, so separators of either kind are refused, as is a NUL,
// which would cut the path short in system calls.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

PadFiles::PadFiles(std::string root) : root_(std::move(root)) {}

bool PadFiles::Receive(const std::string& padCode, const std::string& fileName, const std::string& sourcePath,
                       bool install) {
  if (!IsPlainName(padCode) || !IsPlainName(fileName)) return false;
  const fs::path folder = fs::path(root_) / padCode;
  std::error_code ec;
  // The error is not looked at here: without the folder, the copy below fails and reports it.
  fs::create_directories(folder, ec);
  const fs::path target = folder / fileName;
  // Written beside the target first, so a reader never sees half a file.
  const fs::path part = folder / (fileName + ".part");
  fs::copy_file(sourcePath, part, fs::copy_options::overwrite_existing, ec);
  if (ec) return false;
  // Both paths share a folder, so the rename stays on one file system and replaces an older file
  // of that name.
  fs::rename(part, target, ec);
  if (ec) return false;
  std::lock_guard lock(mutex_);
  files_[padCode][fileName] = {fileName, target.string(), static_cast<long long>(fs::file_size(target, ec))};
  if (install) {
    // Cuts at the last dot: "shop.v2.apk" becomes "shop.v2", and a name without a dot stays whole.
    // Installing the same label again does not list it twice.
    const std::string label = fileName.substr(0, fileName.rfind('.'));
    auto& apps = apps_[padCode];
    if (std::find(apps.begin(), apps.end(), label) == apps.end()) apps.push_back(label);
  }
  return true;
}

std::vector<PadFile> PadFiles::Files(const std::string& padCode) const {
  std::lock_guard lock(mutex_);
  std::vector<PadFile> out;
  auto it = files_.find(padCode);
  if (it != files_.end())
    for (const auto& [name, file] : it->second) out.push_back(file);
  return out;
}

std::vector<std::string> PadFiles::Apps(const std::string& padCode) const {
  std::lock_guard lock(mutex_);
  auto it = apps_.find(padCode);
  return it == apps_.end() ? std::vector<std::string>() : it->second;
}

}  // namespace zu::padsim
