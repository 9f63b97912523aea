// Whether the engine's web processes can run in their sandbox here.
#pragma once

#include <string>

namespace zu::cef {

// The sandbox needs bubblewrap and the namespaces it makes; a machine (or a
// container) that refuses them gets the web processes unsandboxed, and says why.
bool SandboxUsable(std::string* whyNot);

}  // namespace zu::cef
