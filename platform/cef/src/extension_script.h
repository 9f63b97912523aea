// An extension's script as this engine runs it: its "native function name(...);"
// declarations are taken out, and the rest runs with those names bound to the
// extension's handler (a scope only the extension's own functions see).
#pragma once

#include <string>
#include <vector>

namespace zu::cef {

struct PreparedExtension {
  std::vector<std::string> natives;  // in order of first declaration
  std::string body;                  // runs inside "with (natives) { ... }"
};

PreparedExtension PrepareExtension(const std::string& code);

}  // namespace zu::cef
