#include "Settings/autostart.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "Util/os_seam.h"
#include "win/paths.h"

namespace settings {
namespace {

constexpr const char* kEntryName = "ZuCorvanePro.desktop";

// The Exec key's quoting: the whole path in double quotes, with the four characters that keep a meaning
// inside quotes escaped, so a path with spaces or "$" starts this program and nothing else.
std::string QuoteExec(const std::string& path) {
  std::string out = "\"";
  for (char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string EntryText(const std::string& program) {
  return "[Desktop Entry]\nType=Application\nName=ZuCorvanePro\nExec=" + QuoteExec(program) +
         "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
}

std::string ExecLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("Exec=", 0) == 0) return line.substr(5);
  return {};
}

}  // namespace

std::string AutostartEntryPath() { return zu::win::paths::RoamingAppDataDir() + "/autostart/" + kEntryName; }

std::string ProgramPath() {
  const std::string path = util::os::ProgramFilePath();
  return path.empty() ? path : util::os::NativePath(path);
}

bool IsAutostartSet() {
  const std::string program = ProgramPath();
  return !program.empty() && ExecLine(AutostartEntryPath()) == QuoteExec(program);
}

bool SetAutostart(bool enable) {
  namespace fs = std::filesystem;
  const fs::path entry = AutostartEntryPath();
  std::error_code ec;
  if (!enable) {
    fs::remove(entry, ec);
    return !ec;
  }
  const std::string program = ProgramPath();
  if (program.empty()) return false;
  fs::create_directories(entry.parent_path(), ec);
  if (ec) return false;
  return util::os::WriteFileAtomic(entry.string(), EntryText(program)) && IsAutostartSet();
}

}  // namespace settings
