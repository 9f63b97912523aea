// Umbrella header of the Windows stand-in layer.
#pragma once

#include "win/types.h"
#include "win/clock.h"
#include "win/display.h"
#include "win/error.h"
#include "win/input.h"
#include "win/sync.h"
#include "win/paths.h"
#include "win/window.h"
