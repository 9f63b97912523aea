// Where a play window goes when its direction changes: the centred window of a direction on the work
// area, the window turned about its centre, and the least size of each direction.
#pragma once

#include "win/types.h"

namespace playgeometry {

// The least window of a direction (1 landscape, 0 portrait).
SIZE MinSize(bool landscape);
// A window of the direction's size (the right bar taken off, DPI-scaled), centred on the work area and
// kept 20 pixels shorter than it.
RECT CentredRect(int direction, const RECT& workArea, double dpiScale);
// The window turned about its centre: width and height change places.
RECT TurnedRect(const RECT& window);
// r lies wholly inside area.
bool Inside(const RECT& r, const RECT& area);

}  // namespace playgeometry
