// Threads, events, waits, critical sections and thread names.
#pragma once

#include "win/types.h"

DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
