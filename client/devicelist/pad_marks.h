// The sync and macro marks of a pad's tile and row: what a connection state
// of group control (or a running macro) shows on the pad.
#pragma once

#include <string>

namespace devlist {

// Mark types: 1 success, 2 disabled, 3 failed, 5 the pad restarting; others clear the mark.
enum PadMark { kMarkNone = 0, kMarkSuccess = 1, kMarkDisabled = 2, kMarkFailed = 3, kMarkRestarting = 5 };

// The tile's mark picture for a type; small tiles (size above 3) take the "-min" pictures. Empty: no mark.
std::wstring TileMarkPicture(int type, bool macro, bool smallTile, bool iosRestarting);
// The list row's mark picture for a type; empty: no mark.
std::wstring RowMarkPicture(int type, bool macro);
// A group-control connection state (0 connected, else lost) as a mark type.
int MarkOfConnectState(int state);

}  // namespace devlist
