// The layer is one shared library per process, as the platform's system
// libraries are. What its headers declare between these marks is exported;
// everything else in it stays inside. Inline definitions stay outside the
// marks so that modules using them do not export copies of their own.
#pragma once

#define ZU_WIN_API_BEGIN _Pragma("GCC visibility push(default)")
#define ZU_WIN_API_END _Pragma("GCC visibility pop")
