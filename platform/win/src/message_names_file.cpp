// Registered message numbers shared by the user's processes: a file in the
// runtime folder, one "number name" line each, changed under a user lock.
#include <fstream>
#include <map>
#include <sstream>

#include "filelock.h"
#include "message_names.h"
#include "utf.h"
#include "win/paths.h"

namespace zu::win::detail {

UINT MessageNumberFor(const std::wstring& lowerName) {
  const std::string name = Narrow(lowerName);
  if (name.find_first_of("\r\n") != std::string::npos) return 0;  // cannot be stored one per line
  const std::string path = paths::RuntimeDir() + "/messages.txt";
  UserLock lock("messages");
  std::map<std::string, UINT> table;
  UINT highest = 0xC000 - 1;
  {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
      const auto space = line.find(' ');
      if (space == std::string::npos) continue;
      const UINT n = static_cast<UINT>(std::strtoul(line.c_str(), nullptr, 10));
      if (n < 0xC000 || n > 0xFFFF) continue;
      table[line.substr(space + 1)] = n;
      highest = std::max(highest, n);
    }
  }
  auto it = table.find(name);
  if (it != table.end()) return it->second;
  if (highest >= 0xFFFF) return 0;
  const UINT number = highest + 1;
  std::ostringstream out;
  for (const auto& [k, v] : table) out << v << ' ' << k << '\n';
  out << number << ' ' << name << '\n';
  if (!paths::WriteFileAtomic(path, out.str())) return 0;
  return number;
}

}  // namespace zu::win::detail
