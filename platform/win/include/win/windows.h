// Umbrella header of the Windows stand-in layer.
#pragma once

#include "win/types.h"
#include "win/clock.h"
#include "win/display.h"
#include "win/error.h"
#include "win/files.h"
#include "win/ini.h"
#include "win/input.h"
#include "win/paths.h"
#include "win/registry.h"
#include "win/sync.h"
#include "win/window.h"
