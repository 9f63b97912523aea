// Path translation between the Windows-style paths the code uses and Linux.
//   Linux "/a/b"      <->  Windows "Z:\a\b"   (every Linux path has this form)
//   relative "a\b"     ->  "a/b"
// Both separators are accepted everywhere. Folder roots (install, data, user)
// move together when the environment variable ZU_ROOT is set.
#pragma once

#include <string>

namespace zu::win::paths {

// Windows-style (either separator) to a Linux path, UTF-8.
std::string ToLinux(const std::wstring& windowsPath);
std::string ToLinux(const std::string& windowsPathUtf8);
// Linux path to the Windows form ("Z:\..." for absolute paths).
std::wstring ToWindows(const std::string& linuxPath);

}  // namespace zu::win::paths
