// A short notice that needs no answer: a strip near the top of the screen, centred where its window stood.
#pragma once

#include "duilib/UIlib.h"

// Moves the window to a strip of that size (unscaled) 60 px below the top of the screen, on its horizontal centre.
void PlaceAsNoticeStrip(HWND window, DuiLib::CDPI* dpi, int width, int height);
