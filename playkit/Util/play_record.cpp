/*
 * Collects macro lines in one string shared by the process, with a mutex around every access.
 * Start empties the text but Stop keeps it, so a recording can be saved after it has ended.
 */
#include "playkit/Util/play_record.h"

#include "Util/os_seam.h"
#include "playkit/Util/play_services.h"
#include "playkit/Util/tool_path.h"

namespace Tool {

PlayRecord* PlayRecord::Instance() {
  static PlayRecord instance;
  return &instance;
}

void PlayRecord::Start() {
  std::lock_guard<std::mutex> lock(lock_);
  recording_ = true;
  text_.clear();
}

void PlayRecord::Stop() {
  std::lock_guard<std::mutex> lock(lock_);
  recording_ = false;
}

bool PlayRecord::Recording() const {
  std::lock_guard<std::mutex> lock(lock_);
  return recording_;
}

void PlayRecord::AddLine(const std::string& line) {
  std::lock_guard<std::mutex> lock(lock_);
  // Checked under the lock, so a line arriving from another thread after Stop is dropped.
  if (!recording_) return;
  text_ += line;
  text_ += '\n';
}

std::string PlayRecord::Text() const {
  std::lock_guard<std::mutex> lock(lock_);
  return text_;
}

bool PlayRecord::SaveEntry(const std::string& name, std::int64_t seconds) const {
  const std::string fileName = Path::MakeValidFileName(name);
  if (fileName.empty()) return false;
  // Name "a/b" with 75 seconds becomes "a_b_75"; negative seconds count as 0.
  const std::string entry = fileName + "_" + std::to_string(seconds < 0 ? 0 : seconds);
  // Text() takes the lock itself, so this method must not hold it.
  if (!util::os::WriteFileAtomic(Path::Instance()->GetPlayRecordPath() + entry, Text())) {
    PLOG_E("record entry %s not written", entry.c_str());
    return false;
  }
  return true;
}

}  // namespace Tool
