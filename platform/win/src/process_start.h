// Process start shared by CreateProcess, SpawnProcess and ShellExecute.
#pragma once

#include <string>
#include <vector>

#include "win/process.h"

namespace zu::win::detail {

// Linux file of a program name ("" when none): a Windows-style path, or a bare name on PATH.
std::string FindProgram(const std::string& windowsName);
// Starts program with argv (argv[0] included); returns a process handle or nullptr (last error set).
HANDLE Spawn(const std::string& program, const std::vector<std::string>& argv, const std::string& cwd,
             const STARTUPINFOW* si, DWORD* pid);
int FdOf(HANDLE pipe);

}  // namespace zu::win::detail
