#include "process_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "os_seam.h"

namespace util {
namespace {
std::mutex gLock;
std::map<std::string, int>& Held() {
  static auto* m = new std::map<std::string, int>();
  return *m;
}
std::string LockPath(const std::string& name) {
  const std::string dir = os::RootDir() + "/mutex";
  ::mkdir(os::RootDir().c_str(), 0700);
  ::mkdir(dir.c_str(), 0700);
  return dir + "/" + name + ".lock";
}
}  // namespace

bool AcquireNamedMutex(const std::string& name) {
  std::lock_guard<std::mutex> lock(gLock);
  if (Held().count(name)) return true;
  const int fd = ::open(LockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  Held()[name] = fd;
  return true;
}

void ReleaseNamedMutex(const std::string& name) {
  std::lock_guard<std::mutex> lock(gLock);
  auto it = Held().find(name);
  if (it == Held().end()) return;
  ::flock(it->second, LOCK_UN);
  ::close(it->second);
  Held().erase(it);
}

bool NamedMutexExists(const std::string& name) {
  {
    std::lock_guard<std::mutex> lock(gLock);
    if (Held().count(name)) return true;
  }
  const int fd = ::open(LockPath(name).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  if (!held) ::flock(fd, LOCK_UN);
  ::close(fd);
  return held;
}

}  // namespace util

bool IsInstallerRunning() { return util::NamedMutexExists("ZuCorvanePro-Install"); }
bool IsUpdaterRunning() { return util::NamedMutexExists("ZuCorvanePro-Update"); }
bool CreateClientMutex() { return util::AcquireNamedMutex("ZuCorvanePro-Client"); }
void ReleaseClientMutex() { util::ReleaseNamedMutex("ZuCorvanePro-Client"); }
