// Clipboard over a file in the runtime folder, plus global memory blocks.
#include "win/clipboard.h"
#include "win/desktop_services.h"

#include <optional>
#include "shared.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "filelock.h"
#include "internal.h"
#include "utf.h"
#include "win/error.h"
#include "win/paths.h"

using namespace zu::win;
using namespace zu::win::detail;

namespace {

constexpr std::uint32_t kGlobalMagic = 0x474D454Du;

struct GlobalBlock {
  std::uint32_t magic = kGlobalMagic;
  std::size_t size = 0;
  int locks = 0;
  alignas(std::max_align_t) unsigned char data[1];
};

// Live blocks, so a stale or foreign handle is refused instead of read.
struct BlockState {
  std::mutex mutex;
  std::set<const void*> blocks;
};

BlockState& St() {
  static BlockState& s = zu::win::detail::Shared<BlockState>("clipboard.blocks");
  return s;
}

GlobalBlock* Block(HGLOBAL h) {
  std::lock_guard<std::mutex> lock(St().mutex);
  return h && St().blocks.count(h) ? static_cast<GlobalBlock*>(h) : nullptr;
}

using Formats = std::map<UINT, std::string>;  // text formats hold UTF-8, others raw bytes

std::string ClipFile() { return paths::RuntimeDir() + "/clipboard.bin"; }

Formats Load() {
  Formats f;
  std::ifstream in(ClipFile(), std::ios::binary);
  std::uint32_t format = 0, size = 0;
  while (in.read(reinterpret_cast<char*>(&format), 4) && in.read(reinterpret_cast<char*>(&size), 4)) {
    std::string data(size, '\0');
    if (!in.read(data.data(), size)) break;
    f[format] = data;
  }
  return f;
}

bool Save(const Formats& f) {
  std::string out;
  for (const auto& [format, data] : f) {
    const std::uint32_t fm = format, size = static_cast<std::uint32_t>(data.size());
    out.append(reinterpret_cast<const char*>(&fm), 4);
    out.append(reinterpret_cast<const char*>(&size), 4);
    out += data;
  }
  return paths::WriteFileAtomic(ClipFile(), out);
}

struct ClipState {
  std::mutex m;
  DWORD openBy = 0;  // thread that has it open
  HWND openOwner = nullptr;
  bool emptied = false;
  Formats pending;
  bool changed = false;
  std::vector<HGLOBAL> handedOut;  // GetClipboardData results, freed at close
  HWND viewer = nullptr;
  std::set<HWND> listeners;
  std::string seenStamp;  // the file as last written or noticed by this process
  bool watching = false;
};

ClipState& S() {
  static ClipState* s = &Shared<ClipState>("clipboard.state");
  return *s;
}

bool IsText(UINT format) { return format == CF_TEXT || format == CF_UNICODETEXT; }

HGLOBAL Make(const void* data, std::size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  if (h && size) std::memcpy(Block(h)->data, data, size);
  return h;
}

bool OpenedByMe(ClipState& s) { return s.openBy == CurrentTid(); }

// Identity of the clipboard file's current version (it is replaced, never rewritten in place).
std::string Stamp() {
  struct stat st;
  if (stat(ClipFile().c_str(), &st) != 0) return {};
  return std::to_string(st.st_ino) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec) + ":" + std::to_string(st.st_size);
}

void Notify(HWND viewer, const std::set<HWND>& listeners) {
  DWORD_PTR ignored = 0;
  if (viewer) SendMessageTimeoutW(viewer, WM_DRAWCLIPBOARD, 0, 0, SMTO_NORMAL, 5000, &ignored);
  for (HWND l : listeners) PostMessageW(l, WM_CLIPBOARDUPDATE, 0, 0);
}

// Changes made by other processes reach this process's viewers: the file is looked at now and then.
void StartWatcherLocked(ClipState& s) {
  if (s.watching) return;
  s.watching = true;
  s.seenStamp = Stamp();
  std::thread([] {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      ClipState& st = S();
      HWND viewer;
      std::set<HWND> listeners;
      {
        std::lock_guard<std::mutex> lock(st.m);
        // Nobody left to tell: the watcher ends, and the next viewer or listener starts another.
        if (!st.viewer && st.listeners.empty()) {
          st.watching = false;
          return;
        }
        const std::string now = Stamp();
        if (now == st.seenStamp) continue;
        st.seenStamp = now;
        viewer = st.viewer;
        listeners = st.listeners;
      }
      Notify(viewer, listeners);
    }
  }).detach();
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
  void* raw = std::malloc(offsetof(GlobalBlock, data) + std::max<std::size_t>(bytes, 1));
  if (!raw) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto* b = static_cast<GlobalBlock*>(raw);
  b->magic = kGlobalMagic;
  b->size = bytes;
  b->locks = 0;
  if (flags & GMEM_ZEROINIT) std::memset(b->data, 0, bytes);
  std::lock_guard<std::mutex> lock(St().mutex);
  St().blocks.insert(raw);
  return raw;
}

LPVOID GlobalLock(HGLOBAL memory) {
  GlobalBlock* b = Block(memory);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ++b->locks;
  return b->data;
}

BOOL GlobalUnlock(HGLOBAL memory) {
  GlobalBlock* b = Block(memory);
  if (!b || b->locks == 0) {
    SetLastError(b ? 158 /*ERROR_NOT_LOCKED*/ : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  --b->locks;
  if (b->locks == 0) {
    SetLastError(ERROR_SUCCESS);
    return FALSE;  // Windows: zero once the last lock is gone
  }
  return TRUE;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  GlobalBlock* b = Block(memory);
  if (!memory) return nullptr;
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return memory;
  }
  {
    std::lock_guard<std::mutex> lock(St().mutex);
    St().blocks.erase(memory);
  }
  b->magic = 0;
  std::free(b);
  return nullptr;
}

std::size_t GlobalSize(HGLOBAL memory) {
  GlobalBlock* b = Block(memory);
  return b ? b->size : 0;
}

BOOL OpenClipboard(HWND owner) {
  ClipState& s = S();
  std::lock_guard<std::mutex> lock(s.m);
  if (s.openBy && !OpenedByMe(s)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  s.openBy = CurrentTid();
  s.openOwner = owner;
  s.emptied = false;
  s.changed = false;
  s.pending.clear();
  return TRUE;
}

BOOL EmptyClipboard() {
  ClipState& s = S();
  std::lock_guard<std::mutex> lock(s.m);
  if (!OpenedByMe(s)) {
    SetLastError(1418);  // ERROR_CLIPBOARD_NOT_OPEN
    return FALSE;
  }
  s.emptied = true;
  s.changed = true;
  s.pending.clear();
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE memory) {
  ClipState& s = S();
  std::lock_guard<std::mutex> lock(s.m);
  GlobalBlock* b = Block(memory);
  if (!OpenedByMe(s) || !b) {  // the memory stays the caller's
    SetLastError(OpenedByMe(s) ? ERROR_INVALID_HANDLE : 1418);
    return nullptr;
  }
  std::string data;
  if (format == CF_UNICODETEXT) {
    const auto* w = reinterpret_cast<const wchar_t*>(b->data);
    const std::size_t n = b->size / sizeof(wchar_t);
    data = Narrow(std::wstring(w, std::find(w, w + n, L'\0')));
  } else if (format == CF_TEXT) {
    const auto* c = reinterpret_cast<const char*>(b->data);
    data.assign(c, std::find(c, c + b->size, '\0'));
  } else {
    data.assign(reinterpret_cast<const char*>(b->data), b->size);
  }
  s.pending[format] = data;
  s.changed = true;
  GlobalFree(memory);  // the clipboard owns it now
  return memory;
}

HANDLE GetClipboardData(UINT format) {
  ClipState& s = S();
  // Text another program of the display holds wins over the layer's own file; asked before
  // taking the lock, since the display may take a moment to answer.
  std::optional<std::wstring> foreign;
  if (IsText(format))
    if (IDesktopServices* display = GetDesktopServices()) foreign = display->ForeignClipboardText();
  std::lock_guard<std::mutex> lock(s.m);
  if (!OpenedByMe(s)) {
    SetLastError(1418);
    return nullptr;
  }
  Formats f = s.emptied ? s.pending : Load();
  if (!s.emptied) {
    if (foreign) {
      f.erase(CF_TEXT);
      f[CF_UNICODETEXT] = Narrow(*foreign);
    }
    for (const auto& [k, v] : s.pending) f[k] = v;
  }
  auto it = f.find(format);
  if (it == f.end() && IsText(format)) it = f.find(format == CF_TEXT ? CF_UNICODETEXT : CF_TEXT);
  if (it == f.end()) return nullptr;
  HGLOBAL h;
  if (format == CF_UNICODETEXT) {
    const std::wstring w = Widen(it->second);
    h = Make(w.c_str(), (w.size() + 1) * sizeof(wchar_t));
  } else if (format == CF_TEXT) {
    h = Make(it->second.c_str(), it->second.size() + 1);
  } else {
    h = Make(it->second.data(), it->second.size());
  }
  s.handedOut.push_back(h);
  return h;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  Formats f = Load();
  bool emptiedByMe = false;
  {
    ClipState& s = S();
    std::lock_guard<std::mutex> lock(s.m);
    if (OpenedByMe(s) && s.emptied) {
      f = s.pending;
      emptiedByMe = true;
    }
  }
  if (f.count(format)) return TRUE;
  if (!IsText(format)) return FALSE;
  if (f.count(format == CF_TEXT ? CF_UNICODETEXT : CF_TEXT)) return TRUE;
  // Text another program of the display holds is there too, as GetClipboardData hands it out.
  if (!emptiedByMe)
    if (IDesktopServices* display = GetDesktopServices())
      if (auto foreign = display->ForeignClipboardText()) return TRUE;
  return FALSE;
}

BOOL CloseClipboard() {
  ClipState& s = S();
  HWND viewer = nullptr;
  std::set<HWND> listeners;
  std::optional<std::wstring> published;
  {
    std::lock_guard<std::mutex> lock(s.m);
    if (!OpenedByMe(s)) {
      SetLastError(1418);
      return FALSE;
    }
    if (s.changed) {
      UserLock fileLock("clipboard");
      Formats f = s.emptied ? Formats{} : Load();
      for (const auto& [k, v] : s.pending) f[k] = v;
      // Text set in one form replaces text held in the other.
      if (s.pending.count(CF_UNICODETEXT) && !s.pending.count(CF_TEXT)) f.erase(CF_TEXT);
      if (s.pending.count(CF_TEXT) && !s.pending.count(CF_UNICODETEXT)) f.erase(CF_UNICODETEXT);
      Save(f);
      s.seenStamp = Stamp();
      viewer = s.viewer;
      listeners = s.listeners;
      if (auto it = f.find(CF_UNICODETEXT); it != f.end())
        published = Widen(it->second);
      else if (auto t = f.find(CF_TEXT); t != f.end())
        published = Widen(t->second);
    }
    for (HGLOBAL h : s.handedOut) GlobalFree(h);
    s.handedOut.clear();
    s.pending.clear();
    s.openBy = 0;
    s.openOwner = nullptr;
    s.changed = false;
  }
  if (published)
    if (IDesktopServices* display = GetDesktopServices()) display->PublishClipboardText(*published);
  Notify(viewer, listeners);
  return TRUE;
}

void zu::win::NotifyForeignClipboardChange() {
  ClipState& s = S();
  HWND viewer;
  std::set<HWND> listeners;
  {
    std::lock_guard<std::mutex> lock(s.m);
    viewer = s.viewer;
    listeners = s.listeners;
  }
  Notify(viewer, listeners);
}

HWND GetClipboardOwner() {
  ClipState& s = S();
  std::lock_guard<std::mutex> lock(s.m);
  return s.openOwner;
}

HWND SetClipboardViewer(HWND viewer) {
  ClipState& s = S();
  std::lock_guard<std::mutex> lock(s.m);
  if (viewer) StartWatcherLocked(s);
  return std::exchange(s.viewer, viewer);
}

BOOL ChangeClipboardChain(HWND remove, HWND next) {
  ClipState& s = S();
  HWND head;
  {
    std::lock_guard<std::mutex> lock(s.m);
    head = s.viewer;
    if (head == remove) {
      s.viewer = next;
      return TRUE;
    }
  }
  // Windows tells the chain's head, which passes it along.
  if (head) SendMessageW(head, WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(remove), reinterpret_cast<LPARAM>(next));
  return TRUE;
}

BOOL AddClipboardFormatListener(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  ClipState& s = S();
  std::lock_guard<std::mutex> lock(s.m);
  StartWatcherLocked(s);
  s.listeners.insert(hwnd);
  return TRUE;
}

BOOL RemoveClipboardFormatListener(HWND hwnd) {
  ClipState& s = S();
  std::lock_guard<std::mutex> lock(s.m);
  return s.listeners.erase(hwnd) ? TRUE : FALSE;
}
