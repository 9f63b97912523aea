// Client versions as three decimal numbers ("major.minor.patch").
#pragma once

#include <string>

namespace shell {

struct VersionNumbers {
  int major = 0;
  int minor = 0;
  int patch = 0;
};

// Reads like "%d.%d.%d": each part an optionally signed decimal number, the
// points must match, scanning stops at the first character that does not fit
// and every part not read stays 0 ("v2.0.0" reads 0.0.0, "2.1" reads 2.1.0).
VersionNumbers ParseVersion(const std::string& text);
// True when offered is newer than own, comparing the parts as numbers.
bool IsNewerVersion(const std::string& offered, const std::string& own);

}  // namespace shell
