/*
 * Turns version texts into three numbers and compares them by major, then minor, then patch:
 * 1.10.0 beats 1.9.9 at the minor part.
 */
#include "app/version_text.h"

#include <cstdio>
#include <tuple>

namespace shell {

VersionNumbers ParseVersion(const std::string& text) {
  VersionNumbers v;
  std::sscanf(text.c_str(), "%d.%d.%d", &v.major, &v.minor, &v.patch);
  return v;
}

bool IsNewerVersion(const std::string& offered, const std::string& own) {
  const VersionNumbers a = ParseVersion(offered);
  const VersionNumbers b = ParseVersion(own);
  return std::tie(a.major, a.minor, a.patch) > std::tie(b.major, b.minor, b.patch);
}

}  // namespace shell
