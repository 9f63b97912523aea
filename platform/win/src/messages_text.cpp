// FormatMessageW over the error codes of this layer, and LocalAlloc.
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>

#include "win/error.h"

namespace {

const std::map<DWORD, const wchar_t*>& Texts() {
  static const std::map<DWORD, const wchar_t*> t{
      {ERROR_SUCCESS, L"The operation completed successfully."},
      {ERROR_FILE_NOT_FOUND, L"The system cannot find the file specified."},
      {ERROR_PATH_NOT_FOUND, L"The system cannot find the path specified."},
      {ERROR_ACCESS_DENIED, L"Access is denied."},
      {ERROR_INVALID_HANDLE, L"The handle is invalid."},
      {ERROR_NOT_ENOUGH_MEMORY, L"Not enough memory resources are available to process this command."},
      {ERROR_NO_MORE_FILES, L"There are no more files."},
      {ERROR_FILE_EXISTS, L"The file exists."},
      {ERROR_INVALID_PARAMETER, L"The parameter is incorrect."},
      {ERROR_BUFFER_OVERFLOW, L"The file name is too long."},
      {ERROR_INSUFFICIENT_BUFFER, L"The data area passed to a system call is too small."},
      {ERROR_ALREADY_EXISTS, L"Cannot create a file when that file already exists."},
      {ERROR_MORE_DATA, L"More data is available."},
      {ERROR_INVALID_WINDOW_HANDLE, L"Invalid window handle."},
      {ERROR_HOTKEY_ALREADY_REGISTERED, L"Hot key is already registered."},
      {ERROR_CLASS_ALREADY_EXISTS, L"Class already exists."},
      {ERROR_CLASS_DOES_NOT_EXIST, L"Class does not exist."},
      {ERROR_HOTKEY_NOT_REGISTERED, L"Hot key is not registered."},
      {ERROR_TIMEOUT, L"This operation returned because the timeout period expired."},
  };
  return t;
}

}  // namespace

DWORD FormatMessageW(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPWSTR buffer, DWORD size, void*) {
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto it = Texts().find(messageId);
  if (it == Texts().end()) {
    SetLastError(317);  // ERROR_MR_MID_NOT_FOUND
    return 0;
  }
  const std::wstring text = std::wstring(it->second) + L"\r\n";
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    auto* out = static_cast<LPWSTR>(LocalAlloc(0, (text.size() + 1) * sizeof(wchar_t)));
    if (!out) return 0;
    std::wmemcpy(out, text.c_str(), text.size() + 1);
    *reinterpret_cast<LPWSTR*>(buffer) = out;
    return static_cast<DWORD>(text.size());
  }
  if (size <= text.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::wmemcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

HANDLE LocalAlloc(UINT flags, std::size_t bytes) {
  void* p = std::malloc(bytes ? bytes : 1);
  if (p && (flags & 0x0040 /*LMEM_ZEROINIT*/)) std::memset(p, 0, bytes);
  return p;
}
