/*
 * Stores shown notice ids and their count in an INI file, going back to the file for each question
 * instead of caching. Reads and RecordShown need the file to exist, so Create has to come first;
 * an empty path turns the record into one that remembers nothing.
 */
#include "Notices/notice_record.h"

#include "NetCore/data_manager.h"
#include "Util/os_seam.h"
#include "Util/path.h"

namespace notices {
namespace {

constexpr int kRestartAbove = 500;
constexpr const char* kCount = "MESSAGECOUNT";
constexpr const char* kIds = "MESSAGEIDAPP";

}  // namespace

std::string NoticeRecord::FileNameFor(const std::string& account) {
  std::string name = "pc-msgid-";
  for (char c : account) {
    // Bytes from 0x80 up are kept so that UTF-8 names survive; the cast is needed because char may
    // be signed.
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '@' ||
                      c == '.' || c == '_' || c == '+' || c == '-' || (static_cast<unsigned char>(c) >= 0x80);
    name += safe ? c : '_';
  }
  return name + ".ini";
}

NoticeRecord NoticeRecord::ForCurrentUser() {
  const std::string account = CDataManager::Instance()->CopyUserRecord().account;
  const std::string folder = util::Path::Instance()->GetAppCachePath();
  // An empty folder would otherwise leave a bare file name, relative to the working directory.
  if (folder.empty()) return NoticeRecord("");
  return NoticeRecord(folder + FileNameFor(account));
}

std::string NoticeRecord::PathIfExists() const {
  return !path_.empty() && util::os::PathExists(path_) && !util::os::IsDirectory(path_) ? path_ : std::string();
}

bool NoticeRecord::Create() const {
  if (path_.empty()) return false;
  if (!PathIfExists().empty()) return true;
  util::os::IniWrite(path_, kCount, "number", "0");
  return !PathIfExists().empty();
}

int NoticeRecord::ShownCount() const {
  const std::string path = PathIfExists();
  return path.empty() ? 0 : util::os::IniGetInt(path, kCount, "number", 0);
}

bool NoticeRecord::IsShown(int id) const {
  const std::string path = PathIfExists();
  return !path.empty() && util::os::IniGetString(path, kIds, std::to_string(id), "") == "1";
}

void NoticeRecord::RecordShown(int id) const {
  if (IsShown(id)) return;
  const std::string path = PathIfExists();
  if (path.empty()) return;
  int count = ShownCount();
  // At 501 the file is removed, forgetting all ids, and the new id is written with count 1. If
  // removal fails, counting goes on from the old number.
  if (count > kRestartAbove) {
    if (util::os::RemoveFile(path)) count = 0;
  }
  if (!IsShown(id)) util::os::IniWrite(path, kCount, "number", std::to_string(count + 1));
  util::os::IniWrite(path, kIds, std::to_string(id), "1");
}

}  // namespace notices
