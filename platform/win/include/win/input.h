// Keyboard state (tracked from the key and mouse messages dispatched in this process).
#pragma once

#include "win/api.h"
#include "win/types.h"

ZU_WIN_API_BEGIN

using SHORT = std::int16_t;

SHORT GetKeyState(int vk);
SHORT GetAsyncKeyState(int vk);

ZU_WIN_API_END
