// Processes, pipes, named mutexes and named file mappings.
// Named objects are shared by the processes of one user (one namespace per
// runtime folder, see win/paths.h); "Global\" and "Local\" prefixes are ignored.
#pragma once

#include <string>
#include <vector>

#include "win/api.h"
#include "win/sync.h"
#include "win/types.h"

ZU_WIN_API_BEGIN

struct STARTUPINFOW {
  DWORD cb = sizeof(STARTUPINFOW);
  LPWSTR lpReserved = nullptr;
  LPWSTR lpDesktop = nullptr;
  LPWSTR lpTitle = nullptr;
  DWORD dwX = 0, dwY = 0, dwXSize = 0, dwYSize = 0, dwXCountChars = 0, dwYCountChars = 0, dwFillAttribute = 0;
  DWORD dwFlags = 0;
  WORD wShowWindow = 0;
  WORD cbReserved2 = 0;
  BYTE* lpReserved2 = nullptr;
  HANDLE hStdInput = nullptr;
  HANDLE hStdOutput = nullptr;
  HANDLE hStdError = nullptr;
};
using LPSTARTUPINFOW = STARTUPINFOW*;

struct PROCESS_INFORMATION {
  HANDLE hProcess = nullptr;
  HANDLE hThread = nullptr;
  DWORD dwProcessId = 0;
  DWORD dwThreadId = 0;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

#define STARTF_USESHOWWINDOW 0x00000001
#define STARTF_USESTDHANDLES 0x00000100
#define CREATE_NO_WINDOW 0x08000000
#define CREATE_NEW_CONSOLE 0x00000010
#define DETACHED_PROCESS 0x00000008
#define PROCESS_ALL_ACCESS 0x1FFFFF
#define PROCESS_QUERY_INFORMATION 0x0400
#define PROCESS_TERMINATE 0x0001
#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04
#define FILE_MAP_WRITE 0x0002
#define FILE_MAP_READ 0x0004
#define FILE_MAP_ALL_ACCESS 0xF001F
#define ERROR_BROKEN_PIPE 109L
#define ERROR_BAD_EXE_FORMAT 193L

// The command line is split by the Windows rules (quotes, backslashes) into
// the new program's argv; nothing goes through a shell. Without an
// application name the first word is the program, looked up on PATH when it
// has no folder. A Windows program name "x.exe" also finds "x".
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags, LPVOID environment,
                    LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo, LPPROCESS_INFORMATION info);
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);
BOOL TerminateProcess(HANDLE process, UINT exitCode);
DWORD GetProcessId(HANDLE process);
HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD processId);
[[noreturn]] void ExitProcess(UINT exitCode);

LPWSTR GetCommandLineW();
LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* argc);
using HLOCAL = HANDLE;
HLOCAL LocalFree(HLOCAL memory);

// Anonymous pipes for child output.
BOOL CreatePipe(HANDLE* readPipe, HANDLE* writePipe, LPSECURITY_ATTRIBUTES attributes, DWORD size);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, DWORD* read, LPVOID overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, DWORD* written, LPVOID overlapped);
BOOL PeekNamedPipe(HANDLE pipe, LPVOID buffer, DWORD size, DWORD* read, DWORD* available, DWORD* left);

// Named mutexes: ERROR_ALREADY_EXISTS when the name was taken (the handle is
// still returned); OpenMutex fails with ERROR_FILE_NOT_FOUND while no process
// holds a handle. A name lives as long as some process keeps a handle.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCWSTR name);
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name);
HANDLE OpenMutexW(DWORD access, BOOL inherit, LPCWSTR name);
HANDLE OpenMutexA(DWORD access, BOOL inherit, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);

// Named file mappings over POSIX shared memory (only on INVALID_HANDLE_VALUE).
// The memory outlives its handles until RemoveFileMapping, unlike Windows.
HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect, DWORD sizeHigh,
                          DWORD sizeLow, LPCWSTR name);
HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect, DWORD sizeHigh,
                          DWORD sizeLow, LPCSTR name);
HANDLE OpenFileMappingW(DWORD access, BOOL inherit, LPCWSTR name);
HANDLE OpenFileMappingA(DWORD access, BOOL inherit, LPCSTR name);
LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, std::size_t bytes);
BOOL UnmapViewOfFile(LPCVOID view);

namespace zu::win {

// Starts a program with this argv (args excludes argv[0]); the path may be
// Windows-style. Returns a process handle (wait on it, read its exit code,
// close it), or nullptr with the last error set.
HANDLE SpawnProcess(const std::string& path, const std::vector<std::string>& args);

// Splits / joins command lines by the Windows rules.
std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine);
std::wstring QuoteArgument(const std::wstring& arg);

// Removes a named mapping's memory (the creator's job when done with it).
bool RemoveFileMapping(const std::string& name);
// Names of this user's mappings that still hold memory (in the escaped form
// names take here: characters outside [A-Za-z0-9_-] appear as "%hh").
std::vector<std::string> ListFileMappings();

}  // namespace zu::win

ZU_WIN_API_END
