#include "PlayerManager/Macro/record_plans.h"

#include <algorithm>
#include <optional>

#include "Log/yx_log.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/text_convert.h"
#include "win/files.h"

namespace record_plans {

namespace {

constexpr char kVideoExtension[] = ".mp4";

std::int64_t SecondsOf(const std::string& digits) {
  if (digits.empty() || digits.size() > 12 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  return std::stoll(digits);
}

// Moves a file, failing instead of replacing what is there.
bool MoveNoReplace(const std::string& from, const std::string& to) {
  return MoveFileExW(Utf8ToWide(from).c_str(), Utf8ToWide(to).c_str(), 0) != 0;
}

}  // namespace

bool SplitEntry(const std::string& file, Entry& out) {
  const size_t cut = file.rfind('_');
  if (cut == std::string::npos) return false;
  out.file = file;
  out.name = file.substr(0, cut);
  out.suffix = file.substr(cut);
  out.seconds = SecondsOf(file.substr(cut + 1));
  return true;
}

std::vector<Entry> List() {
  std::vector<Entry> entries;
  const std::string folder = util::Path::Instance()->GetPlayRecordPath();
  auto names = util::os::ListDir(folder);
  if (!names) return entries;
  std::sort(names->begin(), names->end());
  for (const std::string& file : *names) {
    Entry e;
    if (SplitEntry(file, e) && !util::os::IsDirectory(folder + file)) entries.push_back(std::move(e));
  }
  return entries;
}

std::string EntryPath(const std::string& file) { return util::Path::Instance()->GetPlayRecordPath() + file; }

std::string VideoPath(const std::string& name) {
  return util::Path::Instance()->GetVideoPath() + name + kVideoExtension;
}

bool VideoExists(const std::string& name) { return util::os::PathExists(VideoPath(name)); }

bool NameTaken(const std::string& name) {
  const auto entries = List();
  return VideoExists(name) ||
         std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
}

RenameResult Rename(const std::string& file, const std::string& newName, std::string& newFile) {
  Entry old;
  if (!SplitEntry(file, old) || newName.empty()) return RenameResult::kFailed;
  if (NameTaken(newName)) return RenameResult::kNameTaken;
  const std::string target = newName + old.suffix;
  const bool hasVideo = VideoExists(old.name);
  if (hasVideo && !MoveNoReplace(VideoPath(old.name), VideoPath(newName))) {
    YXLOG_W("rename video %s failed", old.name.c_str());
    return VideoExists(newName) ? RenameResult::kNameTaken : RenameResult::kFailed;
  }
  if (!MoveNoReplace(EntryPath(file), EntryPath(target))) {
    YXLOG_W("rename record %s failed", file.c_str());
    if (hasVideo) MoveNoReplace(VideoPath(newName), VideoPath(old.name));
    return util::os::PathExists(EntryPath(target)) ? RenameResult::kNameTaken : RenameResult::kFailed;
  }
  newFile = target;
  return RenameResult::kRenamed;
}

void Delete(const std::string& file) {
  Entry e;
  util::os::RemoveFile(EntryPath(file));
  if (SplitEntry(file, e)) util::os::RemoveFile(VideoPath(e.name));
}

bool WriteEntry(const std::string& name, std::int64_t seconds, const std::string& content) {
  if (name.empty() || seconds < 0) return false;
  return util::os::WriteFileAtomic(EntryPath(name + "_" + std::to_string(seconds)), content);
}

std::string ReadEntry(const std::string& file) {
  const std::string path = EntryPath(file);
  if (!util::os::PathExists(path)) return {};
  std::optional<std::string> content;
  if (!util::os::IsDirectory(path)) content = util::os::ReadWholeFile(path);
  // The steps may hold what the user typed: only the name goes to the log.
  if (!content) YXLOG_W("read record %s failed", file.c_str());
  return content.value_or("");
}

}  // namespace record_plans
