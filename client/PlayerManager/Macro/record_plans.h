// Screen-record plans: an entry file "<name>_<seconds>" in the record folder
// and the video "<name>.mp4" in the video folder. Names are always split at
// the entry's last "_", when listed and when checked for duplicates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace record_plans {

inline constexpr char kNameTaken[] = "该录屏名称已存在";
inline constexpr char kNameMissing[] = "请输入录屏名称";

struct Entry {
  std::string file;    // entry file name
  std::string name;    // the text before its last "_"
  std::string suffix;  // from the last "_" on, kept across renames
  std::int64_t seconds = 0;
};

// False for a file name without "_".
bool SplitEntry(const std::string& file, Entry& out);
// Entry files of the record folder that hold a "_".
std::vector<Entry> List();
std::string EntryPath(const std::string& file);
std::string VideoPath(const std::string& name);
bool VideoExists(const std::string& name);
// True when an entry of that name or a video of that name exists.
bool NameTaken(const std::string& name);

enum class RenameResult { kRenamed, kNameTaken, kFailed };
// Renames the entry and its video (when there is one) to the new name; never
// replaces an existing entry or video. On success the new file name is set.
RenameResult Rename(const std::string& file, const std::string& newName, std::string& newFile);
// Removes the entry and its video.
void Delete(const std::string& file);

// Entry contents, replaced in one step; an entry that can't be read reads as empty.
bool WriteEntry(const std::string& name, std::int64_t seconds, const std::string& content);
std::string ReadEntry(const std::string& file);

}  // namespace record_plans
