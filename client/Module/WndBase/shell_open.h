// Hands addresses and programs to the system shell. Addresses from pages,
// notices and the service are opened only when they are http or https.
#pragma once

#include <functional>
#include <string>

namespace wndbase {

bool IsWebAddress(const std::wstring& url);

// Opens a web address with the default handler; false for other schemes or when the shell fails.
bool OpenWebAddress(const std::wstring& url);

// Starts a program with parameters; true only when it was started.
bool StartProgram(const std::wstring& path, const std::wstring& parameters);

// Test seams: replace what reaches the shell (empty function: the real shell).
void SetShellOpener(std::function<bool(const std::wstring& url)> opener);
void SetProgramStarter(std::function<bool(const std::wstring& path, const std::wstring& parameters)> starter);

}  // namespace wndbase
