// Fatal-signal handler: writes the stack report and the crash files of the
// client, then lets the signal end the process as it would have.
#pragma once

#include <functional>
#include <string>

namespace zu::crash {

struct CrashFiles {
  std::string reportPath;  // the crash text ("Crash.data")
  std::string timePath;    // the crash time ("CrashTime.data")
  std::string dumpPath;    // the dump ("minidump.dmp"): report, stack and memory map
  std::string header;      // report lines known before the crash ("Time" and "CallStack" are added)
  // Runs last, outside the signal-safe part (settings record, log line).
  std::function<void(const std::string& report, int signal)> afterWrite;
};

// Installs the handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT.
// Installing again replaces the files and header.
void Install(const CrashFiles& files);
void Uninstall();
// Text of the error code and address lines for a signal.
std::string DescribeSignal(int signal, const void* address, int code);

}  // namespace zu::crash
