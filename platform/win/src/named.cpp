// Mutexes (local and named across the user's processes) and named file
// mappings over POSIX shared memory.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <map>

#include "filelock.h"
#include "shared.h"
#include "internal.h"
#include "kernel.h"
#include "utf.h"
#include "win/paths.h"
#include "win/process.h"

using namespace zu::win;
using namespace zu::win::detail;

// Kernel object types live in a named namespace: copies of the layer in one
// process must recognise each other's objects (dynamic casts compare type names).
namespace zu::win::detail {

// Ownership shared by both mutex kinds. The count is above zero exactly while owner is set, and
// both are protected by SyncMutex().
struct MutexBase : KernelObject {
  DWORD owner = 0;  // thread of this process that owns it
  DWORD count = 0;
  // Releases one level of ownership. Caller holds SyncMutex().
  virtual bool Release(DWORD tid) {
    // Ownership is recursive: a thread that acquired twice must release twice before owner returns
    // to zero. A release by another thread changes nothing and fails.
    if (owner != tid || count == 0) return false;
    if (--count == 0) owner = 0;
    return true;
  }
};

struct LocalMutex : MutexBase {
  // With commit false this only answers whether the thread could take the mutex. State changes
  // only when commit is true.
  bool TryAcquire(DWORD tid, bool commit) override {
    if (owner != 0 && owner != tid) return false;
    if (commit) {
      owner = tid;
      ++count;
    }
    return true;
  }
};

// Combines two levels of ownership: owner and count tell the threads of this process apart, while
// the flock on ownFd keeps other processes out. The object owns both descriptors.
struct NamedMutex : MutexBase {
  std::string name;
  int liveFd = -1;
  int ownFd = -1;
  ~NamedMutex() override {
    // Closing a descriptor also drops its flock. The kernel closes descriptors when a process
    // ends, so a dead process does not keep a name or its ownership.
    if (ownFd >= 0) ::close(ownFd);
    if (liveFd >= 0) ::close(liveFd);
  }
  // A release in another process sends no notification to this one, so waiters have to test again
  // at intervals.
  bool Polled() const override { return true; }
  bool TryAcquire(DWORD tid, bool commit) override {
    // Ownership in this process is settled before flock is called. A flock belongs to the open
    // file, so another thread locking through the same descriptor would succeed and wrongly appear
    // to own the mutex.
    if (owner == tid && count > 0) {
      if (commit) ++count;
      return true;
    }
    if (owner != 0) return false;
    // LOCK_NB keeps the call from blocking while another process owns the mutex.
    if (::flock(ownFd, LOCK_EX | LOCK_NB) != 0) return false;
    // flock has no way to test without locking, so a mere query takes the lock and gives it back
    // at once.
    if (commit) {
      owner = tid;
      count = 1;
    } else {
      ::flock(ownFd, LOCK_UN);
    }
    return true;
  }
  bool Release(DWORD tid) override {
    if (!MutexBase::Release(tid)) return false;
    // The file lock goes only with the last level; releasing it earlier would let another process
    // in while this thread still counts as owner.
    if (owner == 0) ::flock(ownFd, LOCK_UN);
    return true;
  }
};

// Owns the descriptor of the memory object. Views made by mmap stay valid after it is closed, so a
// mapping handle may be closed before its views are unmapped.
struct Mapping : KernelObject {
  int fd = -1;
  std::size_t size = 0;
  ~Mapping() override {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace zu::win::detail

namespace {



// Existence: every handle's object holds a shared flock on "<name>.live".
// Ownership: the owning process holds an exclusive flock on "<name>.own".

struct NamedState {
  std::mutex namesMutex;
  // Weak pointers let a mutex die with its last handle. An expired entry fails lock(), and the
  // next open replaces it.
  std::map<std::string, std::weak_ptr<NamedMutex>> mutexes;
  std::mutex viewsMutex;
  // Start address to length of each mapped view. munmap needs the length, but UnmapViewOfFile
  // receives only the address.
  std::map<const void*, std::size_t> views;
};

NamedState& St() {
  static NamedState& s = zu::win::detail::Shared<NamedState>("named.mutexes");
  return s;
}

std::string StripPrefix(std::string name) {
  // The prefixes are tried in this order, one time each, so "Global\x" and "Local\x" name the same
  // object "x".
  for (const char* p : {"Global\\", "Local\\"})
    if (name.rfind(p, 0) == 0) name.erase(0, std::strlen(p));
  return name;
}

// A file-name-safe form of an object name (names are case-sensitive).
std::string Safe(const std::string& name) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : name) {
    if (std::isalnum(c) || c == '_' || c == '-') {
      out.push_back(static_cast<char>(c));
    } else {
      // Other bytes become '%' and two hex digits, so "a b" turns into "a%20b". Escaping '%'
      // itself keeps an escaped name apart from a name that contains such text.
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  // The cap leaves room for the prefix or extension within the usual limit of 255 bytes for a file
  // name.
  return out.substr(0, 200);
}

std::string MutexPath(const std::string& safe, const char* ext) {
  const std::string dir = paths::RuntimeDir() + "/mutex";
  paths::MakeDirs(dir);
  return dir + "/" + safe + ext;
}

HANDLE OpenNamedMutex(const std::string& rawName, bool create, bool initialOwner) {
  const std::string name = StripPrefix(rawName);
  const std::string safe = Safe(name);
  // Held until the function returns. The existence test below briefly takes an exclusive lock,
  // which another opener running at that moment would mistake for a live handle.
  UserLock lock("objects");
  {
    std::lock_guard<std::mutex> names(St().namesMutex);
    // Within the process a name maps to one object. A second object would have its own open file
    // and its own count, so a thread could no longer acquire recursively through another handle.
    // initialOwner has no effect on this path.
    if (auto existing = St().mutexes[safe].lock()) {
      SetLastError(create ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
      return AddHandle(existing);
    }
  }
  const std::string live = MutexPath(safe, ".live");
  // Without O_CREAT, opening a name that was never created fails here.
  const int fd = ::open(live.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
  if (fd < 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  // Nobody holds a handle when an exclusive lock can be had.
  const bool exists = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  // The file alone proves nothing, because it can outlive the processes that used it. Without a
  // lock holder the mutex does not exist for an open request.
  if (!exists && !create) {
    ::close(fd);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  ::flock(fd, LOCK_SH);
  auto m = std::make_shared<NamedMutex>();
  m->name = name;
  // From here the object owns fd, so the error return below closes it through the destructor.
  m->liveFd = fd;
  m->ownFd = ::open(MutexPath(safe, ".own").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (m->ownFd < 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> names(St().namesMutex);
    St().mutexes[safe] = m;
  }
  // Only the call that brings the mutex into being gets initial ownership; for an existing mutex
  // the caller still has to wait. TryAcquire expects SyncMutex() to be held.
  if (create && !exists && initialOwner) {
    std::lock_guard<std::mutex> sync(SyncMutex());
    m->TryAcquire(CurrentTid(), true);
  }
  // The handle is valid in both cases; the last error is how a caller learns whether it created
  // the mutex or joined one.
  SetLastError(exists && create ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return AddHandle(m);
}



std::string ShmName(const std::string& rawName) {
  // One namespace per runtime folder, so separate test roots never meet.
  const std::size_t h = std::hash<std::string>{}(paths::RuntimeDir());
  char prefix[32];
  // The low 32 bits are padded to eight digits, so the prefix has a fixed length: 0xab gives
  // "/zu000000ab-". Processes meet only when their std::hash gives the same value for the folder.
  std::snprintf(prefix, sizeof(prefix), "/zu%08zx-", h & 0xFFFFFFFFu);
  return prefix + Safe(StripPrefix(rawName));
}

HANDLE OpenMapping(const std::string& name, bool create, std::size_t size) {
  auto m = std::make_shared<Mapping>();
  bool existed = false;
  {
    // Covers creation and sizing together, so another opener does not read the size of an object
    // that is still empty.
    UserLock lock("objects");
    const std::string shm = ShmName(name);
    if (create) {
      // O_EXCL makes the kernel decide who creates the object. On EEXIST the code falls through to
      // a plain open and leaves the existing size alone.
      m->fd = shm_open(shm.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (m->fd >= 0) {
        if (ftruncate(m->fd, static_cast<off_t>(size)) != 0) {
          // Removing the name keeps a later opener from finding an object without its memory. The
          // descriptor is closed by the Mapping.
          shm_unlink(shm.c_str());
          SetLastError(ERROR_NOT_ENOUGH_MEMORY);
          return nullptr;
        }
      } else if (errno == EEXIST) {
        existed = true;
      }
    }
    if (m->fd < 0) {
      m->fd = shm_open(shm.c_str(), O_RDWR | O_CLOEXEC, 0600);
      if (m->fd < 0) {
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
        return nullptr;
      }
    }
  }
  struct stat st;
  fstat(m->fd, &st);
  // The size comes from the object, not from the request: asking for 8192 bytes under a name made
  // with 4096 gives a mapping of 4096.
  m->size = static_cast<std::size_t>(st.st_size);
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return AddHandle(m);
}

}  // namespace

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name) {
  if (name && *name) return OpenNamedMutex(Narrow(name), true, initialOwner != FALSE);
  auto m = std::make_shared<LocalMutex>();
  if (initialOwner) {
    // No lock is needed, since no handle to this object exists yet and no other thread can reach
    // it.
    m->owner = CurrentTid();
    m->count = 1;
  }
  SetLastError(ERROR_SUCCESS);
  return AddHandle(m);
}

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name) {
  // The bytes are used as given, while the wide form goes through Narrow; both reach the same
  // mutex when the resulting bytes match.
  if (name && *name) return OpenNamedMutex(name, true, initialOwner != FALSE);
  return CreateMutexW(attributes, initialOwner, nullptr);
}

HANDLE OpenMutexW(DWORD, BOOL, LPCWSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return OpenNamedMutex(Narrow(name), false, false);
}

HANDLE OpenMutexA(DWORD, BOOL, LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return OpenNamedMutex(name, false, false);
}

BOOL ReleaseMutex(HANDLE mutex) {
  auto m = LookupAs<MutexBase>(mutex);
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Waiting threads test owner and count under this same lock, so the release and the notification
  // below happen as one step for them.
  std::lock_guard<std::mutex> lock(SyncMutex());
  if (!m->Release(CurrentTid())) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  NotifySyncLocked();
  return TRUE;
}

HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD, DWORD sizeHigh, DWORD sizeLow, LPCWSTR name) {
  if (file != INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_HANDLE);  // only memory-backed mappings exist here
    return nullptr;
  }
  // The two halves form one 64-bit size: high 1 and low 0 mean 4 GiB.
  const std::size_t size = (static_cast<std::size_t>(sizeHigh) << 32) | sizeLow;
  if (size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!name || !*name) {
    auto m = std::make_shared<Mapping>();
    // A memfd has no name in the file system, so its memory goes away with the last descriptor and
    // view.
    m->fd = memfd_create("zu-mapping", MFD_CLOEXEC);
    if (m->fd < 0 || ftruncate(m->fd, static_cast<off_t>(size)) != 0) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    m->size = size;
    SetLastError(ERROR_SUCCESS);
    return AddHandle(m);
  }
  return OpenMapping(Narrow(name), true, size);
}

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect, DWORD sizeHigh, DWORD sizeLow,
                          LPCSTR name) {
  const std::wstring w = name ? Widen(name) : std::wstring();
  return CreateFileMappingW(file, attributes, protect, sizeHigh, sizeLow, name ? w.c_str() : nullptr);
}

HANDLE OpenFileMappingW(DWORD, BOOL, LPCWSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return OpenMapping(Narrow(name), false, 0);
}

HANDLE OpenFileMappingA(DWORD access, BOOL inherit, LPCSTR name) {
  const std::wstring w = name ? Widen(name) : std::wstring();
  return OpenFileMappingW(access, inherit, name ? w.c_str() : nullptr);
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, std::size_t bytes) {
  auto m = LookupAs<Mapping>(mapping);
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const std::size_t offset = (static_cast<std::size_t>(offsetHigh) << 32) | offsetLow;
  // The range must lie inside the mapping and start on a page boundary, as mmap demands. An offset
  // equal to the size passes here with bytes 0, but its length is then zero and mmap refuses it.
  if (offset > m->size || (bytes && offset + bytes > m->size) || offset % static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // Zero bytes means the rest of the mapping: size 8192 and offset 4096 give 4096.
  const std::size_t length = bytes ? bytes : m->size - offset;
  // Only the exact value FILE_MAP_READ gives a read-only view; other access values, including
  // combinations with it, are writable.
  const int prot = (access == FILE_MAP_READ) ? PROT_READ : PROT_READ | PROT_WRITE;
  void* p = mmap(nullptr, length, prot, MAP_SHARED, m->fd, static_cast<off_t>(offset));
  if (p == MAP_FAILED) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(St().viewsMutex);
  St().views[p] = length;
  return p;
}

BOOL UnmapViewOfFile(LPCVOID view) {
  std::size_t length = 0;
  {
    std::lock_guard<std::mutex> lock(St().viewsMutex);
    // The address must be the start returned by MapViewOfFile; one inside a view is not found.
    auto it = St().views.find(view);
    if (it == St().views.end()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    length = it->second;
    // The entry goes before the memory does. After munmap the kernel may hand the same address to
    // a view in another thread, whose new entry would then be erased.
    St().views.erase(it);
  }
  munmap(const_cast<void*>(view), length);
  return TRUE;
}

namespace zu::win {

// Removes only the name. Open handles and views keep their memory, and the next creation under
// this name makes a separate object.
bool RemoveFileMapping(const std::string& name) { return shm_unlink(ShmName(name).c_str()) == 0; }

std::vector<std::string> ListFileMappings() {
  const std::string prefix = ShmName("").substr(1);  // shm_open names live in /dev/shm without the slash
  std::vector<std::string> names;
  if (DIR* dir = opendir("/dev/shm")) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      // Names are returned in the escaped form made by Safe, so "a b" is listed as "a%20b". An
      // entry that is nothing but the prefix is left out.
      if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
        names.push_back(name.substr(prefix.size()));
    }
    closedir(dir);
  }
  return names;
}

}  // namespace zu::win
