// Symbols of libqvplay.so that callers may use; everything else stays inside the library.
#pragma once

#define QVPLAY_API __attribute__((visibility("default")))
