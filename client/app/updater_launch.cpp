/*
 * Prepares and performs the hand-over to the updater. PrepareUpdater is called first and gives up
 * the client mutex, then StartUpdater launches the program. When the launch fails the mutex stays
 * released, and a caller that runs on has to take it again.
 */
#include "app/updater_launch.h"

#include <string>

#include "Util/path.h"
#include "Util/process_mutex.h"
#include "win/files.h"
#include "win/shell.h"
#include "win/window.h"

namespace shell {

void PrepareUpdater() {
  wchar_t module[260] = {0};
  GetModuleFileNameW(nullptr, module, 260);
  std::wstring folder(module);
  const size_t slash = folder.find_last_of(L"\\/");
  // Keeps the trailing separator, so a file name can be appended directly: "C:\App\client.exe"
  // gives "C:\App\".
  folder = slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
  wchar_t temp[260] = {0};
  GetTempPathW(260, temp);
  for (const wchar_t* name : {L"libeay32.dll", L"ssleay32.dll"})
    CopyFileW((folder + name).c_str(), (std::wstring(temp) + name).c_str(), FALSE);
  ReleaseClientMutex();
}

bool StartUpdater(HWND owner, const std::wstring& extra) {
  // With process id 1234 and extra "x" the parameters are "Client 1234 x".
  std::wstring parameters = L"Client " + std::to_wstring(GetCurrentProcessId());
  if (!extra.empty()) parameters += L" " + extra;
  std::wstring updater;
  if (!util::Path::Instance()->GetUpdateExePath(updater)) return false;
  // Only the shell's success result (above 32) counts as started.
  HINSTANCE result = ShellExecuteW(owner, L"open", updater.c_str(), parameters.c_str(), L"", 5);
  return reinterpret_cast<intptr_t>(result) > 32;
}

}  // namespace shell
