// The files that reached the simulated pads: each pad keeps its own copies below one folder, and an app
// package handed over for install is installed (its label joins the pad's apps). Thread-safe.
#pragma once

#include <mutex>
#include <map>
#include <string>
#include <vector>

namespace zu::padsim {

struct PadFile {
  std::string name;
  std::string path;  // the pad's copy
  long long size = 0;
};

class PadFiles {
 public:
  explicit PadFiles(std::string root);

  // Copies the file to the pad; false when it cannot be read or written, or the name is not a plain
  // file name. An install makes the app's label (the name without its extension) one of the pad's apps.
  bool Receive(const std::string& padCode, const std::string& fileName, const std::string& sourcePath, bool install);

  std::vector<PadFile> Files(const std::string& padCode) const;
  std::vector<std::string> Apps(const std::string& padCode) const;

 private:
  std::string root_;
  mutable std::mutex mutex_;
  std::map<std::string, std::map<std::string, PadFile>> files_;  // pad -> name -> file
  std::map<std::string, std::vector<std::string>> apps_;
};

}  // namespace zu::padsim
