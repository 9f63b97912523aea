// What the main client remembers of each pad it opened a play window for.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

struct PlayPadRecord {
  std::string padCode;
  std::int64_t padId = 0;
  std::string padGrade;
  std::int32_t uType = 0;
  bool showRecord = false;
};

class PlayRecordTable {
 public:
  // A record of the same pad code is replaced.
  void Put(const PlayPadRecord& record);
  std::optional<PlayPadRecord> Get(const std::string& padCode);
  size_t Count();

 private:
  std::mutex lock_;
  std::map<std::string, PlayPadRecord> records_;
};
