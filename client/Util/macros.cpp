#include "macros.h"

#include "os_seam.h"
#include "path.h"

namespace util {

std::vector<std::string> Macro::ListMacros() {
  std::vector<std::string> names;
  const std::string folder = Path::Instance()->GetPlayRecordPath();
  if (auto list = os::ListDir(folder)) names = *list;
  return names;
}

}  // namespace util
