// Interface texts of the shell by language-table id, with the built-in
// Chinese text for ids the table does not carry.
#pragma once

#include <string>

namespace shell {

std::wstring Text(const char* id);

}  // namespace shell
