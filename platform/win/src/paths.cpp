// Windows-style path <-> Linux path.
#include "win/paths.h"

#include <cctype>

#include "utf.h"

namespace zu::win::paths {

std::string ToLinux(const std::string& in) {
  std::size_t i = 0;
  auto sep = [&](std::size_t k) { return k < in.size() && (in[k] == '\\' || in[k] == '/'); };
  // "\\?\" prefixes are dropped; "Z:" is the Linux root.
  if (sep(0) && sep(1) && in.size() > 3 && in[2] == '?' && sep(3)) i = 4;
  if (in.size() >= i + 2 && in[i + 1] == ':' && std::toupper(static_cast<unsigned char>(in[i])) == 'Z') {
    i += 2;
    if (i == in.size()) return "/";
  }
  std::string out;
  out.reserve(in.size() - i);
  for (; i < in.size(); ++i) {
    const char c = in[i] == '\\' ? '/' : in[i];
    // Doubled separators (from joining "dir\\" and "\\file") collapse to one.
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out.push_back(c);
  }
  return out;
}

std::string ToLinux(const std::wstring& windowsPath) { return ToLinux(detail::Narrow(windowsPath)); }

std::wstring ToWindows(const std::string& linuxPath) {
  std::wstring w = detail::Widen(linuxPath);
  for (auto& c : w)
    if (c == L'/') c = L'\\';
  if (!linuxPath.empty() && linuxPath[0] == '/') w = L"Z:" + w;
  return w;
}

}  // namespace zu::win::paths
