// Keyboard state (tracked from the key and mouse messages dispatched in this process).
#pragma once

#include "win/types.h"

using SHORT = std::int16_t;

SHORT GetKeyState(int vk);
SHORT GetAsyncKeyState(int vk);
