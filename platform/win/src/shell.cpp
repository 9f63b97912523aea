// ShellExecute and MessageBox.
#include "win/shell.h"
#include "shared.h"

#include <cwctype>
#include <utility>
#include <deque>
#include <mutex>

#include "process_start.h"
#include "utf.h"
#include "win/error.h"
#include "win/paths.h"
#include "win/process.h"
#include "win/test.h"

using namespace zu::win;
using namespace zu::win::detail;

namespace {

// One mutex guards every field. Requests and boxes pile up until a Take call empties them, while
// answers leave one at a time from the front.
struct ShellState {
  std::mutex mutex;
  test::ShellHandler handler;
  std::vector<test::ShellRequest> requests;
  std::deque<int> boxAnswers;
  std::vector<test::MessageBoxRecord> boxes;
};

// The static reference keeps the lookup by name to the first call. The state is never destroyed,
// so late threads can still use it.
ShellState& St() {
  static ShellState& s = zu::win::detail::Shared<ShellState>("shell");
  return s;
}

bool IsWebAddress(const std::wstring& file) {
  std::wstring lower;
  for (wchar_t c : file.substr(0, 8)) lower.push_back(static_cast<wchar_t>(std::towlower(c)));
  return lower.rfind(L"http://", 0) == 0 || lower.rfind(L"https://", 0) == 0;
}

// The result code travels as the pointer's value, so the handle must never be dereferenced.
HINSTANCE Code(std::uintptr_t v) { return reinterpret_cast<HINSTANCE>(v); }

// Returns the ShellExecute result code; *process receives the started process when asked.
std::uintptr_t Execute(const std::wstring& verb, const std::wstring& file, const std::wstring& params,
                       const std::wstring& dir, int show, HANDLE* process) {
  // The request is recorded before anything is decided, so refused and failed starts show up in
  // TakeShellRequests too.
  test::ShellRequest req{Narrow(verb), Narrow(file), Narrow(params), Narrow(dir), show};
  test::ShellHandler handler;
  {
    std::lock_guard<std::mutex> lock(St().mutex);
    St().requests.push_back(req);
    // The handler is copied so that it runs after the lock is released. It may then call
    // SetShellHandler or TakeShellRequests without deadlocking.
    handler = St().handler;
  }
  // An installed handler replaces the real start completely: nothing is spawned and *process is
  // left as the caller set it.
  if (handler) return handler(req) ? 42 : SE_ERR_NOASSOC;
  std::vector<std::string> argv;
  std::string program;
  if (IsWebAddress(file)) {
    program = FindProgram("xdg-open");
    if (program.empty()) return SE_ERR_NOASSOC;
    // The address is passed as a single argument, and the parameters are not used for it.
    argv = {program, Narrow(file)};
  } else {
    // A file without a slash or backslash is refused even if FindProgram finds it, so a bare
    // program name never starts.
    program = FindProgram(Narrow(file));
    // Only real programs start; documents, shells and other schemes are refused.
    if (program.empty() || file.find_first_of(L"\\/") == std::wstring::npos) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return SE_ERR_FNF;
    }
    argv.push_back(program);
    // The parameters split as a command line would after its program name.
    const auto words = SplitCommandLine(L"x " + params);
    // Index 0 is the placeholder "x". Parameters "a b" give the words x, a, b, and argv becomes
    // program, a, b.
    for (std::size_t i = 1; i < words.size(); ++i) argv.push_back(Narrow(words[i]));
  }
  const std::string cwd = dir.empty() ? std::string() : paths::Resolve(dir);
  HANDLE h = Spawn(program, argv, cwd, nullptr, nullptr);
  if (!h) return SE_ERR_FNF;
  // Ownership of the handle passes to a caller that asked for it, otherwise it is closed here.
  if (process) {
    *process = h;
  } else {
    CloseHandle(h);
  }
  return 42;
}

std::wstring S(LPCWSTR s) { return s ? s : L""; }

}  // namespace

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int show) {
  // An empty file is turned away before Execute, so no request is recorded.
  if (!file || !*file) return Code(SE_ERR_FNF);
  return Code(Execute(S(verb), file, S(parameters), S(directory), show, nullptr));
}

HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show) {
  // A null file becomes an empty string, which ShellExecuteW refuses in the same way as null.
  const std::wstring v = verb ? Widen(verb) : L"", f = file ? Widen(file) : L"",
                     p = parameters ? Widen(parameters) : L"", d = directory ? Widen(directory) : L"";
  return ShellExecuteW(hwnd, v.c_str(), f.c_str(), p.c_str(), d.c_str(), show);
}

BOOL ShellExecuteExW(LPSHELLEXECUTEINFOW info) {
  if (!info || !info->lpFile) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  HANDLE process = nullptr;
  const std::uintptr_t r = Execute(S(info->lpVerb), info->lpFile, S(info->lpParameters), S(info->lpDirectory),
                                   info->nShow, (info->fMask & SEE_MASK_NOCLOSEPROCESS) ? &process : nullptr);
  // Both fields are written on failure too, and hProcess stays null unless the mask asked for it
  // and a process started.
  info->hInstApp = Code(r);
  info->hProcess = process;
  // Codes up to 32 mean failure, which is why success is reported as 42.
  if (r <= 32) {
    SetLastError(r == SE_ERR_NOASSOC ? ERROR_NO_ASSOCIATION : ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

// Shows nothing and never waits for a user. With answers 6 and 7 queued, the calls return 6, then
// 7, then IDOK.
int MessageBoxW(HWND hwnd, LPCWSTR text, LPCWSTR caption, UINT type) {
  std::lock_guard<std::mutex> lock(St().mutex);
  St().boxes.push_back(test::MessageBoxRecord{hwnd, S(text), S(caption), type});
  if (St().boxAnswers.empty()) return IDOK;
  const int answer = St().boxAnswers.front();
  St().boxAnswers.pop_front();
  return answer;
}

namespace zu::win::test {

// Returns the previous handler so that a test can put it back. An empty handler brings real starts
// back.
ShellHandler SetShellHandler(ShellHandler handler) {
  std::lock_guard<std::mutex> lock(St().mutex);
  return std::exchange(St().handler, std::move(handler));
}

std::vector<ShellRequest> TakeShellRequests() {
  std::lock_guard<std::mutex> lock(St().mutex);
  return std::exchange(St().requests, {});
}

void QueueMessageBoxAnswer(int answer) {
  std::lock_guard<std::mutex> lock(St().mutex);
  St().boxAnswers.push_back(answer);
}

std::vector<MessageBoxRecord> TakeMessageBoxes() {
  std::lock_guard<std::mutex> lock(St().mutex);
  return std::exchange(St().boxes, {});
}

}  // namespace zu::win::test
