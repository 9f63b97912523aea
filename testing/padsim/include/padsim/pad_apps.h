// The apps installed on a pad, as its screen shows them. The demo service keeps what is installed where
// and writes one file per pad into a folder both peers are given, "<folder>/<padCode>.apps", one line per
// app: "running" or "stopped", a tab, the package, a tab, the name. The simulator reads it as it draws.
#pragma once

#include <string>
#include <vector>

namespace zu::padsim {

struct AppTile {
  std::string package;
  std::string name;
  bool running = false;
};

// Lines that do not have the three fields, or another state word, are skipped.
std::vector<AppTile> ParsePadApps(const std::string& text);
// A pad code that may name a file: 1 to 64 letters, digits, '-' or '_'.
bool IsFileSafePadCode(const std::string& padCode);
// The pad's apps from the folder; none when the folder is empty, the code may not name a file or the
// pad has no file.
std::vector<AppTile> ReadPadApps(const std::string& folder, const std::string& padCode);

}  // namespace zu::padsim
