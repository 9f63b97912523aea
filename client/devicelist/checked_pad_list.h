// The process-wide list of the pads checked in the device list, as batch operations and the live-stream
// windows read it: a face over the device area's one checked set (CheckedPads) with its limit of 500,
// so no second copy can fall behind what the list shows. UI thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PadStore/pad_info.h"

namespace devlist {

// False, and nothing added, when 500 other pads are checked; a pad already checked stays and is true.
bool AddCheckedPad(const PadInfo& pad);
void RemoveCheckedPad(int64_t padId);
bool IsPadChecked(int64_t padId);
void ClearCheckedPads();
// The checked pads in checking order, as the pad store holds them; a pad it no longer holds is left out.
std::vector<PadInfo> GetCheckedPads();
// The message shown when AddCheckedPad refuses.
std::wstring GetCheckLimitText();

}  // namespace devlist
