// Interface texts of the device area by language-table id, with the built-in
// Chinese text for ids the loaded table does not carry.
#pragma once

#include <string>

namespace devlist {

std::wstring Text(const char* id);

}  // namespace devlist
