// The stream page's address history, the user's "rtmp.ini" (plain text despite its name): one UTF-8
// address a line, each ending CR LF, the newest first. Only the newest ten are kept, so the file holds
// what its next reading gives back.
#pragma once

#include <string>
#include <vector>

namespace live {

class RtmpHistory {
 public:
  static constexpr size_t kMaxEntries = 10;

  explicit RtmpHistory(std::string path) : path_(std::move(path)) {}

  // Reads the file's first ten lines; false (and an empty history) when it cannot be read.
  bool Load();
  // Writes the entries through a temporary file; false (entries unchanged) when it cannot be written.
  bool Save() const;
  // Puts the address first (moving it there when it is already known) and drops the oldest beyond ten.
  void Add(const std::wstring& address);

  const std::vector<std::wstring>& Entries() const { return entries_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::vector<std::wstring> entries_;  // newest first
};

}  // namespace live
