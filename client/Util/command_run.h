// Runs programs with an argument list, never through a shell, and waits for their end.
#pragma once

#include <string>
#include <vector>

namespace CommonUtil {

// Splits the parameter text at blanks (quoted parts kept whole), drops a leading
// "/c" and runs the rest.
int RunCmdHidden(const std::wstring& parameters);
// Starts args[0] (looked up in PATH) with the arguments, its output into stdoutPath
// when given. 0 when it ended, -1 when it could not be started or watched.
int RunAndWait(const std::vector<std::string>& args, const std::string& stdoutPath);

}  // namespace CommonUtil
