// Which pads the device list polls for their status.
#pragma once

// State 2, 3, 4, 7, 8 or 9, or the second status flag 1.
bool NeedsStatusRefresh(int state, int secondStatusFlag);
