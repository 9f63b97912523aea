// The per-user record of the notices that have popped up, so that a notice pops up once: an INI file
// in the data folder that the message centre starts at sign-in, restarted past 500 ids.
#pragma once

#include <string>

namespace notices {

class NoticeRecord {
 public:
  explicit NoticeRecord(std::string path) : path_(std::move(path)) {}
  // The signed-in user's record ("pc-msgid-<account>.ini"; the account's characters that could reach
  // outside the file's name become "_").
  static NoticeRecord ForCurrentUser();
  static std::string FileNameFor(const std::string& account);

  // The path, only while the file exists.
  std::string PathIfExists() const;
  // Starts the file when it is missing; false without a path.
  bool Create() const;
  int ShownCount() const;
  bool IsShown(int noticeId) const;
  // A missing file records nothing.
  void RecordShown(int noticeId) const;

 private:
  std::string path_;
};

}  // namespace notices
