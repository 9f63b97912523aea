// Umbrella header of the Windows stand-in layer.
#pragma once

#include "win/types.h"
#include "win/clock.h"
#include "win/window.h"
