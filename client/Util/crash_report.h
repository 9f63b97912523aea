// The client's crash filter over the fatal-signal handler, and the upload of
// the previous run's crash record at start.
#pragma once

#include <string>

// Installs the crash filter. The main client tells the user (showNotice);
// the play library writes the same report silently.
void ApplicationCrashHandler(bool showNotice = true);
// Report lines known before a crash: SystemVersion, CPU, Memory, Mac,
// version, uuid, cuid.
std::string CrashReportHeader();
// When the previous run left a non-empty "Crash.data", uploads it with its
// dump, its crash time and kind from "System.ini" (the upload removes the
// crash files). Returns true when there was one.
bool ReportPreviousCrash();
