#include "filelock.h"
#include "shared.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>

#include "win/paths.h"

namespace zu::win::detail {
namespace {
std::mutex& LocalMutex(const std::string& name) {
  // One table per process, never destroyed: locks may be taken while the process exits.
  struct Table {
    std::mutex guard;
    std::map<std::string, std::mutex*> mutexes;
  };
  static Table& t = Shared<Table>("filelock.table");
  static auto* guard = &t.guard;
  static auto* mutexes = &t.mutexes;
  std::lock_guard<std::mutex> lock(*guard);
  auto& m = (*mutexes)[name];
  if (!m) m = new std::mutex();
  return *m;
}
}  // namespace

// flock is per open file: threads of this process also need the local mutex.
UserLock::UserLock(const std::string& name) : local_(LocalMutex(name)) {
  const std::string path = paths::RuntimeDir() + "/" + name + ".lock";
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ >= 0) {
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
}

UserLock::~UserLock() {
  if (fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
}

}  // namespace zu::win::detail
