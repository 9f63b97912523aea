// Windows virtual keys to the Linux input key codes the pad understands.
#pragma once

#include <map>

namespace PlayKeys {

// The fixed table, built on first use and read-only after that.
const std::map<int, int>& VkToLinuxKeyMap();

// The Linux code of a virtual key; -1 for a key the table has no row for
// (escape, function keys, insert, delete, home, end, page keys, ...).
int VkToLinuxKey(int virtualKey);

}  // namespace PlayKeys
