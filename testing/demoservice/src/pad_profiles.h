// What the pad simulator shows on a pad's screen of the settings the service changed: a file of one JSON
// object a line for each pad whose name, identity, root, location, zone, language or app tasks differ from
// the start; it is written again (whole, by rename) when one of them changes.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "demoservice/model.h"

namespace zu::demo {

// The pad's shown settings as one JSON line: padCode, padName, brand, identities, root, lat, lon, timeZone,
// language, and apps (its last app tasks, newest last).
std::string PadProfileLine(const Pad& pad);

class PadProfileFile {
 public:
  static constexpr size_t kAppTasksShown = 3;

  explicit PadProfileFile(std::string path) : path_(std::move(path)) {}
  // The pads as they start; nothing is written before.
  void Start(const std::vector<Pad>& pads);
  // Writes the file again when the pads' shown settings differ from those last written.
  void Update(const std::vector<Pad>& pads);

 private:
  bool Write(const std::map<std::string, std::string>& lines) const;
  const std::string path_;
  std::mutex mutex_;
  bool started_ = false;
  std::map<std::string, std::string> start_;    // pad code -> line at the start
  std::map<std::string, std::string> written_;  // pad code -> line, changed pads only
};

}  // namespace zu::demo
