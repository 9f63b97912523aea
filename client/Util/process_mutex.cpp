#include "process_mutex.h"

#include <map>
#include <mutex>

#include "text_convert.h"
#include "win/error.h"
#include "win/process.h"
#include "win/sync.h"

namespace util {
namespace {
std::mutex gLock;
std::map<std::string, HANDLE>& Held() {
  static auto* m = new std::map<std::string, HANDLE>();
  return *m;
}
}  // namespace

bool AcquireNamedMutex(const std::string& name) {
  std::lock_guard<std::mutex> lock(gLock);
  if (Held().count(name)) return true;
  HANDLE h = CreateMutexW(nullptr, TRUE, Utf8ToWide(name).c_str());
  const DWORD err = GetLastError();
  if (h) Held()[name] = h;  // kept even when taken, so the release closes it
  return h && err != ERROR_ALREADY_EXISTS && err != ERROR_ACCESS_DENIED;
}

void ReleaseNamedMutex(const std::string& name) {
  std::lock_guard<std::mutex> lock(gLock);
  auto it = Held().find(name);
  if (it == Held().end()) return;
  ReleaseMutex(it->second);
  CloseHandle(it->second);
  Held().erase(it);
}

bool NamedMutexExists(const std::string& name) {
  SetLastError(0);
  HANDLE h = OpenMutexW(0, FALSE, Utf8ToWide(name).c_str());
  const DWORD err = GetLastError();
  if (h) {
    CloseHandle(h);
    return true;
  }
  return err == ERROR_ALREADY_EXISTS || err == ERROR_ACCESS_DENIED;
}

}  // namespace util

bool IsInstallerRunning() { return util::NamedMutexExists("ZuCorvanePro-Install"); }
bool IsUpdaterRunning() { return util::NamedMutexExists("ZuCorvanePro-Update"); }
bool CreateClientMutex() { return util::AcquireNamedMutex("ZuCorvanePro-Client"); }
void ReleaseClientMutex() { util::ReleaseNamedMutex("ZuCorvanePro-Client"); }
