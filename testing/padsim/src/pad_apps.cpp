/*
 * Reads a pad's app list from a text file named after the pad code, with one app a line as state,
 * package and name split by tabs. ReadPadApps checks the code, loads the file and leaves the lines
 * to ParsePadApps, which skips those it cannot use. A missing file gives an empty list.
 */
#include "padsim/pad_apps.h"

#include <fstream>
#include <sstream>

namespace zu::padsim {

std::vector<AppTile> ParsePadApps(const std::string& text) {
  std::vector<AppTile> apps;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const size_t first = line.find('\t');
    // A missing first tab is carried over as npos, so one test covers both tabs.
    const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    if (second == std::string::npos) continue;
    const std::string state = line.substr(0, first);
    if (state != "running" && state != "stopped") continue;
    AppTile tile;
    tile.package = line.substr(first + 1, second - first - 1);
    // Everything after the second tab is the name, further tabs included.
    tile.name = line.substr(second + 1);
    tile.running = state == "running";
    if (tile.package.empty()) continue;
    apps.push_back(std::move(tile));
  }
  return apps;
}

// Dots and slashes are refused, so a code cannot point outside the folder.
bool IsFileSafePadCode(const std::string& padCode) {
  if (padCode.empty() || padCode.size() > 64) return false;
  for (char c : padCode)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

std::vector<AppTile> ReadPadApps(const std::string& folder, const std::string& padCode) {
  if (folder.empty() || !IsFileSafePadCode(padCode)) return {};
  std::ifstream in(folder + "/" + padCode + ".apps", std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return ParsePadApps(text.str());
}

}  // namespace zu::padsim
