// Processes (spawned with an argument list, never through a shell), pipes
// and command lines.
#include "win/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "internal.h"
#include "kernel.h"
#include "process_start.h"
#include "utf.h"
#include "win/paths.h"

extern char** environ;

using namespace zu::win;
using namespace zu::win::detail;

// Kernel object types live in a named namespace: copies of the layer in one
// process must recognise each other's objects (dynamic casts compare type names).
namespace zu::win::detail {

// Stands for a process in one of two ways. A spawned child is completed by the thread started in
// Reap; a process opened by id has no such thread and is checked by polling. SyncMutex() guards
// the result fields.
struct ProcessObject : KernelObject {
  pid_t pid = 0;
  bool child = true;  // reaped by us; otherwise watched by polling
  bool done = false;
  DWORD exitCode = STILL_ACTIVE;
  bool terminated = false;
  DWORD terminateCode = 0;
  bool TryAcquire(DWORD, bool) override {
    // Only a parent can collect an exit status, so a process opened by id reports code 0 once its
    // pid has vanished. A finished process stays signalled, which is why commit makes no
    // difference.
    if (!child && !done && kill(pid, 0) != 0 && errno == ESRCH) {
      done = true;
      exitCode = 0;
    }
    return done;
  }
  // Children need no polling because Reap notifies the waiters.
  bool Polled() const override { return !child; }
};

// Owns one end of a pipe. The reader sees the end of the data only when the write ends are closed,
// so dropping the last handle matters.
struct PipeObject : KernelObject {
  int fd = -1;
  ~PipeObject() override {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace zu::win::detail

namespace {

// Starts one detached thread per child. Its copy of the pointer keeps the object alive after the
// handles are closed, and its waitpid keeps the ended child from staying behind as a zombie.
void Reap(std::shared_ptr<ProcessObject> p) {
  std::thread([p] {
    int status = 0;
    // The wait blocks for the child's whole life, so it must run before SyncMutex() is taken.
    while (waitpid(p->pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::lock_guard<std::mutex> lock(SyncMutex());
    // A code given to TerminateProcess takes precedence; otherwise the kill would show up as an
    // end by signal.
    if (p->terminated) {
      p->exitCode = p->terminateCode;
    } else if (WIFEXITED(status)) {
      p->exitCode = static_cast<DWORD>(WEXITSTATUS(status));
    } else {
      // The signal number fills the low bits: SIGSEGV, 11, gives 0xC000000B.
      p->exitCode = 0xC0000000u | static_cast<DWORD>(WTERMSIG(status));  // an abnormal end
    }
    // Code and flag are both set before the notification and under the lock, so a woken waiter
    // finds them complete.
    p->done = true;
    NotifySyncLocked();
  }).detach();
}

bool IsExecutable(const std::string& p) {
  struct stat st;
  // Directories can carry execute permission too, hence the test for a regular file.
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(p.c_str(), X_OK) == 0;
}

bool EndsWithExe(const std::string& s) {
  if (s.size() < 4) return false;
  std::string tail = s.substr(s.size() - 4);
  for (auto& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".exe";
}

// The Linux file for a program name: a path, or a bare name on PATH; "x.exe" also finds "x".
}  // namespace

namespace zu::win::detail {

// Tries the name as given in every place before the form without ".exe", so "x.exe" late on PATH
// wins over "x" early on it. An empty result means that nothing executable was found.
std::string FindProgram(const std::string& windowsName) {
  std::vector<std::string> candidates{windowsName};
  if (EndsWithExe(windowsName)) candidates.push_back(windowsName.substr(0, windowsName.size() - 4));
  const bool hasFolder = windowsName.find_first_of("\\/") != std::string::npos;
  for (const auto& c : candidates) {
    if (hasFolder) {
      const std::string p = paths::Resolve(c);
      if (IsExecutable(p)) return p;
      continue;
    }
    const char* path = std::getenv("PATH");
    std::stringstream ss(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(ss, dir, ':')) {
      // An empty PATH element means the current directory, as in a shell.
      const std::string p = (dir.empty() ? "." : dir) + "/" + c;
      if (IsExecutable(p)) return p;
    }
  }
  return {};
}

// Gives -1 for a handle that is not a pipe; the read and write calls turn this into
// ERROR_INVALID_HANDLE.
int FdOf(HANDLE h) {
  auto p = LookupAs<PipeObject>(h);
  return p ? p->fd : -1;
}

// Finds the file, wires up the standard streams, starts the child and returns a handle to it. The
// child gets this process's environment, and argv[0] is whatever the caller put first, not the
// file that was found.
HANDLE Spawn(const std::string& program, const std::vector<std::string>& argv, const std::string& cwd,
             const STARTUPINFOW* si, DWORD* pid) {
  const std::string file = FindProgram(program);
  if (file.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (si && (si->dwFlags & STARTF_USESTDHANDLES)) {
    const HANDLE handles[3] = {si->hStdInput, si->hStdOutput, si->hStdError};
    for (int i = 0; i < 3; ++i) {
      const int fd = FdOf(handles[i]);
      // The pipe descriptors are close-on-exec, but dup2 makes copies without that flag, so the
      // child receives just these streams. A handle that is not a pipe leaves the inherited stream
      // in place.
      if (fd >= 0) posix_spawn_file_actions_adddup2(&actions, fd, i);
    }
  }
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  std::vector<char*> args;
  // The pointers refer to the strings in argv, which must stay unchanged until posix_spawn
  // returns.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t child = 0;
  // posix_spawn returns the error number itself and does not promise to set errno.
  const int rc = posix_spawn(&child, file.c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    SetLastError(rc == ENOENT ? ERROR_FILE_NOT_FOUND : rc == EACCES ? ERROR_ACCESS_DENIED : ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  auto p = std::make_shared<ProcessObject>();
  p->pid = child;
  Reap(p);
  if (pid) *pid = static_cast<DWORD>(child);
  return AddHandle(p);
}

}  // namespace zu::win::detail

namespace zu::win {

// Follows the Windows rules, under which the program name is read differently from the arguments
// after it. A blank line gives an empty list.
std::vector<std::wstring> SplitCommandLine(const std::wstring& line) {
  std::vector<std::wstring> out;
  std::size_t i = 0;
  const std::size_t n = line.size();
  auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
  while (i < n && blank(line[i])) ++i;
  if (i >= n) return out;
  // The program name: quoted or up to the first blank, backslashes kept.
  std::wstring first;
  if (line[i] == L'"') {
    ++i;
    while (i < n && line[i] != L'"') first.push_back(line[i++]);
    // Skips the closing quote. Text directly after it starts a new argument.
    if (i < n) ++i;
  } else {
    while (i < n && !blank(line[i])) first.push_back(line[i++]);
  }
  out.push_back(first);
  for (;;) {
    while (i < n && blank(line[i])) ++i;
    if (i >= n) break;
    std::wstring arg;
    bool quoted = false;
    while (i < n && (quoted || !blank(line[i]))) {
      // Backslashes are special only before a quote, so the run is counted before anything is
      // added. Half of them are kept: three and a quote give one backslash and a literal quote,
      // two and a quote give one backslash and switch quoting.
      std::size_t slashes = 0;
      while (i < n && line[i] == L'\\') {
        ++slashes;
        ++i;
      }
      if (i < n && line[i] == L'"') {
        arg.append(slashes / 2, L'\\');
        if (slashes % 2) {
          arg.push_back(L'"');
          ++i;
        } else if (quoted && i + 1 < n && line[i + 1] == L'"') {
          arg.push_back(L'"');  // "" inside quotes is a quote
          i += 2;
        } else {
          // Quoting can start and stop within an argument, and a lone pair of quotes yields an
          // empty argument.
          quoted = !quoted;
          ++i;
        }
      } else {
        arg.append(slashes, L'\\');
        if (i < n && (quoted || !blank(line[i]))) arg.push_back(line[i++]);
      }
    }
    out.push_back(arg);
  }
  return out;
}

// Writes an argument so that SplitCommandLine reads the same text back from any place after the
// program name. An empty argument becomes a pair of quotes, as it would otherwise vanish.
std::wstring QuoteArgument(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  std::size_t slashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    if (c == L'"') {
      // Backslashes before a quote are doubled and one more escapes the quote itself: one
      // backslash and a quote become three backslashes and a quote.
      out.append(slashes * 2 + 1, L'\\');
    } else {
      out.append(slashes, L'\\');
    }
    slashes = 0;
    out.push_back(c);
  }
  // The trailing run is doubled so that the closing quote is not taken as escaped.
  out.append(slashes * 2, L'\\');
  out.push_back(L'"');
  return out;
}

HANDLE SpawnProcess(const std::string& path, const std::vector<std::string>& args) {
  std::vector<std::string> argv{path};
  argv.insert(argv.end(), args.begin(), args.end());
  return Spawn(path, argv, "", nullptr, nullptr);
}

}  // namespace zu::win

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                    DWORD, LPVOID, LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo, LPPROCESS_INFORMATION info) {
  const std::vector<std::wstring> words = SplitCommandLine(commandLine ? commandLine : L"");
  std::string program;
  if (applicationName && *applicationName) {
    // The application name only selects the file to run; the argument list, including argv[0],
    // still comes from the command line when there is one.
    program = Narrow(applicationName);
  } else if (!words.empty()) {
    program = Narrow(words[0]);
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<std::string> argv;
  for (const auto& w : words) argv.push_back(Narrow(w));
  if (argv.empty()) argv.push_back(program);
  const std::string cwd = currentDirectory ? paths::Resolve(currentDirectory) : std::string();
  DWORD pid = 0;
  HANDLE h = Spawn(program, argv, cwd, startupInfo, &pid);
  if (!h) return FALSE;
  if (info) {
    info->hProcess = h;
    // A second handle to the same object, so the caller has to close both.
    info->hThread = AddHandle(LookupHandle(h));  // stands for the main thread: ends with the process
    info->dwProcessId = pid;
    info->dwThreadId = pid;
  } else {
    // Closing the handle does not stop the child; the thread from Reap still waits for it.
    CloseHandle(h);
  }
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode) {
  if (process == GetCurrentProcess()) {
    if (exitCode) *exitCode = STILL_ACTIVE;
    return TRUE;
  }
  auto p = LookupAs<ProcessObject>(process);
  if (!p || !exitCode) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(SyncMutex());
  // Brings a process opened by id up to date, since no thread watches it. For a child this changes
  // nothing.
  p->TryAcquire(0, false);
  *exitCode = p->exitCode;
  return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
  auto p = LookupAs<ProcessObject>(process);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> lock(SyncMutex());
    // Once a process is done, its pid may be given to another one, so no signal is sent.
    if (p->done) {
      SetLastError(ERROR_ACCESS_DENIED);  // already ended
      return FALSE;
    }
    // Recorded before the kill, so the code is in place when the waiting thread sees the child
    // end.
    p->terminated = true;
    p->terminateCode = exitCode;
  }
  if (kill(p->pid, SIGKILL) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;
}

DWORD GetProcessId(HANDLE process) {
  if (process == GetCurrentProcess()) return CurrentPid();
  auto p = LookupAs<ProcessObject>(process);
  return p ? static_cast<DWORD>(p->pid) : 0;
}

HANDLE OpenProcess(DWORD, BOOL, DWORD processId) {
  // A process that may not be signalled still exists, so only ESRCH counts as missing.
  if (kill(static_cast<pid_t>(processId), 0) != 0 && errno == ESRCH) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto p = std::make_shared<ProcessObject>();
  p->pid = static_cast<pid_t>(processId);
  p->child = false;
  return AddHandle(p);
}

// Runs exit handlers and static destructors first. A parent that waits sees only the low eight
// bits, so 259 arrives as 3.
void ExitProcess(UINT exitCode) { std::exit(static_cast<int>(exitCode)); }

LPWSTR GetCommandLineW() {
  // Built on the first call and never freed, so the returned pointer stays valid until the process
  // ends.
  static std::wstring* line = [] {
    auto* s = new std::wstring();
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string arg;
    while (std::getline(in, arg, '\0')) {
      if (!s->empty()) s->push_back(L' ');
      // The kernel separates arguments with null characters; quoting each one keeps blanks inside
      // an argument from splitting it later.
      s->append(QuoteArgument(Widen(arg)));
    }
    return s;
  }();
  return line->data();
}

LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* argc) {
  if (!argc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<std::wstring> words = SplitCommandLine(commandLine ? commandLine : L"");
  if (words.empty()) words.push_back(Widen(paths::ToWindowsUtf8(paths::ProgramDir())));
  // One block: the pointer array followed by the strings, freed with LocalFree.
  std::size_t bytes = (words.size() + 1) * sizeof(LPWSTR);
  // Each string brings its terminator. With 8-byte pointers and 4-byte characters, "a" and "bc"
  // need 24 bytes for three pointers and 20 for five characters, 44 in all.
  for (const auto& w : words) bytes += (w.size() + 1) * sizeof(wchar_t);
  auto* block = static_cast<char*>(std::malloc(bytes));
  if (!block) return nullptr;
  auto** table = reinterpret_cast<LPWSTR*>(block);
  auto* text = reinterpret_cast<wchar_t*>(block + (words.size() + 1) * sizeof(LPWSTR));
  for (std::size_t i = 0; i < words.size(); ++i) {
    table[i] = text;
    std::wmemcpy(text, words[i].c_str(), words[i].size() + 1);
    text += words[i].size() + 1;
  }
  table[words.size()] = nullptr;
  *argc = static_cast<int>(words.size());
  return table;
}

// Matches the malloc in CommandLineToArgvW. Null is accepted, and a null result means success.
HLOCAL LocalFree(HLOCAL memory) {
  std::free(memory);
  return nullptr;
}

BOOL CreatePipe(HANDLE* readPipe, HANDLE* writePipe, LPSECURITY_ATTRIBUTES, DWORD) {
  int fds[2];
  // O_CLOEXEC keeps both ends out of children unless Spawn passes them on. A child holding a stray
  // write end would keep the reader from seeing the end of the data.
  if (!readPipe || !writePipe || pipe2(fds, O_CLOEXEC) != 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  auto r = std::make_shared<PipeObject>();
  r->fd = fds[0];
  auto w = std::make_shared<PipeObject>();
  w->fd = fds[1];
  *readPipe = AddHandle(r);
  *writePipe = AddHandle(w);
  return TRUE;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, DWORD* read, LPVOID) {
  const int fd = FdOf(file);
  if (read) *read = 0;
  if (fd < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ssize_t n;
  // Blocks until some data arrives and may return less than was asked for; only an interrupted
  // call is repeated.
  while ((n = ::read(fd, buffer, toRead)) < 0 && errno == EINTR) {
  }
  if (n < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Zero bytes mean the end of the pipe only if some were requested; a read of length zero
  // succeeds.
  if (n == 0 && toRead > 0) {
    SetLastError(ERROR_BROKEN_PIPE);  // every writer has gone
    return FALSE;
  }
  if (read) *read = static_cast<DWORD>(n);
  return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, DWORD* written, LPVOID) {
  const int fd = FdOf(file);
  if (written) *written = 0;
  if (fd < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ssize_t n;
  // Makes one successful write at most, so written can be smaller than toWrite and the caller has
  // to check it.
  while ((n = ::write(fd, buffer, toWrite)) < 0 && errno == EINTR) {
  }
  if (n < 0) {
    // EPIPE is seen only where SIGPIPE is ignored, blocked or handled; by default that signal ends
    // the process first.
    SetLastError(errno == EPIPE ? ERROR_BROKEN_PIPE : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (written) *written = static_cast<DWORD>(n);
  return TRUE;
}

BOOL PeekNamedPipe(HANDLE pipe, LPVOID, DWORD, DWORD* read, DWORD* available, DWORD* left) {
  const int fd = FdOf(pipe);
  if (fd < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  int n = 0;

  // Asks how many bytes wait in the pipe without taking them out. No data is copied to the caller,
  // so read is reported as zero.
  if (::ioctl(fd, FIONREAD, &n) != 0) n = 0;
  if (read) *read = 0;
  if (available) *available = static_cast<DWORD>(n);
  if (left) *left = 0;
  return TRUE;
}
