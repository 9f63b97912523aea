// UTF-8 <-> wide text for the layer's own use.
#pragma once

#include <string>

namespace zu::win::detail {
std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& wide);
}  // namespace zu::win::detail
