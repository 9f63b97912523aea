// The play process's crash filter: the client's report over the fatal-signal
// handler, written to the play library's own files.
#pragma once

void InstallPlayCrashFilter();
