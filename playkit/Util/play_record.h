// The macro recorder: while a play window records a macro, each input its stream session sends to the
// pad becomes one line ("<input type>,<values>"), kept until the recording is saved as a record entry.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace Tool {

class PlayRecord {
 public:
  static PlayRecord* Instance();

  // Recording on, text emptied.
  void Start();
  void Stop();
  bool Recording() const;
  // One input line; nothing while not recording.
  void AddLine(const std::string& line);
  std::string Text() const;
  // Writes the lines as the record entry "<name>_<seconds>" of the record folder; false when it could
  // not be written.
  bool SaveEntry(const std::string& name, std::int64_t seconds) const;

 private:
  mutable std::mutex lock_;
  bool recording_ = false;
  std::string text_;
};

}  // namespace Tool
