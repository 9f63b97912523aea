// Per-thread last-error value.
#pragma once

#include "win/types.h"

DWORD GetLastError();
void SetLastError(DWORD code);
