// Where keys go on the cover: per-mille points of the landscape frame to
// screen pixels and back, and the move of every key when the video changes
// size or turns.
#pragma once

#include "playkit/KeySettings/key_data_manager.h"
#include "win/types.h"

// A per-mille point inside the cover rectangle, for the cover's orientation
// (1 landscape, 0 portrait).
POINT PerMilleToScreen(KeyPoint p, const RECT& cover, int orientation);
// The inverse, rounded and kept within 0..1000.
KeyPoint ScreenToPerMille(POINT p, const RECT& cover, int orientation);
// The top-left of a window of size 2m around a point, kept inside the cover.
POINT PlaceAround(POINT centre, int m, const RECT& cover);
// A rectangle of the given size moved to lie inside the area (as far as it fits).
RECT KeepInside(RECT r, const RECT& area);
// The new centre of a key after the video moved from `recorded` to `now`:
// scaled when the orientation stays, turned a quarter when it changes.
POINT RelayoutCentre(POINT centre, const RECT& recorded, const RECT& now, bool turned, int newOrientation);
