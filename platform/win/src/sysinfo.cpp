// System information facade, code-page conversions and COM basics.
#include "win/sysinfo.h"
#include "shared.h"

#include <fcntl.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "utf.h"
#include "win/error.h"
#include "win/test.h"

using namespace zu::win;

namespace {

// The facts are replaced and copied as a whole under the mutex, so a reader never sees half of an
// update.
struct FactsState {
  std::mutex mutex;
  test::SystemFacts facts;
};

FactsState& St() {
  static FactsState& s = zu::win::detail::Shared<FactsState>("sysinfo");
  return s;
}

// Returns a copy, so callers work on one consistent set without holding the lock.
test::SystemFacts Facts() {
  std::lock_guard<std::mutex> lock(St().mutex);
  return St().facts;
}

void Fill(SYSTEM_INFO* info) {
  if (!info) return;
  const auto f = Facts();
  *info = SYSTEM_INFO{};
  info->wProcessorArchitecture = f.architecture;
  info->dwPageSize = static_cast<DWORD>(sysconf(_SC_PAGESIZE));
  // A count of zero in the facts means the host is asked. sysconf returns -1 on failure, which the
  // lower bound turns into one processor.
  info->dwNumberOfProcessors =
      f.processors ? f.processors : static_cast<DWORD>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
  // Sets one bit per processor, so 4 gives 0b1111. From 64 on, all bits are set directly, because
  // shifting a 64-bit value by 64 is undefined.
  info->dwActiveProcessorMask =
      (info->dwNumberOfProcessors >= 64) ? ~DWORD_PTR{0} : ((DWORD_PTR{1} << info->dwNumberOfProcessors) - 1);
  info->dwAllocationGranularity = 65536;
}

// Sizes count the terminator. "en-US" needs 6: a size of 5 fails with 0, and a null buffer or a
// size of 0 just returns 6.
int CopyName(const std::wstring& s, LPWSTR buffer, int size) {
  if (!buffer || size <= 0) return static_cast<int>(s.size() + 1);
  if (static_cast<int>(s.size()) >= size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(s.begin(), s.end(), buffer);
  buffer[s.size()] = 0;
  return static_cast<int>(s.size() + 1);
}

}  // namespace

void GetSystemInfo(SYSTEM_INFO* info) { Fill(info); }
void GetNativeSystemInfo(SYSTEM_INFO* info) { Fill(info); }

// Only a null pointer fails. The size field of the structure is neither checked nor changed.
BOOL GetVersionExW(OSVERSIONINFOW* info) {
  if (!info) return FALSE;
  const auto f = Facts();
  info->dwMajorVersion = f.major;
  info->dwMinorVersion = f.minor;
  info->dwBuildNumber = f.build;
  info->dwPlatformId = 2;  // VER_PLATFORM_WIN32_NT
  info->szCSDVersion[0] = 0;
  return TRUE;
}

// Turns the BOOL result into a status, where 0 is success.
LONG RtlGetVersion(RTL_OSVERSIONINFOW* info) { return GetVersionExW(info) ? 0 : -1; }

BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status) {
  if (!status) return FALSE;
  const auto f = Facts();
  struct sysinfo si {};
  ::sysinfo(&si);
  // A non-zero fact overrides the host's figure. The host counts in blocks of mem_unit bytes, so
  // each count is multiplied, after widening to 64 bits.
  const ULONGLONG total = f.totalMemory ? f.totalMemory : static_cast<ULONGLONG>(si.totalram) * si.mem_unit;
  const ULONGLONG avail =
      f.availableMemory ? f.availableMemory : static_cast<ULONGLONG>(si.freeram + si.bufferram) * si.mem_unit;
  status->ullTotalPhys = total;
  // The facts may claim more available than total memory. Without this clamp the unsigned load
  // calculation below would wrap.
  status->ullAvailPhys = std::min(avail, total);
  // With 8 GiB in total and 2 GiB available the load is 100 - 25 = 75. A total of zero is caught
  // before the division.
  status->dwMemoryLoad = total ? static_cast<DWORD>(100 - status->ullAvailPhys * 100 / total) : 0;
  // The page file figures are physical memory plus swap, and the swap part always comes from the
  // host.
  status->ullTotalPageFile = total + static_cast<ULONGLONG>(si.totalswap) * si.mem_unit;
  status->ullAvailPageFile = status->ullAvailPhys + static_cast<ULONGLONG>(si.freeswap) * si.mem_unit;
  // Fixed figures of 128 TiB and 64 TiB, not measurements of this process.
  status->ullTotalVirtual = 1ull << 47;
  status->ullAvailVirtual = 1ull << 46;
  return TRUE;
}

UINT GetACP() { return CP_UTF8; }
UINT GetOEMCP() { return CP_UTF8; }

int GetUserDefaultLocaleName(LPWSTR buffer, int size) { return CopyName(Facts().locale, buffer, size); }
int GetSystemDefaultLocaleName(LPWSTR buffer, int size) { return CopyName(Facts().locale, buffer, size); }

// The code page and flags are ignored. A length of -1 includes the terminator, so "abc" yields 4
// characters, while an explicit length of 3 yields 3 and writes no terminator.
int MultiByteToWideChar(UINT, DWORD, LPCSTR text, int length, LPWSTR out, int outSize) {
  if (!text || length == 0 || length < -1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::size_t n = length == -1 ? std::strlen(text) + 1 : static_cast<std::size_t>(length);
  const std::wstring w = detail::Widen(std::string(text, n));
  // The size query comes before the check of out, so callers may pass null when they only want the
  // length.
  if (outSize == 0) return static_cast<int>(w.size());
  if (!out || static_cast<int>(w.size()) > outSize) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(w.begin(), w.end(), out);
  return static_cast<int>(w.size());
}

// Mirrors MultiByteToWideChar, with lengths in bytes on the output side. The default character is
// ignored, and usedDefault is set to FALSE once the arguments pass.
int WideCharToMultiByte(UINT, DWORD, LPCWSTR text, int length, LPSTR out, int outSize, LPCSTR, BOOL* usedDefault) {
  if (!text || length == 0 || length < -1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (usedDefault) *usedDefault = FALSE;
  const std::size_t n = length == -1 ? std::wcslen(text) + 1 : static_cast<std::size_t>(length);
  const std::string s = detail::Narrow(std::wstring(text, n));
  if (outSize == 0) return static_cast<int>(s.size());
  // Nothing is written when the result does not fit, so no partial text is left behind.
  if (!out || static_cast<int>(s.size()) > outSize) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, s.data(), s.size());
  return static_cast<int>(s.size());
}

// No state is kept, so CoUninitialize has nothing to undo and unbalanced calls do no harm.
HRESULT CoInitialize(LPVOID) { return S_OK; }
HRESULT CoInitializeEx(LPVOID, DWORD) { return S_OK; }
void CoUninitialize() {}

HRESULT CoCreateGuid(GUID* guid) {
  if (!guid) return static_cast<HRESULT>(0x80070057);  // E_INVALIDARG
  unsigned char bytes[16];
  const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  // A failed open skips the read, and a read of fewer than 16 bytes counts as failure, so bytes is
  // never used partly filled.
  const bool ok = fd >= 0 && ::read(fd, bytes, sizeof(bytes)) == static_cast<ssize_t>(sizeof(bytes));
  if (fd >= 0) ::close(fd);
  if (!ok) return static_cast<HRESULT>(0x80004005);                 // E_FAIL
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  // Keeps the low six bits and forces the top two to 10, so 0xFF becomes 0xBF.
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::memcpy(&guid->Data1, bytes, 4);
  std::memcpy(&guid->Data2, bytes + 4, 2);
  std::memcpy(&guid->Data3, bytes + 6, 2);
  std::memcpy(guid->Data4, bytes + 8, 8);
  return S_OK;
}

namespace zu::win::test {

// Replaces the whole set. To change one fact, start from GetSystemFacts, which also gives the
// value to restore afterwards.
void SetSystemFacts(const SystemFacts& facts) {
  std::lock_guard<std::mutex> lock(St().mutex);
  St().facts = facts;
}

SystemFacts GetSystemFacts() { return Facts(); }

}  // namespace zu::win::test
