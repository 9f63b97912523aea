/*
 * Splits an extension's script into the names it declares as native, each listed once, and the
 * remaining source text, kept in order.
 */
#include "extension_script.h"

#include <algorithm>
#include <regex>

namespace zu::cef {

PreparedExtension PrepareExtension(const std::string& code) {
  static const std::regex declaration(R"(native\s+function\s+([A-Za-z_$][A-Za-z0-9_$]*)\s*\([^)]*\)\s*;?)");
  PreparedExtension out;
  std::string::const_iterator from = code.begin();
  for (std::sregex_iterator it(code.begin(), code.end(), declaration), end; it != end; ++it) {
    const std::string name = (*it)[1];
    if (std::find(out.natives.begin(), out.natives.end(), name) == out.natives.end()) out.natives.push_back(name);
    // Copies the text between declarations: "a;native function f(x);b" leaves "a;b", with f among
    // the natives.
    out.body.append(from, (*it)[0].first);
    from = (*it)[0].second;
  }
  out.body.append(from, code.end());
  return out;
}

}  // namespace zu::cef
