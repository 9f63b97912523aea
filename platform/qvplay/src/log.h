// The SDK's own log: one file a day in the folder given to QvRuntime::init, else standard error.
#pragma once

namespace qvplay {

void SetLogFolder(const char* folder);  // null or empty: standard error
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace qvplay
